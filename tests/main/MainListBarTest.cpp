// The prescription list and detail linked to the main bar: opened at the
// bar's first show around it, the list rebuilt by the bar's search and its
// selection loading the detail, each toggled by its button.
#include "MainBarFixture.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/GridEdit.h"
#include "core/widgets/MemoryGrid.h"
#include "main/BarWindows.h"
#include "main/Unit_TolvanePlusMain.h"
#include "panels/Unit_Main_Detail.h"
#include "panels/Unit_Main_List.h"

#include <QComboBox>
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
        delete frm_Main_Detail.data();
        MainListLinks = {};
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

// The bar gives its search button the focus at the start, so that Enter
// there (Return or the keypad's) lists the period.
TEST_F(MainListBarTest, EnterAfterTheStartSearches)
{
    LinkBarWindows();
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    showBar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));
    ASSERT_TRUE(frm_Main_List);
    AdoQuery *list = frm_Main_List->ADOQM;
    EXPECT_EQ(list->recordCount(), 0);
    EXPECT_EQ(bar->focusWidget(), bar->btn3);

    // The keys as the bar's window takes them, to its focused control.
    QTest::keyClick(bar->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(list->recordCount(), 14) << list->lastError().toStdString();
    EXPECT_EQ(frm_Main_List->grp1->title(), " 처방조제현황 (14건) ");

    TSelectedInfo.PRESERIAL = QStringLiteral("stale");
    QTest::keyClick(bar->windowHandle(), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(list->recordCount(), 14);
    EXPECT_EQ(TSelectedInfo.PRESERIAL, frm_Main_List->currentRow().PRESERIAL);
}

TEST_F(MainListBarTest, TheDetailAboveTheListShowsTheSelectedPrescriptionAgainstTheLastOne)
{
    LinkBarWindows();
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    EXPECT_TRUE(bar->btn_Main_Detail->isEnabled());
    showBar();
    ASSERT_TRUE(frm_Main_Detail);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_Main_Detail));
    EXPECT_EQ(frm_Main_Detail->frameGeometry(),
              QRect(bar->frameGeometry().topLeft() + QPoint(0, 98), QSize(584, 361)));
    EXPECT_EQ(bar->btn_Main_Detail->picture().cacheKey(), bar->btn_Main_Detail->hotPicture().cacheKey());

    // The search selects the first row and the detail loads it.
    QTest::mouseClick(bar->btn3, Qt::LeftButton);
    ASSERT_GT(frm_Main_List->ADOQM->recordCount(), 0);
    EXPECT_GT(frm_Main_Detail->rlgrd1->rowCount(), 0);

    // A click on a regular customer's prescription: the lines of four weeks
    // ago beside it, one drug given again, one at a new dose, one new.
    AdoQuery *list = frm_Main_List->ADOQM;
    int row = -1;
    for (int r = 0; r < list->recordCount(); ++r)
        if (list->value(r, list->columnIndex(QStringLiteral("PANAME"))).toString() == QStringLiteral("남기철"))
            row = r;
    ASSERT_GE(row, 0);
    DataGrid *grid = frm_Main_List->rldbgrd1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 5)).center());
    EXPECT_EQ(TSelectedInfo.PANAME, "남기철");
    EXPECT_EQ(ActivePanelName, "frm_Main_List");

    Tfrm_Main_Detail *detail = frm_Main_Detail;
    ASSERT_EQ(detail->rlgrd1->rowCount(), 3);
    ASSERT_EQ(detail->rlgrd2->rowCount(), 2);
    EXPECT_GE(detail->cbb1->count(), 2);
    EXPECT_EQ(detail->cbb1->itemText(0).mid(1, 8), detail->HistorySerials.at(0).left(8));
    QStringList marks, doses, before;
    for (int r = 0; r < 3; ++r) {
        marks << detail->rlgrd1->cells(Tfrm_Main_Detail::DrugRepeated, r);
        doses << detail->rlgrd1->cells(Tfrm_Main_Detail::DrugDose, r);
    }
    for (int r = 0; r < 2; ++r)
        before << detail->rlgrd2->cells(Tfrm_Main_Detail::PastDose, r);
    EXPECT_EQ(marks, (QStringList{"Y", "Y", ""}));
    EXPECT_EQ(doses, (QStringList{"2", "1", "1"}));
    EXPECT_EQ(before, (QStringList{"1", "1"}));
    EXPECT_FALSE(detail->edt_tt4->text().isEmpty());
    EXPECT_FALSE(detail->edt_tt6->text().isEmpty());

    // The drug grid clicked: the label print takes its drug from the detail.
    QTest::mouseClick(detail->rlgrd1->viewport(), Qt::LeftButton, {},
                      detail->rlgrd1->visualRect(detail->rlgrd1->model()->index(1, 3)).center());
    EXPECT_EQ(ActivePanelName, "frm_Main_Detail");

    // The button hides the detail and opens a new, empty one.
    QPointer<Tfrm_Main_Detail> first = frm_Main_Detail;
    QTest::mouseClick(bar->btn_Main_Detail, Qt::LeftButton);
    EXPECT_FALSE(first->isVisible());
    QTest::mouseClick(bar->btn_Main_Detail, Qt::LeftButton);
    EXPECT_FALSE(first);
    ASSERT_TRUE(frm_Main_Detail);
    EXPECT_TRUE(frm_Main_Detail->isVisible());
    EXPECT_EQ(frm_Main_Detail->rlgrd1->rowCount(), 0);
    frm_Main_List->LoadSelectedPrescription();
    EXPECT_EQ(frm_Main_Detail->rlgrd1->rowCount(), 3);
}
