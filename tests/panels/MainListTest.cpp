// The prescription list panel under the offscreen platform: its order rules,
// the selection and the reload of the other panels, the monitor poll and the
// customer filter, on a small fixture of host rows.
#include "PanelDriveTest.h"
#include "PeriodBar.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/host/MonitorTable.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "panels/Unit_Main_List.h"
#include "support/AccessibleNames.h"
#include "support/FakeClock.h"
#include "support/PrescriptionRows.h"
#include "support/ScriptedMessagePresenter.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QDate kDay(2026, 3, 15);

// A stand-in of a panel the list reloads: a window that records each call.
struct StandIn
{
    QWidget window;
    QPushButton *btn5 = nullptr;
};

class MainListTest : public PanelDriveTest
{
protected:
    void SetUp() override
    {
        PanelDriveTest::SetUp();
        TSelectedInfo = {};
        TOptionSetting.Option1 = QStringLiteral("C:\\ZORN_PREOCR\\Image\\");
        rows().customers();
        // Daily serials and entry times in different orders.
        add("20260315000001", "C1", "10:30:00", "0");
        add("20260315000002", "O'1", "09:10:00", "2");
        add("20260315000003", "C1", "11:00:00", "1");
        add("20260315000004", "NOBODY", "09:50:00", "3");
    }
    void TearDown() override
    {
        delete frm_Main_List.data();
        MainListLinks = {};
        TSelectedInfo = {};
        MonitorTable::setLastStateTime(QString(), QString());
        PanelDriveTest::TearDown();
    }

    PrescriptionRows rows() { return PrescriptionRows(database()); }
    void add(const char *serial, const char *cuscode, const char *time, const char *cflag)
    {
        PrescriptionRows::Prescription p;
        p.serial = QString::fromLatin1(serial);
        p.cuscode = QString::fromUtf8(cuscode);
        p.insertTime = QString::fromLatin1(time);
        p.cflag = cflag;
        rows().prescription(p);
    }
    void exec(const char *sql) { rows().exec(QString::fromUtf8(sql)); }

    Tfrm_Main_List *open()
    {
        FormOpen_Main_List();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frm_Main_List));
        return frm_Main_List;
    }
    // The main bar's search: the selection cleared, the default order.
    void search()
    {
        TSelectedInfo.PRESERIAL.clear();
        frm_Main_List->RefreshList(QString(), QString());
    }
    QStringList serials() const
    {
        QStringList list;
        AdoQuery *q = frm_Main_List->ADOQM;
        for (int r = 0; r < q->recordCount(); ++r)
            list << q->value(r, q->columnIndex(QStringLiteral("PRESERIAL"))).toString().right(1);
        return list;
    }
    QString current() const { return frm_Main_List->currentRow().PRESERIAL.right(1); }
    void clickTitle(int column)
    {
        QHeaderView *header = frm_Main_List->rldbgrd1->horizontalHeader();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }

    FakeClock clock{QDateTime(kDay, QTime(11, 30, 0))};
    PeriodBar bar{kDay};
    ScriptedMessagePresenter messages;
};

} // namespace

TEST_F(MainListTest, TheSearchListsTheDayNewestSerialFirstAndSelectsTheFirstRow)
{
    open();
    EXPECT_EQ(frm_Main_List->grp1->title(), " 처방조제현황 ");
    EXPECT_EQ(frm_Main_List->ADOQM->recordCount(), 0);

    search();
    EXPECT_EQ(serials(), (QStringList{"4", "3", "2", "1"}));
    EXPECT_EQ(frm_Main_List->grp1->title(), " 처방조제현황 (4건) ");
    EXPECT_EQ(frm_Main_List->rldbgrd1->currentIndex().row(), 0);
    EXPECT_EQ(TSelectedInfo.PRESERIAL, "20260315000004");
    EXPECT_EQ(TSelectedInfo.CUSCODE, "NOBODY");
    EXPECT_EQ(TSelectedInfo.INDATE, "20260315");
    EXPECT_EQ(TSelectedInfo.PANUM, "");
    EXPECT_EQ(TSelectedInfo.DAY_SERIAL, 4);
    EXPECT_EQ(TSelectedInfo.IMAGE_DIR, "C:\\ZORN_PREOCR\\Image\\20260315\\");
    EXPECT_EQ(ActivePanelName, "frm_Main_List");

    // A click on a row selects its prescription.
    DataGrid *grid = frm_Main_List->rldbgrd1;
    const QRect cell = grid->visualRect(grid->model()->index(2, 5));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(TSelectedInfo.PRESERIAL, "20260315000002");
    EXPECT_EQ(TSelectedInfo.PANAME, "오영수");
    EXPECT_EQ(TSelectedInfo.PANUM, "8505051234567");

    // A refresh without a sort mark keeps the prescription and lists by entry time.
    frm_Main_List->RefreshList(QStringLiteral("PREVIOUS"), QString());
    EXPECT_EQ(serials(), (QStringList{"3", "1", "4", "2"}));
    EXPECT_EQ(current(), "2");
    EXPECT_EQ(grid->currentIndex().row(), 3);
}

TEST_F(MainListTest, EveryControlIsReadByItsOwnWordingNotTheGroupsCaption)
{
    open();
    search();
    EXPECT_TRUE(namedForScreenReaders(frm_Main_List));
    EXPECT_EQ(frm_Main_List->windowTitle(), "처방조제현황");
    EXPECT_EQ(frm_Main_List->btn1->accessibleName(), "고객검색");
    auto *closePicture = frm_Main_List->grp1->findChild<GlowButton *>("img1");
    ASSERT_NE(closePicture, nullptr);
    EXPECT_EQ(closePicture->accessibleName(), "닫기");
}

TEST_F(MainListTest, TitleClicksSortUpThenDownAndThePollKeepsTheOrder)
{
    open();
    search();
    // "상태": 완료 (1, 4), 조제 (2), 접수 (3), as texts.
    clickTitle(1);
    EXPECT_EQ(frm_Main_List->rldbgrd1->sortMark(1), DataGrid::SortMark::Ascending);
    const QStringList up = serials();
    EXPECT_EQ(up.mid(2), (QStringList{"3", "2"})) << up.join(',').toStdString();
    clickTitle(1);
    EXPECT_EQ(frm_Main_List->rldbgrd1->sortMark(1), DataGrid::SortMark::Descending);
    EXPECT_EQ(serials().mid(0, 2), (QStringList{"2", "3"}));

    // A change of a state: the poll rebuilds in the same order.
    exec("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '2', STATE_TIME = '11:31:00' WHERE PRESERIAL = '20260315000001'");
    clock.set(QDateTime(kDay, QTime(11, 31, 5)));
    frm_Main_List->tmr1Timer();
    EXPECT_EQ(serials().mid(0, 3), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(frm_Main_List->rldbgrd1->sortMark(1), DataGrid::SortMark::Descending);

    // Another column takes the mark; "입금액" does not sort.
    clickTitle(5);
    EXPECT_EQ(frm_Main_List->rldbgrd1->sortMark(1), DataGrid::SortMark::None);
    EXPECT_EQ(frm_Main_List->rldbgrd1->sortMark(5), DataGrid::SortMark::Ascending);
    const QStringList byName = serials();
    clickTitle(9);
    EXPECT_EQ(frm_Main_List->rldbgrd1->sortMark(9), DataGrid::SortMark::None);
    EXPECT_EQ(frm_Main_List->rldbgrd1->sortMark(5), DataGrid::SortMark::Ascending);
    EXPECT_EQ(serials(), byName);

    // The main bar's search returns to the default order.
    search();
    EXPECT_EQ(frm_Main_List->rldbgrd1->sortMark(5), DataGrid::SortMark::None);
    EXPECT_EQ(serials(), (QStringList{"4", "3", "2", "1"}));
}

TEST_F(MainListTest, AnInvertedPeriodKeepsTheRowsAndSaysSo)
{
    open();
    search();
    bar.dtp1->setDate(kDay.addDays(1));
    frm_Main_List->RefreshList(QString(), QString());
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.texts(), QStringList{"검색기간을 확인해주세요"});
    EXPECT_EQ(messages.requests().first().icon, 3);
    EXPECT_EQ(serials(), (QStringList{"4", "3", "2", "1"}));
    EXPECT_EQ(TSelectedInfo.PRESERIAL, "20260315000004");
}

TEST_F(MainListTest, ARefreshSelectsByTheSerialsPrefixOrElseTheFirstRow)
{
    open();
    TSelectedInfo.PRESERIAL = QStringLiteral("2026031500000");
    frm_Main_List->RefreshList(QString(), QString());
    EXPECT_EQ(current(), "4");
    TSelectedInfo.PRESERIAL = QStringLiteral("20260315000002");
    frm_Main_List->RefreshList(QString(), QString());
    EXPECT_EQ(current(), "2");
    EXPECT_EQ(frm_Main_List->rldbgrd1->currentIndex().row(), 2);
    TSelectedInfo.PRESERIAL = QStringLiteral("20260315000009");
    frm_Main_List->RefreshList(QString(), QString());
    EXPECT_EQ(current(), "4");
    EXPECT_EQ(TSelectedInfo.PRESERIAL, "20260315000004");
}

// A refresh that selects the same prescription again leaves the user in the
// panel they clicked (the label print reads it); another prescription, or
// the search, makes the list the active panel. The arrow keys light a row
// without loading it: the selection and its row stay those last loaded.
TEST_F(MainListTest, ARefreshOfTheSamePrescriptionKeepsTheClickedPanelAndArrowsLoadNothing)
{
    open();
    search();
    DataGrid *grid = frm_Main_List->rldbgrd1;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(2, 5)).center());
    ASSERT_EQ(TSelectedInfo.PRESERIAL, "20260315000002");
    ActivePanelName = QStringLiteral("frm_Main_Detail"); // a click in the detail's drug grid

    // The arrows move the highlight, not the selection.
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(current(), "1");
    EXPECT_EQ(TSelectedInfo.PRESERIAL, "20260315000002");
    EXPECT_EQ(frm_Main_List->selectedRow().PRESERIAL, "20260315000002");
    EXPECT_EQ(frm_Main_List->selectedRow().PANAME, "오영수");

    // A poll's refresh selects it again: the detail stays the active panel.
    exec("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '2', STATE_TIME = '11:31:00' WHERE PRESERIAL = "
         "'20260315000001'");
    frm_Main_List->tmr1Timer();
    AdoQuery *list = frm_Main_List->ADOQM;
    const int changed = int(serials().indexOf("1"));
    ASSERT_EQ(list->value(changed, list->columnIndex(QStringLiteral("JSTATUS"))).toString(), "조제")
        << "rebuilt";
    EXPECT_EQ(current(), "2");
    EXPECT_EQ(ActivePanelName, "frm_Main_Detail");

    // The prescription gone from the list: the first row, the list active.
    exec("DELETE FROM RT_PRES.PS_MAIN_SUB WHERE PRESERIAL = '20260315000002'");
    frm_Main_List->RefreshList(QStringLiteral("PREVIOUS"), QString());
    EXPECT_NE(TSelectedInfo.PRESERIAL, "20260315000002");
    EXPECT_EQ(ActivePanelName, "frm_Main_List");
    ActivePanelName = QStringLiteral("frm_Main_Detail");
    search();
    EXPECT_EQ(ActivePanelName, "frm_Main_List");

    // An empty list: no row loaded.
    bar.dtp1->setDate(kDay.addDays(10));
    bar.dtp2->setDate(kDay.addDays(10));
    frm_Main_List->RefreshList(QString(), QString());
    EXPECT_TRUE(frm_Main_List->selectedRow().PRESERIAL.isEmpty());
}

TEST_F(MainListTest, AnEmptyListClearsTheSelectionAndLeavesThePanelsAlone)
{
    QStringList calls;
    QWidget detail;
    MainListLinks.DetailWindow = [&] { return &detail; };
    MainListLinks.LoadDrugLines = [&] { calls << "LoadDrugLines"; };
    open();
    search();
    EXPECT_EQ(calls.size(), 1);
    TSelectedInfo.IMAGE_DIR = QStringLiteral("C:\\kept\\");
    bar.dtp1->setDate(kDay.addDays(10));
    bar.dtp2->setDate(kDay.addDays(10));
    frm_Main_List->RefreshList(QStringLiteral("PREVIOUS"), QString());
    EXPECT_EQ(frm_Main_List->ADOQM->recordCount(), 0);
    EXPECT_EQ(frm_Main_List->grp1->title(), " 처방조제현황 (0건) ");
    EXPECT_TRUE(TSelectedInfo.PRESERIAL.isEmpty());
    EXPECT_TRUE(TSelectedInfo.CUSCODE.isEmpty());
    EXPECT_EQ(TSelectedInfo.DAY_SERIAL, 0);
    EXPECT_EQ(TSelectedInfo.IMAGE_DIR, "C:\\kept\\");
    EXPECT_EQ(calls.size(), 1);
}

TEST_F(MainListTest, ASelectionReloadsThePanelsInTheirOrder)
{
    exec("UPDATE RT_PRES.PS_MAIN SET ELECHK = '3' WHERE PRESERIAL = '20260315000003'");
    rows().approval("20260315000003", "C1", {"1", "1", "", 3500});
    QStringList calls;
    StandIn detail, notes, cardCash, actionBar, guidance;
    actionBar.btn5 = new QPushButton(&actionBar.window);
    actionBar.btn5->setObjectName(QStringLiteral("btn5"));
    actionBar.btn5->setEnabled(false);
    MainListLinks.DetailWindow = [&] { return &detail.window; };
    MainListLinks.LoadDrugLines = [&] { calls << "LoadDrugLines " + TSelectedInfo.PRESERIAL.right(1); };
    MainListLinks.LoadHistoryList = [&] { calls << "LoadHistoryList"; };
    MainListLinks.LoadTotals = [&] { calls << "LoadTotals"; };
    MainListLinks.NotesWindow = [&] { return &notes.window; };
    MainListLinks.LoadCustomerNotes = [&] { calls << "LoadCustomerNotes"; };
    MainListLinks.CardCashWindow = [&] { return &cardCash.window; };
    MainListLinks.LoadPayment = [&](const QString &mode) { calls << "LoadPayment " + mode; };
    MainListLinks.ActionBarWindow = [&] { return &actionBar.window; };
    MainListLinks.GuidanceWindow = [&] { return &guidance.window; };
    MainListLinks.BuildGuidance = [&] {
        calls << QStringLiteral("BuildGuidance btn5 %1").arg(actionBar.btn5->isEnabled());
    };
    for (StandIn *panel : {&detail, &notes, &cardCash, &actionBar, &guidance})
        panel->window.show();

    open();
    TSelectedInfo.PRESERIAL = QStringLiteral("20260315000003");
    frm_Main_List->RefreshList(QStringLiteral("PREVIOUS"), QString());
    EXPECT_EQ(calls, (QStringList{"LoadDrugLines 3", "LoadHistoryList", "LoadTotals", "LoadCustomerNotes",
                                  "LoadPayment 카드결제", "BuildGuidance btn5 1"}));

    // Hidden panels of the last three kinds are passed over, the detail and
    // the notes are reloaded while they exist, shown or not; the action
    // bar's button follows the row only while it is shown.
    calls.clear();
    for (StandIn *panel : {&detail, &notes, &cardCash, &actionBar, &guidance})
        panel->window.hide();
    TSelectedInfo.PRESERIAL = QStringLiteral("20260315000001");
    frm_Main_List->RefreshList(QStringLiteral("PREVIOUS"), QString());
    EXPECT_EQ(calls, (QStringList{"LoadDrugLines 1", "LoadHistoryList", "LoadTotals", "LoadCustomerNotes"}));
    EXPECT_TRUE(actionBar.btn5->isEnabled());
    actionBar.window.show();
    frm_Main_List->LoadSelectedPrescription();
    EXPECT_FALSE(actionBar.btn5->isEnabled());

    // Panels that do not exist are skipped.
    calls.clear();
    MainListLinks.DetailWindow = [] { return nullptr; };
    MainListLinks.NotesWindow = [] { return nullptr; };
    frm_Main_List->LoadSelectedPrescription();
    EXPECT_TRUE(calls.isEmpty()) << calls.join(',').toStdString();
}

TEST_F(MainListTest, ThePollRefreshesForChangesOfTodayOnlyAndStartsEachDayAfresh)
{
    QStringList reloads;
    QWidget detail;
    MainListLinks.DetailWindow = [&] { return &detail; };
    MainListLinks.LoadDrugLines = [&] { reloads << TSelectedInfo.PRESERIAL.right(1); };
    open();
    EXPECT_EQ(LastStateTime, "11:30:00");
    EXPECT_TRUE(frm_Main_List->tmr1->isActive());
    EXPECT_EQ(frm_Main_List->tmr1->interval(), 5000);
    frm_Main_List->tmr1->setInterval(10);
    const auto polls = [&](int count) {
        for (int i = 0; i < count; ++i) {
            QTest::qWait(15);
            QCoreApplication::processEvents();
        }
    };

    // Nothing changed since the panel came: no refresh.
    polls(5);
    EXPECT_TRUE(reloads.isEmpty());

    // A change of today: refreshed once, the time kept.
    exec("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '2', STATE_TIME = '11:31:00' WHERE PRESERIAL = '20260315000001'");
    polls(5);
    EXPECT_EQ(reloads, QStringList{"3"}); // entry order after a poll
    EXPECT_EQ(LastStateTime, "11:31:00");

    // A later change of another day is not seen.
    exec("UPDATE RT_PRES.CD_MONITOR SET INDATE = '20260314', STATE_TIME = '23:00:00' WHERE PRESERIAL = '20260315000002'");
    polls(5);
    EXPECT_EQ(reloads.size(), 1);

    // After midnight the first change of the new day counts though its time
    // is earlier than the last one of the day before.
    clock.set(QDateTime(kDay.addDays(1), QTime(0, 2, 0)));
    exec("UPDATE RT_PRES.CD_MONITOR SET INDATE = '20260316', STATE_TIME = '00:01:30' WHERE PRESERIAL = '20260315000003'");
    polls(5);
    EXPECT_EQ(reloads.size(), 2);
    EXPECT_EQ(LastStateTime, "00:01:30");
}

TEST_F(MainListTest, TheNextPollComesAnIntervalAfterASlowPollEnded)
{
    // Each poll sees a change and reloads the detail, which takes longer than
    // the interval (a statement that waited for the server), and writes the
    // change the next poll sees.
    QWidget detail;
    MainListLinks.DetailWindow = [&] { return &detail; };
    QElapsedTimer elapsed;
    elapsed.start();
    QList<qint64> starts;
    QList<qint64> ends;
    MainListLinks.LoadDrugLines = [&] {
        starts << elapsed.elapsed();
        QThread::msleep(300);
        rows().exec(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET STATE_TIME = '11:31:%1'"
                                   " WHERE PRESERIAL = '20260315000001'")
                        .arg(starts.size(), 2, 10, QLatin1Char('0')));
        ends << elapsed.elapsed();
    };
    open();
    frm_Main_List->tmr1->setInterval(200);
    frm_Main_List->tmr1->start();
    exec("UPDATE RT_PRES.CD_MONITOR SET STATE_TIME = '11:31:00' WHERE PRESERIAL = '20260315000001'");
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends.size() >= 3; }, 10000)) << ends.size();
    for (int i = 1; i < starts.size(); ++i)
        EXPECT_GE(starts.at(i) - ends.at(i - 1), 150) << "poll " << i << " came right after the one before";
}

TEST_F(MainListTest, TheCustomerFilterListsOneCustomerUntilTheNextRefresh)
{
    open();
    search();
    EXPECT_FALSE(frm_Main_List->btn1->isEnabled());
    delete frm_Main_List.data();

    QStringList asked;
    QString answer = QStringLiteral("O'1");
    MainListLinks.FindCustomer = [&](const QPoint &at, const QString &name) {
        asked << QStringLiteral("%1,%2 %3").arg(at.x() - frm_Main_List->frameGeometry().left())
                     .arg(at.y() - frm_Main_List->frameGeometry().top()).arg(name);
        return answer;
    };
    open();
    search();
    EXPECT_TRUE(frm_Main_List->btn1->isEnabled());
    frm_Main_List->edt2->setText(QStringLiteral("오영")); // typed through the input method
    QTest::keyClick(frm_Main_List->edt2, Qt::Key_Return);
    EXPECT_EQ(asked, QStringList{"100,0 오영"});
    EXPECT_TRUE(frm_Main_List->chk1->isChecked());
    EXPECT_EQ(serials(), QStringList{"2"});
    EXPECT_EQ(TSelectedInfo.CUSCODE, "O'1");

    // The next poll lists everyone again; the box stays ticked.
    exec("UPDATE RT_PRES.CD_MONITOR SET STATE_TIME = '11:40:00' WHERE PRESERIAL = '20260315000001'");
    frm_Main_List->tmr1Timer();
    EXPECT_EQ(serials().size(), 4);
    EXPECT_EQ(current(), "2");
    EXPECT_TRUE(frm_Main_List->chk1->isChecked());

    // No customer chosen: the box is unticked, the name emptied, all listed.
    answer.clear();
    QTest::mouseClick(frm_Main_List->btn1, Qt::LeftButton);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_FALSE(frm_Main_List->chk1->isChecked());
    EXPECT_TRUE(frm_Main_List->edt2->text().isEmpty());
    EXPECT_EQ(serials(), (QStringList{"4", "3", "2", "1"}));

    // Enter in an empty name box opens nothing.
    QTest::keyClick(frm_Main_List->edt2, Qt::Key_Return);
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(MainListTest, PregnancyCautionForWomenOfTenToSixtyFive)
{
    open();
    struct Case
    {
        const char *panum;
        bool caution;
    };
    // Ages at 2026-03-15.
    const Case cases[] = {
        {"9603152345678", true},  // a woman of 30
        {"9603151345678", false}, // a man of 30
        {"6003142345678", false}, // a woman of 66
        {"6103152345678", true},  // a woman of 65
        {"1603152345678", false}, // a girl of 10, but born 2016 needs '4'
        {"1603154345678", true},  // a girl of 10
        {"1603164345678", false}, // a girl of 9
        {"2504154345678", false}, // a baby girl of 11 months
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.panum);
        exec(QStringLiteral("UPDATE RT_BASE.CD_PERSON SET PANUM = '%1' WHERE CUSCODE = 'C1'")
                 .arg(QLatin1String(c.panum)).toUtf8().constData());
        TSelectedInfo.PRESERIAL = QStringLiteral("20260315000003");
        frm_Main_List->RefreshList(QStringLiteral("PREVIOUS"), QString());
        EXPECT_EQ(TSelectedInfo.PANUM, c.panum);
        EXPECT_EQ(PregnancyCautionFlag, c.caution);
    }
}

// Received prescriptions are written in blue, those being dispensed in
// orange, the others in the grid's black; the amount reads as a number.
TEST_F(MainListTest, RowsAreColouredByTheirState)
{
    open();
    search(); // 4 done, 3 received, 2 being dispensed, 1 done
    DataGrid *grid = frm_Main_List->rldbgrd1;
    grid->setCurrentIndex(QModelIndex());
    grid->clearSelection();
    const QImage image = grid->viewport()->grab().toImage();
    const auto pixels = [&](int row, const QColor &colour) {
        const QRect cell = grid->visualRect(grid->model()->index(row, 5)) & image.rect();
        int count = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x) {
                const QColor c = image.pixelColor(x * image.width() / grid->viewport()->width(),
                                                  y * image.height() / grid->viewport()->height());
                count += std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green())
                             + std::abs(c.blue() - colour.blue()) < 90;
            }
        return count;
    };
    const QColor blue(0, 0, 255), orange(227, 114, 0);
    EXPECT_GT(pixels(1, blue), 0);
    EXPECT_EQ(pixels(1, orange), 0);
    EXPECT_GT(pixels(2, orange), 0);
    EXPECT_EQ(pixels(2, blue), 0);
    EXPECT_EQ(pixels(0, blue) + pixels(0, orange) + pixels(3, blue) + pixels(3, orange), 0);
}
