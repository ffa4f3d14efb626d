// The counter holds still while the pharmacist acts, on the demo drive with
// the program's own links: a change of the monitor table made by another PC
// and seen by the list's poll inside a question, a printer choice, the print
// choice, a card read, the guidance page's menu or the manual's download
// rebuilds nothing until it has ended, and then once;
// a refresh that selects the same prescription keeps what was typed in the
// notes and chosen in the detail; the label print and the image button act
// on the prescription loaded, not on the row the arrow keys lit.
#include "MainBarFixture.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/host/SiteSetting.h"
#include "core/platform/IniFile.h"
#include "core/ui/UserWait.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/MemoryGrid.h"
#include "main/BarWindows.h"
#include "main/Unit_TolvanePlusMain.h"
#include "panels/Unit_Main_Detail.h"
#include "panels/Unit_Main_List.h"
#include "panels/frm_Button.h"
#include "panels/frm_Main_Sub.h"
#include "panels/frm_Receipt.h"
#include "panels/frm_TakeMedi.h"
#include "payment/Unit_CardCash.h"
#include "standins/host/ScopedConnection.h"
#include "standins/webservice/HttpStandin.h"
#include "support/FakeClock.h"
#include "support/HostWindowProcess.h"
#include "support/ScriptedDialogPresenter.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

namespace {

const QString kProgram = QStringLiteral("RT4400V6/Contents/TolvanePlus/");

// Demo customers of today's list.
const QString kTwoMemos = QStringLiteral("오예린"); // two memos; entered by the scanner
const QString kRegular = QStringLiteral("남기철");  // earlier visits of the same regimen
const QString kUnpaid = QStringLiteral("박도윤");   // nothing paid yet

class CounterWaitsBarTest : public MainBarTest
{
protected:
    bool wantsDemo() const override { return true; }
    void SetUp() override
    {
        MainBarTest::SetUp();
        for (const char *module : {"Tessbar_Yorvik.so", "Tessbar_TolvanePlus.so"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(TOLVANE_BIN_DIR "/") + QLatin1String(module),
                                    drive.path(kProgram + QLatin1String(module))));
        LinkBarWindows();
        // Every selection's load of the panels, counted on its way.
        const auto totals = MainListLinks.LoadTotals;
        MainListLinks.LoadTotals = [this, totals] {
            ++loads;
            totals();
        };
        createBar(Tfrm_TolvanePlusMain::RunNormal);
        showBar();
        ASSERT_TRUE(frm_Main_List && frm_Main_Detail && frm_Main_Sub && frm_Button && frm_CardCash);
        QTest::mouseClick(bar->btn3, Qt::LeftButton);
        ASSERT_GT(frm_Main_List->ADOQM->recordCount(), 3);
    }
    void TearDown() override
    {
        delete frm_TakeMedi.data();
        delete frm_Receipt.data();
        delete frm_CardCash.data();
        delete frm_Button.data();
        delete frm_Main_Sub.data();
        delete frm_Main_Detail.data();
        delete frm_Main_List.data();
        MainListLinks = {};
        ActionBarLinks = {};
        MainBarTest::TearDown();
    }

    // The list's row of the first prescription of the customer; -1 without.
    int rowOf(const QString &name) const
    {
        const AdoQuery *list = frm_Main_List->ADOQM;
        for (int r = 0; r < list->recordCount(); ++r) {
            if (list->value(r, list->columnIndex(QStringLiteral("PANAME"))).toString() == name)
                return r;
        }
        return -1;
    }
    // A click on the customer's row, as the user selects it.
    void click(const QString &name)
    {
        const int row = rowOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        DataGrid *grid = frm_Main_List->rldbgrd1;
        grid->scrollTo(grid->model()->index(row, 5));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(grid->model()->index(row, 5)).center());
        ASSERT_EQ(TSelectedInfo.PANAME, name);
    }
    // The dispensing state the list shows for the prescription.
    QString shownState(const QString &serial) const
    {
        const AdoQuery *list = frm_Main_List->ADOQM;
        for (int r = 0; r < list->recordCount(); ++r) {
            if (list->value(r, list->columnIndex(QStringLiteral("PRESERIAL"))).toString() == serial)
                return list->value(r, list->columnIndex(QStringLiteral("JSTATUS"))).toString();
        }
        return QStringLiteral("<none>");
    }
    // Another PC turns another prescription to '2' (or back to '1') on its
    // own connection, a second after the last change.
    QString anotherPcChanges()
    {
        const AdoQuery *list = frm_Main_List->ADOQM;
        QString serial;
        for (int r = 0; r < list->recordCount() && serial.isEmpty(); ++r) {
            const QString row = list->value(r, list->columnIndex(QStringLiteral("PRESERIAL"))).toString();
            if (row != TSelectedInfo.PRESERIAL)
                serial = row;
        }
        now = now.addSecs(1);
        clock.set(now);
        ScopedConnection connection(drive.path(QStringLiteral("RT4400V6/DATA/RT_PRES.sqlite")));
        QSqlQuery q(connection.database());
        q.prepare(QStringLiteral("UPDATE CD_MONITOR SET CFLAG = CASE CFLAG WHEN '2' THEN '1' ELSE '2' END,"
                                 " STATE_TIME = ? WHERE PRESERIAL = ?"));
        q.addBindValue(now.time().toString(QStringLiteral("HH:mm:ss")));
        q.addBindValue(serial);
        EXPECT_TRUE(q.exec() && q.numRowsAffected() == 1) << serial.toStdString();
        return serial;
    }
    QStringList labels()
    {
        QStringList lines;
        const QString text = QString::fromUtf8(drive.readFile(QStringLiteral("standins/label.log")));
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines << line.section(QLatin1Char('\t'), 2).replace(QLatin1Char('\t'), QLatin1Char('|'));
        return lines;
    }
    QString stored(const char *sql)
    {
        AdoQuery q;
        q.setConnectionString(DbConnString);
        return QueryOpen(&q, QString::fromUtf8(sql)) ? q.field(0).asString() : QStringLiteral("<none>");
    }
    QString stored(const QString &sql) { return stored(sql.toUtf8().constData()); }
    // Typed over what the control holds, as one key press carrying the
    // whole (Korean) text.
    template <class Edit> static void type(Edit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
    }

    QDateTime now{QDate::currentDate(), QTime(23, 59, 0)};
    FakeClock clock{now};
    ScriptedDialogPresenter dialogs;
    HostWindowProcess hostWindow;
    // The manual's download server, slow to answer that it has none.
    HttpStandin download;
    int loads = 0;
};

} // namespace

// Each wait: the change is seen by the poll inside it; nothing is rebuilt
// while it runs, nor right as it returns; the refresh runs once after, and
// the wait's own work acts on what the user had.
TEST_F(CounterWaitsBarTest, ThePollInsideEachWaitRebuildsNothingAndRunsOnceAfter)
{
    ASSERT_TRUE(hostWindow.start());
    ASSERT_TRUE(download.listen());
    download.setRoute(SiteSetting::kManualPath.toUtf8(), HttpStandin::Route{404, "text/html", "none", 300});
    {
        IniFile settings(SettingIniPath());
        settings.writeString(SiteSetting::kSection, SiteSetting::kDownloadHostKey,
                             QStringLiteral("127.0.0.1"));
        settings.writeInteger(SiteSetting::kSection, SiteSetting::kDownloadPortKey, download.port());
    }
    struct Inside
    {
        bool waiting = false;
        int loads = -1;
        QString state;
    };
    QString changed;
    QString before;
    Inside inside;
    const auto pollInside = [&] {
        inside.waiting = UserWait::active();
        changed = anotherPcChanges();
        frm_Main_List->tmr1Timer();
        inside.loads = loads;
        inside.state = shownState(changed);
    };

    const struct
    {
        const char *wait;
        QString customer;
        std::function<void()> run;   // starts the wait; pollInside runs within
        std::function<void()> check; // what the wait did
    } cases[] = {
        {"memo question", kTwoMemos,
         [&] {
             frm_Main_Sub->cbb_CusMemo->setCurrentIndex(1);
             emit frm_Main_Sub->cbb_CusMemo->activated(1);
             messages.setOnPresent([&](const MessageRequest &) { pollInside(); });
             messages.queueAnswers({1});
             QTest::mouseClick(frm_Main_Sub->btn_Cus6, Qt::LeftButton);
             messages.setOnPresent({});
         },
         [&] {
             // The older memo moved to today; the newest kept its text.
             EXPECT_EQ(stored("SELECT COUNT(*) FROM RT_BASE..CD_PERSON_MEMO WHERE MEMO_TITLE = '임신 계획'"
                              " AND MEMO_DATE = '"
                              + now.date().toString(QStringLiteral("yyyyMMdd")) + "'"),
                       "1");
             EXPECT_EQ(
                 stored("SELECT COUNT(*) FROM RT_BASE..CD_PERSON_MEMO WHERE MEMO_TITLE = '연락처 변경'"),
                 "1");
         }},
        {"printer choice", kRegular,
         [&] {
             MemoryGrid *lines = frm_Main_Detail->rlgrd1;
             ASSERT_GE(lines->rowCount(), 2);
             QTest::mouseClick(
                 lines->viewport(), Qt::LeftButton, {},
                 lines->visualRect(lines->model()->index(1, Tfrm_Main_Detail::DrugName)).center());
             messages.setOnPresent([&](const MessageRequest &) { pollInside(); });
             messages.queueAnswers({2});
             QTest::mouseClick(frm_Button->btn1, Qt::LeftButton);
             messages.setOnPresent({});
         },
         [&] {
             // The single drug of the line chosen, for the customer loaded.
             const QString drug = frm_Main_Detail->rlgrd1->cells(Tfrm_Main_Detail::DrugName, 1);
             ASSERT_FALSE(labels().isEmpty());
             EXPECT_TRUE(labels().last().startsWith("printed|LABEL2|" + kRegular + "|" + drug + "|"))
                 << labels().last().toStdString();
         }},
        {"print choice", kRegular,
         [&] {
             dialogs.queue([&](QDialog *dialog) {
                 pollInside();
                 QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btn1")), Qt::LeftButton);
             });
             QTest::mouseClick(frm_Button->btn2, Qt::LeftButton);
         },
         [&] { EXPECT_EQ(HostWindowProcess::texts(1).last(), "Chart3" + before); }},
        {"card read", kUnpaid,
         [&] {
             // Fired by the first events the read lets through.
             QTimer::singleShot(0, frm_Main_List, pollInside);
             frm_CardCash->btn_readClick(frm_CardCash->btn_read2);
         },
         [&] {
             EXPECT_FALSE(frm_CardCash->edt_CardNum->text().isEmpty());
             EXPECT_TRUE(
                 drive.readFile(QStringLiteral("standins/payment.log")).contains("Func_KiccCardRead"));
         }},
        {"guidance page's menu", kRegular,
         [&] {
             QTest::mouseClick(bar->btn_TakeMedi, Qt::LeftButton);
             ASSERT_TRUE(frm_TakeMedi);
             // Fired inside the menu's own loop, which it then closes.
             QTimer::singleShot(0, frm_Main_List, [&] {
                 pollInside();
                 if (QWidget *menu = QApplication::activePopupWidget())
                     menu->close();
             });
             emit frm_TakeMedi->embdwbWEB_MZR->customContextMenuRequested(QPoint(20, 20));
         },
         [&] { EXPECT_FALSE(QApplication::activePopupWidget()); }},
        {"manual's download", kRegular,
         [&] {
             QTimer::singleShot(50, frm_Main_List, pollInside);
             bar->lbl2Click();
         },
         [&] {
             ASSERT_EQ(download.requests().size(), 1);
             EXPECT_TRUE(messages.texts().last().contains(QStringLiteral("다운로드를 실패했습니다")));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wait);
        click(c.customer);
        before = TSelectedInfo.PRESERIAL;
        inside = {};
        const int loadsBefore = loads;
        changed.clear();
        c.run();
        ASSERT_FALSE(changed.isEmpty()) << "the poll ran inside";
        EXPECT_TRUE(inside.waiting);
        const QString oldState = inside.state;
        EXPECT_EQ(inside.loads, loadsBefore) << "rebuilt inside the wait";
        c.check();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(loads, loadsBefore + 1) << "one refresh after the wait";
        EXPECT_NE(shownState(changed), oldState) << "the change is shown";
        EXPECT_EQ(TSelectedInfo.PRESERIAL, before);
    }
}

// Text typed into the notes and a memo being added stay through a refresh
// of the same prescription, as do the detail's chosen drug line and earlier
// prescription: the single-drug label after it prints that line, and the
// save stores what was typed. Another prescription loads them anew.
TEST_F(CounterWaitsBarTest, ARefreshOfTheSamePrescriptionKeepsTheTypingAndTheChoices)
{
    click(kRegular);
    Tfrm_Main_Sub *notes = frm_Main_Sub;
    Tfrm_Main_Detail *detail = frm_Main_Detail;
    ASSERT_GE(detail->cbb1->count(), 2);
    type(notes->edt_Cus1, QStringLiteral("와파린 복용 중"));
    QTest::mouseClick(notes->btn_Cus5, Qt::LeftButton);
    type(notes->mmo_Cus1, QStringLiteral("다음 방문 확인"));
    detail->cbb1->setCurrentIndex(1);
    emit detail->cbb1->activated(1);
    MemoryGrid *lines = detail->rlgrd1;
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                      lines->visualRect(lines->model()->index(1, Tfrm_Main_Detail::DrugName)).center());
    const QString drug = lines->cells(Tfrm_Main_Detail::DrugName, 1);

    const QString changed = anotherPcChanges();
    const QString oldState = shownState(changed);
    const int loadsBefore = loads;
    frm_Main_List->tmr1Timer();
    ASSERT_EQ(loads, loadsBefore + 1);
    ASSERT_NE(shownState(changed), oldState) << "rebuilt";
    EXPECT_EQ(notes->edt_Cus1->text(), "와파린 복용 중");
    EXPECT_TRUE(notes->isAdding());
    EXPECT_EQ(notes->mmo_Cus1->toPlainText(), "다음 방문 확인");
    EXPECT_EQ(detail->cbb1->currentIndex(), 1);
    EXPECT_EQ(lines->currentRow(), 1);

    messages.queueAnswers({2});
    QTest::mouseClick(frm_Button->btn1, Qt::LeftButton);
    EXPECT_FALSE(messages.texts().contains(QStringLiteral("출력할 약품을 선택해주세요.")));
    ASSERT_FALSE(labels().isEmpty());
    EXPECT_TRUE(labels().last().startsWith("printed|LABEL2|" + kRegular + "|" + drug + "|"))
        << labels().last().toStdString();

    QTest::mouseClick(notes->btn_Cus1, Qt::LeftButton);
    QTest::mouseClick(notes->btn_Cus6, Qt::LeftButton);
    const QString cuscode = TSelectedInfo.CUSCODE;
    EXPECT_EQ(stored("SELECT CUSETC FROM RT_BASE..CD_PERSON WHERE CUSCODE = '" + cuscode + "'"),
              "와파린 복용 중");
    EXPECT_EQ(stored("SELECT COUNT(*) FROM RT_BASE..CD_PERSON_MEMO WHERE CUSCODE = '" + cuscode
                     + "' AND MEMO_TITLE = '다음 방문 확인'"),
              "1");

    // Another prescription: the notes and the detail load anew.
    QTest::mouseClick(notes->btn_Cus5, Qt::LeftButton);
    click(kTwoMemos);
    EXPECT_FALSE(notes->isAdding());
    EXPECT_EQ(lines->currentRow(), 0);
}

// The arrow keys light another row without loading it: the single-drug
// label names the loaded customer, and the image button opens the scan of
// the loaded prescription entered by the scanner.
TEST_F(CounterWaitsBarTest, AfterArrowKeysTheLabelAndTheImageButtonTakeTheLoadedPrescription)
{
    int viewerOpened = 0;
    ActionBarLinks.FormOpen_ImageView = [&] { ++viewerOpened; };
    click(kTwoMemos);
    ASSERT_TRUE(frm_Button->btn5->isEnabled());
    MemoryGrid *lines = frm_Main_Detail->rlgrd1;
    QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                      lines->visualRect(lines->model()->index(0, Tfrm_Main_Detail::DrugName)).center());
    DataGrid *grid = frm_Main_List->rldbgrd1;
    grid->setFocus();
    QTest::keyClick(grid, rowOf(kTwoMemos) == 0 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_NE(frm_Main_List->currentRow().PANAME, kTwoMemos);
    ASSERT_EQ(TSelectedInfo.PANAME, kTwoMemos);

    messages.queueAnswers({2});
    QTest::mouseClick(frm_Button->btn1, Qt::LeftButton);
    ASSERT_FALSE(labels().isEmpty());
    EXPECT_TRUE(labels().last().startsWith("printed|LABEL2|" + kTwoMemos + "|"))
        << labels().last().toStdString();

    messages.clear();
    QTest::mouseClick(frm_Button->btn5, Qt::LeftButton);
    EXPECT_EQ(viewerOpened, 1);
    EXPECT_TRUE(messages.texts().isEmpty()) << messages.texts().join(',').toStdString();
}
