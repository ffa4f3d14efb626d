/*
 * Exercises the system helpers against fakes and real widgets: registry values read by name and
 * kind, the millisecond wait driven by an injected tick clock, and the lookup of windows and their
 * children by caption and class before text is sent or a button is pressed. The wait tests install
 * their clock through a guard that puts the default back when the guard is destroyed, so each case
 * owns its fake only for that scope. The window tests build throwaway widgets and check which one
 * each lookup returns.
 */
#include "core/Unit_Common.h"
#include "support/TempDrive.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using RootKey = Registry::RootKey;

class RegistryValueTest : public TempDriveTest
{
};

TEST_F(RegistryValueTest, ReadsStringsAndIntegersByKind)
{
    const QString key = QStringLiteral("SOFTWARE\\Quellmark\\Voice");
    ASSERT_TRUE(Registry::writeString(RootKey::HKEY_CURRENT_USER, key, "path", "C:\\Voice\\Say.exe"));
    ASSERT_TRUE(Registry::writeInteger(RootKey::HKEY_CURRENT_USER, key, "Count", 31));
    ASSERT_TRUE(Registry::writeInteger(RootKey::HKEY_CURRENT_USER, key, "Minus", -1));

    // Kind 1 reads a string and kind 2 an integer as text. Key and name match regardless of case,
    // and a trailing backslash on the key is accepted. A mismatched kind, an unknown kind or a
    // missing value each give an empty string.
    const struct
    {
        const char *key;
        const char *name;
        int kind;
        const char *expected;
    } cases[] = {
        {"SOFTWARE\\Quellmark\\Voice", "path", 1, "C:\\Voice\\Say.exe"},
        {"software\\quellmark\\voice\\", "PATH", 1, "C:\\Voice\\Say.exe"},
        {"SOFTWARE\\Quellmark\\Voice", "Count", 2, "31"},
        {"SOFTWARE\\Quellmark\\Voice", "Minus", 2, "-1"},
        {"SOFTWARE\\Quellmark\\Voice", "Missing", 2, ""}, // not "0"
        {"SOFTWARE\\Quellmark\\Voice", "Missing", 1, ""},
        {"SOFTWARE\\Quellmark\\Voice", "path", 2, ""},    // a string is no integer
        {"SOFTWARE\\Quellmark\\Voice", "Count", 1, ""},
        {"SOFTWARE\\Quellmark\\Voice", "path", 3, ""},    // no such kind
        {"SOFTWARE\\Nobody", "path", 1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ReadRegistryValue(RootKey::HKEY_CURRENT_USER, c.key, c.name, c.kind),
                  QString::fromUtf8(c.expected))
            << c.key << " " << c.name << " " << c.kind;
    // Reading did not create the key.
    EXPECT_FALSE(Registry::keyExists(RootKey::HKEY_CURRENT_USER, "SOFTWARE\\Nobody"));
    // The same key under another root has nothing, so the root is part of the lookup.
    EXPECT_EQ(ReadRegistryValue(RootKey::HKEY_LOCAL_MACHINE, key, "path", 1), "");
}

namespace {

// A fake tick count: each read may move it on, each sleep moves it by the
// time slept; the passes of the wait are counted.
struct FakeClock
{
    uint32_t now = 0;
    uint32_t step = 0;      // added at every read
    int readsPerTick = 1;   // reads before the count moves by `step`
    int reads = 0;
    int sleeps = 0;
    QList<uint32_t> slept;

    // Both lambdas capture this, so the FakeClock must outlive every use of the returned clock. A
    // sleep moves the count by exactly the time slept, so with step 0 the count advances only
    // through sleeps.
    WaitMsClock clock()
    {
        return {[this]() {
                    ++reads;
                    // With readsPerTick 4 and step 1, reads 1 to 3 return the start and read 4
                    // returns start + 1.
                    if (readsPerTick > 0 && reads % readsPerTick == 0)
                        now += step;
                    return now;
                },
                [this](uint32_t ms) {
                    ++sleeps;
                    slept.append(ms);
                    now += ms;
                }};
    }
};

struct ClockGuard
{
    // On destruction an empty clock goes in, so a failing assertion cannot leave the fake
    // installed for later tests.
    explicit ClockGuard(const WaitMsClock &clock) { setWaitMsClock(clock); }
    ~ClockGuard() { setWaitMsClock({}); }
};

} // namespace

TEST(WaitMs, ZeroWithoutSleepReturnsAtTheFirstChangeOfTheTickCount)
{
    FakeClock fake;
    fake.now = 5000;
    fake.step = 1;
    fake.readsPerTick = 4; // the count moves only at every fourth read
    ClockGuard guard(fake.clock());
    WaitMs(0, false);
    // Four reads, because the fourth is the first that sees 5001.
    EXPECT_EQ(fake.reads, 4);
    EXPECT_EQ(fake.now, 5001u);
    EXPECT_EQ(fake.sleeps, 0);
}

TEST(WaitMs, SleepsSixtyThreeMillisecondsEveryPassAndWaitsAcrossTheWrap)
{
    // The last start plus 252 passes the top of the 32-bit range, so the elapsed time only comes
    // out right as an unsigned difference.
    const uint32_t starts[] = {0x7FFFFFF0u, 0x80000010u, 0xFFFFFFC0u};
    for (uint32_t start : starts) {
        FakeClock fake;
        fake.now = start;
        fake.step = 0;
        ClockGuard guard(fake.clock());
        // With step 0 each pass sleeps 63 and the loop ends once the elapsed time exceeds 200.
        WaitMs(200, true);
        // 63, 126, 189 are not more than 200; 252 is.
        EXPECT_EQ(fake.sleeps, 4) << start;
        EXPECT_EQ(fake.slept, (QList<uint32_t>{63, 63, 63, 63})) << start;
        // The cast keeps the subtraction in 32 bits, so a count that wrapped still gives 252.
        EXPECT_EQ(static_cast<uint32_t>(fake.now - start), 252u) << start;
    }
}

TEST(WaitMs, ProcessesEventsWhileItWaits)
{
    bool ran = false;
    // A zero-delay timer can only fire if WaitMs runs the event loop while it waits.
    QTimer::singleShot(0, [&ran]() { ran = true; });
    WaitMs(30, false);
    EXPECT_TRUE(ran);
}

TEST(WindowRoutines, FindTheWindowItsButtonAndPressIt)
{
    QWidget dialog;
    dialog.setWindowTitle("인쇄");
    // The property serves as the window class; other has none and is found by its Qt class name
    // instead.
    dialog.setProperty("WindowClass", "#32770");
    auto *group = new QGroupBox("설정", &dialog);
    auto *cancel = new QPushButton("취소", group);
    auto *print = new QPushButton("인쇄(&P)", group);
    auto *name = new QLineEdit(&dialog);
    auto *label = new QLabel("상태", &dialog);
    int printed = 0;
    int cancelled = 0;
    QObject::connect(print, &QPushButton::clicked, [&printed]() { ++printed; });
    QObject::connect(cancel, &QPushButton::clicked, [&cancelled]() { ++cancelled; });

    QWidget other;
    other.setWindowTitle("인쇄");

    EXPECT_EQ(FindWindowByCaption("인쇄", "#32770"), &dialog);
    EXPECT_EQ(FindWindowByCaption("인쇄", "QWidget"), &other); // no window class: its Qt class
    // The caption must match exactly, so a trailing space finds nothing.
    EXPECT_EQ(FindWindowByCaption("인쇄 ", "#32770"), nullptr);
    EXPECT_EQ(FindWindowByCaption("저장", "#32770"), nullptr);

    EXPECT_EQ(FindChildWindow(&dialog, "QPushButton", "인쇄(&P)"), print);
    // The class matches case-insensitively and through a base class, and an empty caption takes
    // the first match; cancel was created before print.
    EXPECT_EQ(FindChildWindow(&dialog, "qabstractbutton", ""), cancel); // the first one
    // The buttons are children of the group box, not of dialog, yet they are found, so the search
    // goes below direct children.
    EXPECT_EQ(FindChildWindow(&dialog, "QGroupBox", "설정"), group);
    EXPECT_EQ(FindChildWindow(&dialog, "QPushButton", "확인"), nullptr);
    EXPECT_EQ(FindChildWindow(nullptr, "QPushButton", ""), nullptr);

    QWidget *button = FindChildWindow(FindWindowByCaption("인쇄", "#32770"), "QPushButton", "인쇄(&P)");
    // A button given empty text is clicked.
    SendTextOrClick(button, "");
    EXPECT_EQ(printed, 1);
    EXPECT_EQ(cancelled, 0);

    // Widgets that are not buttons take the text: a line edit's text, a label's text and a
    // top-level window's title.
    SendTextOrClick(name, "홍길동");
    SendTextOrClick(label, "완료");
    SendTextOrClick(&dialog, "인쇄 중");
    SendTextOrClick(label, ""); // not a button: nothing
    SendTextOrClick(nullptr, "x");
    EXPECT_EQ(name->text(), "홍길동");
    EXPECT_EQ(label->text(), "완료");
    EXPECT_EQ(dialog.windowTitle(), "인쇄 중");
    EXPECT_EQ(printed, 1);
}
