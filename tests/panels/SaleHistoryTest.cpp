// The sales history on a day of four sales: the payment kind of each from
// its approvals (a sale cancelled and approved again listed once), the count
// and total in the caption, the items of the current sale, returns in red,
// and a period without sales emptying both panes.
#include "PanelDriveTest.h"

#include "core/db/AdoQuery.h"
#include "core/widgets/DataGrid.h"
#include "panels/Unit_SaleHistory.h"
#include "support/FakeClock.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QDate kDay(2026, 3, 15);

class SaleHistoryTest : public PanelDriveTest
{
protected:
    void SetUp() override
    {
        PanelDriveTest::SetUp();
        exec(QStringLiteral(
            "INSERT INTO RT_PRES.SALE_MAIN (SL_NO_ORDER, SL_DT_APPL, SL_DAY_SERIAL, SL_CD_CUSTOM, SL_NM_CUSTOM,"
            " SL_MY_TOTAL, SL_MY_DISCOUNT, SL_MY_SALE, PRESERIAL) VALUES"
            " ('20260315000001', '20260315', 1, 'C1', '김하나', 10500, 500, 10000, '20260315000001'),"
            " ('20260315000002', '20260315', 2, '', '일반고객', 5000, 0, 5000, '20260315000002'),"
            " ('20260315000003', '20260315', 3, '', '일반고객', 8000, 0, 8000, '20260315000003'),"
            " ('20260315000004', '20260315', 4, '', '일반고객', -3000, 0, -3000, '20260315000004'),"
            " ('20260310000001', '20260310', 1, '', '일반고객', 2000, 0, 2000, '20260310000001')"));
        // Sale 1: a card approval cancelled (its amount moved away) and
        // approved again; sale 2: a cash receipt; sale 3: none.
        exec(QStringLiteral(
            "INSERT INTO RT_PRES.CD_SUNAB (CUSCODE, INDATE, DAY_SERIAL, PRESERIAL, OTC_CARD, OTC_CASH, OTC_PAPER,"
            " APPR_GUBUN) VALUES"
            " ('C1', '20260315', 1, '20260315000001', 0, 0, 10000, '5'),"
            " ('C1', '20260315', 1, '20260315000001', 10000, 0, 0, '1'),"
            " ('', '20260315', 2, '20260315000002', 0, 5000, 0, '2'),"
            " ('', '20260310', 1, '20260310000001', 2000, 0, 0, '1')"));
        exec(QStringLiteral("INSERT INTO RT_DRUG.CD_GOODS (DRUGCODE, GOODSNAME) VALUES"
                                 " ('G1', '비타민C'), ('G2', '파스'), ('G3', '가글액')"));
        // Unit names are blank-padded in the host's column.
        exec(QStringLiteral("INSERT INTO RT_DRUG.CD_ITEM_UNIT (CD_CD_UNIT, CD_NM_UNIT) VALUES"
                                 " ('01', '통    '), ('02', '매    ')"));
        exec(QStringLiteral(
            "INSERT INTO RT_PRES.SALE_SUB (SL_NO_ORDER, DRUGCODE, SL_UN_ITEM, SL_NM_UNIT, SL_NM_ITEM, SL_NM_COST_A,"
            " SL_MY_AMOUNT_A, SL_MY_IN_COST) VALUES"
            " ('20260315000001', 'G1', '01', 1, 1, 6500, 6500, 4000),"
            " ('20260315000001', 'G2', '02', 10, 2, 2000, 4000, 1234.5),"
            " ('20260315000004', 'G3', '01', 1, -1, 3000, -3000, 2000),"
            " ('20260310000001', 'G2', '02', 10, 1, 2000, 2000, 1200)"));
        FormOpen_SaleHistory();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_SaleHistory));
    }
    void TearDown() override
    {
        delete frm_SaleHistory.data();
        PanelDriveTest::TearDown();
    }

    void search(const QDate &from, const QDate &to)
    {
        frm_SaleHistory->dtp1->setDate(from);
        frm_SaleHistory->dtp2->setDate(to);
        QTest::keyClick(frm_SaleHistory->dtp1, Qt::Key_Return);
    }
    // Each row of a grid as it is drawn, and whether it is drawn red.
    static QList<QStringList> drawn(DataGrid *grid, QList<bool> *red = nullptr)
    {
        QList<QStringList> rows;
        for (int r = 0; r < grid->model()->rowCount(); ++r) {
            QStringList cells;
            bool allRed = true;
            for (int c = 0; c < grid->model()->columnCount(); ++c) {
                const GridCellStyle style = grid->cellDelegate()->drawnStyle(grid, grid->model()->index(r, c));
                cells << style.text;
                allRed = allRed && style.textColor == QColor(255, 0, 0);
            }
            rows << cells;
            if (red)
                red->append(allRed);
        }
        return rows;
    }

    FakeClock clock{QDateTime(kDay, QTime(18, 0))};
};

} // namespace

TEST_F(SaleHistoryTest, ListsEachSaleOnceWithItsPaymentKindAndTheCaptionCountsAndSums)
{
    EXPECT_EQ(frm_SaleHistory->dtp1->date(), kDay);
    EXPECT_EQ(frm_SaleHistory->dtp2->date(), kDay);
    EXPECT_FALSE(frm_SaleHistory->qry1->isActive());

    search(kDay, kDay);
    QList<bool> red;
    // Newest sale number first; the cancelled and re-approved card sale
    // once, as a card sale; a return drawn red across its row.
    EXPECT_EQ(drawn(frm_SaleHistory->rldbgrd1, &red),
              (QList<QStringList>{{"2026/03/15", "4", "일반고객", "-3,000", "0", "-3,000", ""},
                                  {"2026/03/15", "3", "일반고객", "8,000", "0", "8,000", ""},
                                  {"2026/03/15", "2", "일반고객", "5,000", "0", "5,000", "현금"},
                                  {"2026/03/15", "1", "김하나", "10,500", "500", "10,000", "카드"}}));
    EXPECT_EQ(red, (QList<bool>{true, false, false, false}));
    EXPECT_EQ(frm_SaleHistory->grp1->title(), " 판매내역 (4건)  총입금액: 20,000 원");

    // The items of the current sale, the first one after the search.
    QList<bool> redItems;
    EXPECT_EQ(drawn(frm_SaleHistory->rldbgrd2, &redItems),
              (QList<QStringList>{{"가글액", "통", "1", "-1", "3,000", "-3,000", "2,000"}}));
    EXPECT_EQ(redItems, QList<bool>{true});

    // Moving through the sales reloads the items of each sale reached.
    DataGrid *sales = frm_SaleHistory->rldbgrd1;
    QTest::mouseClick(sales->viewport(), Qt::LeftButton, {}, sales->visualRect(sales->model()->index(3, 1)).center());
    EXPECT_EQ(drawn(frm_SaleHistory->rldbgrd2),
              (QList<QStringList>{{"비타민C", "통", "1", "1", "6,500", "6,500", "4,000"},
                                  {"파스", "매", "10", "2", "2,000", "4,000", "1,234.5"}}));
    QTest::keyClick(sales, Qt::Key_Up);
    EXPECT_EQ(frm_SaleHistory->qry2->recordCount(), 0);
}

TEST_F(SaleHistoryTest, APeriodWithoutSalesEmptiesBothPanes)
{
    search(kDay.addDays(-5), kDay);
    EXPECT_EQ(frm_SaleHistory->qry1->recordCount(), 5);
    EXPECT_EQ(frm_SaleHistory->rldbgrd2->model()->rowCount(), 1);
    EXPECT_EQ(frm_SaleHistory->grp1->title(), " 판매내역 (5건)  총입금액: 22,000 원");

    // The sales of the day before are none: neither sales nor the last
    // sale's items stay.
    search(kDay.addDays(-1), kDay.addDays(-1));
    EXPECT_EQ(frm_SaleHistory->rldbgrd1->model()->rowCount(), 0);
    EXPECT_EQ(frm_SaleHistory->rldbgrd2->model()->rowCount(), 0);
    EXPECT_EQ(frm_SaleHistory->grp1->title(), " 판매내역 ");

    // From after to, likewise.
    search(kDay, kDay);
    EXPECT_EQ(frm_SaleHistory->rldbgrd2->model()->rowCount(), 1);
    search(kDay, kDay.addDays(-1));
    EXPECT_EQ(frm_SaleHistory->rldbgrd1->model()->rowCount(), 0);
    EXPECT_EQ(frm_SaleHistory->rldbgrd2->model()->rowCount(), 0);
}

TEST_F(SaleHistoryTest, TheLowerPaneKeepsItsHeightUnderTheAlignKey)
{
    // The default height, then the one stored at the close.
    EXPECT_EQ(frm_SaleHistory->paneSize(), 257);
    frm_SaleHistory->setPaneSize(200);
    frm_SaleHistory->close();
    FormOpen_SaleHistory();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_SaleHistory));
    EXPECT_EQ(frm_SaleHistory->paneSize(), 200);
    EXPECT_EQ(frm_SaleHistory->frameGeometry().size(), QSize(516, 581));
}
