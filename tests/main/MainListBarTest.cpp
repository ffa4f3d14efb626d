// The prescription list linked to the main bar: opened at the bar's first
// show below it, rebuilt by the bar's search, toggled by its button.
#include "MainBarFixture.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/widgets/GlowButton.h"
#include "main/BarWindows.h"
#include "main/Unit_TolvanePlusMain.h"
#include "panels/Unit_Main_List.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QTest>

namespace {

class MainListBarTest : public MainBarTest
{
protected:
    bool wantsDemo() const override { return true; }
    void TearDown() override
    {
        delete frm_Main_List.data();
        MainBarTest::TearDown();
    }
};

} // namespace

TEST_F(MainListBarTest, TheBarOpensTheListBelowItAndItsSearchFillsIt)
{
    LinkBarWindows();
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    showBar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));

    // The counter layout: the list below the detail's place, the button lit.
    ASSERT_TRUE(frm_Main_List);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_Main_List));
    EXPECT_EQ(frm_Main_List->frameGeometry(),
              QRect(bar->frameGeometry().topLeft() + QPoint(0, 459), QSize(657, 290)));
    EXPECT_EQ(bar->btn_Main_List->picture().cacheKey(), bar->btn_Main_List->hotPicture().cacheKey());
    EXPECT_EQ(frm_Main_List->ADOQM->recordCount(), 0);

    // The search: today's prescriptions, newest daily serial first.
    EXPECT_EQ(bar->dtp1->date(), QDate::currentDate());
    TSelectedInfo.PRESERIAL = QStringLiteral("stale");
    QTest::mouseClick(bar->btn3, Qt::LeftButton);
    AdoQuery *list = frm_Main_List->ADOQM;
    ASSERT_EQ(list->recordCount(), 14) << list->lastError().toStdString();
    EXPECT_EQ(frm_Main_List->grp1->title(), " 처방조제현황 (14건) ");
    int previous = 1000;
    for (int row = 1; row <= list->recordCount(); ++row) {
        list->setRecNo(row);
        const int serial = list->fieldByName(QStringLiteral("DAY_SERIAL")).asInteger();
        EXPECT_LT(serial, previous);
        previous = serial;
    }
    list->first();
    EXPECT_EQ(TSelectedInfo.PRESERIAL, frm_Main_List->currentRow().PRESERIAL);
    EXPECT_FALSE(TSelectedInfo.PRESERIAL.isEmpty());

    // The button hides the list and opens a new one.
    QPointer<Tfrm_Main_List> first = frm_Main_List;
    QTest::mouseClick(bar->btn_Main_List, Qt::LeftButton);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(bar->btn_Main_List->picture().cacheKey(), bar->btn_Main_List->disabledPicture().cacheKey());
    QTest::mouseClick(bar->btn_Main_List, Qt::LeftButton);
    EXPECT_FALSE(first);
    ASSERT_TRUE(frm_Main_List);
    EXPECT_TRUE(frm_Main_List->isVisible());
}
