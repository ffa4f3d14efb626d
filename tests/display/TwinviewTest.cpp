// Twinview's window under the offscreen platform: the customer card of each
// completion and its formats, the waiting list of six, a card that cannot be
// read yet, masking, the new day, the place on the second monitor.
#include "DisplayFixture.h"
#include "PatronviewFixture.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/host/MonitorTable.h"
#include "core/platform/IniFile.h"
#include "core/widgets/GridLabel.h"
#include "display/DisplayPoll.h"
#include "display/Patronview/PatronviewEntry.h"
#include "display/Patronview/PatronviewForm.h"
#include "display/Twinview/TwinviewEntry.h"
#include "display/Twinview/Unit_SecondMain.h"
#include "support/FakeScreens.h"
#include "support/WindowMouse.h"

#include <QDir>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TwinviewTest : public DisplayFixture
{
protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        monitor(QStringLiteral("20260315000001"), QStringLiteral("김하나"), QStringLiteral("1"),
                QStringLiteral("09:10:00"));
        monitor(QStringLiteral("20260315000002"), QStringLiteral(" 이두리 "), QStringLiteral("2"),
                QStringLiteral("09:20:30"));
        monitor(QStringLiteral("20260315000003"), QStringLiteral("박세나"), QStringLiteral("1"),
                QStringLiteral("09:15:00"));
        header(QStringLiteral("20260315000001"), QStringLiteral("김하나"), QStringLiteral("8501011234567"),
               {3000, 12500, 1000, 3700, 8800, 999});
        header(QStringLiteral("20260315000002"), QStringLiteral(" 이두리 "), QStringLiteral("9203152234567"),
               {0, 5000, 0, 1500, QVariant(), 1234567});
    }

    // The prescription header: S_PREP, PRICE_T, DRUG_T4, PRICE_P, PRICE_C, S_FASTMON.
    void header(const QString &serial, const QString &name, const QString &panum, const QVariantList &amounts)
    {
        exec(QStringLiteral("INSERT INTO RT_PRES.PS_MAIN (PRESERIAL, INDATE, PANAME, PANUM, S_PREP, PRICE_T,"
                            " DRUG_T4, PRICE_P, PRICE_C, S_FASTMON) VALUES (?, '20260315', ?, ?, ?, ?, ?, ?, ?, ?)"),
             QVariantList{serial, name, panum} + amounts);
    }

    Tfrm_SecondMain *open()
    {
        form = CreateTwinviewForm();
        EXPECT_TRUE(showWindow(form));
        return form;
    }

    // The card's five values and the message.
    QStringList card() const
    {
        return {form->cardName()->text(),  form->cardBirth()->text(),    form->cardTotal()->text(),
                form->cardClaim()->text(), form->cardOwnShare()->text(), form->message()->text()};
    }
    QStringList waitingRows() const
    {
        QList<GridLabel *> names;
        QList<GridLabel *> statuses;
        for (int i = 0; i < Tfrm_SecondMain::kWaitingRows; ++i) {
            names << form->waitingName(i);
            statuses << form->waitingStatus(i);
        }
        return shownRows(names, statuses);
    }

    QPointer<Tfrm_SecondMain> form;
};

const QString kDone = QStringLiteral("조제가 완료되었습니다");

} // namespace

TEST_F(TwinviewTest, TheStartClearsTheScreenShowsThePharmacyAndStartsThePoll)
{
    monitor(QStringLiteral("20260314000009"), QStringLiteral("최일곱"), QStringLiteral("3"),
            QStringLiteral("18:40:00"), kYesterday);
    ASSERT_TRUE(open());
    EXPECT_EQ(form->objectName(), QStringLiteral("frm_SecondMain"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("고객화면"));
    EXPECT_EQ(form->geometry(), QRect(0, 0, 1023, 760));
    EXPECT_EQ(form->pharmacyName()->text(), QStringLiteral("늘푸른약국"));
    EXPECT_TRUE(form->tmr1->isActive());
    EXPECT_EQ(form->tmr1->interval(), 2000);
    // Left from before the start: back to '0' with the empty time.
    EXPECT_EQ(row(QStringLiteral("20260314000009")), QStringLiteral("0 "));
    // The count stays empty until the first change of the day is seen.
    EXPECT_TRUE(form->waitingCount()->text().isEmpty());
    for (const QString &text : card())
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();

    tick(QTime(10, 0, 0));
    EXPECT_EQ(form->clock()->text(), QStringLiteral("3월 15일 (일) 오전 10:00"));
    EXPECT_EQ(form->waitingCount()->text(), QStringLiteral("대기인원 : 3명"));
    EXPECT_EQ(waitingRows(), (QStringList{QStringLiteral("김하나 (접수)"), QStringLiteral("이두리 (조제)"),
                                          QStringLiteral("박세나 (접수)")}));
}

// The card of each completion replaces the one before: the birth year and
// sex from PANUM, the amounts by the dispensing fee part, "#,##0".
TEST_F(TwinviewTest, TheCardShowsEachCompletionInItsFormats)
{
    header(QStringLiteral("20260315000003"), QStringLiteral("박세나"), QStringLiteral("0107073000000"),
           {2000, 5000, 0, QVariant(), QVariant(), 0});
    monitor(QStringLiteral("20260315000004"), QStringLiteral("오하늘"), QStringLiteral("1"),
            QStringLiteral("09:30:00"));
    header(QStringLiteral("20260315000004"), QStringLiteral("오하늘"), QStringLiteral("0512314000000"),
           {1, 1234.5, 0.4, 999.6, 70000, 0});
    struct Case
    {
        const char *serial;
        QStringList card;
    };
    const Case cases[] = {
        // A man; a fee part: PRICE_T + DRUG_T4 and PRICE_P + DRUG_T4.
        {"20260315000001",
         {QStringLiteral("김하나"), QStringLiteral("85년생 (남)"), QStringLiteral("13,500"),
          QStringLiteral("8,800"), QStringLiteral("4,700"), kDone}},
        // A woman, trimmed; no fee part: S_FASTMON twice; no claim shows 0.
        {"20260315000002",
         {QStringLiteral("이두리"), QStringLiteral("92년생 (여)"), QStringLiteral("1,234,567"),
          QStringLiteral("0"), QStringLiteral("1,234,567"), kDone}},
        // A man of the 2000s ('3') without an own share.
        {"20260315000003",
         {QStringLiteral("박세나"), QStringLiteral("01년생 (남)"), QStringLiteral("5,000"),
          QStringLiteral("0"), QStringLiteral("0"), kDone}},
        // A woman of the 2000s ('4'); amounts rounded to whole won.
        {"20260315000004",
         {QStringLiteral("오하늘"), QStringLiteral("05년생 (여)"), QStringLiteral("1,235"),
          QStringLiteral("70,000"), QStringLiteral("1,000"), kDone}},
    };
    ASSERT_TRUE(open());
    tick(QTime(10, 0, 0));
    int second = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.serial);
        const QString serial = QString::fromLatin1(c.serial);
        const QString time = QTime(10, 0, second).toString(QStringLiteral("HH:mm:ss"));
        complete(serial, time);
        tick(QTime(10, 0, second + 1));
        EXPECT_EQ(card(), c.card);
        EXPECT_EQ(row(serial), QStringLiteral("0 ") + QTime(10, 0, second + 1).toString(QStringLiteral("HH:mm:ss")));
        ASSERT_TRUE(waitForAnnouncements(second / 2 + 1));
        EXPECT_EQ(announcements().last(), c.card.first() + QStringLiteral(" 님, ") + kDone);
        second += 2;
    }
    // The list lost each completed customer.
    EXPECT_TRUE(waitingRows().isEmpty());
    EXPECT_EQ(form->waitingCount()->text(), QStringLiteral("대기인원 : 0명"));
}

TEST_F(TwinviewTest, SevenWaitingCustomersCountSevenAndListTheFirstSix)
{
    for (int n = 4; n <= 7; ++n)
        monitor(QStringLiteral("2026031500000%1").arg(n), QStringLiteral("손님%1").arg(n), QStringLiteral("1"),
                QStringLiteral("09:4%1:00").arg(n));
    ASSERT_TRUE(open());
    tick(QTime(10, 0, 0));
    EXPECT_EQ(form->waitingCount()->text(), QStringLiteral("대기인원 : 7명"));
    EXPECT_EQ(waitingRows(), (QStringList{QStringLiteral("김하나 (접수)"), QStringLiteral("이두리 (조제)"),
                                          QStringLiteral("박세나 (접수)"), QStringLiteral("손님4 (접수)"),
                                          QStringLiteral("손님5 (접수)"), QStringLiteral("손님6 (접수)")}));
    EXPECT_EQ(form->findChild<GridLabel *>(QStringLiteral("wlbl24")), form->waitingName(5));
    EXPECT_EQ(form->findChild<GridLabel *>(QStringLiteral("wlbl32")), form->waitingStatus(5));
}

// Two completions within one tick are both called, in order; the first has
// no header row and is called by the monitor's name with an empty card.
TEST_F(TwinviewTest, ACompletionWithoutAHeaderIsCalledByTheMonitorsName)
{
    ASSERT_TRUE(open());
    tick(QTime(10, 0, 0));
    complete(QStringLiteral("20260315000003"), QStringLiteral("10:00:01"));
    complete(QStringLiteral("20260315000001"), QStringLiteral("10:00:02"));
    tick(QTime(10, 0, 3));
    EXPECT_EQ(card(), (QStringList{QStringLiteral("박세나"), {}, {}, {}, {}, kDone}));
    EXPECT_EQ(row(QStringLiteral("20260315000003")), QStringLiteral("0 10:00:03"));
    EXPECT_EQ(row(QStringLiteral("20260315000001")), QStringLiteral("3 10:00:02"));
    ASSERT_TRUE(waitForAnnouncements(1));
    tick(QTime(10, 0, 5));
    EXPECT_EQ(card(),
              (QStringList{QStringLiteral("김하나"), QStringLiteral("85년생 (남)"), QStringLiteral("13,500"),
                           QStringLiteral("8,800"), QStringLiteral("4,700"), kDone}));
    EXPECT_EQ(row(QStringLiteral("20260315000001")), QStringLiteral("0 10:00:05"));
    ASSERT_TRUE(waitForAnnouncements(2));
    EXPECT_EQ(announcements(),
              (QStringList{QStringLiteral("박세나 님, ") + kDone, QStringLiteral("김하나 님, ") + kDone}));
}

// A header read whose statement fails keeps the row in state '3' and the
// card before it, and is tried again at the next ticks;
// at the fifth failed tick the customer is called without the card.
TEST_F(TwinviewTest, AHeaderThatCannotBeReadIsTriedFiveTicks)
{
    struct Case
    {
        int backAtTick; // the header can be read again from this tick on; 0: never
        QStringList card;
    };
    const Case cases[] = {
        {3,
         {QStringLiteral("이두리"), QStringLiteral("92년생 (여)"), QStringLiteral("1,234,567"),
          QStringLiteral("0"), QStringLiteral("1,234,567"), kDone}},
        {0, {QStringLiteral("이두리"), {}, {}, {}, {}, kDone}},
    };
    int announced = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.backAtTick);
        // Each case on the day as it stood before the first, in a new process.
        exec(QStringLiteral(
            "UPDATE RT_PRES.CD_MONITOR SET STATE_TIME = '09:59:00' WHERE STATE_TIME >= '10:00:00'"));
        MonitorTable::setLastStateTime(QString(), QString());
        ASSERT_TRUE(open());
        tick(QTime(10, 0, 0));
        complete(QStringLiteral("20260315000001"), QStringLiteral("10:00:01"));
        tick(QTime(10, 0, 2));
        ASSERT_EQ(form->cardName()->text(), QStringLiteral("김하나"));
        ASSERT_TRUE(waitForAnnouncements(++announced));

        exec(QStringLiteral("ALTER TABLE RT_PRES.PS_MAIN RENAME TO PS_MAIN_AWAY"));
        complete(QStringLiteral("20260315000002"), QStringLiteral("10:00:03"));
        const int shownAt = c.backAtTick ? c.backAtTick : Tfrm_SecondMain::kCardTries;
        for (int n = 1; n <= shownAt; ++n) {
            SCOPED_TRACE(n);
            if (n == c.backAtTick)
                exec(QStringLiteral("ALTER TABLE RT_PRES.PS_MAIN_AWAY RENAME TO PS_MAIN"));
            const QTime at = QTime(10, 0, 2 + 2 * n);
            tick(at);
            if (n < shownAt) {
                EXPECT_EQ(row(QStringLiteral("20260315000002")), QStringLiteral("3 10:00:03"));
                EXPECT_EQ(form->cardName()->text(), QStringLiteral("김하나"));
                EXPECT_EQ(form->cardTotal()->text(), QStringLiteral("13,500"));
            } else {
                EXPECT_EQ(card(), c.card);
                EXPECT_EQ(row(QStringLiteral("20260315000002")),
                          QStringLiteral("0 ") + at.toString(QStringLiteral("HH:mm:ss")));
            }
        }
        ASSERT_TRUE(waitForAnnouncements(++announced));
        EXPECT_EQ(announcements().last(), QStringLiteral("이두리 님, ") + kDone);
        if (!c.backAtTick)
            exec(QStringLiteral("ALTER TABLE RT_PRES.PS_MAIN_AWAY RENAME TO PS_MAIN"));
        delete form.data();
    }
}

// The header is read before the claim; a claim the database refuses shows
// and announces nothing, and the completion is called once the write works.
TEST_F(TwinviewTest, ACompletionIsCalledOnlyOnceItsDoneWriteWorks)
{
    ASSERT_TRUE(open());
    tick(QTime(10, 0, 0));
    refuseCalls(true);
    complete(QStringLiteral("20260315000001"), QStringLiteral("10:00:01"));
    tick(QTime(10, 0, 2));
    tick(QTime(10, 0, 4));
    for (const QString &text : card())
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    EXPECT_EQ(row(QStringLiteral("20260315000001")), QStringLiteral("3 10:00:01"));
    refuseCalls(false);
    tick(QTime(10, 0, 6));
    EXPECT_EQ(card(),
              (QStringList{QStringLiteral("김하나"), QStringLiteral("85년생 (남)"), QStringLiteral("13,500"),
                           QStringLiteral("8,800"), QStringLiteral("4,700"), kDone}));
    EXPECT_EQ(row(QStringLiteral("20260315000001")), QStringLiteral("0 10:00:06"));
    tick(QTime(10, 0, 8));
    ASSERT_TRUE(waitForAnnouncements(1));
    QTest::qWait(300);
    EXPECT_EQ(announcements(), QStringList{QStringLiteral("김하나 님, ") + kDone});
}

// A claim the database refuses holds back no other completion: the next
// ones are called with their cards, and the refused one is called once, with
// the card read before its first claim, when its write works.
TEST_F(TwinviewTest, ARefusedClaimHoldsBackNoOtherCompletion)
{
    const QString first = QStringLiteral("20260315000001");
    ASSERT_TRUE(open());
    tick(QTime(10, 0, 0));
    refuseCallOf(first, Refusal::Error);
    complete(first, QStringLiteral("10:00:01"));
    complete(QStringLiteral("20260315000002"), QStringLiteral("10:00:02"));
    complete(QStringLiteral("20260315000003"), QStringLiteral("10:00:03"));
    tick(QTime(10, 0, 4));
    EXPECT_EQ(
        card(),
        (QStringList{QStringLiteral("이두리"), QStringLiteral("92년생 (여)"), QStringLiteral("1,234,567"),
                     QStringLiteral("0"), QStringLiteral("1,234,567"), kDone}));
    ASSERT_TRUE(waitForAnnouncements(1));
    tick(QTime(10, 0, 6));
    EXPECT_EQ(card(), (QStringList{QStringLiteral("박세나"), {}, {}, {}, {}, kDone}));
    ASSERT_TRUE(waitForAnnouncements(2));
    tick(QTime(10, 0, 8));
    EXPECT_EQ(form->cardName()->text(), QStringLiteral("박세나"));
    EXPECT_EQ(row(first), QStringLiteral("3 10:00:01"));

    refuseCallOf(first, Refusal::None);
    tick(QTime(10, 0, 10));
    EXPECT_EQ(card(),
              (QStringList{QStringLiteral("김하나"), QStringLiteral("85년생 (남)"), QStringLiteral("13,500"),
                           QStringLiteral("8,800"), QStringLiteral("4,700"), kDone}));
    EXPECT_EQ(row(first), QStringLiteral("0 10:00:10"));
    ASSERT_TRUE(waitForAnnouncements(3));
    tick(QTime(10, 0, 12));
    tick(QTime(10, 0, 14));
    QTest::qWait(300);
    EXPECT_EQ(announcements(),
              (QStringList{QStringLiteral("이두리 님, ") + kDone, QStringLiteral("박세나 님, ") + kDone,
                           QStringLiteral("김하나 님, ") + kDone}));
}

// The prescription called last, completed again, whose '0' write without a
// call is refused: a later completion is called all the same, and the
// repeat is written done uncalled once its write works.
TEST_F(TwinviewTest, ARefusedSilentClaimHoldsBackNoLaterCompletion)
{
    const QString first = QStringLiteral("20260315000001");
    ASSERT_TRUE(open());
    tick(QTime(10, 0, 0));
    complete(first, QStringLiteral("10:00:01"));
    tick(QTime(10, 0, 2));
    ASSERT_EQ(form->cardName()->text(), QStringLiteral("김하나"));
    ASSERT_TRUE(waitForAnnouncements(1));

    refuseCallOf(first, Refusal::Unchanged);
    complete(first, QStringLiteral("10:00:03"));
    complete(QStringLiteral("20260315000002"), QStringLiteral("10:00:04"));
    tick(QTime(10, 0, 6));
    EXPECT_EQ(form->cardName()->text(), QStringLiteral("이두리"));
    ASSERT_TRUE(waitForAnnouncements(2));
    tick(QTime(10, 0, 8));
    EXPECT_EQ(row(first), QStringLiteral("3 10:00:03"));
    refuseCallOf(first, Refusal::None);
    tick(QTime(10, 0, 10));
    EXPECT_EQ(row(first), QStringLiteral("0 10:00:10"));
    tick(QTime(10, 0, 12));
    EXPECT_EQ(form->cardName()->text(), QStringLiteral("이두리"));
    QTest::qWait(300);
    EXPECT_EQ(announcements(),
              (QStringList{QStringLiteral("김하나 님, ") + kDone, QStringLiteral("이두리 님, ") + kDone}));
}

// A claim whose answer was lost after it had reached the table: the
// completion is called once at the next tick, with the card read before the
// claim.
TEST_F(TwinviewTest, AClaimWhoseAnswerWasLostIsCalledOnceAtALaterTick)
{
    const QString first = QStringLiteral("20260315000001");
    ASSERT_TRUE(open());
    tick(QTime(10, 0, 0));
    loseAnswerOf(first);
    complete(first, QStringLiteral("10:00:01"));
    tick(QTime(10, 0, 2));
    EXPECT_EQ(row(first), QStringLiteral("0 10:00:02"));
    EXPECT_TRUE(form->cardName()->text().isEmpty());
    tick(QTime(10, 0, 4));
    EXPECT_EQ(card(),
              (QStringList{QStringLiteral("김하나"), QStringLiteral("85년생 (남)"), QStringLiteral("13,500"),
                           QStringLiteral("8,800"), QStringLiteral("4,700"), kDone}));
    ASSERT_TRUE(waitForAnnouncements(1));
    tick(QTime(10, 0, 6));
    tick(QTime(10, 0, 8));
    QTest::qWait(300);
    EXPECT_EQ(announcements(), QStringList{QStringLiteral("김하나 님, ") + kDone});
}

// A tick without a refusal runs the statements it ran before claims could
// be passed over, the header read before the claim; a refused claim adds its
// own claim statement only, its card read once before its first claim.
TEST_F(TwinviewTest, ATickWithoutARefusalRunsItsUsualStatements)
{
    const QString first = QStringLiteral("20260315000001");
    const QString second = QStringLiteral("20260315000002");
    const QString change = QStringLiteral("qry1 change test");
    const QString count = QStringLiteral("qry1 waiting count");
    const QString list = QStringLiteral("qry1 waiting rows");
    const QString look = QStringLiteral("qry2 look");
    const QString cardRead = QStringLiteral("qry2 card");
    const QString claim = QStringLiteral("qry1 claim");
    struct Case
    {
        const char *what;
        std::function<void()> before; // after the first tick, at 10:00:00
        QStringList statements;       // of the tick at 10:00:06
    };
    const Case cases[] = {
        {"nothing new", [] {}, {change, look}},
        {"a completion",
         [&] { complete(first, QStringLiteral("10:00:05")); },
         {change, count, list, look, cardRead, claim}},
        {"a completion behind a refused one",
         [&] {
             refuseCallOf(second, Refusal::Error);
             complete(second, QStringLiteral("10:00:01"));
             tick(QTime(10, 0, 2));
             complete(first, QStringLiteral("10:00:05"));
         },
         {change, count, list, look, claim, cardRead, claim}},
        {"the one called last completed again and another after it",
         [&] {
             complete(second, QStringLiteral("10:00:01"));
             tick(QTime(10, 0, 2));
             complete(second, QStringLiteral("10:00:04"));
             complete(first, QStringLiteral("10:00:05"));
         },
         {change, count, list, look, claim, cardRead, claim}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        refuseCallOf(second, Refusal::None);
        exec(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '1', STATE_TIME = '09:10:00'"
                            " WHERE PRESERIAL IN (?, ?)"),
             {first, second});
        // Each case in a new process.
        MonitorTable::setLastStateTime(QString(), QString());
        ASSERT_TRUE(open());
        tick(QTime(10, 0, 0));
        c.before();
        EXPECT_EQ(statementsOf([this] { tick(QTime(10, 0, 6)); }), c.statements);
        delete form.data();
    }
}

// Patronview in the waiting room and Twinview at a counter on one database:
// one display's tick runs while the other has read the completion and not
// yet claimed it. The one whose claim changed the row calls it, the other
// shows nothing.
TEST_F(TwinviewTest, TwoDisplaysOnOneDatabaseCallACompletionOnce)
{
    ASSERT_TRUE(open());
    setFormSetting(QStringLiteral("ScreenSize"), QStringLiteral("1"));
    std::unique_ptr<PatronviewForm> shared(CreatePatronviewForm());
    ASSERT_TRUE(shared);
    shared->show();
    ASSERT_TRUE(WindowMouse::waitUntil([&] { return !shared->FFirstActivate; }));
    tick(QTime(10, 0, 0));
    shared->tmr1Timer();

    // The other display's tick right after this one's look for a '3' row.
    const auto afterLook = [](CustomerDisplay *looking, CustomerDisplay *other) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(looking->qry2, &AdoQuery::activeChanged, other,
                                       [connection, other](bool active) {
                                           if (!active)
                                               return;
                                           QObject::disconnect(*connection);
                                           other->tmr1Timer();
                                       });
    };
    complete(QStringLiteral("20260315000001"), QStringLiteral("10:00:01"));
    clock.set(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 2)));
    afterLook(form, shared.get());
    form->tmr1Timer();
    EXPECT_EQ(shared->bigName()->text(), QStringLiteral("김하나"));
    for (const QString &text : card())
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    ASSERT_TRUE(waitForAnnouncements(1));

    complete(QStringLiteral("20260315000002"), QStringLiteral("10:00:03"));
    clock.set(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 4)));
    afterLook(shared.get(), form);
    shared->tmr1Timer();
    EXPECT_EQ(form->cardName()->text(), QStringLiteral("이두리"));
    EXPECT_EQ(shared->bigName()->text(), QStringLiteral("김하나"));
    EXPECT_TRUE(shared->completedName(0)->text().isEmpty());
    EXPECT_EQ(row(QStringLiteral("20260315000002")), QStringLiteral("0 10:00:04"));

    tick(QTime(10, 0, 6));
    shared->tmr1Timer();
    ASSERT_TRUE(waitForAnnouncements(2));
    QTest::qWait(300);
    EXPECT_EQ(announcements(),
              (QStringList{QStringLiteral("김하나 님, ") + kDone, QStringLiteral("이두리 님, ") + kDone}));
}

TEST_F(TwinviewTest, MaskedNamesAreNotAnnounced)
{
    setFormSetting(QStringLiteral("FontDisplay"), QStringLiteral("1"));
    ASSERT_TRUE(open());
    EXPECT_FALSE(form->FFullName);
    tick(QTime(10, 0, 0));
    EXPECT_EQ(waitingRows(), (QStringList{QStringLiteral("김하□ (접수)"), QStringLiteral("이두□ (조제)"),
                                          QStringLiteral("박세□ (접수)")}));
    complete(QStringLiteral("20260315000002"), QStringLiteral("10:00:01"));
    tick(QTime(10, 0, 2));
    EXPECT_EQ(form->cardName()->text(), QStringLiteral("이두□"));
    EXPECT_EQ(row(QStringLiteral("20260315000002")), QStringLiteral("0 10:00:02"));
    QTest::qWait(300);
    EXPECT_TRUE(announcements().isEmpty());
}

// The date is taken at every tick: after midnight the count and the list are
// the new day's, and its changes are seen.
TEST_F(TwinviewTest, AtMidnightTheNewDayStartsAfresh)
{
    ASSERT_TRUE(open());
    tick(QTime(23, 59, 50));
    ASSERT_EQ(waitingRows().size(), 3);

    const QDate next(2026, 3, 16);
    tick(QTime(0, 0, 2), next);
    EXPECT_EQ(form->FToday, QStringLiteral("20260316"));
    EXPECT_EQ(form->waitingCount()->text(), QStringLiteral("대기인원 : 0명"));
    EXPECT_TRUE(waitingRows().isEmpty());

    monitor(QStringLiteral("20260316000001"), QStringLiteral("새날"), QStringLiteral("1"),
            QStringLiteral("00:00:05"), QStringLiteral("20260316"));
    header(QStringLiteral("20260316000001"), QStringLiteral("새날"), QStringLiteral("7707071000000"),
           {0, 0, 0, 0, 0, 3000});
    tick(QTime(0, 0, 6), next);
    EXPECT_EQ(waitingRows(), QStringList{QStringLiteral("새날 (접수)")});
    complete(QStringLiteral("20260316000001"), QStringLiteral("00:00:07"));
    tick(QTime(0, 0, 8), next);
    EXPECT_EQ(form->cardName()->text(), QStringLiteral("새날"));
    EXPECT_EQ(form->cardBirth()->text(), QStringLiteral("77년생 (남)"));
    ASSERT_TRUE(waitForAnnouncements(1));
}

TEST_F(TwinviewTest, TheWindowIsMaximisedOnTheSecondMonitorElseAtItsSavedPlace)
{
    {
        FakeScreens screens(
            {FakeScreens::screen({0, 0, 1920, 1080}, true), FakeScreens::screen({1920, 0, 1280, 1024})});
        ASSERT_TRUE(open());
        EXPECT_TRUE(form->windowState().testFlag(Qt::WindowMaximized));
        EXPECT_EQ(form->x(), 1920);
        // Destroying the window writes its place.
        delete form.data();
        EXPECT_EQ(formSetting(QStringLiteral("frm_SecondMain_L")), QStringLiteral("1920"));
    }
    setFormSetting(QStringLiteral("frm_SecondMain_L"), QStringLiteral("-1"));
    setFormSetting(QStringLiteral("frm_SecondMain_T"), QStringLiteral("-1"));
    FakeScreens screens({FakeScreens::screen({0, 0, 1920, 1080}, true)});
    ASSERT_TRUE(open());
    EXPECT_FALSE(form->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(form->geometry(), QRect(0, 0, 1023, 760));
    // Closing by a double-click on the pharmacy name writes the place.
    form->move(40, 30);
    form->setAttribute(Qt::WA_DeleteOnClose);
    QTest::mouseDClick(form->pharmacyName(), Qt::LeftButton);
    ASSERT_TRUE(WindowMouse::waitUntil([this] { return form.isNull(); }));
    EXPECT_EQ(formSetting(QStringLiteral("frm_SecondMain_L")), QStringLiteral("40"));
    EXPECT_EQ(formSetting(QStringLiteral("frm_SecondMain_T")), QStringLiteral("30"));

    setFormSetting(QStringLiteral("frm_SecondMain_T"), QStringLiteral("-5"));
    ASSERT_TRUE(open());
    EXPECT_EQ(form->pos(), QPoint(40, 0));
}

// A demo day on the window, grabbed to a picture: every text fits its
// place in the display fonts.
TEST_F(TwinviewTest, ADemoDayFitsTheWindow)
{
    for (int n = 4; n <= 7; ++n)
        monitor(QStringLiteral("2026031500000%1").arg(n), QStringLiteral("남궁%1솔").arg(QChar(0xBBFC + n)),
                QStringLiteral("2"), QStringLiteral("09:4%1:00").arg(n));
    ASSERT_TRUE(open());
    tick(QTime(13, 5, 0));
    complete(QStringLiteral("20260315000002"), QStringLiteral("13:05:01"));
    tick(QTime(13, 5, 2));
    ASSERT_EQ(form->cardName()->text(), QStringLiteral("이두리"));
    for (const GridLabel *label : form->findChildren<GridLabel *>()) {
        if (label->text().isEmpty() || label->wordWrap())
            continue;
        const QFontMetrics metrics(label->font());
        EXPECT_LE(metrics.horizontalAdvance(label->text()), label->width())
            << label->objectName().toStdString() << " " << label->text().toStdString();
    }
    EXPECT_EQ(form->cardOwnShare()->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(form->clock()->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0x80));
    const QPixmap picture = form->grab();
    // The card's captions on sky blue inside their black line.
    const auto *caption = form->findChild<GridLabel *>(QStringLiteral("wlbl1"));
    const QPoint corner = caption->mapTo(form, QPoint(0, 0));
    const QImage image = picture.toImage();
    EXPECT_EQ(image.pixelColor(corner + QPoint(4, 4)), QColor(0xA6, 0xCA, 0xF0));
    EXPECT_EQ(image.pixelColor(corner), QColor(Qt::black));
    const QString out = QStringLiteral(TOLVANE_BIN_DIR "/../screenshots");
    QDir().mkpath(out);
    EXPECT_TRUE(picture.save(out + QStringLiteral("/Twinview.png")));
}
