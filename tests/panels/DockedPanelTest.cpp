// The docked panel frame with real windows: a bar and panels of the test
// kind, dragged and sized with the mouse, closed and opened again.
#include "TestPanels.h"

#include "core/Unit_Const.h"
#include "core/platform/IniFile.h"
#include "core/platform/SystemInfo.h"
#include "core/platform/Tag.h"
#include "core/widgets/FrameShape.h"
#include "core/widgets/GlowButton.h"
#include "support/TempDrive.h"
#include "support/WindowMouse.h"

#include <QDeadlineTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <QDir>
#include <QGroupBox>
#include <QTableWidget>
#include <QDeadlineTimer>
#include <QTest>
#include <QWindow>

using WindowMouse::drag;
using WindowMouse::waitUntil;

namespace {

QPointer<TestDetailPanel> frm_Test_Detail;
QPointer<TestListPanel> frm_Test_List;
QPointer<TestSalesPanel> frm_Test_Sales;

const QString SettingFile = QStringLiteral("RT4400V6/Contents/TolvanePlus/Setting.ini");

// A program laid out as at its first start in screen mode 1: the bar at
// (0, 0), the detail below it, the list below the detail, and the sales
// history loose at the place its keys give.
class PanelFixture : public TempDriveTest
{
protected:
    PanelFixture()
    {
        WindowLock = false;
        QDir().mkpath(drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus")));
        drive.writeFile(SettingFile, "[FormSetting]\r\nfrm_SaleHistory_L=1300\r\nfrm_SaleHistory_T=600\r\n");
        MagneticInstance = new TMagnetic();
        bar = new TestBar();
        bar->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(bar));
        openDockedPanel(frm_Test_Detail);
        openDockedPanel(frm_Test_List);
        openDockedPanel(frm_Test_Sales);
        for (QWidget *panel : panels())
            EXPECT_TRUE(QTest::qWaitForWindowExposed(panel));
        // Beside a window manager a window stands where it asked only once
        // the manager has confirmed it.
        settle(bar);
        for (QWidget *panel : panels())
            settle(panel);
    }
    ~PanelFixture() override
    {
        WindowLock = false;
        delete frm_Test_Detail.data();
        delete frm_Test_List.data();
        delete frm_Test_Sales.data();
        delete bar;
        delete MagneticInstance;
    }

    QList<QWidget *> panels() const { return {frm_Test_Detail, frm_Test_List, frm_Test_Sales}; }
    bool glued(const SnapWindow *window) const
    {
        const int index = MagneticInstance->IndexOfWindow(window->handle());
        return index > 0 && MagneticInstance->Entries()[index].Glued;
    }
    // Drags the bar by its title picture by (dx, dy) in three steps, once
    // the bar has kept still a moment: beside a window manager the moves of
    // an earlier drag come back only as the manager confirms them.
    void dragBar(int dx, int dy)
    {
        settle(bar);
        const QPoint grip = bar->title()->mapToGlobal(QPoint(50, 30));
        drag(bar->title(), {50, 30},
             {grip + QPoint(dx / 3, dy / 3), grip + QPoint(2 * dx / 3, 2 * dy / 3), grip + QPoint(dx, dy)});
    }
    static void settle(const QWidget *window)
    {
        QRect last = window->frameGeometry();
        const QDeadlineTimer deadline(2000);
        for (int still = 0; still < 20 && !deadline.hasExpired();) {
            QTest::qWait(10);
            const QRect now = window->frameGeometry();
            still = now == last ? still + 1 : 0;
            last = now;
        }
    }
    static bool at(const QWidget *window, QPoint topLeft)
    {
        return waitUntil([&] { return window->frameGeometry().topLeft() == topLeft; });
    }

    TestBar *bar = nullptr;
};

using PanelDrag = PanelFixture;
using PanelFrame = PanelFixture;

TEST_F(PanelDrag, TheBarCarriesItsGluedPanels)
{
    ASSERT_EQ(SystemInfo::workArea(), QRect(0, 0, 1920, 1080));
    ASSERT_EQ(frm_Test_Detail->geometry(), QRect(0, 98, 584, 361));
    ASSERT_EQ(frm_Test_List->geometry(), QRect(0, 459, 657, 290));
    ASSERT_EQ(frm_Test_Sales->geometry().topLeft(), QPoint(1300, 600));
    EXPECT_EQ(MagneticInstance->SnapWidth(), 15);
    EXPECT_TRUE(glued(frm_Test_Detail));
    EXPECT_TRUE(glued(frm_Test_List)) << "glued through the detail";
    EXPECT_FALSE(glued(frm_Test_Sales));

    dragBar(300, 100);
    EXPECT_TRUE(at(bar, {300, 100}));
    EXPECT_TRUE(at(frm_Test_Detail, {300, 198}));
    EXPECT_TRUE(at(frm_Test_List, {300, 559}));
    EXPECT_TRUE(at(frm_Test_Sales, {1300, 600}));

    // The list's right edge comes 6 pixels short of the loose sales panel:
    // the whole group snaps onto it.
    dragBar(337, 0);
    EXPECT_TRUE(at(bar, {643, 100}));
    EXPECT_TRUE(at(frm_Test_List, {643, 559}));
    EXPECT_EQ(frm_Test_List->frameGeometry().right() + 1, 1300);
    EXPECT_TRUE(at(frm_Test_Detail, {643, 198}));
}

TEST_F(PanelDrag, APanelDraggedByItsGroupBoxSnapsToTheBarAndMovesAlone)
{
    // The sales panel's top 7 pixels below the bar's bottom, its left 9
    // pixels right of the bar's left edge.
    QGroupBox *box = frm_Test_Sales->box();
    const QPoint grip = box->mapToGlobal(QPoint(292, 100)); // beside the grids
    drag(box, {292, 100}, {grip + QPoint(-600, -250), grip + QPoint(-1291, -495)});
    EXPECT_TRUE(at(frm_Test_Sales, {0, 98}));
    EXPECT_TRUE(at(bar, {0, 0}));
    EXPECT_TRUE(glued(frm_Test_Sales)) << "glue is updated when the move ends";
}

TEST_F(PanelFrame, OnlyThePrimaryMonitorsWorkAreaIsATarget)
{
    ASSERT_EQ(SystemInfo::screenCount(), 2) << "the two-monitor configuration is not in force";
    // The bar's right edge 6 pixels short of the counter monitor's right edge.
    dragBar(890, 0);
    EXPECT_TRUE(at(bar, {896, 0}));
    EXPECT_TRUE(at(frm_Test_List, {896, 459}));
    // Across the edge, onto the customer's monitor, the group moves freely.
    dragBar(1204, 0);
    EXPECT_TRUE(at(bar, {2100, 0}));
    EXPECT_TRUE(at(frm_Test_Detail, {2100, 98}));
    EXPECT_TRUE(at(frm_Test_List, {2100, 459}));
}

TEST_F(PanelFrame, TheLockStopsPanelsButNotTheBar)
{
    WindowLock = true;
    QGroupBox *box = frm_Test_Sales->box();
    drag(box, {292, 100}, {box->mapToGlobal(QPoint(200, 50))});
    // The panel's own left edge strip.
    drag(frm_Test_Sales, {1, 300}, {frm_Test_Sales->mapToGlobal(QPoint(-40, 300))});
    QTest::qWait(20);
    EXPECT_EQ(frm_Test_Sales->frameGeometry(), QRect(1300, 600, 516, 581));

    dragBar(40, 20);
    EXPECT_TRUE(at(bar, {40, 20}));
    EXPECT_TRUE(at(frm_Test_Detail, {40, 118})) << "glued panels still follow the bar";

    WindowLock = false;
    drag(frm_Test_Sales, {1, 300}, {frm_Test_Sales->mapToGlobal(QPoint(-40, 300))});
    EXPECT_TRUE(waitUntil([] { return frm_Test_Sales->frameGeometry() == QRect(1259, 600, 557, 581); }))
        << "resized by the left edge";
}

TEST_F(PanelFrame, ClosingStoresTheKeysAndAReopenedPanelComesBackFromThem)
{
    // After the first start the bar has written Reload 0.
    IniFile settings(ProgramDir + QStringLiteral("Setting.ini"));
    settings.writeInteger(QStringLiteral("FormSetting"), QStringLiteral("Reload"), 0);
    dragBar(100, 50);
    ASSERT_TRUE(at(frm_Test_Detail, {100, 148}));
    frm_Test_Detail->grid(0)->setColumnWidth(1, 77);
    frm_Test_Detail->grid(1)->setColumnWidth(3, 55);
    frm_Test_Detail->grid(1)->setColumnHidden(3, true);
    frm_Test_Detail->findChild<QWidget *>(QStringLiteral("pnl2"))->resize(123, 40);
    frm_Test_Detail->resize(600, 361);

    QPointer<TestDetailPanel> first = frm_Test_Detail;
    first->close();
    EXPECT_TRUE(first) << "closing only hides";
    EXPECT_FALSE(first->isVisible());
    const auto key = [&](const char *name) {
        return settings.readInteger(QStringLiteral("FormSetting"), QString::fromLatin1(name), -99);
    };
    EXPECT_EQ(key("frm_Main_Detail_L"), 0);
    EXPECT_EQ(key("frm_Main_Detail_T"), 98);
    EXPECT_EQ(key("frm_Main_Detail_W"), 600);
    EXPECT_EQ(key("frm_Main_Detail_H"), 361);
    EXPECT_EQ(key("frm_Main_Detail_A"), 123);
    EXPECT_EQ(settings.readInteger(QStringLiteral("GridSetting"), QStringLiteral("1021011"), -1), 77);
    EXPECT_EQ(settings.readInteger(QStringLiteral("GridSetting"), QStringLiteral("1021023"), -1), 55)
        << "a hidden column keeps its width";

    // The bar moves on; the panel comes back relative to it, a new instance.
    dragBar(-100, -50);
    ASSERT_TRUE(at(bar, {0, 0}));
    openDockedPanel(frm_Test_Detail);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_Test_Detail));
    EXPECT_TRUE(first.isNull()) << "the old instance is freed";
    EXPECT_EQ(MagneticInstance->Count(), 4) << "the old one has left, the new one joined";
    EXPECT_GT(MagneticInstance->IndexOfWindow(frm_Test_Detail->handle()), 0);
    EXPECT_EQ(frm_Test_Detail->frameGeometry(), QRect(0, 98, 600, 361));
    EXPECT_EQ(frm_Test_Detail->findChild<QWidget *>(QStringLiteral("pnl2"))->width(), 123);
    EXPECT_EQ(frm_Test_Detail->grid(0)->columnWidth(1), 77);
    frm_Test_Detail->grid(1)->setColumnHidden(3, false);
    EXPECT_EQ(frm_Test_Detail->grid(1)->columnWidth(3), 55);
    EXPECT_TRUE(glued(frm_Test_Detail));

    // Carried by the bar like the first one.
    dragBar(30, 0);
    EXPECT_TRUE(at(frm_Test_Detail, {30, 98}));
}

TEST_F(PanelFrame, FrameLinesClosePicturesAndTheBarButton)
{
    auto *button = bar->findChild<GlowButton *>(QStringLiteral("btn_Main_Detail"));
    EXPECT_EQ(button->picture().toImage(), TestBar::picture(Qt::red).toImage()) << "lit when opened";

    // The frame lines, given the common look at the first show: one pixel
    // along each edge inside the border width.
    const auto lines = frm_Test_Detail->findChildren<FrameShape *>();
    ASSERT_EQ(lines.size(), 4);
    for (const FrameShape *line : lines)
        EXPECT_EQ(componentTag(line), 500);
    EXPECT_EQ(frm_Test_Detail->findChild<FrameShape *>(QStringLiteral("shp1"))->geometry(),
              QRect(2, 2, 580, 1));
    EXPECT_EQ(frm_Test_Detail->findChild<FrameShape *>(QStringLiteral("shp4"))->geometry(),
              QRect(581, 2, 1, 357));
    EXPECT_EQ(frm_Test_Detail->box()->cursor().shape(), Qt::SizeAllCursor) << "the drag box's look";

    // A close picture at the top-right corner of each group box, kept there.
    auto *img1 = frm_Test_Detail->box(0)->findChild<GlowButton *>(QStringLiteral("img1"));
    auto *img2 = frm_Test_Detail->box(1)->findChild<GlowButton *>(QStringLiteral("img2"));
    ASSERT_TRUE(img1 && img2);
    EXPECT_EQ(img1->geometry(), QRect(286, 0, 14, 14));
    frm_Test_Detail->box(0)->resize(250, 200);
    EXPECT_EQ(img1->x(), 236);

    // A click on one closes the panel, and the glue is updated after it: the
    // list, glued through the detail, is glued no more.
    ASSERT_TRUE(glued(frm_Test_List));
    QTest::mouseClick(img2, Qt::LeftButton);
    EXPECT_FALSE(frm_Test_Detail->isVisible());
    EXPECT_FALSE(glued(frm_Test_List));
    EXPECT_EQ(button->picture().toImage(), TestBar::picture(Qt::blue).toImage()) << "unlit when closed";
    IniFile settings(ProgramDir + QStringLiteral("Setting.ini"));
    EXPECT_EQ(settings.readInteger(QStringLiteral("FormSetting"), QStringLiteral("frm_Main_Detail_W"), -1), 584);
}

TEST_F(PanelFrame, EveryPanelBelongsToTheBarsWindowAlsoWhenOpenedAgain)
{
    // The window manager minimises and restores the windows that belong to
    // the bar with it.
    for (QWidget *panel : panels()) {
        SCOPED_TRACE(panel->objectName().toStdString());
        ASSERT_TRUE(panel->windowHandle());
        EXPECT_EQ(panel->windowHandle()->transientParent(), bar->windowHandle());
    }
    openDockedPanel(frm_Test_List);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_Test_List));
    EXPECT_EQ(frm_Test_List->windowHandle()->transientParent(), bar->windowHandle());
    EXPECT_EQ(bar->windowHandle()->transientParent(), nullptr);
}

TEST_F(PanelFrame, RegistersOnceAndRunsItsFirstShowOnce)
{
    const int count = MagneticInstance->Count();
    EXPECT_EQ(count, 4);
    EXPECT_EQ(frm_Test_List->firstShows(), 1);
    frm_Test_List->close();
    frm_Test_List->show();
    EXPECT_EQ(MagneticInstance->Count(), count);
    EXPECT_EQ(frm_Test_List->firstShows(), 1);
    EXPECT_FALSE(frm_Test_List->isFirstShow());

    // Without a snapping object the panel works unregistered.
    delete MagneticInstance;
    EXPECT_EQ(MagneticInstance, nullptr);
    openDockedPanel(frm_Test_List);
    EXPECT_TRUE(frm_Test_List->isVisible());
    EXPECT_EQ(frm_Test_List->PanelHook(), nullptr);
    const QPoint grip = frm_Test_List->box()->mapToGlobal(QPoint(100, 100));
    drag(frm_Test_List->box(), {100, 100}, {grip + QPoint(25, 10)});
    EXPECT_TRUE(at(frm_Test_List, {25, 469}));
}

} // namespace
