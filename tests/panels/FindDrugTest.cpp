// The drug search dialog on a small drug master: which drugs it lists with
// which prices and classes, and how a choice comes back.
#include "PanelDriveTest.h"

#include "core/db/AdoQuery.h"
#include "core/widgets/DataGrid.h"
#include "panels/Unit_FindDrug.h"
#include "support/FakeClock.h"
#include "support/ScriptedDialogPresenter.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Search dialog tests on a small drug master. The clock is fixed on 2026-03-15, which decides
// which price row counts as today's.
class FindDrugTest : public PanelDriveTest
{
protected:
    void SetUp() override
    {
        // Runs the base set-up first, since the inserts below go through its `exec`.
        PanelDriveTest::SetUp();
        // An insured drug with a price of last year, today's price and one to come.
        exec(QStringLiteral("INSERT INTO RT_DRUG.CD_GOODS (DRUGCODE, GOODSNAME, SPLNAME, PRICE, GOODSSELCODE,"
                                 " SALEPRICE) VALUES"
                                 " ('D1', '타이레놀정500mg', '한빛제약', 52.345, 'A', 0),"
                                 " ('D2', '타이레놀시럽', '한빛제약', 0, 'B', 0),"
                                 " ('D3', '타이레놀정(구)', '한빛제약', 50, 'A', 0),"
                                 " ('D4', '타이레놀8시간', '한빛제약', 70, 'B', 4500),"
                                 " ('D5', '오''타이레놀', '새솔', 10, 'A', 0),"
                                 " ('D6', '아스피린', '새솔', 30, 'A', 0)"));
        // D4 has no row here and is listed with an empty class. D3 names D1 as its replacement and
        // is left out. The test expects ISREQ '1' to show as 급여, '2' as 비급여 and 'Z' as 산정불가.
        exec(QStringLiteral("INSERT INTO RT_DRUG.CD_ETCGOODS (DRUGCODE, ETCNAME, ISREQ, NEWDRUGCODE) VALUES"
                                 " ('D1', '타이레놀정500mg', '1', ''), ('D2', '타이레놀시럽', '2', NULL),"
                                 " ('D3', '타이레놀정(구)', '1', 'D1'), ('D5', '오''타이레놀', 'Z', ''),"
                                 " ('D6', '아스피린', '9', '')"));
        // On 2026-03-15, D1's price is 120, from the 20260301 row: the 20260401 row lies ahead.
        // D5's change dated today counts, giving 15.
        exec(QStringLiteral("INSERT INTO RT_DRUG.CD_GOODS_PRICE (DRUGCODE, CHANGE_DATE, ISPRICE) VALUES"
                                 " ('D1', '20250101', 100), ('D1', '20260301', 120), ('D1', '20260401', 130),"
                                 " ('D5', '20260315', 15)"));
        // The syrup's first unit member: fewest pieces, then the newest.
        exec(QStringLiteral("INSERT INTO RT_DRUG.CD_ITEM_UNIT_MEMBER (DRUGCODE, CD_NM_UNIT, SN, CD_IN_UNIT,"
                                 " CD_MY_UNIT) VALUES ('D2', 10, 1, 2000, 3000), ('D2', 1, 2, 210.04, 350.55),"
                                 " ('D2', 1, 3, 250.26, 400.04)"));
        // D1's stock 1234.56789 comes back from the query as 1234.5679.
        exec(QStringLiteral("INSERT INTO RT_DRUG.IM_TOTAL (DRUGCODE, IM_QT_SALE_DEBIT) VALUES"
                                 " ('D1', 1234.56789), ('D2', 3)"));
    }
    FakeClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0))};
    // Queued handlers run on the dialogs shown, one each, in queue order.
    ScriptedDialogPresenter dialogs;
};

} // namespace

TEST_F(FindDrugTest, ListsTheMatchingCurrentDrugsWithTodaysPricesAndEnterReturnsTheChosenOne)
{
    QList<QStringList> listed;
    QString searched;
    // Records the listed rows, then Down moves from the first row to the second and Return chooses
    // it. In name order that row is D4.
    dialogs.queue([&](QDialog *dialog) {
        auto *search = static_cast<Tfrm_FindDrug *>(dialog);
        searched = search->edt1->text();
        AdoQuery *q = search->qry1;
        for (int r = 0; r < q->recordCount(); ++r) {
            QStringList row;
            for (const char *field : {"DRUGCODE", "PRICE", "COST", "SUBSUM", "GUBUN"})
                row << q->value(r, q->columnIndex(QLatin1String(field))).toString();
            listed << row;
        }
        QTest::keyClick(search->rldbgrd1, Qt::Key_Down);
        QTest::keyClick(search->rldbgrd1, Qt::Key_Return);
    });
    // The blanks around the text are trimmed before the search, as the check of `edt1` below
    // shows. Origin (0, 0) centres the dialog.
    const QString code = FormOpen_FindDrug(QPoint(0, 0), QStringLiteral("  타이레놀 "));

    EXPECT_EQ(dialogs.shown(), QStringList{"frm_FindDrug"});
    EXPECT_EQ(searched, "타이레놀");
    // Name order; the replaced drug is left out, the drug without a class row
    // is listed with an empty class; an insured drug has today's price, an
    // over-the-counter one its own sale price or its first unit member's.
    const QList<QStringList> expected{
        {"D5", "15", "10", "", "산정불가"}, // 오'타이레놀
        {"D4", "4500", "70", "", ""},       // 타이레놀8시간
        {"D2", "400", "250.3", "3", "비급여"},     // 타이레놀시럽
        {"D1", "120", "52.35", "1234.5679", "급여"}, // 타이레놀정500mg
    };
    // Asserted so the indexed loop below stays in range.
    ASSERT_EQ(listed.size(), expected.size());
    for (int r = 0; r < expected.size(); ++r) {
        ASSERT_EQ(listed[r].size(), 5);
        EXPECT_EQ(listed[r][0], expected[r][0]) << r;
        // Compared as numbers, so "400" and "400.0" are equal. The syrup's price comes from its
        // unit member with 1 piece and the highest SN, 3: 400.04 shows as 400 and 250.26 as 250.3.
        // D1's cost 52.345 shows as 52.35.
        EXPECT_DOUBLE_EQ(listed[r][1].toDouble(), expected[r][1].toDouble()) << r;
        EXPECT_DOUBLE_EQ(listed[r][2].toDouble(), expected[r][2].toDouble()) << r;
        EXPECT_DOUBLE_EQ(listed[r][3].toDouble(), expected[r][3].toDouble()) << r;
        EXPECT_EQ(listed[r][4], expected[r][4]) << r;
    }
    EXPECT_EQ(code, "D4");
}

TEST_F(FindDrugTest, NumbersShowWithThousandsAndAQuoteInTheTextIsOnlyAText)
{
    // Starts at -1, so a handler that never ran fails the check.
    int quoted = -1;
    dialogs.queue([&](QDialog *dialog) {
        quoted = static_cast<Tfrm_FindDrug *>(dialog)->qry1->recordCount();
        dialog->reject();
    });
    // The quote is matched as a plain character, so only 오'타이레놀 is found. Rejecting the dialog
    // returns an empty code.
    EXPECT_EQ(FormOpen_FindDrug(QPoint(0, 0), QStringLiteral("오'")), "");
    EXPECT_EQ(quoted, 1);

    QStringList drawn;
    dialogs.queue([&](QDialog *dialog) {
        DataGrid *grid = static_cast<Tfrm_FindDrug *>(dialog)->rldbgrd1;
        // The grid's seven columns as drawn: name, code, maker, price, cost, stock, class.
        for (int column = 0; column < 7; ++column)
            drawn << grid->cellDelegate()->drawnStyle(grid, grid->model()->index(0, column)).text;
        dialog->reject();
    });
    FormOpen_FindDrug(QPoint(0, 0), QStringLiteral("500mg"));
    // The stock is drawn with thousands separators and two decimals: 1234.56789 becomes
    // "1,234.57".
    EXPECT_EQ(drawn, (QStringList{"타이레놀정500mg", "D1", "한빛제약", "120", "52.35", "1,234.57", "급여"}));
}

TEST_F(FindDrugTest, BlankTextEscapeAndEmptyListReturnNothing)
{
    // Blanks only: no search runs and the grid stays empty.
    bool active = true;
    dialogs.queue([&](QDialog *dialog) {
        // For blank text the query is never opened.
        active = static_cast<Tfrm_FindDrug *>(dialog)->qry1->isActive();
        dialog->close();
    });
    EXPECT_EQ(FormOpen_FindDrug(QPoint(0, 0), QStringLiteral("   ")), "");
    EXPECT_FALSE(active);

    // Escape closes as cancelled although a drug is highlighted.
    dialogs.queue([](QDialog *dialog) {
        // Escape gives an empty code even with a row highlighted.
        QTest::keyClick(static_cast<Tfrm_FindDrug *>(dialog)->rldbgrd1, Qt::Key_Escape);
    });
    EXPECT_EQ(FormOpen_FindDrug(QPoint(0, 0), QStringLiteral("아스")), "");

    // Nothing found: Enter does nothing, a double-click closes as cancelled.
    int resultAfterEnter = -1;
    dialogs.queue([&](QDialog *dialog) {
        auto *search = static_cast<Tfrm_FindDrug *>(dialog);
        EXPECT_EQ(search->qry1->recordCount(), 0);
        QTest::keyClick(search->rldbgrd1, Qt::Key_Return);
        // 0 means the dialog is still open after Enter on the empty grid.
        resultAfterEnter = search->isVisible() ? 0 : 1;
        // A double-click at (20, 20) on the empty grid, which closes the dialog as cancelled.
        QTest::mouseDClick(search->rldbgrd1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    });
    EXPECT_EQ(FormOpen_FindDrug(QPoint(0, 0), QStringLiteral("없는약")), "");
    EXPECT_EQ(resultAfterEnter, 0);

    // A double-click on a row chooses it.
    dialogs.queue([](QDialog *dialog) {
        auto *search = static_cast<Tfrm_FindDrug *>(dialog);
        // Only 아스피린 matches "아스", so row 0 is D6.
        const QRect cell = search->rldbgrd1->visualRect(search->rldbgrd1->model()->index(0, 0));
        QTest::mouseDClick(search->rldbgrd1->viewport(), Qt::LeftButton, {}, cell.center());
    });
    EXPECT_EQ(FormOpen_FindDrug(QPoint(0, 0), QStringLiteral("아스")), "D6");
}

TEST_F(FindDrugTest, TheOriginPlacesTheDialogOrCentresIt)
{
    QPoint centred;
    QPoint placed;
    // The handlers are used in order: this one serves the call from (0, 0), the next the call from
    // (150, 120).
    dialogs.queue([&](QDialog *dialog) {
        centred = dialog->frameGeometry().center();
        dialog->reject();
    });
    dialogs.queue([&](QDialog *dialog) {
        placed = dialog->pos();
        dialog->reject();
    });
    FormOpen_FindDrug(QPoint(0, 0), QStringLiteral("x"));
    FormOpen_FindDrug(QPoint(150, 120), QStringLiteral("x"));
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    // Allows 4 pixels for rounding of the frame around the centred dialog.
    EXPECT_LE((centred - screenCentre).manhattanLength(), 4);
    // A non-zero origin becomes the dialog's top-left as it is.
    EXPECT_EQ(placed, QPoint(150, 120));
}
