// The stock receipt history on a few receipts of three suppliers: each
// grouping's rows with their bold headers and totals, the drug filter
// through the drug search, an empty period.
#include "PanelDriveTest.h"

#include "core/db/AdoQuery.h"
#include "core/ui/UserWait.h"
#include "core/widgets/ComputedGrid.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/GridCellDelegate.h"
#include "panels/Unit_FindDrug.h"
#include "panels/Unit_Order.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialogPresenter.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kRule = QStringLiteral("  ") + QString(44, QChar(0x2500));

QString header(const char *text)
{
    return QLatin1Char(' ') + QString::fromUtf8(text) + kRule;
}

class OrderTest : public PanelDriveTest
{
protected:
    void SetUp() override
    {
        PanelDriveTest::SetUp();
        exec(QStringLiteral("INSERT INTO RT_BASE.CD_CUSTOM (CD_CD_CUSTOM, CD_NM_CUSTOM) VALUES"
                                 " ('S1', '가나약품'), ('S2', '다라상사')"));
        // Two packs of one cold remedy whose names agree up to the "(".
        exec(QStringLiteral("INSERT INTO RT_DRUG.CD_GOODS (DRUGCODE, GOODSNAME, SPLNAME) VALUES"
                                 " ('G1', '감기약(10정)', '한빛'), ('G2', '감기약(20정)', '한빛'),"
                                 " ('G3', '소화제', '새솔')"));
        // S9 is no supplier of the table.
        exec(QStringLiteral(
            "INSERT INTO RT_DRUG.WH_SUB (WH_DT_APPL, WH_CD_CUST_SALE, DRUGCODE, WH_NM_ITEM_A, WH_NM_UNIT,"
            " WH_MY_AMOUNT_A, WH_MY_VAT_A, WH_SR_STOCK) VALUES"
            " ('20260302', 'S1', 'G1', 2, 10, 1000, 100, 1),"
            " ('20260302', 'S1', 'G3', 1, 30, 2000, 200, 2),"
            " ('20260305', 'S2', 'G2', 3, 1, 3000, 300, 3),"
            " ('20260305', 'S9', 'G3', 1, 1, 500, 50, 4),"
            " ('20260220', 'S1', 'G1', 9, 1, 9000, 900, 5)"));
        FormOpen_Order();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_Order));
    }
    void TearDown() override
    {
        delete frm_Order.data();
        PanelDriveTest::TearDown();
    }

    ComputedGrid *grid() const { return frm_Order->advclmngrd1; }

    // Rows 1.. of the grid, columns 0, 1, 2, 3 and the hidden mark 4.
    QList<QStringList> items() const
    {
        QList<QStringList> rows;
        for (int row = 1; row < grid()->gridRowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < 5; ++column)
                cells << grid()->cells(column, row);
            rows << cells;
        }
        return rows;
    }

    // How a cell is drawn.
    GridCellStyle drawn(int column, int row) const
    {
        const auto *look = qobject_cast<GridCellDelegate *>(grid()->itemDelegate());
        return look ? look->drawnStyle(grid(), grid()->model()->index(row - 1, column)) : GridCellStyle();
    }
    bool bold(int column, int row) const { return drawn(column, row).bold; }

    void chooseGrouping(int index)
    {
        frm_Order->cbb2->setCurrentIndex(index);
        emit frm_Order->cbb2->activated(index);
    }

    FakeClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    ScriptedDialogPresenter dialogs;
};

} // namespace

TEST_F(OrderTest, FirstShowSetsTheMonthAndLoadsNothing)
{
    EXPECT_EQ(frm_Order->dtp1->date(), QDate(2026, 3, 1));
    EXPECT_EQ(frm_Order->dtp2->date(), QDate(2026, 3, 15));
    EXPECT_EQ(grid()->gridRowCount(), 2);
    EXPECT_EQ(grid()->cells(0, 0), "입고일");
    EXPECT_EQ(grid()->cells(1, 0), "약 품 명");
    EXPECT_TRUE(grid()->isColumnHidden(4));
    EXPECT_FALSE(frm_Order->qry1->isActive());
}

TEST_F(OrderTest, EachGroupingListsItsGroupsUnderBoldHeadersWithTheirTotals)
{
    struct Case
    {
        int grouping;
        const char *titleFirst;
        const char *titleSecond;
        QList<QStringList> rows;
    };
    const QList<Case> cases{
        // By supplier, the lines of each by receipt serial, newest first; the
        // supplier missing from the table shows only the blank.
        {0, "입고일", "약 품 명",
         {{header("가나약품"), "", "", "3,300", "TT"},
          {"26/03/02", "소화제", "30", "2,200", ""},
          {"26/03/02", "감기약", "20", "1,100", ""},
          {"", "", "", "", ""},
          {header("다라상사"), "", "", "3,300", "TT"},
          {"26/03/05", "감기약", "3", "3,300", ""},
          {"", "", "", "", ""},
          {header(""), "", "", "550", "TT"},
          {"26/03/05", "소화제", "1", "550", ""}}},
        // By drug: the two packs of the remedy share one group.
        {1, "입고일", "거 래 처 명",
         {{header("감기약"), "", "", "4,400", "TT"},
          {"26/03/05", "다라상사", "3", "3,300", ""},
          {"26/03/02", "가나약품", "20", "1,100", ""},
          {"", "", "", "", ""},
          {header("소화제"), "", "", "2,750", "TT"},
          {"26/03/05", "", "1", "550", ""},
          {"26/03/02", "가나약품", "30", "2,200", ""}}},
        // By date, newest first; the supplier indented in the first column.
        {2, "거래처명", "약 품 명",
         {{header("26/03/05"), "", "", "3,850", "TT"},
          {" 다라상사", "감기약", "3", "3,300", ""},
          {" ", "소화제", "1", "550", ""},
          {"", "", "", "", ""},
          {header("26/03/02"), "", "", "3,300", "TT"},
          {" 가나약품", "감기약", "20", "1,100", ""},
          {" 가나약품", "소화제", "30", "2,200", ""}}},
    };
    for (const Case &c : cases) {
        chooseGrouping(c.grouping);
        EXPECT_EQ(grid()->cells(0, 0), QString::fromUtf8(c.titleFirst)) << c.grouping;
        EXPECT_EQ(grid()->cells(1, 0), QString::fromUtf8(c.titleSecond)) << c.grouping;
        // 1 + lines + 2 x groups - 1 rows.
        EXPECT_EQ(grid()->gridRowCount(), 1 + c.rows.size()) << c.grouping;
        EXPECT_EQ(items(), c.rows) << c.grouping;
        for (int row = 1; row <= c.rows.size(); ++row) {
            const bool isHeader = c.rows[row - 1][4] == QLatin1String("TT");
            EXPECT_EQ(bold(0, row) && bold(3, row), isHeader) << c.grouping << " row " << row;
            if (isHeader) {
                EXPECT_EQ(grid()->columnSpan(row - 1, 0), 3) << c.grouping << " row " << row;
            }
        }
    }
    // Column 0 of the lines is centred, in the date grouping left-aligned;
    // a header's merged cell is left-aligned.
    EXPECT_TRUE(drawn(0, 2).alignment & Qt::AlignLeft);
    chooseGrouping(0);
    EXPECT_TRUE(drawn(0, 2).alignment & Qt::AlignHCenter);
    EXPECT_TRUE(drawn(0, 1).alignment & Qt::AlignLeft);
}

TEST_F(OrderTest, TheDrugBoxNarrowsTheListToTheChosenDrugUntilTheNextSearch)
{
    QStringList offered;
    dialogs.queue([&](QDialog *dialog) {
        auto *search = static_cast<Tfrm_FindDrug *>(dialog);
        for (int r = 0; r < search->qry1->recordCount(); ++r)
            offered << search->qry1->value(r, search->qry1->columnIndex(QStringLiteral("DRUGCODE"))).toString();
        QTest::keyClick(search->rldbgrd1, Qt::Key_Down);
        QTest::keyClick(search->rldbgrd1, Qt::Key_Return);
    });
    frm_Order->edt2->setText(QStringLiteral("감기"));
    QTest::keyClick(frm_Order->edt2, Qt::Key_Return);
    EXPECT_EQ(offered, (QStringList{"G1", "G2"}));
    EXPECT_EQ(items(), (QList<QStringList>{{header("다라상사"), "", "", "3,300", "TT"},
                                           {"26/03/05", "감기약", "3", "3,300", ""}}));

    // The search button lists every drug again.
    QTest::mouseClick(frm_Order->btn2, Qt::LeftButton);
    EXPECT_EQ(grid()->gridRowCount(), 10);

    // A cancelled search and Enter in a blank box do nothing.
    dialogs.queue([](QDialog *dialog) { dialog->reject(); });
    QTest::keyClick(frm_Order->edt2, Qt::Key_Return);
    EXPECT_EQ(grid()->gridRowCount(), 10);
    frm_Order->edt2->setText(QStringLiteral("   "));
    QTest::keyClick(frm_Order->edt2, Qt::Key_Return);
    EXPECT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(grid()->gridRowCount(), 10);
}

TEST_F(OrderTest, APeriodWithoutReceiptsLeavesTheTitleRowAndOneEmptyRow)
{
    QTest::keyClick(frm_Order->dtp1, Qt::Key_Return);
    EXPECT_EQ(grid()->gridRowCount(), 10);

    // From after to.
    frm_Order->dtp1->setDate(QDate(2026, 3, 10));
    frm_Order->dtp2->setDate(QDate(2026, 3, 1));
    QTest::keyClick(frm_Order->dtp2, Qt::Key_Return);
    EXPECT_EQ(grid()->gridRowCount(), 2);
    EXPECT_EQ(items(), (QList<QStringList>{{"", "", "", "", ""}}));
    EXPECT_EQ(grid()->columnSpan(0, 0), 1);
}

TEST_F(OrderTest, AReceiptWithoutASupplierCodeOpensAGroupOfItsOwn)
{
    // An empty code sorts first: its lines still get a header with their
    // total, and the title row keeps its titles.
    exec(QStringLiteral(
        "INSERT INTO RT_DRUG.WH_SUB (WH_DT_APPL, WH_CD_CUST_SALE, DRUGCODE, WH_NM_ITEM_A, WH_NM_UNIT,"
        " WH_MY_AMOUNT_A, WH_MY_VAT_A, WH_SR_STOCK) VALUES ('20260303', '', 'G3', 1, 1, 700, 70, 6)"));
    chooseGrouping(0);
    const QList<QStringList> rows = items();
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[0], (QStringList{header(""), "", "", "770", "TT"}));
    EXPECT_EQ(rows[1], (QStringList{"26/03/03", "소화제", "1", "770", ""}));
    EXPECT_EQ(rows[2], (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(rows[3][0], header("가나약품"));
    EXPECT_EQ(grid()->cells(3, 0), "금액");
}

TEST_F(OrderTest, ThePollWaitsWhileTheHourglassShows)
{
    // A poll of the list that comes due while the search shows its hourglass
    // runs after the search, not in the middle of it.
    QObject list;
    int polls = 0;
    QMetaObject::invokeMethod(
        qApp, [&] { UserWait::runWhenIdle(&list, [&] { ++polls; }); }, Qt::QueuedConnection);
    frm_Order->btn2Click();
    EXPECT_EQ(polls, 0);
    EXPECT_GT(grid()->gridRowCount(), 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(polls, 1);
}
