// Patronview's window under the offscreen platform: the start, the poll of
// the monitor table, completions and their announcement, masking, the new
// day, the place of the window and its drags.
#include "PatronviewFixture.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/platform/IniFile.h"
#include "core/platform/Registry.h"
#include "core/platform/SystemInfo.h"
#include "core/widgets/GridLabel.h"
#include "display/DisplayPoll.h"
#include "display/Patronview/PatronviewEntry.h"
#include "display/Patronview/PatronviewForm.h"
#include "display/Patronview/Unit_Custom720.h"
#include "display/Patronview/Unit_custom1080.h"
#include "standins/host/HostDrive.h"
#include "support/FakeScreens.h"
#include "support/WindowMouse.h"

#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

class PatronviewTest : public PatronviewFixture
{
protected:
    void SetUp() override
    {
        PatronviewFixture::SetUp();
        monitor(QStringLiteral("20260315000001"), QStringLiteral("김하나"), QStringLiteral("1"),
                QStringLiteral("09:10:00"));
        monitor(QStringLiteral("20260315000002"), QStringLiteral(" 이두리 "), QStringLiteral("2"),
                QStringLiteral("09:20:30"));
        monitor(QStringLiteral("20260315000003"), QStringLiteral("박세나"), QStringLiteral("0"),
                QStringLiteral("09:15:00"));
        monitor(QStringLiteral("20260315000004"), QStringLiteral("오하늘"), QStringLiteral("0"),
                QStringLiteral("09:16:00"));
        // Yesterday: a completion never announced, a customer never served.
        monitor(QStringLiteral("20260314000007"), QStringLiteral("최일곱"), QStringLiteral("3"),
                QStringLiteral("18:40:00"), kYesterday);
        monitor(QStringLiteral("20260314000008"), QStringLiteral("정여덟"), QStringLiteral("1"),
                QStringLiteral("23:50:00"), kYesterday);
    }

    // Two prescriptions back to received, as the day stood before a case.
    void receivedAgain(const QString &first, const QString &second)
    {
        exec(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '1', STATE_TIME = '09:10:00'"
                            " WHERE PRESERIAL IN (?, ?)"),
             {first, second});
    }
};

QString serial(int n)
{
    return QStringLiteral("2026031500%1").arg(n, 4, 10, QLatin1Char('0'));
}

} // namespace

TEST_F(PatronviewTest, ScreenSizeChoosesTheWindow)
{
    // No Setting.ini: the 1920x1080 window.
    std::unique_ptr<PatronviewForm> made(CreatePatronviewForm());
    ASSERT_TRUE(made);
    EXPECT_TRUE(qobject_cast<Tfrm_custom1080 *>(made.get()));
    EXPECT_EQ(made->objectName(), QStringLiteral("frm_custom1080"));
    EXPECT_EQ(made->windowTitle(), QStringLiteral("고객화면"));
    EXPECT_EQ(made->size(), QSize(1920, 1080));
    EXPECT_EQ(made->pos(), QPoint(0, 0));
    EXPECT_TRUE(made->windowFlags() & Qt::FramelessWindowHint);

    setFormSetting(QStringLiteral("ScreenSize"), QStringLiteral("2"));
    made.reset(CreatePatronviewForm());
    ASSERT_TRUE(made);
    EXPECT_TRUE(qobject_cast<Tfrm_custom720 *>(made.get()));
    EXPECT_EQ(made->objectName(), QStringLiteral("frm_custom720"));
    EXPECT_EQ(made->windowTitle(), QStringLiteral("frm_custom720"));
    EXPECT_EQ(made->size(), QSize(1280, 720));

    for (const char *none : {"0", "3", "x"}) {
        setFormSetting(QStringLiteral("ScreenSize"), QString::fromLatin1(none));
        made.reset(CreatePatronviewForm());
        // "x" is no number: the default, 1.
        EXPECT_EQ(bool(made), QByteArray(none) == "x") << none;
    }
}

// Every text in a font that has Hangul, at its size, within its box, with
// the longest texts the window shows.
TEST_F(PatronviewTest, BothLayoutsShowTheirTextsInTheDisplayFontsUnclipped)
{
    for (int screenSize : {1, 2}) {
        SCOPED_TRACE(screenSize);
        ASSERT_TRUE(open(screenSize));
        form->clock()->setText(DisplayPoll::clockText(QDateTime(QDate(2026, 12, 30), QTime(12, 59))));
        form->waitingCount()->setText(QStringLiteral("대기인원 : 124명"));
        form->bigName()->setText(QStringLiteral("황보민"));
        form->honorific()->setText(QStringLiteral("님"));
        form->message()->setText(QStringLiteral("조제가 완료되었습니다"));
        for (int i = 0; i < PatronviewForm::kWaitingRows; ++i) {
            form->waitingName(i)->setText(QStringLiteral("황보민"));
            form->waitingStatus(i)->setText(QStringLiteral("(접수)"));
        }
        for (int i = 0; i < PatronviewForm::kCompletedRows; ++i) {
            form->completedName(i)->setText(QStringLiteral("황보민"));
            form->completedStatus(i)->setText(QStringLiteral("(완료)"));
        }
        const QList<GridLabel *> labels = form->findChildren<GridLabel *>();
        EXPECT_EQ(labels.size(), 2 + 3 + 1 + 3 * 3 + 1 + 3 * 5 + 2);
        for (const GridLabel *label : labels) {
            SCOPED_TRACE(label->objectName().toStdString());
            const QFontInfo font(label->font());
            EXPECT_EQ(font.family(), QStringLiteral("NanumGothic"));
            EXPECT_GE(font.weight(), int(QFont::Bold));
            ASSERT_FALSE(label->text().isEmpty());
            const QFontMetrics metrics(label->font());
            const QRect box = label->contentsRect();
            const QRect needed = metrics.boundingRect(
                box, int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0), label->text());
            EXPECT_GE(needed.left(), box.left()) << label->text().toStdString();
            EXPECT_LE(needed.right(), box.right()) << label->text().toStdString();
            if (label->wordWrap()) {
                EXPECT_LE(needed.height(), box.height()) << label->text().toStdString();
            }
        }
        // Sizes are character heights in pixels; the status texts are smaller.
        EXPECT_EQ(form->bigName()->font().pixelSize(), screenSize == 1 ? 267 : 160);
        EXPECT_EQ(form->waitingStatus(0)->font().pixelSize(), screenSize == 1 ? 40 : 33);
        EXPECT_EQ(form->findChild<GridLabel *>(screenSize == 1 ? "wlblwait7" : "wlblwait6"),
                  form->waitingStatus(0));
        EXPECT_EQ(form->clock()->palette().color(QPalette::WindowText), QColor(0x99, 0xC1, 0xEE));
        EXPECT_EQ(form->bigName()->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        EXPECT_EQ(form->completedName(0)->palette().color(QPalette::WindowText), QColor(Qt::yellow));
        EXPECT_EQ(form->waitingName(0)->palette().color(QPalette::Window), QColor(Qt::black));
        delete form.data();
    }
}

TEST_F(PatronviewTest, TheFirstActivationResetsCompletionsShowsThePharmacyAndStartsThePoll)
{
    ASSERT_TRUE(open(1));
    EXPECT_TRUE(messages.requests().isEmpty());
    // The completion left from yesterday goes to '0' with an empty time,
    // unannounced.
    EXPECT_EQ(row(QStringLiteral("20260314000007")), QStringLiteral("0 "));
    EXPECT_EQ(form->pharmacyName()->text(), QStringLiteral("늘푸른약국"));
    EXPECT_EQ(form->waitingCount()->text(), QStringLiteral("대기인원 : 0명"));
    EXPECT_TRUE(waitingRows().isEmpty());
    EXPECT_TRUE(form->bigName()->text().isEmpty());
    EXPECT_TRUE(form->tmr1->isActive());
    EXPECT_EQ(form->tmr1->interval(), 2000);
    EXPECT_EQ(form->FToday, kToday);
    EXPECT_EQ(TOptionSetting.Option2, SystemInfo::computerName());
    EXPECT_TRUE(LastStateTime.isEmpty());
    EXPECT_FALSE(form->FVoicePath.isEmpty());

    // Activations after the first change nothing.
    form->pharmacyName()->setText(QStringLiteral("x"));
    form->FormActivate();
    EXPECT_EQ(form->pharmacyName()->text(), QStringLiteral("x"));

    // The first tick sees the day's rows as a change and lists them.
    tick(QTime(10, 0, 0));
    EXPECT_EQ(form->clock()->text(), QStringLiteral("3월 15일 (일) 오전 10:00"));
    EXPECT_EQ(LastStateTime, QStringLiteral("09:20:30"));
    EXPECT_EQ(waitingRows(), (QStringList{QStringLiteral("김하나 (접수)"), QStringLiteral("이두리 (조제)")}));
    EXPECT_EQ(form->waitingCount()->text(), QStringLiteral("대기인원 : 2명"));
    EXPECT_TRUE(announcements().isEmpty());
}

TEST_F(PatronviewTest, WithoutAServerTheProgramEndsWithItsMessage)
{
    IniFile hostIni(HostDrive::localPath(drive.root(), HostDrive::iniFile()));
    for (const char *server : {"", "HOST;Provider=SQLite"}) {
        SCOPED_TRACE(server);
        ASSERT_TRUE(hostIni.writeString(QStringLiteral("DATAPATH"), QStringLiteral("PATH"),
                                        QString::fromLatin1(server)));
        messages.clear();
        setFormSetting(QStringLiteral("ScreenSize"), QStringLiteral("1"));
        form = CreatePatronviewForm();
        QSignalSpy ends(form.data(), &PatronviewForm::programEnds);
        form->show();
        ASSERT_TRUE(WindowMouse::waitUntil([this] { return !form->FFirstActivate; }));
        ASSERT_EQ(messages.requests().size(), 1);
        EXPECT_EQ(messages.requests().first().text, QStringLiteral("서버를 찾을 수 없습니다."));
        EXPECT_EQ(messages.requests().first().caption, QStringLiteral("확인"));
        EXPECT_EQ(messages.requests().first().icon, int(MessageRequest::Icon::Error));
        EXPECT_EQ(ends.count(), 1);
        EXPECT_FALSE(form->tmr1->isActive());
        // The screen is cleared all the same; nothing was reset.
        EXPECT_EQ(form->waitingCount()->text(), QStringLiteral("대기인원 : 0명"));
        EXPECT_EQ(form->pharmacyName()->text(), QStringLiteral("○○□□약국"));
        EXPECT_EQ(row(QStringLiteral("20260314000007")), QStringLiteral("3 18:40:00"));
        delete form.data();
    }
}

TEST_F(PatronviewTest, TheWaitingCountAndListAreThoseOfTheDay)
{
    ASSERT_TRUE(open(2));
    tick(QTime(10, 0, 0));
    // Without a change of the day nothing is read again.
    exec(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '0' WHERE PRESERIAL = '20260315000001'"));
    tick(QTime(10, 0, 2));
    EXPECT_EQ(waitingRows().size(), 2);

    // Twenty-four waiting: the count of all, the first five by serial.
    for (int n = 124; n > 100; --n)
        monitor(serial(n), QStringLiteral("손님%1").arg(n), n % 2 ? QStringLiteral("1") : QStringLiteral("2"),
                QStringLiteral("10:00:03"));
    tick(QTime(10, 0, 4));
    EXPECT_EQ(form->waitingCount()->text(), QStringLiteral("대기인원 : 25명"));
    EXPECT_EQ(waitingRows(),
              (QStringList{QStringLiteral("이두리 (조제)"), QStringLiteral("손님101 (접수)"),
                           QStringLiteral("손님102 (조제)"), QStringLiteral("손님103 (접수)"),
                           QStringLiteral("손님104 (조제)")}));

    // A change on another day is no change of today.
    exec(
        QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '2', STATE_TIME = '23:59:59' WHERE INDATE = ?"),
        {kYesterday});
    exec(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '0' WHERE PRESERIAL = '20260315000002'"));
    tick(QTime(10, 0, 6));
    EXPECT_EQ(form->waitingCount()->text(), QStringLiteral("대기인원 : 25명"));
    EXPECT_EQ(waitingRows().first(), QStringLiteral("이두리 (조제)"));
}

TEST_F(PatronviewTest, ACompletionIsShownAnnouncedAndWrittenDone)
{
    ASSERT_TRUE(open(1));
    tick(QTime(10, 0, 0));
    complete(QStringLiteral("20260315000002"), QStringLiteral("10:00:01"));
    tick(QTime(10, 0, 2));

    EXPECT_EQ(form->bigName()->text(), QStringLiteral("이두리"));
    EXPECT_EQ(form->honorific()->text(), QStringLiteral("님"));
    EXPECT_EQ(form->message()->text(), QStringLiteral("조제가 완료되었습니다"));
    EXPECT_TRUE(completedRows().isEmpty());
    // The row went to '0' with the display's own time; LastStateTime keeps
    // the change time it read.
    EXPECT_EQ(row(QStringLiteral("20260315000002")), QStringLiteral("0 10:00:02"));
    EXPECT_EQ(LastStateTime, QStringLiteral("10:00:01"));
    EXPECT_EQ(form->FLastSerial, QStringLiteral("20260315000002"));
    // The waiting list was read before the completion: the row was '3' then.
    EXPECT_EQ(waitingRows(), QStringList{QStringLiteral("김하나 (접수)")});
    ASSERT_TRUE(waitForAnnouncements(1));
    EXPECT_EQ(announcements(), QStringList{QStringLiteral("이두리 님, 조제가 완료되었습니다")});

    // The display's own write is seen once as a change: one more reload.
    tick(QTime(10, 0, 4));
    EXPECT_EQ(LastStateTime, QStringLiteral("10:00:02"));
    EXPECT_EQ(form->bigName()->text(), QStringLiteral("이두리"));
    tick(QTime(10, 0, 6));
    QTest::qWait(300);
    EXPECT_EQ(announcements().size(), 1);
}

// Every completion is called, one per tick, the one completed first before
// the others, whatever the date of its prescription.
TEST_F(PatronviewTest, EveryCompletionIsCalledInTheOrderOfCompletion)
{
    struct Completion
    {
        QStringList serials; // one statement
        const char *time;
    };
    struct Case
    {
        const char *what;
        QList<Completion> completions;
        QTime firstTick;
        QStringList called;
    };
    const QString first = QStringLiteral("20260315000001");
    const QString second = QStringLiteral("20260315000002");
    const QString earlier = QStringLiteral("20260314000007");
    const Case cases[] = {
        {"one right after the other, within one tick",
         {{{second}, "10:00:01"}, {{first}, "10:00:02"}},
         QTime(10, 0, 3),
         {QStringLiteral("이두리"), QStringLiteral("김하나")}},
        // The display's '0' write has the time of the change it saw: only
        // the look at the next tick finds the second row.
        {"two rows from one statement",
         {{{second, first}, "10:00:04"}},
         QTime(10, 0, 4),
         {QStringLiteral("김하나"), QStringLiteral("이두리")}},
        // The change test sees today's rows only; the earlier day's row is
        // called after today's, which was completed before it.
        {"a prescription of an earlier day",
         {{{earlier}, "10:00:02"}, {{second}, "10:00:01"}},
         QTime(10, 0, 3),
         {QStringLiteral("이두리"), QStringLiteral("최일곱")}},
    };
    int announced = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on the day as it stood before the first.
        exec(QStringLiteral(
            "UPDATE RT_PRES.CD_MONITOR SET STATE_TIME = '09:59:00' WHERE STATE_TIME >= '10:00:00'"));
        ASSERT_TRUE(open(1));
        tick(QTime(10, 0, 0));
        for (const Completion &completion : c.completions)
            exec(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '3', STATE_TIME = ?"
                                " WHERE PRESERIAL IN (?, ?)"),
                 {QString::fromLatin1(completion.time), completion.serials.first(),
                  completion.serials.last()});
        QTime at = c.firstTick;
        QStringList shown;
        QStringList expected;
        for (const QString &name : c.called) {
            tick(at);
            at = at.addSecs(2);
            shown << form->bigName()->text();
            expected << name + QStringLiteral(" 님, 조제가 완료되었습니다");
            // One announcer at a time, so that the record keeps their order.
            ASSERT_TRUE(waitForAnnouncements(++announced));
        }
        EXPECT_EQ(shown, c.called);
        EXPECT_EQ(announcements().mid(announced - c.called.size()), expected);
        for (const Completion &completion : c.completions)
            for (const QString &serial : completion.serials)
                EXPECT_TRUE(row(serial).startsWith(QStringLiteral("0 "))) << serial.toStdString();
        // The next tick finds nothing more.
        tick(at);
        EXPECT_EQ(form->bigName()->text(), c.called.last());
        EXPECT_EQ(completedRows().size(), c.called.size() - 1);
        delete form.data();
    }
}

// The display's own write does not hide what another PC writes in the same
// second: a completion and a new waiting customer are both seen.
TEST_F(PatronviewTest, AChangeWrittenInTheSameSecondAsTheDisplaysCallIsSeen)
{
    ASSERT_TRUE(open(1));
    tick(QTime(10, 0, 0));
    complete(QStringLiteral("20260315000002"), QStringLiteral("10:00:01"));
    tick(QTime(10, 0, 2));
    ASSERT_EQ(row(QStringLiteral("20260315000002")), QStringLiteral("0 10:00:02"));
    ASSERT_TRUE(waitForAnnouncements(1));

    complete(QStringLiteral("20260315000001"), QStringLiteral("10:00:02"));
    monitor(serial(401), QStringLiteral("신규"), QStringLiteral("1"), QStringLiteral("10:00:02"));
    tick(QTime(10, 0, 4));
    EXPECT_EQ(form->bigName()->text(), QStringLiteral("김하나"));
    EXPECT_EQ(waitingRows(), QStringList{QStringLiteral("신규 (접수)")});
    ASSERT_TRUE(waitForAnnouncements(2));
    EXPECT_EQ(announcements().last(), QStringLiteral("김하나 님, 조제가 완료되었습니다"));
}

// A look for '3' rows whose statement fails is tried again at the next
// tick, without a change of the day.
TEST_F(PatronviewTest, AFailedLookForCompletionsIsTriedAgain)
{
    ASSERT_TRUE(open(1));
    tick(QTime(10, 0, 0));
    complete(QStringLiteral("20260315000002"), QStringLiteral("10:00:01"));
    // A tick whose change test sees the completion and whose look for it
    // fails.
    clock.set(QDateTime(QDate(2026, 3, 15), QTime(10, 0, 2)));
    ASSERT_TRUE(form->CheckStateChange());
    exec(QStringLiteral("ALTER TABLE RT_PRES.CD_MONITOR RENAME TO CD_MONITOR_AWAY"));
    form->ShowCompletion();
    exec(QStringLiteral("ALTER TABLE RT_PRES.CD_MONITOR_AWAY RENAME TO CD_MONITOR"));
    EXPECT_TRUE(form->bigName()->text().isEmpty());
    tick(QTime(10, 0, 4));
    EXPECT_EQ(form->bigName()->text(), QStringLiteral("이두리"));
    EXPECT_EQ(row(QStringLiteral("20260315000002")), QStringLiteral("0 10:00:04"));
}

TEST_F(PatronviewTest, TheCompletedListFillsFromTheTopThenScrolls)
{
    const QStringList names{QStringLiteral("가나"), QStringLiteral("다라"), QStringLiteral("마바"),
                            QStringLiteral("사아"), QStringLiteral("자차")};
    for (int n = 0; n < names.size(); ++n)
        monitor(serial(201 + n), names.at(n), QStringLiteral("1"), QStringLiteral("09:30:00"));
    ASSERT_TRUE(open(2));
    tick(QTime(10, 0, 0));

    const QList<QStringList> lists{
        {},
        {QStringLiteral("가나 (완료)")},
        {QStringLiteral("가나 (완료)"), QStringLiteral("다라 (완료)")},
        {QStringLiteral("가나 (완료)"), QStringLiteral("다라 (완료)"), QStringLiteral("마바 (완료)")},
        {QStringLiteral("다라 (완료)"), QStringLiteral("마바 (완료)"), QStringLiteral("사아 (완료)")},
    };
    for (int n = 0; n < names.size(); ++n) {
        SCOPED_TRACE(n + 1);
        const QTime at = QTime(10, 1, 0).addSecs(10 * n);
        complete(serial(201 + n), at.toString(QStringLiteral("HH:mm:ss")));
        tick(at.addSecs(1));
        EXPECT_EQ(form->bigName()->text(), names.at(n));
        EXPECT_EQ(completedRows(), lists.at(n));
    }
    ASSERT_TRUE(waitForAnnouncements(5));
}

// The prescription called last, completed again, is not called twice in a
// row, nor left waiting to be called after a later completion: the next
// tick writes it '0' without a call.
TEST_F(PatronviewTest, TheLastCalledPrescriptionCompletedAgainIsWrittenDoneUncalled)
{
    const QString first = QStringLiteral("20260315000001");
    const QString second = QStringLiteral("20260315000002");
    struct Case
    {
        const char *what;
        bool otherBefore; // the other completed before the repeat, or after its tick
    };
    const Case cases[] = {
        {"the other completed later", false},
        // The repeat is written done first, the other called at the same
        // tick, although it was completed before the repeat.
        {"the other completed before it", true},
    };
    int announced = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        receivedAgain(first, second);
        ASSERT_TRUE(open(1));
        tick(QTime(10, 0, 0));
        complete(first, QStringLiteral("10:00:01"));
        tick(QTime(10, 0, 2));
        ASSERT_EQ(form->bigName()->text(), QStringLiteral("김하나"));
        ASSERT_TRUE(waitForAnnouncements(++announced));

        if (c.otherBefore)
            complete(second, QStringLiteral("10:00:04"));
        complete(first, QStringLiteral("10:00:05"));
        tick(QTime(10, 0, 6));
        EXPECT_EQ(row(first), QStringLiteral("0 10:00:06"));
        if (!c.otherBefore) {
            EXPECT_EQ(form->bigName()->text(), QStringLiteral("김하나"));
            EXPECT_TRUE(completedRows().isEmpty());
            complete(second, QStringLiteral("10:00:07"));
            tick(QTime(10, 0, 8));
        }
        EXPECT_EQ(form->bigName()->text(), QStringLiteral("이두리"));
        EXPECT_EQ(row(second), c.otherBefore ? QStringLiteral("0 10:00:06") : QStringLiteral("0 10:00:08"));
        ASSERT_TRUE(waitForAnnouncements(++announced));
        tick(QTime(10, 0, 10));
        tick(QTime(10, 0, 12));
        EXPECT_EQ(form->bigName()->text(), QStringLiteral("이두리"));
        EXPECT_EQ(completedRows(), QStringList{QStringLiteral("김하나 (완료)")});
        QTest::qWait(300);
        EXPECT_EQ(announcements().mid(announced - 2),
                  (QStringList{QStringLiteral("김하나 님, 조제가 완료되었습니다"),
                               QStringLiteral("이두리 님, 조제가 완료되었습니다")}));
        EXPECT_EQ(announcements().size(), announced);
        delete form.data();
    }
}

TEST_F(PatronviewTest, MaskedNamesAreNotAnnounced)
{
    setFormSetting(QStringLiteral("FontDisplay"), QStringLiteral("1"));
    monitor(serial(301), QStringLiteral("윤"), QStringLiteral("1"), QStringLiteral("09:40:00"));
    ASSERT_TRUE(open(1));
    EXPECT_FALSE(form->FFullName);
    tick(QTime(10, 0, 0));
    EXPECT_EQ(waitingRows(),
              (QStringList{QStringLiteral("김하□ (접수)"), QStringLiteral("이두□ (조제)"),
                           QStringLiteral("□ (접수)")}));
    complete(QStringLiteral("20260315000002"), QStringLiteral("10:00:01"));
    tick(QTime(10, 0, 2));
    EXPECT_EQ(form->bigName()->text(), QStringLiteral("이두□"));
    complete(QStringLiteral("20260315000001"), QStringLiteral("10:00:03"));
    tick(QTime(10, 0, 4));
    EXPECT_EQ(completedRows(), QStringList{QStringLiteral("이두□ (완료)")});
    QTest::qWait(500);
    EXPECT_TRUE(announcements().isEmpty());
}

// The '0' write comes before the call: one the database refuses shows and
// announces nothing, is tried again at every tick, and the completion is
// called once when the write works, never again after a later one.
TEST_F(PatronviewTest, ACompletionIsCalledOnlyOnceItsDoneWriteWorks)
{
    ASSERT_TRUE(open(1));
    tick(QTime(10, 0, 0));
    refuseCalls(true);
    complete(QStringLiteral("20260315000001"), QStringLiteral("10:00:01"));
    tick(QTime(10, 0, 2));
    tick(QTime(10, 0, 4));
    EXPECT_TRUE(form->bigName()->text().isEmpty());
    EXPECT_TRUE(form->FLastSerial.isEmpty());
    EXPECT_EQ(row(QStringLiteral("20260315000001")), QStringLiteral("3 10:00:01"));
    QTest::qWait(300);
    EXPECT_TRUE(announcements().isEmpty());

    refuseCalls(false);
    tick(QTime(10, 0, 6));
    EXPECT_EQ(form->bigName()->text(), QStringLiteral("김하나"));
    EXPECT_EQ(row(QStringLiteral("20260315000001")), QStringLiteral("0 10:00:06"));
    ASSERT_TRUE(waitForAnnouncements(1));

    complete(QStringLiteral("20260315000002"), QStringLiteral("10:00:07"));
    for (int second = 8; second <= 14; second += 2)
        tick(QTime(10, 0, second));
    EXPECT_EQ(form->bigName()->text(), QStringLiteral("이두리"));
    EXPECT_EQ(completedRows(), QStringList{QStringLiteral("김하나 (완료)")});
    ASSERT_TRUE(waitForAnnouncements(2));
    QTest::qWait(300);
    EXPECT_EQ(announcements(),
              (QStringList{QStringLiteral("김하나 님, 조제가 완료되었습니다"),
                           QStringLiteral("이두리 님, 조제가 완료되었습니다")}));
}

// A claim the database refuses (its statement fails, or it runs and changes
// nothing) holds back no other completion: the tick goes on to the next
// '3' row, and the refused one is claimed again at every later tick and
// called once when its write works.
TEST_F(PatronviewTest, ARefusedClaimHoldsBackNoOtherCompletion)
{
    const QString first = QStringLiteral("20260315000001");
    for (const Refusal refusal : {Refusal::Error, Refusal::Unchanged}) {
        SCOPED_TRACE(refusal == Refusal::Error ? "an error" : "nothing changed");
        const qsizetype before = announcements().size();
        receivedAgain(first, QStringLiteral("20260315000002"));
        exec(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '1' WHERE PRESERIAL = '20260315000003'"));
        ASSERT_TRUE(open(1));
        tick(QTime(10, 0, 0));
        refuseCallOf(first, refusal);
        complete(first, QStringLiteral("10:00:01"));
        complete(QStringLiteral("20260315000002"), QStringLiteral("10:00:02"));
        complete(QStringLiteral("20260315000003"), QStringLiteral("10:00:03"));

        tick(QTime(10, 0, 4));
        EXPECT_EQ(form->bigName()->text(), QStringLiteral("이두리"));
        ASSERT_TRUE(waitForAnnouncements(int(before) + 1));
        tick(QTime(10, 0, 6));
        EXPECT_EQ(form->bigName()->text(), QStringLiteral("박세나"));
        ASSERT_TRUE(waitForAnnouncements(int(before) + 2));
        tick(QTime(10, 0, 8));
        EXPECT_EQ(form->bigName()->text(), QStringLiteral("박세나"));
        EXPECT_EQ(row(first), QStringLiteral("3 10:00:01"));

        refuseCallOf(first, Refusal::None);
        tick(QTime(10, 0, 10));
        EXPECT_EQ(form->bigName()->text(), QStringLiteral("김하나"));
        EXPECT_EQ(row(first), QStringLiteral("0 10:00:10"));
        ASSERT_TRUE(waitForAnnouncements(int(before) + 3));
        tick(QTime(10, 0, 12));
        tick(QTime(10, 0, 14));
        EXPECT_EQ(completedRows(),
                  (QStringList{QStringLiteral("이두리 (완료)"), QStringLiteral("박세나 (완료)")}));
        QTest::qWait(300);
        EXPECT_EQ(announcements().mid(before),
                  (QStringList{QStringLiteral("이두리 님, 조제가 완료되었습니다"),
                               QStringLiteral("박세나 님, 조제가 완료되었습니다"),
                               QStringLiteral("김하나 님, 조제가 완료되었습니다")}));
        delete form.data();
    }
}

// The prescription called last, completed again, whose '0' write without a
// call the database refuses: a later completion is called all the same, and
// the repeat is written done uncalled once its write works.
TEST_F(PatronviewTest, ARefusedSilentClaimHoldsBackNoLaterCompletion)
{
    const QString first = QStringLiteral("20260315000001");
    const QString second = QStringLiteral("20260315000002");
    for (const Refusal refusal : {Refusal::Error, Refusal::Unchanged}) {
        SCOPED_TRACE(refusal == Refusal::Error ? "an error" : "nothing changed");
        const qsizetype before = announcements().size();
        receivedAgain(first, second);
        ASSERT_TRUE(open(1));
        tick(QTime(10, 0, 0));
        complete(first, QStringLiteral("10:00:01"));
        tick(QTime(10, 0, 2));
        ASSERT_EQ(form->bigName()->text(), QStringLiteral("김하나"));
        ASSERT_TRUE(waitForAnnouncements(int(before) + 1));

        refuseCallOf(first, refusal);
        complete(first, QStringLiteral("10:00:03"));
        complete(second, QStringLiteral("10:00:04"));
        tick(QTime(10, 0, 6));
        EXPECT_EQ(form->bigName()->text(), QStringLiteral("이두리"));
        EXPECT_EQ(row(second), QStringLiteral("0 10:00:06"));
        ASSERT_TRUE(waitForAnnouncements(int(before) + 2));
        tick(QTime(10, 0, 8));
        EXPECT_EQ(row(first), QStringLiteral("3 10:00:03"));

        refuseCallOf(first, Refusal::None);
        tick(QTime(10, 0, 10));
        EXPECT_EQ(row(first), QStringLiteral("0 10:00:10"));
        tick(QTime(10, 0, 12));
        EXPECT_EQ(form->bigName()->text(), QStringLiteral("이두리"));
        EXPECT_EQ(completedRows(), QStringList{QStringLiteral("김하나 (완료)")});
        QTest::qWait(300);
        EXPECT_EQ(announcements().mid(before),
                  (QStringList{QStringLiteral("김하나 님, 조제가 완료되었습니다"),
                               QStringLiteral("이두리 님, 조제가 완료되었습니다")}));
        delete form.data();
    }
}

// A claim whose statement failed after it had reached the table (its answer
// lost) is not lost: the next look reads its row and calls it once when it
// holds the display's write, claims it again while it is '3', and forgets it
// when another writer changed it or on a new day.
TEST_F(PatronviewTest, AClaimWhoseAnswerWasLostIsCalledOnceAtALaterTick)
{
    const QString first = QStringLiteral("20260315000001");
    const QString second = QStringLiteral("20260315000002");
    struct Case
    {
        const char *what;
        bool otherBehind; // a later completion waits behind it
        std::function<void()> meanwhile;
        bool nextDay; // the next tick is after midnight
        QStringList called;
        const char *after;
    };
    const Case cases[] = {
        {"a completion behind it",
         true,
         {},
         false,
         {QStringLiteral("이두리"), QStringLiteral("김하나")},
         "0 23:59:54"},
        {"alone", false, {}, false, {QStringLiteral("김하나")}, "0 23:59:54"},
        {"another display wrote it meanwhile",
         false,
         [&] {
             exec(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET STATE_TIME = '23:59:55' WHERE PRESERIAL = ?"),
                  {first});
         },
         false,
         {},
         "0 23:59:55"},
        {"completed again meanwhile",
         false,
         [&] { complete(first, QStringLiteral("23:59:55")); },
         false,
         {QStringLiteral("김하나")},
         "0 23:59:56"},
        {"a new day began", false, {}, true, {}, "0 23:59:54"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = announcements().size();
        receivedAgain(first, second);
        ASSERT_TRUE(open(1));
        tick(QTime(23, 59, 50));
        loseAnswerOf(first);
        complete(first, QStringLiteral("23:59:51"));
        if (c.otherBehind)
            complete(second, QStringLiteral("23:59:52"));
        tick(QTime(23, 59, 54));
        EXPECT_EQ(row(first), QStringLiteral("0 23:59:54"));
        EXPECT_EQ(form->bigName()->text(), c.otherBehind ? QStringLiteral("이두리") : QString());
        if (c.meanwhile)
            c.meanwhile();

        QDateTime at(QDate(2026, 3, 15), QTime(23, 59, 56));
        if (c.nextDay)
            at = QDateTime(QDate(2026, 3, 16), QTime(0, 0, 0));
        for (int n = 0; n < 3; ++n) {
            tick(at.time(), at.date());
            at = at.addSecs(2);
        }
        EXPECT_EQ(row(first), QString::fromLatin1(c.after));
        EXPECT_EQ(form->bigName()->text(), c.called.value(c.called.size() - 1));
        QStringList expected;
        for (const QString &name : c.called)
            expected << name + QStringLiteral(" 님, 조제가 완료되었습니다");
        if (!expected.isEmpty()) {
            ASSERT_TRUE(waitForAnnouncements(int(before + expected.size())));
        }
        QTest::qWait(300);
        EXPECT_EQ(announcements().mid(before), expected);
        delete form.data();
    }
}

// A tick without a refusal runs the statements it ran before claims could
// be passed over: the change test and the look at every tick, the waiting
// list after a change or a call, one claim for a call.
TEST_F(PatronviewTest, ATickWithoutARefusalRunsItsUsualStatements)
{
    const QString first = QStringLiteral("20260315000001");
    const QString second = QStringLiteral("20260315000002");
    const QString change = QStringLiteral("qry1 change test");
    const QString count = QStringLiteral("qry1 waiting count");
    const QString list = QStringLiteral("qry1 waiting rows");
    const QString look = QStringLiteral("qry2 look");
    const QString claim = QStringLiteral("qry1 claim");
    struct Case
    {
        const char *what;
        std::function<void()> before; // after the first tick, at 10:00:00
        QStringList statements;       // of the tick at 10:00:06
    };
    const Case cases[] = {
        {"nothing new", [] {}, {change, look}},
        {"a new waiting customer",
         [&] {
             monitor(serial(401), QStringLiteral("신규"), QStringLiteral("1"), QStringLiteral("10:00:05"));
         },
         {change, count, list, look}},
        {"a completion",
         [&] { complete(first, QStringLiteral("10:00:05")); },
         {change, count, list, look, claim}},
        // One claim more for the refused one, which is not called.
        {"a completion behind a refused one",
         [&] {
             refuseCallOf(second, Refusal::Error);
             complete(second, QStringLiteral("10:00:01"));
             tick(QTime(10, 0, 2));
             complete(first, QStringLiteral("10:00:05"));
         },
         {change, count, list, look, claim, claim}},
        // The change test does not see it; the list follows the call.
        {"a completion stamped by a clock behind",
         [&] { complete(first, QStringLiteral("09:00:00")); },
         {change, look, claim, count, list}},
        {"the one called last completed again and another after it",
         [&] {
             complete(second, QStringLiteral("10:00:01"));
             tick(QTime(10, 0, 2));
             complete(second, QStringLiteral("10:00:04"));
             complete(first, QStringLiteral("10:00:05"));
         },
         {change, count, list, look, claim, claim}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        refuseCallOf(second, Refusal::None);
        receivedAgain(first, second);
        exec(QStringLiteral("DELETE FROM RT_PRES.CD_MONITOR WHERE PRESERIAL = ?"), {serial(401)});
        ASSERT_TRUE(open(1));
        tick(QTime(10, 0, 0));
        c.before();
        EXPECT_EQ(statementsOf([this] { tick(QTime(10, 0, 6)); }), c.statements);
        delete form.data();
    }
}

// Every tick looks for a completion, whatever the writers' clocks say: the
// change test, which compares their times, does not hide one.
TEST_F(PatronviewTest, ACompletionIsCalledAtTheNextTickWhateverItsTime)
{
    const QString first = QStringLiteral("20260315000001");
    const QString second = QStringLiteral("20260315000002");
    struct Case
    {
        const char *what;
        std::function<void()> before; // after the first tick, at 10:00:00
        int calledBefore;             // the completions it calls
        const char *completedAt;      // the completion of the first prescription
    };
    const Case cases[] = {
        // The display called another one at 10:00:02 and has read its own
        // write; a PC whose clock is 60 seconds behind completes.
        {"stamped 60 seconds before the display's last write",
         [&] {
             complete(second, QStringLiteral("10:00:01"));
             tick(QTime(10, 0, 2));
             tick(QTime(10, 0, 4));
             ASSERT_EQ(LastStateTime, QStringLiteral("10:00:02"));
         },
         1, "09:59:02"},
        {"stamped in the same second as a change already read",
         [&] {
             monitor(serial(401), QStringLiteral("신규"), QStringLiteral("1"), QStringLiteral("10:00:03"));
             tick(QTime(10, 0, 4));
             ASSERT_EQ(LastStateTime, QStringLiteral("10:00:03"));
         },
         0, "10:00:03"},
    };
    int announced = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        refuseCallOf(second, Refusal::None);
        receivedAgain(first, second);
        exec(QStringLiteral("DELETE FROM RT_PRES.CD_MONITOR WHERE PRESERIAL = ?"), {serial(401)});
        ASSERT_TRUE(open(1));
        tick(QTime(10, 0, 0));
        c.before();
        announced += c.calledBefore;
        ASSERT_TRUE(waitForAnnouncements(announced));
        complete(first, QString::fromLatin1(c.completedAt));
        tick(QTime(10, 0, 6));
        EXPECT_EQ(form->bigName()->text(), QStringLiteral("김하나"));
        EXPECT_EQ(row(first), QStringLiteral("0 10:00:06"));
        // Called, the customer is no longer listed as waiting.
        EXPECT_FALSE(waitingRows().contains(QStringLiteral("김하나 (접수)")));
        ASSERT_TRUE(waitForAnnouncements(++announced));
        EXPECT_EQ(announcements().last(), QStringLiteral("김하나 님, 조제가 완료되었습니다"));
        delete form.data();
    }
}

// The change test decides when the waiting list is read again, and 10
// seconds after its last read it is read all the same: a change written by
// a PC whose clock is behind shows at most that late.
TEST_F(PatronviewTest, TheWaitingListIsReadAgainTenSecondsAfterItsLastRead)
{
    ASSERT_TRUE(open(1));
    tick(QTime(10, 0, 0));
    ASSERT_EQ(waitingRows().size(), 2);
    ASSERT_EQ(LastStateTime, QStringLiteral("09:20:30"));
    exec(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '1', STATE_TIME = '09:19:00'"
                        " WHERE PRESERIAL = '20260315000003'"));
    for (int second = 2; second <= 8; second += 2) {
        tick(QTime(10, 0, second));
        EXPECT_EQ(waitingRows().size(), 2) << second;
    }
    tick(QTime(10, 0, 10));
    EXPECT_EQ(waitingRows(),
              (QStringList{QStringLiteral("김하나 (접수)"), QStringLiteral("이두리 (조제)"),
                           QStringLiteral("박세나 (접수)")}));
    EXPECT_EQ(form->waitingCount()->text(), QStringLiteral("대기인원 : 3명"));

    // A clock set back (the display's own) reads it again too.
    exec(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '0' WHERE PRESERIAL = '20260315000003'"));
    tick(QTime(9, 59, 0));
    EXPECT_EQ(waitingRows().size(), 2);
}

// A slow tick is followed by a whole interval before the next one, so that
// ticks never run one right after another.
TEST_F(PatronviewTest, TheNextTickStartsAnIntervalAfterASlowOneEnded)
{
    ASSERT_TRUE(open(1));
    bool slowed = false;
    QObject::connect(form->qry1, &AdoQuery::activeChanged, form, [&slowed](bool active) {
        if (active && !slowed) {
            slowed = true;
            QThread::msleep(2500);
        }
    });
    QSignalSpy ticks(form->tmr1, &QTimer::timeout);
    tick(QTime(10, 0, 0));
    ASSERT_TRUE(slowed);
    EXPECT_TRUE(form->tmr1->isActive());
    EXPECT_GE(form->tmr1->remainingTime(), 1500);
    QTest::qWait(500);
    EXPECT_EQ(ticks.count(), 0);
    // And the poll goes on by itself.
    EXPECT_TRUE(ticks.wait(3000));
    EXPECT_TRUE(form->tmr1->isActive());
}

TEST_F(PatronviewTest, WithoutTheAnnouncerCompletionsAreShownSilently)
{
    // The registry names a folder without the announcer, then no folder.
    ASSERT_TRUE(QFile::remove(drive.path(QStringLiteral("Quellmark/Update/Tessbar_gChime"))));
    ASSERT_TRUE(open(1));
    EXPECT_TRUE(form->FVoicePath.isEmpty());
    delete form.data();
    ASSERT_TRUE(Registry::writeString(Registry::RootKey::HKEY_CURRENT_USER,
                                      QStringLiteral("SOFTWARE\\Quellmark\\Update"), QStringLiteral("path"),
                                      QString()));
    ASSERT_TRUE(open(1));
    EXPECT_TRUE(form->FVoicePath.isEmpty());

    tick(QTime(10, 0, 0));
    complete(QStringLiteral("20260315000002"), QStringLiteral("10:00:01"));
    tick(QTime(10, 0, 2));
    EXPECT_EQ(form->bigName()->text(), QStringLiteral("이두리"));
    EXPECT_EQ(row(QStringLiteral("20260315000002")), QStringLiteral("0 10:00:02"));
    QTest::qWait(300);
    EXPECT_TRUE(announcements().isEmpty());
}

// The date is taken at every tick: after midnight the day's count and list
// are those of the new day, and the new day's changes are seen.
TEST_F(PatronviewTest, AtMidnightTheNewDayStartsAfresh)
{
    ASSERT_TRUE(open(1));
    tick(QTime(23, 59, 50));
    ASSERT_EQ(waitingRows().size(), 2);
    complete(QStringLiteral("20260315000004"), QStringLiteral("23:59:55"));
    tick(QTime(23, 59, 56));
    ASSERT_EQ(form->bigName()->text(), QStringLiteral("오하늘"));
    ASSERT_TRUE(waitForAnnouncements(1));

    // The new day has no row yet: its waiting list is empty at once.
    const QDate next(2026, 3, 16);
    tick(QTime(0, 0, 2), next);
    EXPECT_EQ(form->FToday, QStringLiteral("20260316"));
    EXPECT_EQ(form->waitingCount()->text(), QStringLiteral("대기인원 : 0명"));
    EXPECT_TRUE(waitingRows().isEmpty());
    // Yesterday's late change is not today's.
    exec(QStringLiteral(
        "UPDATE RT_PRES.CD_MONITOR SET STATE_TIME = '23:59:59' WHERE PRESERIAL = '20260315000001'"));
    tick(QTime(0, 0, 4), next);
    EXPECT_TRUE(waitingRows().isEmpty());

    // The first prescription of the day, at a time before yesterday's last
    // change, is seen and, completed, announced.
    monitor(QStringLiteral("20260316000001"), QStringLiteral("새날"), QStringLiteral("1"),
            QStringLiteral("00:00:05"), QStringLiteral("20260316"));
    tick(QTime(0, 0, 6), next);
    EXPECT_EQ(waitingRows(), QStringList{QStringLiteral("새날 (접수)")});
    EXPECT_EQ(form->waitingCount()->text(), QStringLiteral("대기인원 : 1명"));
    complete(QStringLiteral("20260316000001"), QStringLiteral("00:00:07"));
    tick(QTime(0, 0, 8), next);
    EXPECT_EQ(form->bigName()->text(), QStringLiteral("새날"));
    EXPECT_EQ(completedRows(), QStringList{QStringLiteral("오하늘 (완료)")});
    EXPECT_TRUE(waitingRows().isEmpty());
    ASSERT_TRUE(waitForAnnouncements(2));
    EXPECT_EQ(announcements().last(), QStringLiteral("새날 님, 조제가 완료되었습니다"));
}

TEST_F(PatronviewTest, TheShowPlacesTheWindowOnTheSecondMonitorThenAtItsSavedPlace)
{
    FakeScreens screens(
        {FakeScreens::screen({0, 0, 1920, 1080}, true), FakeScreens::screen({1920, 200, 1280, 720})});
    ASSERT_TRUE(open(1));
    EXPECT_EQ(form->pos(), QPoint(1920, 0));
    delete form.data();

    // A saved place of 0 or more counts, each key on its own; a negative
    // one (a monitor left of the primary one) does not.
    setFormSetting(QStringLiteral("frm_custom720_L"), QStringLiteral("-1280"));
    setFormSetting(QStringLiteral("frm_custom720_T"), QStringLiteral("0"));
    ASSERT_TRUE(open(2));
    EXPECT_EQ(form->pos(), QPoint(1920, 0));
    delete form.data();

    screens.setScreens({FakeScreens::screen({0, 0, 1920, 1080}, true)});
    setFormSetting(QStringLiteral("frm_custom720_L"), QStringLiteral("100"));
    setFormSetting(QStringLiteral("frm_custom720_T"), QStringLiteral("-5"));
    ASSERT_TRUE(open(2));
    EXPECT_EQ(form->pos(), QPoint(100, 0));
}

// The drag handles, the snapping of the large window and the keys written
// when a move ends.
TEST_F(PatronviewTest, DragsMoveTheWindowAndWriteItsPlace)
{
    FakeScreens screens({FakeScreens::screen({0, 0, 1920, 1080}, true)});
    struct Case
    {
        int screenSize;
        const char *handle; // empty: the bare background
        QPoint press;
        QPoint by;
        QPoint expected;
    };
    const Case cases[] = {
        {1, "wlbl1", {10, 10}, {300, 40}, {300, 40}},
        // Within 10 pixels of the screen's left edge: snapped to it.
        {1, "wlbl18", {10, 10}, {7, 40}, {0, 40}},
        {1, "", {10, 120}, {200, 15}, {200, 15}},
        {1, "wlbl7", {10, 10}, {200, 15}, {0, 0}},
        {2, "wlbl1", {10, 10}, {7, 40}, {7, 40}},
        {2, "wlbl18", {10, 10}, {200, 15}, {0, 0}},
        {2, "", {5, 85}, {200, 15}, {0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.screenSize) + " " + c.handle);
        drive.writeFile(QStringLiteral("RT4400V6/Contents/TolvanePlus/Setting.ini"), {});
        ASSERT_TRUE(open(c.screenSize));
        ASSERT_EQ(form->pos(), QPoint(0, 0));
        QWidget *handle = *c.handle ? form->findChild<QWidget *>(QString::fromLatin1(c.handle)) : form.data();
        ASSERT_TRUE(handle);
        const QPoint start = handle->mapToGlobal(c.press);
        WindowMouse::drag(handle, c.press, {start + c.by / 2, start + c.by});
        EXPECT_EQ(form->pos(), c.expected);
        const bool moved = c.expected != QPoint(0, 0);
        const QString name = form->formName();
        EXPECT_EQ(formSetting(name + QStringLiteral("_L")),
                  moved ? QString::number(c.expected.x()) : "(none)");
        EXPECT_EQ(formSetting(name + QStringLiteral("_T")),
                  moved ? QString::number(c.expected.y()) : "(none)");
        delete form.data();
    }
}

TEST_F(PatronviewTest, ADoubleClickOnThePharmacyNameClosesTheWindow)
{
    for (int screenSize : {1, 2}) {
        SCOPED_TRACE(screenSize);
        ASSERT_TRUE(open(screenSize));
        QTest::mouseDClick(form->pharmacyName(), Qt::LeftButton, {}, QPoint(20, 20));
        EXPECT_FALSE(form->isVisible());
        delete form.data();

        // Only the large window writes its place when it closes.
        drive.writeFile(QStringLiteral("RT4400V6/Contents/TolvanePlus/Setting.ini"), {});
        ASSERT_TRUE(open(screenSize));
        form->move(40, 30);
        form->close();
        EXPECT_EQ(formSetting(form->formName() + QStringLiteral("_L")), screenSize == 1 ? "40" : "(none)");
        EXPECT_EQ(formSetting(form->formName() + QStringLiteral("_T")), screenSize == 1 ? "30" : "(none)");
        delete form.data();
    }
}
