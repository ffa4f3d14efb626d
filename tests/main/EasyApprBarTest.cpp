// The simple payment linked to the main bar: another program's copy-data
// command with card data opens it with the card filled, the bar's button
// opens it without and closes it again.
#include "MainBarFixture.h"

#include "core/platform/WindowMessages.h"
#include "core/widgets/GlowButton.h"
#include "main/BarWindows.h"
#include "main/Unit_TolvanePlusMain.h"
#include "payment/Unit_EasyAppr.h"

#include <QLineEdit>
#include <QTest>

namespace {

class EasyApprBarTest : public MainBarTest
{
protected:
    void TearDown() override
    {
        delete frm_EasyAppr.data();
        MainBarTest::TearDown();
    }
    static bool lit(const GlowButton *button)
    {
        return button->picture().cacheKey() == button->hotPicture().cacheKey();
    }
    bool shown() const { return frm_EasyAppr && frm_EasyAppr->isVisible(); }
};

} // namespace

TEST_F(EasyApprBarTest, CopyDataWithCardDataOpensItFilledAndTheButtonClosesIt)
{
    LinkBarWindows();
    writeSettings("[FormSetting]\nScreenMode=3\n");
    createBar(Tfrm_TolvanePlusMain::RunDebug);
    showBar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));

    ASSERT_EQ(WindowMessages::sendCopyData(Tfrm_TolvanePlusMain::windowClass, "KWT9410123456781234=2912"),
              WindowMessages::SendResult::Delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(); }, 3000));
    EXPECT_EQ(frm_EasyAppr->edt_CardNum->text(), QStringLiteral("9410-12**-****-1234"));
    EXPECT_EQ(frm_EasyAppr->edt_Card_Track_2->text(), QStringLiteral("=2912"));
    EXPECT_TRUE(lit(bar->btn_EasyAppr));

    // A second click while it is shown closes it.
    QTest::mouseClick(bar->btn_EasyAppr, Qt::LeftButton);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(lit(bar->btn_EasyAppr));

    // "KWT" without a track is no card data: the window opens empty.
    ASSERT_EQ(WindowMessages::sendCopyData(Tfrm_TolvanePlusMain::windowClass, "KWT9410123456781234"),
              WindowMessages::SendResult::Delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(); }, 3000));
    EXPECT_TRUE(frm_EasyAppr->edt_CardNum->text().isEmpty());
    EXPECT_TRUE(frm_EasyAppr->edt_Card_Track_2->text().isEmpty());
    frm_EasyAppr->close();
    EXPECT_FALSE(lit(bar->btn_EasyAppr));

    // The button opens it without card data.
    QTest::mouseClick(bar->btn_EasyAppr, Qt::LeftButton);
    ASSERT_TRUE(shown());
    EXPECT_TRUE(frm_EasyAppr->edt_CardNum->text().isEmpty());
    EXPECT_TRUE(lit(bar->btn_EasyAppr));
}
