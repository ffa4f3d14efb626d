#pragma once

#include "core/db/QueryRoutines.h"
#include "core/platform/ProcessTable.h"
#include "core/platform/Registry.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

class QObject;
class QWidget;

// The free routines every part of the programs calls: the two query routines
// (QueryOpen, QueryExec, from the data access layer), the common look of the
// forms' components, text and number conversions, the resident-number age
// rules, window search and button pressing, starting and ending programs, a
// message-processing wait and registry reads.

// Gives one component the common look of the forms, by its kind and Tag
// (its own class or one it derives from decides, in a fixed order). Reads
// TFormSetting.FontName and FontSize and DbConnString. Never raises.
void ApplyControlStyle(QObject *component);
// ApplyControlStyle for every component of a form: each named descendant
// (Qt's own inner parts, named "qt_..." or unnamed, are left alone).
void ApplyControlStyleToComponents(QObject *form);

// S with only "-", "." and the digits kept, in their order; "0" when none.
QString OnlyNumberStr(const QString &s);
// The characters OnlyNumberStr keeps, read as a decimal number with "." as
// the point; 0 when none are left or they are not a number ("1-2", "-").
double NumberStrToFloat(const QString &s);
// Floor(10^Digits × (X + 0.9 × 10^-Digits)) / 10^Digits: a remainder of at
// most a tenth of the last unit is dropped, anything above it goes up.
// Digits of 0 or less act as 0.
double RoundUpAt(int digits, double x);
// Value padded on the left with PadChar to Width characters, or cut from the
// left when longer; empty when Width <= 0.
QString PadLeftStr(const QString &value, const QString &padChar, int width);
// The last N characters of S; all of S when N reaches its length; empty when
// N <= 0.
QString RightChars(const QString &s, int n);

// The program's own scrambling of numbers that travel in the web ordering
// service's addresses: for each character of Text, the low byte of it xor
// the low byte of the key's character at the same place (the key repeats
// from its start), written in decimal without leading zeros; then "^" and,
// for each of those numbers, its count of digits (1 to 3), so that the
// numbers can be told apart. An empty Text gives "^"; an empty Key gives an
// empty result. The key is a setting (KeySetting::numberEncodingKey).
QString XorNumberEncode(const QString &Text, const QString &Key);

// The counting age (the year of birth counts as 1) of a resident number at
// this year, as decimal text; "0" when it cannot be given.
QString GetCountingAge(const QString &residentNo);
// Replaces ResidentNo by the age at RefDate (YYYYMMDD): full years and "세",
// months and "월" under one year, weeks and "주" under one month; empty when
// no age can be given (also for a RefDate that is not a valid date).
void CalcPatientAge(QString &residentNo, const QString &refDate);
// True for an empty or blank text and for a valid date YYYYMMDD with the
// year from 1800 to 2200; false for anything else.
bool IsValidYmd(const QString &s);
// Days from D1 to D2 (YYYYMMDD; negative when D2 is earlier); 0 when either
// is empty or a single blank, or is not a possible date.
int DaysBetweenYmd(const QString &d1, const QString &d2);

// Window search within this program's own windows. A window's class is its
// "WindowClass" property when it has one (so a form can answer to the class
// name another part looks for), otherwise its Qt class or any class it
// derives from (compared case-insensitively, as window classes are).
// The top-level window of that class whose title is Caption; nullptr when
// there is none.
QWidget *FindWindowByCaption(const QString &caption, const QString &className);
// The first window below Parent (depth first, in creation order: Qt nests
// controls in containers) of that class and, when Caption is not empty,
// with that caption (a button's or label's text, a group box's title,
// otherwise the window title); nullptr when there is none.
QWidget *FindChildWindow(QWidget *parent, const QString &className, const QString &caption);
// Text not empty: sets it as the window's text (an edit's or label's text,
// a button's caption, otherwise its title). Text empty: presses the window
// when it is a button.
void SendTextOrClick(QWidget *window, const QString &text);

// Starts Program (a Windows path such as ProgramDir + "Patronview.exe", a
// local path or a name in PATH) with its arguments, never through a shell:
// the callers split what they would give as one command line. Returns 0, or
// the Windows system error code of a failed start (2: no such program).
// With Wait it returns when the program has ended, processing events
// meanwhile; a quit of the application ends that wait at once and the
// program closes in the orderly way. ShowCmd is the window show mode the
// caller asks for (1, 5: shown); the programs started here open their
// windows themselves, so nothing carries it to them.
int RunProgram(const QString &program, const QStringList &arguments, int showCmd, bool wait);
// The first running process of this user whose name contains ExeName
// (case-insensitive; a trailing ".exe" is dropped, the programs here have
// none). With CheckOnly: whether there is one. Otherwise it is ended (only
// that one, even when more match; its own close handling does not run) and
// the result is whether that succeeded; false without a match.
bool KillProcessByName(const QString &exeName, bool checkOnly);
// Fills List with the running processes of this user: name and id, in
// ascending id (the order of the process table).
void GetProcessList(QList<ProcessEntry> &list);

// Reads a value of a registry key under Root, without creating the key:
// Kind 1 the string value Name, Kind 2 the integer value Name as decimal
// text. Empty when the key, the value or a value of that kind is missing,
// for any other Kind, and on any error.
QString ReadRegistryValue(Registry::RootKey root, const QString &key, const QString &name, int kind);

// Returns after more than Milliseconds, processing the application's events
// meanwhile; with SleepBetween every pass sleeps 63 ms first. Measured on a
// 32-bit millisecond tick count, so it waits the full time across a wrap.
// It is a UserWait: the background refreshes are held back meanwhile.
void WaitMs(uint32_t milliseconds, bool sleepBetween);

// The tick count and the sleep WaitMs uses; tests replace them.
struct WaitMsClock
{
    std::function<uint32_t()> ticks;
    std::function<void(uint32_t milliseconds)> sleep;
};
// Replaces the clock; a default-constructed one restores the system clock.
void setWaitMsClock(const WaitMsClock &clock);
