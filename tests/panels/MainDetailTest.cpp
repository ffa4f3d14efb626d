// The prescription detail panel under the offscreen platform: the drug lines
// and totals of a prescription, the customer's earlier prescriptions by the
// count chosen, the comparison's colours, the paid amount for each kind of
// payment, and the layout of the screen modes, on a small fixture of host
// rows.
#include "PanelDriveTest.h"
#include "core/Unit_Const.h"
#include "core/platform/IniFile.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/GridEdit.h"
#include "core/widgets/GridLabel.h"
#include "core/widgets/MemoryGrid.h"
#include "core/widgets/Panel.h"
#include "panels/Unit_Main_Detail.h"
#include "support/PrescriptionRows.h"
#include "support/QStringPrinter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Detail = Tfrm_Main_Detail;

const QString kSettingFile = QStringLiteral("RT4400V6/Contents/TolvanePlus/Setting.ini");
const QString kNow = QStringLiteral("20260315000007");
const QString kBefore = QStringLiteral("20260308000003");
const QString kFirst = QStringLiteral("20260301000005");

const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 200);
const QColor kLavender(220, 174, 247);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

class MainDetailTest : public PanelDriveTest
{
protected:
    void SetUp() override
    {
        PanelDriveTest::SetUp();
        TSelectedInfo = {};
        PregnancyCautionFlag = false;
        ActivePanelName.clear();
        TFormSetting = {};
        rows().customers();
        exec("INSERT INTO RT_DRUG.CD_ETCGOODS (DRUGCODE, ETCNAME, PGT_GUBUN) VALUES"
             " ('D1', '아세펜정500mg', '0'), ('D2', '록소펜정60mg', '1'), ('D3', '비타씨정500mg', '0'),"
             " ('D4', '비오락캡슐', '0'), ('D5', '베타손크림', '0')");
        // The host's own names of past prescriptions differ from the master's.
        exec("INSERT INTO RT_PRES.TEMP_ETCGOODS (DRUGCODE, ETCNAME, PGT_GUBUN) VALUES"
             " ('D1', '아세펜정', '0'), ('D2', '록소펜정', '1'), ('D3', '비타씨정', '0'),"
             " ('D4', '비오락', '0'), ('D5', '베타손', '0')");
        exec("INSERT INTO RT_DRUG.CD_ITEM_POSITION (DRUGCODE, CD_NM_SALE) VALUES ('D1', 'A-01'), ('D4', '냉장고')");

        // Today: D1 as before, D2 at a new dose, D3 new, D4 twice before
        // with different days.
        prescription(kNow, "C1");
        line(kNow, 1, "D1", "1", 1, 3, 3, 51);
        line(kNow, 2, "D2", "1", 2, 2, 5, 87);
        line(kNow, 3, "D3", "2", 1, 2, 3, 1234.5);
        line(kNow, 4, "D4", "3", 0.5, 3, 5, 55);
        prescription(kBefore, "C1", "20260308");
        line(kBefore, 1, "D1", "1", 1, 3, 3, 51);
        line(kBefore, 2, "D2", "1", 1, 2, 5, 87);
        line(kBefore, 3, "D4", "3", 0.5, 3, 5, 55);
        line(kBefore, 4, "D4", "3", 0.5, 3, 7, 55);
        line(kBefore, 5, "D5", "1", 1, 2, 1, 1800);
        prescription(kFirst, "C1", "20260301");
        line(kFirst, 1, "D3", "2", 1, 2, 3, 30);
    }
    void TearDown() override
    {
        delete frm_Main_Detail.data();
        TSelectedInfo = {};
        PregnancyCautionFlag = false;
        ActivePanelName.clear();
        TFormSetting = {};
        PanelDriveTest::TearDown();
    }

    PrescriptionRows rows() { return PrescriptionRows(database()); }
    void exec(const char *sql, const QVariantList &values = {}) { rows().exec(QString::fromUtf8(sql), values); }
    void prescription(const QString &serial, const char *cuscode, const char *date = "20260315")
    {
        PrescriptionRows::Prescription p;
        p.serial = serial;
        p.cuscode = QString::fromUtf8(cuscode);
        p.date = QString::fromLatin1(date);
        rows().prescription(p);
    }
    void line(const QString &serial, int number, const char *drug, const char *unit, double quan, double times,
              double days, double price)
    {
        exec("INSERT INTO RT_PRES.PS_SUB_PHARM (PRESERIAL, SUB_SERIAL, DRUGCODE, UNITCODE, QUAN, QUAN_TIME, DAYS,"
             " USERPRICE, TAKE_MEDI, INOUT_GUBUN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, '1일 3회 식후 30분', '0')",
             {serial, number, QString::fromLatin1(drug), QString::fromLatin1(unit), quan, times, days, price});
    }
    void select(const QString &serial, const QString &cuscode = QStringLiteral("C1"))
    {
        TSelectedInfo.PRESERIAL = serial;
        TSelectedInfo.CUSCODE = cuscode;
        TSelectedInfo.INDATE = serial.left(8);
    }
    // What the list does at a selection.
    void load()
    {
        frm_Main_Detail->LoadDrugLines();
        frm_Main_Detail->LoadHistoryList();
        frm_Main_Detail->LoadTotals();
    }
    Detail *open()
    {
        FormOpen_Main_Detail();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frm_Main_Detail));
        return frm_Main_Detail;
    }

    static QStringList column(const MemoryGrid *grid, int c)
    {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << grid->cells(c, r);
        return texts;
    }
    static QStringList row(const MemoryGrid *grid, int r)
    {
        QStringList texts;
        for (int c = 0; c < grid->columnCount(); ++c)
            texts << grid->cells(c, r);
        return texts;
    }
    static QStringList items(const QComboBox *box)
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    // Chooses an item of a box as the user does: the box closes up on it.
    static void choose(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // How a grid draws one cell: its background (a corner inside the cell,
    // clear of the text) and whether any of its pixels have the colour.
    struct Drawn
    {
        QImage image;
        QColor background(const MemoryGrid *grid, int column, int r) const
        {
            const QRect cell = grid->visualRect(grid->model()->index(r, column));
            return image.pixelColor(scaled(grid, cell.topLeft() + QPoint(2, 2)));
        }
        bool hasText(const MemoryGrid *grid, int column, int r, const QColor &colour) const
        {
            const QRect cell = grid->visualRect(grid->model()->index(r, column));
            for (int y = cell.top(); y < cell.bottom(); ++y)
                for (int x = cell.left(); x < cell.right(); ++x) {
                    const QColor c = image.pixelColor(scaled(grid, QPoint(x, y)));
                    if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                            + std::abs(c.blue() - colour.blue()) < 60)
                        return true;
                }
            return false;
        }
        QPoint scaled(const MemoryGrid *grid, QPoint p) const
        {
            return QPoint(p.x() * image.width() / grid->viewport()->width(),
                          p.y() * image.height() / grid->viewport()->height());
        }
    };
    static Drawn draw(MemoryGrid *grid)
    {
        grid->setCurrentIndex(QModelIndex());
        grid->clearSelection();
        return Drawn{grid->viewport()->grab().toImage()};
    }
};

} // namespace

TEST_F(MainDetailTest, ThePrescriptionsDrugLinesAndTotals)
{
    Detail *detail = open();
    EXPECT_EQ(detail->grp1->title(), " 조제상세내역 ");
    EXPECT_EQ(detail->grp2->title(), " 과거조제내역 ");
    EXPECT_EQ(detail->rlgrd1->rowCount(), 0);
    select(kNow);
    load();

    MemoryGrid *grid = detail->rlgrd1;
    ASSERT_EQ(grid->rowCount(), 4);
    const QStringList titles{"No", "구분", "약품코드", "약품명", "투약", "횟수", "일수", "단가", "", "", "", "", "위치"};
    for (int c = 0; c < titles.size(); ++c)
        EXPECT_EQ(grid->horizontalHeaderItem(c)->text(), titles.at(c)) << c;
    // Numbers by their pictures, the kind by the unit code, the place from
    // the drug's storage row; the repeat mark of D1, D2 and D4.
    EXPECT_EQ(row(grid, 0), (QStringList{"1", "보험", "D1", "아세펜정500mg", "1", "3", "3", "51", "0",
                                         "1일 3회 식후 30분", "0", "Y", "A-01"}));
    EXPECT_EQ(row(grid, 2), (QStringList{"3", "일반", "D3", "비타씨정500mg", "1", "2", "3", "1,234.5", "0",
                                         "1일 3회 식후 30분", "0", "", ""}));
    EXPECT_EQ(column(grid, Detail::DrugKind), (QStringList{"보험", "보험", "일반", "100"}));
    EXPECT_EQ(column(grid, Detail::DrugDose), (QStringList{"1", "2", "1", "0.5"}));
    EXPECT_EQ(column(grid, Detail::DrugPlace), (QStringList{"A-01", "", "", "냉장고"}));
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 0);
    for (int hidden : {2, 8, 9, 10, 11})
        EXPECT_TRUE(grid->isColumnHidden(hidden)) << hidden;

    // PRICE_T 10000 + DRUG_T4 500, the claim and the customer's share; no
    // approval yet.
    EXPECT_EQ(detail->edt_tt4->text(), "10,500");
    EXPECT_EQ(detail->edt_tt5->text(), "7,000");
    EXPECT_EQ(detail->edt_tt6->text(), "3,500");
    EXPECT_EQ(detail->lbl1->text(), "총약제비");
    EXPECT_EQ(detail->lbl2->text(), "청구액");
    EXPECT_EQ(detail->lbl3->text(), "입금액");
    EXPECT_EQ(detail->lbl4->text(), "");
    EXPECT_EQ(detail->edt_tt2->text(), "");
    EXPECT_EQ(detail->edt_tt4->accessibleName(), "총약제비");

    // A direct sale (no dispensing fee) totals its amount alone; large doses
    // and fractions keep their picture.
    exec("UPDATE RT_PRES.PS_MAIN SET S_PREP = 0, S_FASTMON = 12345 WHERE PRESERIAL = ?", {kNow});
    exec("UPDATE RT_PRES.PS_SUB_PHARM SET QUAN = 1500, DAYS = 0.33335 WHERE PRESERIAL = ? AND SUB_SERIAL = 1",
         {kNow});
    load();
    EXPECT_EQ(detail->edt_tt4->text(), "12,345");
    EXPECT_EQ(grid->cells(Detail::DrugDose, 0), "1,500");
    EXPECT_EQ(grid->cells(Detail::DrugDays, 0), "0.3334");
}

TEST_F(MainDetailTest, APrescriptionWithoutDrugLinesOrSelection)
{
    Detail *detail = open();
    select(kNow);
    load();
    ASSERT_EQ(detail->rlgrd1->rowCount(), 4);

    // Without drug lines: an empty grid, no marks left in the right pane,
    // and the totals all the same.
    exec("DELETE FROM RT_PRES.PS_SUB_PHARM WHERE PRESERIAL = ?", {kNow});
    load();
    EXPECT_EQ(detail->rlgrd1->rowCount(), 0);
    EXPECT_EQ(detail->rlgrd2->rowCount(), 5);
    EXPECT_EQ(column(detail->rlgrd2, Detail::PastRepeated), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(detail->edt_tt4->text(), "10,500");

    // An empty list clears the selection and leaves the detail as it was;
    // another count chosen then empties the right pane, and the marks go
    // with the lines they were compared to.
    exec("INSERT INTO RT_PRES.PS_SUB_PHARM (PRESERIAL, SUB_SERIAL, DRUGCODE, UNITCODE) VALUES (?, 1, 'D1', '1')",
         {kNow});
    load();
    ASSERT_EQ(column(detail->rlgrd1, Detail::DrugRepeated), QStringList{"Y"});
    TSelectedInfo = {};
    choose(detail->cbb2, 1);
    EXPECT_EQ(detail->rlgrd1->rowCount(), 1);
    EXPECT_EQ(detail->rlgrd2->rowCount(), 0);
    EXPECT_EQ(detail->cbb1->count(), 0);
    EXPECT_EQ(column(detail->rlgrd1, Detail::DrugRepeated), QStringList{""});

    // A cleared selection empties everything the panel loads.
    load();
    EXPECT_EQ(detail->rlgrd1->rowCount(), 0);
    EXPECT_EQ(detail->rlgrd2->rowCount(), 0);
    EXPECT_EQ(detail->cbb1->count(), 0);
    EXPECT_EQ(detail->edt_tt4->text(), "");
    EXPECT_EQ(detail->edt_tt6->text(), "");

    // A serial with a quote is a value, not text of the statement.
    select(QStringLiteral("2026' OR '1'='1"));
    load();
    EXPECT_EQ(detail->rlgrd1->rowCount(), 0);
    EXPECT_EQ(detail->edt_tt4->text(), "");
}

TEST_F(MainDetailTest, TheHistoryListsTheCustomersEarlierPrescriptionsByTheCountChosen)
{
    // 45 earlier prescriptions of C1 besides the fixture's, one of another
    // customer and one later one.
    for (int n = 1; n <= 45; ++n)
        prescription(QStringLiteral("20260101%1").arg(n, 6, 10, QLatin1Char('0')), "C1", "20260101");
    prescription(QStringLiteral("20260310000009"), "O'1", "20260310");
    prescription(QStringLiteral("20260316000001"), "C1", "20260316");

    Detail *detail = open();
    EXPECT_EQ(items(detail->cbb2), (QStringList{"10개", "11개", "12개", "13개", "14개", "15개", "16개", "17개",
                                                "18개", "19개", "20개", "**개"}));
    EXPECT_EQ(detail->cbb2->currentIndex(), 0);
    select(kNow);
    load();
    ASSERT_EQ(detail->cbb1->count(), 10);
    EXPECT_EQ(detail->cbb1->itemText(0), " 20260308  새솔의원");
    EXPECT_EQ(detail->cbb1->itemText(1), " 20260301  새솔의원");
    EXPECT_EQ(detail->HistorySerials.mid(0, 3), (QStringList{kBefore, kFirst, "20260101000045"}));
    EXPECT_EQ(detail->HistorySerials.at(10), "");
    EXPECT_EQ(detail->cbb1->currentIndex(), 0);
    EXPECT_EQ(column(detail->rlgrd2, Detail::PastCode), (QStringList{"D1", "D2", "D4", "D4", "D5"}));

    struct Case
    {
        int index;
        int listed;
    };
    // "15개" asks for 15, "20개" for 20; "**개" for 100, of which the box
    // holds the newest 30.
    for (const Case &c : {Case{5, 15}, Case{10, 20}, Case{11, 30}, Case{0, 10}}) {
        SCOPED_TRACE(c.index);
        choose(detail->cbb2, c.index);
        EXPECT_EQ(detail->cbb1->count(), c.listed);
        EXPECT_EQ(detail->HistorySerials.size(), Detail::HistorySlots);
        EXPECT_EQ(detail->HistorySerials.at(c.listed - 1).isEmpty(), false);
        EXPECT_EQ(detail->cbb1->currentIndex(), 0);
    }
    choose(detail->cbb2, 11);
    EXPECT_EQ(detail->HistorySerials.last(), "20260101000018");

    // Another earlier prescription chosen: its lines and the marks they give.
    choose(detail->cbb1, 1);
    EXPECT_EQ(column(detail->rlgrd2, Detail::PastName), QStringList{"비타씨정"});
    EXPECT_EQ(column(detail->rlgrd2, Detail::PastKind), QStringList{"일반"});
    EXPECT_EQ(column(detail->rlgrd1, Detail::DrugRepeated), (QStringList{"", "", "Y", ""}));
    choose(detail->cbb1, 2);
    EXPECT_EQ(detail->rlgrd2->rowCount(), 0);
    EXPECT_EQ(column(detail->rlgrd1, Detail::DrugRepeated), (QStringList{"", "", "", ""}));
}

// The list's refresh loads the prescription the detail shows again: the
// lines and history are read anew, the drug line and the earlier
// prescription the user chose stay chosen. Another prescription, or the
// count box, starts from the first line and the newest earlier one.
TEST_F(MainDetailTest, LoadingTheShownPrescriptionAgainKeepsTheChosenLineAndEarlierPrescription)
{
    Detail *detail = open();
    select(kNow);
    load();
    MemoryGrid *grid = detail->rlgrd1;
    grid->setCurrentCell(2, Detail::DrugName);
    choose(detail->cbb1, 1);
    exec("UPDATE RT_PRES.PS_SUB_PHARM SET QUAN = 4 WHERE PRESERIAL = ? AND SUB_SERIAL = 3", {kNow});

    load();
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->currentColumn(), int(Detail::DrugName));
    EXPECT_EQ(grid->cells(Detail::DrugDose, 2), "4") << "read anew";
    EXPECT_EQ(detail->cbb1->currentIndex(), 1);
    EXPECT_EQ(column(detail->rlgrd2, Detail::PastName), QStringList{"비타씨정"});
    EXPECT_EQ(column(grid, Detail::DrugRepeated), (QStringList{"", "", "Y", ""}));

    // A line gone: the first line.
    exec("DELETE FROM RT_PRES.PS_SUB_PHARM WHERE PRESERIAL = ? AND SUB_SERIAL = 3", {kNow});
    load();
    EXPECT_EQ(grid->currentRow(), 0);

    // The count box lists from the newest.
    choose(detail->cbb2, 1);
    EXPECT_EQ(detail->cbb1->currentIndex(), 0);

    // Another prescription: its first line and newest earlier prescription.
    choose(detail->cbb1, 1);
    grid->setCurrentCell(1, Detail::DrugName);
    select(kBefore);
    load();
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(detail->cbb1->currentIndex(), 0);
    EXPECT_EQ(detail->HistorySerials.first(), kFirst);
}

TEST_F(MainDetailTest, AFirstPrescriptionHasNoHistoryAndNoMarks)
{
    Detail *detail = open();
    select(kNow);
    load();
    EXPECT_EQ(column(detail->rlgrd1, Detail::DrugRepeated), (QStringList{"Y", "Y", "", "Y"}));

    select(kFirst);
    load();
    EXPECT_EQ(detail->cbb1->count(), 0);
    EXPECT_EQ(detail->rlgrd2->rowCount(), 0);
    EXPECT_EQ(column(detail->rlgrd1, Detail::DrugRepeated), QStringList{""});

    // A customer code that is not there: nothing earlier either.
    select(kNow, QString());
    load();
    EXPECT_EQ(detail->rlgrd1->rowCount(), 4);
    EXPECT_EQ(detail->cbb1->count(), 0);
    EXPECT_EQ(column(detail->rlgrd1, Detail::DrugRepeated), (QStringList{"", "", "", ""}));
}

// A drug given again is light yellow in both grids; a dose, number of times
// or days that differs from some earlier line of the same drug lavender; a
// new drug white; a line that is not insured shows its kind in red.
TEST_F(MainDetailTest, TheComparisonColoursRepeatedDrugsAndChangedDoses)
{
    Detail *detail = open();
    select(kNow);
    load();
    MemoryGrid *now = detail->rlgrd1;
    MemoryGrid *before = detail->rlgrd2;
    EXPECT_EQ(column(before, Detail::PastRepeated), (QStringList{"Y", "Y", "Y", "Y", ""}));
    const Drawn a = draw(now);
    const Drawn b = draw(before);

    // D1 as before: yellow across, dose, times and days too.
    for (int c : {0, 1, 3, 4, 5, 6, 7})
        EXPECT_EQ(a.background(now, c, 0), kYellow) << c;
    for (int c : {0, 1, 2, 3, 4})
        EXPECT_EQ(b.background(before, c, 0), kYellow) << c;
    // D2, 2 doses now and 1 before: its dose lavender in both grids.
    EXPECT_EQ(a.background(now, Detail::DrugDose, 1), kLavender);
    EXPECT_EQ(a.background(now, Detail::DrugTimes, 1), kYellow);
    EXPECT_EQ(b.background(before, Detail::PastDose, 1), kLavender);
    EXPECT_EQ(b.background(before, Detail::PastDays, 1), kYellow);
    // D3 is new: white, its kind "일반" red; "보험" stays black.
    for (int c : {0, 3, 4, 6})
        EXPECT_EQ(a.background(now, c, 2), kWhite) << c;
    EXPECT_TRUE(a.hasText(now, Detail::DrugKind, 2, kRed));
    EXPECT_TRUE(a.hasText(now, Detail::DrugKind, 3, kRed)); // "100"
    EXPECT_FALSE(a.hasText(now, Detail::DrugKind, 0, kRed));
    // D4, once with the same and once with other days before: the current
    // days lavender, each earlier line by its own comparison.
    EXPECT_EQ(a.background(now, Detail::DrugDays, 3), kLavender);
    EXPECT_EQ(a.background(now, Detail::DrugDose, 3), kYellow);
    EXPECT_EQ(b.background(before, Detail::PastDays, 2), kYellow);
    EXPECT_EQ(b.background(before, Detail::PastDays, 3), kLavender);
    // D5 is not given now.
    EXPECT_EQ(b.background(before, Detail::PastName, 4), kWhite);
    // No pregnancy caution without the flag.
    EXPECT_EQ(now->cells(Detail::DrugName, 1), "록소펜정60mg");
    EXPECT_FALSE(a.hasText(now, Detail::DrugName, 1, kBlue));
}

TEST_F(MainDetailTest, PregnancyCautionMarksTheDrugsInBothGrids)
{
    Detail *detail = open();
    PregnancyCautionFlag = true;
    select(kNow);
    load();
    EXPECT_EQ(column(detail->rlgrd1, Detail::DrugName),
              (QStringList{"아세펜정500mg", "(임부)록소펜정60mg", "비타씨정500mg", "비오락캡슐"}));
    EXPECT_EQ(column(detail->rlgrd2, Detail::PastName),
              (QStringList{"아세펜정", "(임부)록소펜정", "비오락", "비오락", "베타손"}));
    const Drawn a = draw(detail->rlgrd1);
    const Drawn b = draw(detail->rlgrd2);
    EXPECT_TRUE(a.hasText(detail->rlgrd1, Detail::DrugName, 1, kBlue));
    EXPECT_FALSE(a.hasText(detail->rlgrd1, Detail::DrugName, 0, kBlue));
    EXPECT_TRUE(b.hasText(detail->rlgrd2, Detail::PastName, 1, kBlue));
    EXPECT_FALSE(b.hasText(detail->rlgrd2, Detail::PastName, 0, kBlue));
}

TEST_F(MainDetailTest, ThePaidAmountAndItsKindForEachPaymentState)
{
    Detail *detail = open();
    select(kNow);
    struct Approval
    {
        const char *kind;
        const char *daeRi;
        const char *autoGubun;
        int card;
        int cash;
    };
    struct Case
    {
        const char *state; // as the list shows it
        std::vector<Approval> approvals;
        const char *label;
        const char *amount;
    };
    const std::vector<Case> cases = {
        {"카드결제", {{"1", "1", "", 12000, 0}}, "카드승인", "12,000"},
        {"카드합산", {{"3", "2", "", 4500, 0}}, "카드승인", "4,500"},
        {"타사카드", {{"9", "1", "", 3500, 0}}, "카드승인", "3,500"},
        {"대리승인", {{"D", "1", "", 3500, 0}}, "카드승인", "3,500"},
        {"타사현금", {{"A", "1", "", 0, 3200}}, "현금영수증", "3,200"},
        {"현금합산", {{"2", "2", "", 0, 2800}}, "현금영수증", "2,800"},
        {"현금승인", {{"2", "1", "", 0, 3500}}, "현금영수증", "3,500"},
        // Paid in cash with its automatic receipt, a cancelled approval, none.
        {"", {{"2", "1", "1", 0, 3500}}, "", ""},
        {"", {{"5", "1", "", 3500, 0}}, "", ""},
        {"", {}, "", ""},
        // A card approval and a cash receipt: the receipt wins; two card
        // approvals add up.
        {"카드결제", {{"1", "1", "", 2000, 0}, {"2", "1", "", 0, 1500}}, "현금영수증", "1,500"},
        {"카드결제", {{"1", "1", "", 2000, 0}, {"1", "1", "", 1500, 0}}, "카드승인", "3,500"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        exec("DELETE FROM RT_PRES.CD_SUNAB");
        for (const Approval &a : c.approvals)
            rows().approval(kNow, QStringLiteral("C1"), {a.kind, a.daeRi, a.autoGubun, a.card, a.cash});
        // Approvals of another day or customer do not count.
        rows().approval(kNow, QStringLiteral("O'1"), {"1", "1", "", 900});
        rows().approval(kNow, QStringLiteral("C1"), {"1", "1", "", 800}, QStringLiteral("20260316"));
        detail->LoadTotals();
        EXPECT_EQ(detail->lbl4->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(detail->edt_tt2->text(), QString::fromUtf8(c.amount));
        EXPECT_EQ(detail->edt_tt2->accessibleName(), QString::fromUtf8(c.label));
    }

    // The VAT belongs to the amount.
    exec("DELETE FROM RT_PRES.CD_SUNAB");
    rows().approval(kNow, QStringLiteral("C1"), {"1", "1", "", 3182});
    exec("UPDATE RT_PRES.CD_SUNAB SET pTAXAMT = 318");
    detail->LoadTotals();
    EXPECT_EQ(detail->edt_tt2->text(), "3,500");
}

TEST_F(MainDetailTest, AClickOnTheDrugGridMakesTheDetailTheActivePanel)
{
    Detail *detail = open();
    select(kNow);
    load();
    ActivePanelName = QStringLiteral("frm_Main_List");
    MemoryGrid *grid = detail->rlgrd1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(2, 3)).center());
    EXPECT_EQ(ActivePanelName, "frm_Main_Detail");
    EXPECT_EQ(grid->currentRow(), 2);
    // The past grid is no source of labels.
    ActivePanelName = QStringLiteral("frm_Main_List");
    QTest::mouseClick(detail->rlgrd2->viewport(), Qt::LeftButton, {},
                      detail->rlgrd2->visualRect(detail->rlgrd2->model()->index(0, 1)).center());
    EXPECT_EQ(ActivePanelName, "frm_Main_List");
}

TEST_F(MainDetailTest, ScreenModeOneShowsThePricesAndThePastPane)
{
    Detail *detail = open();
    EXPECT_EQ(detail->frameGeometry(), QRect(0, 98, 584, 361));
    EXPECT_EQ(detail->pnl2->width(), 245);
    EXPECT_EQ(detail->paneSize(), 245);
    EXPECT_FALSE(detail->rlgrd1->isColumnHidden(Detail::DrugPrice));
    EXPECT_TRUE(detail->rlgrd1->isColumnHidden(Detail::DrugPlace));
    EXPECT_TRUE(detail->pnl4->isVisible());
    EXPECT_EQ(detail->pnl5->height(), detail->cbb2->sizeHint().height());
    EXPECT_FALSE(detail->img1()->isVisible());
    ASSERT_TRUE(detail->img2()->isVisible());
    EXPECT_EQ(detail->img2()->x(), detail->grp2->width() - 14);

    // The right pane dragged shut: the left group box takes the close
    // picture; the panel keeps the pane's width and the grids' columns.
    detail->advspltr1->setSizes({detail->advspltr1->width(), 0});
    EXPECT_EQ(detail->pnl2->width(), 0);
    EXPECT_TRUE(detail->img1()->isVisible());
    EXPECT_FALSE(detail->img2()->isVisible());
    EXPECT_EQ(detail->img1()->x(), detail->grp1->width() - 14);
    detail->advspltr1->setSizes({detail->advspltr1->width() - 200, 200});
    detail->rlgrd1->setColumnWidth(Detail::DrugName, 150);
    detail->rlgrd2->setColumnWidth(Detail::PastName, 90);
    QTest::mouseClick(detail->img2(), Qt::LeftButton);
    EXPECT_FALSE(detail->isVisible());
    const IniFile settings(drive.path(kSettingFile));
    EXPECT_EQ(settings.readInteger(QStringLiteral("FormSetting"), QStringLiteral("frm_Main_Detail_A"), -1), 200);
    EXPECT_EQ(settings.readInteger(QStringLiteral("GridSetting"), QStringLiteral("1021013"), -1), 150);
    EXPECT_EQ(settings.readInteger(QStringLiteral("GridSetting"), QStringLiteral("1021021"), -1), 90);

    // Opened again at a start without the built-in layout: as it was left.
    IniFile(drive.path(kSettingFile)).writeInteger(QStringLiteral("FormSetting"), QStringLiteral("Reload"), 0);
    detail = open();
    EXPECT_EQ(detail->pnl2->width(), 200);
    EXPECT_EQ(detail->rlgrd1->columnWidth(Detail::DrugName), 150);
    EXPECT_EQ(detail->rlgrd2->columnWidth(Detail::PastName), 90);
    EXPECT_EQ(detail->cbb2->currentIndex(), 0);
}

TEST_F(MainDetailTest, ScreenModeTwoShowsOnlyTheDrugGridWithThePlaces)
{
    TFormSetting.ScreenMode = 2;
    ASSERT_TRUE(drive.writeFile(kSettingFile, "[FormSetting]\r\nReload=1\r\nScreenMode=2\r\n"));
    Detail *detail = open();
    EXPECT_EQ(detail->frameGeometry(), QRect(0, 98, 454, 670));
    EXPECT_EQ(detail->pnl2->width(), 1);
    EXPECT_TRUE(detail->rlgrd1->isColumnHidden(Detail::DrugPrice));
    EXPECT_FALSE(detail->rlgrd1->isColumnHidden(Detail::DrugPlace));
    EXPECT_FALSE(detail->pnl4->isVisible());
    // A pane of one pixel cannot show its close picture: the drug lines'
    // group box shows it, and it closes the panel.
    ASSERT_TRUE(detail->img1()->isVisible());
    EXPECT_FALSE(detail->img2()->isVisible());
    QTest::mouseClick(detail->img1(), Qt::LeftButton);
    EXPECT_FALSE(detail->isVisible());
}
