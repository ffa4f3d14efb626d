// The program's close always ends it, run through the program's own entry
// with the system's real message box and dialogs: a copy-data "Close" or a
// terminate signal that arrives while a message box is up, while a window
// that Qt opened inside the print dialog is up, and one that arrives while
// an approval runs, end the program within a few seconds with the geometry
// and the day's counters stored and one report posted; a "KWT" sent while
// the close reports opens nothing.
#include "MainTestDrive.h"

#include "core/Unit_Const.h"
#include "core/Unit_MsgBox.h"
#include "core/Unit_Setting.h"
#include "core/host/SiteSetting.h"
#include "core/platform/CodePage.h"
#include "core/platform/IniFile.h"
#include "core/platform/WindowMessages.h"
#include "core/ui/ProgramClose.h"
#include "core/widgets/GlowButton.h"
#include "main/BarWindows.h"
#include "main/ProgramEntry.h"
#include "main/Unit_TolvanePlusMain.h"
#include "panels/frm_TakeMedi.h"
#include "payment/Unit_EasyAppr.h"
#include "standins/host/ScopedConnection.h"
#include "standins/webservice/HttpStandin.h"
#include "support/FakeProcessTable.h"
#include "support/WhenShown.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <unistd.h>

namespace {

const QByteArray kCard = "KWT9410123412341234=2512";

enum class Close { CopyData, Terminate };

void deliver(Close close)
{
    if (close == Close::CopyData)
        WindowMessages::sendCopyData(Tfrm_TolvanePlusMain::windowClass, "Close");
    else
        ::kill(::getpid(), SIGTERM);
}

class CloseUnderABoxTest : public MainDriveTest
{
protected:
    bool wantsDemo() const override { return true; }
    void SetUp() override
    {
        MainDriveTest::SetUp();
        ASSERT_TRUE(PaymentStandin::linkModule(drive));
        drive.writeFile("RT4400V6/Contents/TolvanePlus/Setting.ini",
                        CodePage::toWindows949(QStringLiteral("[FormSetting]\nScreenMode=3\n")));
        ASSERT_TRUE(service.listen());
        // The report takes a moment, so that a command can come during it.
        service.setRoute("/WEBADD/tolvane/tolvaneDataCheck.jsp",
                         HttpStandin::Route{200, "text/html", "OK", 300});
        IniFile(SettingIniPath())
            .writeString(SiteSetting::kSection, SiteSetting::kServiceHostKey, service.authority());
        // A "KWT" while the close reports.
        QObject::connect(&service, &HttpStandin::requestReceived, &service, [this] {
            openedBefore = frm_EasyAppr;
            WindowMessages::sendCopyData(Tfrm_TolvanePlusMain::windowClass, kCard);
            reportedWhileClosing = ProgramClose::begun();
        });
    }
    void TearDown() override
    {
        delete frm_EasyAppr.data();
        delete frm_TakeMedi.data();
        MainBarLinks = TMainBarLinks();
        MainDriveTest::TearDown();
    }

    // Runs "TolvanePlus RUN" through its entry; script runs from its event
    // loop once the bar is up. A program that has not ended 20 seconds in is
    // ended with status 2.
    int run(const std::function<void()> &script)
    {
        auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
        if (!app)
            return -1;
        QTimer start;
        QObject::connect(&start, &QTimer::timeout, [&] {
            if (!frm_TolvanePlusMain || !frm_TolvanePlusMain->isVisible()
                || frm_TolvanePlusMain->isFirstShow())
                return;
            start.stop();
            script();
        });
        start.start(20);
        QTimer stopper;
        stopper.setSingleShot(true);
        QObject::connect(&stopper, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        stopper.start(20000);
        return RunTolvanePlus(*app, {QStringLiteral("RUN")});
    }
    // The simple payment as "KWT" opens it.
    Tfrm_EasyAppr *openPayment(const QByteArray &text)
    {
        WindowMessages::sendCopyData(Tfrm_TolvanePlusMain::windowClass, text);
        if (!QTest::qWaitFor([] { return frm_EasyAppr && frm_EasyAppr->isVisible(); }, 5000))
            return nullptr;
        return frm_EasyAppr;
    }
    // A prescription of the demo with drug lines, selected as the list does.
    QString prescriptionWithDrugs()
    {
        ScopedConnection db(drive.path("RT4400V6/DATA/RT_PRES.sqlite"));
        QSqlQuery q(db.database());
        if (!q.exec(QStringLiteral("SELECT PRESERIAL FROM PS_SUB_PHARM ORDER BY PRESERIAL LIMIT 1"))
            || !q.next())
            return {};
        return q.value(0).toString();
    }
    void expectStoredAndReported(int cardCount, qint64 cardAmount)
    {
        IniFile settings(SettingIniPath());
        for (const char *key : {"_L", "_T", "_W", "_H"})
            EXPECT_TRUE(
                settings.valueExists(kFormSettingSection, QStringLiteral("frm_TolvanePlusMain") + key))
                << key;
        EXPECT_EQ(option("ChartUseDate"), QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
        EXPECT_EQ(option("ChartCardCnt"), QString::number(cardCount));
        EXPECT_EQ(option("ChartCardAmt"), QString::number(cardAmount));
        ASSERT_EQ(service.requests().size(), 1);
        EXPECT_TRUE(service.requests().first().body.contains(
            QStringLiteral("&P_cnt=%1&P_amt=%2").arg(cardCount).arg(cardAmount).toUtf8()))
            << service.requests().first().body.toStdString();
        EXPECT_TRUE(reportedWhileClosing);
        // The "KWT" sent meanwhile opened no window.
        EXPECT_EQ(frm_EasyAppr.data(), openedBefore.data());
    }

    FakeProcessTable processes;
    HttpStandin service;
    PaymentStandin standin;
    QPointer<Tfrm_EasyAppr> openedBefore;
    bool reportedWhileClosing = false;
};

} // namespace

// The simple payment's approval pressed with nothing ticked: "합계금액을 확인
// 바랍니다." is up when the close comes. A second terminate signal is the
// same close.
TEST_F(CloseUnderABoxTest, ACloseUnderAMessageBoxEndsTheProgram)
{
    const struct
    {
        const char *what;
        Close close;
        int times;
    } cases[] = {{"copy-data Close", Close::CopyData, 1}, {"two terminate signals", Close::Terminate, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        service.clearRequests();
        reportedWhileClosing = false;
        QString caption;
        QElapsedTimer sinceClose;
        const int status = run([&] {
            Tfrm_EasyAppr *payment = openPayment(kCard);
            ASSERT_TRUE(payment);
            whenShown<TFrmUserMsg>([&](TFrmUserMsg *box) {
                caption = box->windowTitle();
                sinceClose.start();
                for (int i = 0; i < c.times; ++i)
                    deliver(c.close);
            });
            QTest::mouseClick(payment->btn_Card, Qt::LeftButton);
        });
        EXPECT_EQ(status, 0) << "the program did not end";
        EXPECT_EQ(caption, "승인금액 확인");
        EXPECT_LT(sinceClose.elapsed(), 5000);
        expectStoredAndReported(0, 0);
        delete frm_EasyAppr.data();
    }
}

// A close that comes while the card is read for an approval sends nothing
// after the read; one that comes while the module approves waits for the
// approval: its success message does not hold the close, and what is stored
// and reported includes it.
TEST_F(CloseUnderABoxTest, ACloseDuringAnApprovalEndsTheProgramAndCountsWhatWasCharged)
{
    enum When { DuringTheRead, DuringTheApproval };
    for (const When when : {DuringTheRead, DuringTheApproval}) {
        for (const Close close : {Close::CopyData, Close::Terminate}) {
            SCOPED_TRACE(std::string(close == Close::CopyData ? "copy-data Close" : "terminate signal")
                         + (when == DuringTheRead ? " during the read" : " during the approval"));
            service.clearRequests();
            reportedWhileClosing = false;
            const int countBefore = option("ChartCardCnt").toInt();
            const qint64 amountBefore = option("ChartCardAmt").toLongLong();
            const QString record = QString::fromUtf8(drive.readFile(QStringLiteral("standins/payment.log")));
            qint64 amount = 0;
            bool closeBegan = false;
            bool barWaited = false;
            const auto closeNow = [&] {
                deliver(close);
                QCoreApplication::processEvents();
                closeBegan = ProgramClose::begun();
                barWaited = frm_TolvanePlusMain && frm_TolvanePlusMain->isVisible();
            };
            const int status = run([&] {
                Tfrm_EasyAppr *payment = openPayment("KWT");
                ASSERT_TRUE(payment);
                payment->btn2Click();
                payment->advclmngrd1ClickCell(1, 0);
                amount = payment->edt_tot->text().remove(QLatin1Char(',')).toLongLong();
                ASSERT_GT(amount, 0);
                // The approval has been through the module once the day's
                // counters are stored: the close comes as the module answers.
                const std::function<void()> store = StoreDayCountersNow;
                if (when == DuringTheRead)
                    standin.onReadPause = closeNow;
                else
                    StoreDayCountersNow = [&, store] {
                        if (store)
                            store();
                        closeNow();
                    };
                QTest::mouseClick(payment->btn_Card, Qt::LeftButton);
                standin.onReadPause = nullptr;
                StoreDayCountersNow = store;
            });
            EXPECT_EQ(status, 0) << "the program did not end";
            EXPECT_TRUE(closeBegan);
            const QString sent =
                QString::fromUtf8(drive.readFile(QStringLiteral("standins/payment.log"))).mid(record.size());
            if (when == DuringTheRead) {
                EXPECT_FALSE(sent.contains(QLatin1String("Func_KiccCardWork"))) << sent.toStdString();
                expectStoredAndReported(countBefore, amountBefore);
            } else {
                EXPECT_TRUE(barWaited) << "the close did not wait for the approval";
                expectStoredAndReported(countBefore + 1, amountBefore + amount);
            }
            delete frm_EasyAppr.data();
        }
    }
}

// The guidance page's print (Ctrl+P) asks for the printer (the first print
// after a build does, with no default printer), to print into a file that
// exists. Inside the print dialog Qt opens its own windows: the question
// whether to overwrite the file (after "Print"), the printer's properties,
// the file chooser. The close that comes while one of them is up closes it
// and the print dialog unanswered: the program ends with everything stored
// and reported, nothing is printed and the file is as it was.
TEST_F(CloseUnderABoxTest, ACloseUnderAWindowOfThePrintDialogEndsTheProgram)
{
    const QString existing = drive.path(QStringLiteral("guidance.pdf"));
    const QByteArray before = "an earlier print";
    ASSERT_TRUE(drive.writeFile(QStringLiteral("guidance.pdf"), before));
    const QDateTime modified = QFileInfo(existing).lastModified();
    const struct
    {
        const char *what;
        const char *opener; // the print dialog's button that opens it
        const char *window; // its class
        Close close;
    } cases[] = {
        {"overwrite question", nullptr, "QMessageBox", Close::Terminate},
        {"printer properties", "properties", "QPrintPropertiesDialog", Close::CopyData},
        {"file chooser", "fileBrowser", "QFileDialog", Close::Terminate},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        service.clearRequests();
        reportedWhileClosing = false;
        QString shown;
        QElapsedTimer sinceClose;
        const int status = run([&] {
            TSelectedInfo.PRESERIAL = prescriptionWithDrugs();
            ASSERT_FALSE(TSelectedInfo.PRESERIAL.isEmpty());
            QTest::mouseClick(frm_TolvanePlusMain->btn_TakeMedi, Qt::LeftButton);
            ASSERT_TRUE(frm_TakeMedi && frm_TakeMedi->printConfirmArmed());
            whenShown<QPrintDialog>([&](QPrintDialog *dialog) {
                auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
                ASSERT_TRUE(file);
                file->setText(existing);
                whenShown<QDialog>([&](QDialog *inner) {
                    shown = QString::fromLatin1(inner->metaObject()->className());
                    sinceClose.start();
                    deliver(c.close);
                });
                QAbstractButton *opener = nullptr;
                if (c.opener)
                    opener = dialog->findChild<QAbstractButton *>(QLatin1String(c.opener));
                else if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
                    opener = buttons->button(QDialogButtonBox::Ok);
                ASSERT_TRUE(opener);
                QTest::mouseClick(opener, Qt::LeftButton);
            });
            frm_TakeMedi->actPrint->trigger();
        });
        EXPECT_EQ(status, 0) << "the program did not end";
        EXPECT_EQ(shown, c.window);
        EXPECT_LT(sinceClose.elapsed(), 5000);
        EXPECT_FALSE(QApplication::activeModalWidget());
        expectStoredAndReported(0, 0);
        EXPECT_EQ(drive.readFile(QStringLiteral("guidance.pdf")), before);
        EXPECT_EQ(QFileInfo(existing).lastModified(), modified);
        delete frm_TakeMedi.data();
    }
}
