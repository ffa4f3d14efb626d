// The web ordering portal linked to the main bar: its two buttons open it in
// their kinds, light while it is shown, and its close stores its place and
// frees it.
#include "MainBarFixture.h"

#include "core/widgets/GlowButton.h"
#include "main/BarWindows.h"
#include "main/Unit_TolvanePlusMain.h"
#include "panels/Unit_Orbisto.h"

#include <QTest>

namespace {

class PortalBarTest : public MainBarTest
{
protected:
    void TearDown() override
    {
        delete frm_Orbisto.data();
        MainBarTest::TearDown();
    }
    static bool lit(const GlowButton *button)
    {
        return button->picture().cacheKey() == button->hotPicture().cacheKey();
    }
};

} // namespace

TEST_F(PortalBarTest, TheButtonsOpenTheirKindOfPortal)
{
    LinkBarWindows();
    writeSettings("[FormSetting]\nScreenMode=3\n");
    createBar(Tfrm_TolvanePlusMain::RunDebug);
    showBar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
    ASSERT_TRUE(bar->btn_Tax->isEnabled());

    QTest::mouseClick(bar->btn_Tax, Qt::LeftButton);
    ASSERT_TRUE(frm_Orbisto);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_Orbisto));
    EXPECT_EQ(frm_Orbisto->kind(), 1);
    EXPECT_EQ(frm_Orbisto->windowTitle(), QStringLiteral("전자세금계산서"));
    EXPECT_TRUE(lit(bar->btn_Tax));
    // Centred on the bar across; not above the screen's top.
    EXPECT_EQ(frm_Orbisto->frameGeometry().center().x(), bar->frameGeometry().center().x());
    EXPECT_GE(frm_Orbisto->y(), 0);
    // This drive names no web ordering service.
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("웹 주문 서비스의 주소가 설정되지 않았습니다.")});

    // The other kind replaces it.
    QPointer<Tfrm_Orbisto> first = frm_Orbisto;
    QTest::mouseClick(bar->btn_Orbisto, Qt::LeftButton);
    EXPECT_FALSE(first);
    ASSERT_TRUE(frm_Orbisto);
    EXPECT_EQ(frm_Orbisto->kind(), 2);
    EXPECT_FALSE(lit(bar->btn_Tax));
    EXPECT_TRUE(lit(bar->btn_Orbisto));

    // Its own button closes it, which keeps its place beside the bar.
    frm_Orbisto->move(bar->x() + 40, bar->y() + 150);
    frm_Orbisto->resize(900, 600);
    QTest::mouseClick(bar->btn_Orbisto, Qt::LeftButton);
    EXPECT_FALSE(frm_Orbisto->isVisible());
    EXPECT_FALSE(lit(bar->btn_Orbisto));
    EXPECT_EQ(setting("frm_Orbisto_L"), "40");
    EXPECT_EQ(setting("frm_Orbisto_T"), "150");
    EXPECT_EQ(setting("frm_Orbisto_W"), "900");
    EXPECT_EQ(setting("frm_Orbisto_H"), "600");
    // The closed window is freed, not kept hidden until the next one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frm_Orbisto);
}
