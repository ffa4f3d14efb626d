// The day's counters of the payments on the main bar: stored at every
// approval, so that a killed program loses none, and a close that arrives
// while an approval runs waits for it, so that what it stores and reports
// includes it.
#include "MainBarFixture.h"

#include "core/Unit_Const.h"
#include "core/host/SiteSetting.h"
#include "core/platform/IniFile.h"
#include "core/widgets/GlowButton.h"
#include "main/BarWindows.h"
#include "main/Unit_TolvanePlusMain.h"
#include "payment/Unit_EasyAppr.h"
#include "standins/webservice/HttpStandin.h"

#include <QDate>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

const QString kApproved = QStringLiteral("정상 승인되었습니다.");

class PaymentCloseTest : public MainBarTest
{
protected:
    bool wantsDemo() const override { return true; }
    void SetUp() override
    {
        MainBarTest::SetUp();
        ASSERT_TRUE(PaymentStandin::linkModule(drive));
        LinkBarWindows();
        writeSettings("[FormSetting]\nScreenMode=3\n");
        ASSERT_TRUE(service.listen());
        IniFile(SettingIniPath())
            .writeString(SiteSetting::kSection, SiteSetting::kServiceHostKey, service.authority());
    }
    void TearDown() override
    {
        delete frm_EasyAppr.data();
        MainBarTest::TearDown();
    }
    // The simple payment on today's unpaid items with the first one ticked;
    // the amount it charges.
    qint64 openPayment()
    {
        FormOpen_EasyAppr(QString());
        Tfrm_EasyAppr *w = frm_EasyAppr.data();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        w->btn2Click();
        w->advclmngrd1ClickCell(1, 0);
        return w->edt_tot->text().remove(QLatin1Char(',')).toLongLong();
    }

    // Today's counters as stored: one cash receipt of 2,500 won and three
    // card approvals of 45,000 won in all. Today's date.
    QString storeTodaysCounters()
    {
        const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
        EXPECT_TRUE(execBase(QStringLiteral("DELETE FROM PHARM_OPTION WHERE OP_NAME LIKE 'Chart%'; "
                                            "INSERT INTO PHARM_OPTION (OP_NAME, OP_RESULT) VALUES "
                                            "('ChartUseDate', '%1'), ('ChartCashCnt', '1'), "
                                            "('ChartCashAmt', '2500'), ('ChartCardCnt', '3'), "
                                            "('ChartCardAmt', '45000');")
                                 .arg(today)));
        return today;
    }

    HttpStandin service;
    PaymentStandin standin;
};

} // namespace

TEST_F(PaymentCloseTest, EveryApprovalStoresTheCountersAtOnce)
{
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    showBar();
    const qint64 amount = openPayment();
    ASSERT_GT(amount, 0);
    QTest::mouseClick(frm_EasyAppr->btn_Card, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{kApproved});
    // Stored while the program runs: a kill now loses nothing.
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(option("ChartCardCnt"), "1");
    EXPECT_EQ(option("ChartCardAmt"), QString::number(amount));
    EXPECT_EQ(option("ChartCashCnt"), "0");
    EXPECT_TRUE(service.requests().isEmpty());
}

TEST_F(PaymentCloseTest, ACloseDuringAnApprovalCountsAndReportsWhatWasCharged)
{
    enum When { DuringTheRead, DuringTheApproval };
    const struct
    {
        const char *what;
        std::function<void(Tfrm_TolvanePlusMain *)> close;
    } closes[] = {
        {"copy-data Close", [](Tfrm_TolvanePlusMain *b) { b->handleCopyData(QStringLiteral("Close")); }},
        {"the bar's close", [](Tfrm_TolvanePlusMain *b) { QTest::mouseClick(b->btn_close, Qt::LeftButton); }},
    };
    qint64 total = 0;
    int count = 0;
    int reports = 0;
    for (const When when : {DuringTheRead, DuringTheApproval}) {
        for (const auto &c : closes) {
            SCOPED_TRACE(std::string(c.what)
                         + (when == DuringTheRead ? " during the read" : " during the approval"));
            delete bar.data();
            createBar(Tfrm_TolvanePlusMain::RunNormal);
            showBar();
            const qint64 amount = openPayment();
            ASSERT_GT(amount, 0);
            bool waited = false;
            const auto closeNow = [&] {
                c.close(bar);
                QCoreApplication::processEvents();
                waited = bar->isVisible();
            };
            // The close arrives while the card is read, before the approval
            // is sent: nothing is; or as the module answers the approval,
            // once it has stored the day's counters: it waits for it.
            const std::function<void()> store = StoreDayCountersNow;
            if (when == DuringTheRead)
                standin.onReadPause = closeNow;
            else
                StoreDayCountersNow = [&, store] {
                    if (store)
                        store();
                    closeNow();
                };
            QTest::mouseClick(frm_EasyAppr->btn_Card, Qt::LeftButton);
            standin.onReadPause = nullptr;
            StoreDayCountersNow = store;
            if (when == DuringTheApproval) {
                total += amount;
                ++count;
            }
            ++reports;
            EXPECT_TRUE(waited);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }, 5000));
            EXPECT_EQ(option("ChartCardCnt"), QString::number(count));
            EXPECT_EQ(option("ChartCardAmt"), QString::number(total));
            ASSERT_EQ(service.requests().size(), reports);
            EXPECT_TRUE(service.requests().last().body.contains(
                QStringLiteral("&P_cnt=%1&P_amt=%2").arg(count).arg(total).toUtf8()))
                << service.requests().last().body.toStdString();
            messages.clear();
        }
    }
}

TEST_F(PaymentCloseTest, ACloseAsTheBarFirstShowsKeepsTheDaysCounters)
{
    const QString today = storeTodaysCounters();
    TReportRecord = TReportRecordRecord();
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    // A session's end handled by the first wait of the show.
    QTimer::singleShot(0, bar, [this] { bar->close(); });
    bar->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isVisible()) << "the first show went on after the close";
    EXPECT_EQ(option("ChartUseDate"), today);
    EXPECT_EQ(option("ChartCashCnt"), "1");
    EXPECT_EQ(option("ChartCashAmt"), "2500");
    EXPECT_EQ(option("ChartCardCnt"), "3");
    EXPECT_EQ(option("ChartCardAmt"), "45000");
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_TRUE(service.requests().last().body.contains("&S_cnt=1&S_amt=2500&P_cnt=3&P_amt=45000"))
        << service.requests().last().body.toStdString();
}

// The counters could not be read at the bar's first show (a passing error):
// the first approval's store reads them before it writes, so the day's
// stored counts are kept and the approval is added to them.
TEST_F(PaymentCloseTest, AFailedCounterLoadAtTheStartKeepsTodaysStoredCounts)
{
    const QString today = storeTodaysCounters();
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    ASSERT_TRUE(execBase(QStringLiteral("ALTER TABLE PHARM_OPTION RENAME TO PHARM_OPTION_AWAY;")));
    showBar();
    ASSERT_TRUE(execBase(QStringLiteral("ALTER TABLE PHARM_OPTION_AWAY RENAME TO PHARM_OPTION;")));
    ASSERT_EQ(TReportRecord.ChartCardCnt, 0);

    const qint64 amount = openPayment();
    ASSERT_GT(amount, 0);
    QTest::mouseClick(frm_EasyAppr->btn_Card, Qt::LeftButton);
    ASSERT_EQ(messages.texts(), QStringList{kApproved});
    EXPECT_EQ(option("ChartUseDate"), today);
    EXPECT_EQ(option("ChartCashCnt"), "1");
    EXPECT_EQ(option("ChartCashAmt"), "2500");
    EXPECT_EQ(option("ChartCardCnt"), "4");
    EXPECT_EQ(option("ChartCardAmt"), QString::number(45000 + amount));

    // The close stores and reports the same.
    bar->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar->isVisible(); }, 5000));
    EXPECT_EQ(option("ChartCardCnt"), "4");
    ASSERT_EQ(service.requests().size(), 1);
    EXPECT_TRUE(service.requests().last().body.contains(
        QStringLiteral("&S_cnt=1&S_amt=2500&P_cnt=4&P_amt=%1").arg(45000 + amount).toUtf8()))
        << service.requests().last().body.toStdString();
}
