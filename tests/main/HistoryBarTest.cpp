// The stock receipt history, the sales history and the weekly statistics
// linked to the main bar: their buttons open and close them, and the bar's
// close stores the panels' places.
#include "MainBarFixture.h"

#include "core/widgets/GlowButton.h"
#include "main/BarWindows.h"
#include "main/Unit_TolvanePlusMain.h"
#include "panels/Unit_Order.h"
#include "panels/Unit_SaleHistory.h"
#include "panels/frm_Manage.h"

#include <QTest>

namespace {

class HistoryBarTest : public MainBarTest
{
protected:
    void TearDown() override
    {
        delete frm_SaleHistory.data();
        delete frm_Order.data();
        delete frm_Manage.data();
        MainBarTest::TearDown();
    }
};

} // namespace

TEST_F(HistoryBarTest, TheBarTogglesTheHistoriesAndTheStatistics)
{
    LinkBarWindows();
    writeSettings("[FormSetting]\nScreenMode=3\n");
    createBar(Tfrm_TolvanePlusMain::RunDebug);
    showBar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));

    // The two panels open at their default places, their buttons lit, and
    // close again.
    const struct
    {
        GlowButton *button;
        std::function<QWidget *()> panel;
        QRect place;
    } panels[] = {
        {bar->btn_SaleHistory, [] { return frm_SaleHistory.data(); }, QRect(200, 200, 516, 581)},
        {bar->btn_Order, [] { return frm_Order.data(); }, QRect(200, 200, 441, 638)},
    };
    for (const auto &p : panels) {
        ASSERT_TRUE(p.button->isEnabled());
        QTest::mouseClick(p.button, Qt::LeftButton);
        ASSERT_TRUE(p.panel());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p.panel()));
        EXPECT_EQ(p.panel()->frameGeometry(), p.place);
        EXPECT_EQ(p.button->picture().cacheKey(), p.button->hotPicture().cacheKey());
        QTest::mouseClick(p.button, Qt::LeftButton);
        EXPECT_FALSE(p.panel()->isVisible());
        EXPECT_EQ(p.button->picture().cacheKey(), p.button->disabledPicture().cacheKey());
        QTest::mouseClick(p.button, Qt::LeftButton);
        EXPECT_TRUE(p.panel()->isVisible());
    }

    // The statistics window is made once and kept.
    ASSERT_TRUE(bar->btn_Manage->isVisible());
    QTest::mouseClick(bar->btn_Manage, Qt::LeftButton);
    ASSERT_TRUE(frm_Manage);
    EXPECT_TRUE(frm_Manage->isVisible());
    QPointer<Tfrm_Manage> first = frm_Manage;
    QTest::mouseClick(bar->btn_Manage, Qt::LeftButton);
    EXPECT_FALSE(frm_Manage->isVisible());
    QTest::mouseClick(bar->btn_Manage, Qt::LeftButton);
    EXPECT_EQ(frm_Manage.data(), first.data());
    EXPECT_TRUE(frm_Manage->isVisible());

    // The bar's close closes both panels, which keep their places.
    bar->close();
    EXPECT_FALSE(frm_SaleHistory->isVisible());
    EXPECT_FALSE(frm_Order->isVisible());
    EXPECT_EQ(setting("frm_SaleHistory_W"), "516");
    EXPECT_EQ(setting("frm_SaleHistory_Align"), "257");
    EXPECT_EQ(setting("frm_Order_H"), "638");
}
