/*
 * Holds helpers for the forms: styling controls by type and tag, number and text helpers, ages and
 * dates from resident numbers and YYYYMMDD strings, window lookup by class and caption, thin
 * wrappers over process and registry helpers, and a wait that keeps events flowing.
 * ApplyControlStyleToComponents walks a form's named children and passes each one to
 * styleComponent through ApplyControlStyle, which catches exceptions. Styling reads the shared
 * TFormSetting font name and size and DbConnString. CalcPatientAge depends on IsValidYmd and
 * DaysBetweenYmd. WaitMs reads one process-wide clock, which setWaitMsClock can replace.
 */
#include "core/Unit_Common.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/platform/Processes.h"
#include "core/platform/Tag.h"
#include "core/ui/UserWait.h"
#include "core/widgets/ColumnGrid.h"
#include "core/widgets/ComputedGrid.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/FrameShape.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/GridEdit.h"
#include "core/widgets/GridLabel.h"
#include "core/widgets/MemoryGrid.h"
#include "core/widgets/Panel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QThread>

#include <cmath>

Q_LOGGING_CATEGORY(lcCommon, "tolvane.common")

namespace {

// ---------------------------------------------------------------- texts

// Trims as the host suite's programs do: every character up to the blank
// (control characters included) goes at both ends.
QString trimBlanks(const QString &s)
{
    // Every code point up to 0x20 counts as blank: "\t 12 \n" trims to "12".
    qsizetype start = 0;
    qsizetype end = s.size();
    while (start < end && s.at(start) <= QLatin1Char(' '))
        ++start;
    while (end > start && s.at(end - 1) <= QLatin1Char(' '))
        --end;
    return s.mid(start, end - start);
}

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A whole text of decimal digits as a number; false for anything else (an
// empty text, blanks, signs, other characters or more than nine digits).
bool readDigits(QStringView text, int &value)
{
    // Nine digits at most, so 999999999 still fits an int without overflow.
    if (text.isEmpty() || text.size() > 9)
        return false;
    int result = 0;
    for (QChar c : text) {
        if (!isAsciiDigit(c))
            return false;
        result = result * 10 + (c.unicode() - '0');
    }
    value = result;
    return true;
}

// A text that is not all digits gives 0, the same as "0" does.
int digitsOrZero(QStringView text)
{
    int value = 0;
    return readDigits(text, value) ? value : 0;
}

// The century of birth by the seventh character of a resident number.
QString centuryPrefix(QChar seventh)
{
    // '3', '4', '7' and '8' give the 2000s, '0' and '9' the 1800s, and every other character the
    // 1900s.
    switch (seventh.unicode()) {
    case '0':
    case '9':
        return QStringLiteral("18");
    case '3':
    case '4':
    case '7':
    case '8':
        return QStringLiteral("20");
    default:
        return QStringLiteral("19");
    }
}

// A calendar date of the ranges the host suite's date routines accept.
QDate calendarDate(int year, int month, int day)
{
    // QDate would accept years outside 1 to 9999, so they are rejected here first.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return {};
    return QDate(year, month, day);
}

// ---------------------------------------------------------------- look

// The frame and selection colour of the forms (red 32, green 87, blue 128).
const QColor kFrameColor(32, 87, 128);
// The hot, pressed and disabled-mirror colours of GlowButton.
const QColor kGlowHot(173, 200, 245);
const QColor kGlowDown(156, 180, 245);
const QColor kGlowMirrorDisabled(242, 242, 242);

// The control keeps its font when its parent's font changes.
void detachFont(QWidget *widget)
{
    // Marking every property as resolved makes Qt treat the whole font as the widget's own.
    QFont own = widget->font();
    own.setResolveMask(QFont::AllPropertiesResolved);
    widget->setFont(own);
}

// The configured name and size, as the control's own font.
QFont configuredFace(QFont font)
{
    // A size of 0 or less keeps the font's current size.
    font.setFamily(TFormSetting.FontName);
    if (TFormSetting.FontSize > 0)
        font.setPointSize(TFormSetting.FontSize);
    font.setResolveMask(QFont::AllPropertiesResolved);
    return font;
}

// The configured font: name and size from the settings, plain.
void setConfiguredFont(QWidget *widget)
{
    // configuredFace keeps weight and style, so they are cleared here to give the plain face.
    QFont font = configuredFace(widget->font());
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    widget->setFont(font);
}

Qt::Alignment verticallyCentred(Qt::Alignment alignment)
{
    // Keeps the horizontal part and forces vertical centring: AlignRight|AlignTop becomes
    // AlignRight|AlignVCenter.
    return (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
}

void styleGlowButton(GlowButton *button, int tag)
{
    button->setCursor(Qt::PointingHandCursor);
    GlowButton::Colors hot = button->colors(GlowButton::State::Hot);
    // All four gradient stops get one colour, giving a flat fill. Disabled changes only its mirror
    // start.
    hot.from = hot.to = hot.mirrorFrom = hot.mirrorTo = kGlowHot;
    hot.gradient = hot.mirrorGradient = Qt::Vertical;
    button->setColors(GlowButton::State::Hot, hot);
    GlowButton::Colors down = button->colors(GlowButton::State::Down);
    down.from = down.to = down.mirrorFrom = down.mirrorTo = kGlowDown;
    button->setColors(GlowButton::State::Down, down);
    GlowButton::Colors disabled = button->colors(GlowButton::State::Disabled);
    disabled.mirrorFrom = kGlowMirrorDisabled;
    button->setColors(GlowButton::State::Disabled, disabled);
    // Only tag 110 takes the configured size; the family is left as it is.
    if (tag == 110 && TFormSetting.FontSize > 0) {
        QFont font = button->font();
        font.setPointSize(TFormSetting.FontSize);
        button->setFont(font);
    }
}

void styleComponent(QObject *component)
{
    const int tag = componentTag(component);
    // Most branches apply their settings only to untagged (tag 0) components; the others keep only
    // the font detach.
    const bool tag0 = tag == 0;

    if (auto *query = qobject_cast<AdoQuery *>(component)) {
        // An untagged query gets the shared connection string; queries get no other styling.
        if (tag0)
            query->setConnectionString(DbConnString);
        return;
    }
    auto *widget = qobject_cast<QWidget *>(component);
    if (!widget)
        return;

    // Branches are tried in order and the first match wins. GridEdit is tested before QLineEdit
    // and GridLabel before QLabel, so their own rules take precedence.
    if (auto *edit = qobject_cast<GridEdit *>(widget)) {
        detachFont(edit);
        if (tag0) {
            edit->setMargins(3, 3);
            edit->setAlignment(verticallyCentred(edit->alignment()));
            edit->setFrame(false);
            setConfiguredFont(edit);
        }
    } else if (qobject_cast<QLineEdit *>(widget)) {
        detachFont(widget);
        if (tag0)
            setConfiguredFont(widget);
    } else if (qobject_cast<QDateTimeEdit *>(widget)) {
        detachFont(widget);
    } else if (qobject_cast<QComboBox *>(widget) || qobject_cast<QCheckBox *>(widget)
               || qobject_cast<QPlainTextEdit *>(widget) || qobject_cast<QTextEdit *>(widget)) {
        detachFont(widget);
        if (tag0)
            setConfiguredFont(widget);
    } else if (qobject_cast<ColumnGrid *>(widget) || qobject_cast<ComputedGrid *>(widget)) {
        // These grids keep the look their form gives them.
    } else if (auto *grid = qobject_cast<MemoryGrid *>(widget)) {
        // A configured size of exactly 12 picks the larger size arguments, 37 and 36, instead of
        // 28 and 22.
        const bool large = TFormSetting.FontSize == 12;
        applyRealGridLook(grid, grid->cellDelegate(), TFormSetting.FontName,
                          TFormSetting.FontSize, large ? 37 : 28, large ? 36 : 22);
    } else if (auto *dataGrid = qobject_cast<DataGrid *>(widget)) {
        const bool large = TFormSetting.FontSize == 12;
        // Same rule as MemoryGrid, except the first small value is 23.
        applyRealGridLook(dataGrid, dataGrid->cellDelegate(), TFormSetting.FontName,
                          TFormSetting.FontSize, large ? 37 : 23, large ? 36 : 22);
    } else if (auto *gridLabel = qobject_cast<GridLabel *>(widget)) {
        detachFont(gridLabel);
        if (tag0) {
            gridLabel->setMargins(3, 3);
            gridLabel->setAlignment(verticallyCentred(gridLabel->alignment()));
            setConfiguredFont(gridLabel);
        }
    } else if (auto *label = qobject_cast<QLabel *>(widget)) {
        detachFont(label);
        if (tag0) {
            label->setAlignment(verticallyCentred(label->alignment()));
            setConfiguredFont(label);
        }
    } else if (qobject_cast<QGroupBox *>(widget)) {
        detachFont(widget);
        // Tag 9 group boxes get the bold configured face even when tagged, and also the move
        // cursor.
        if (tag0 || tag == 9) {
            QFont font = configuredFace(widget->font());
            font.setBold(true);
            widget->setFont(font);
        }
        if (tag == 9)
            widget->setCursor(Qt::SizeAllCursor);
    } else if (qobject_cast<QRadioButton *>(widget)) {
        detachFont(widget);
        if (tag0)
            setConfiguredFont(widget);
    } else if (auto *panel = qobject_cast<Panel *>(widget)) {
        detachFont(panel);
        // Panels turn white whatever their tag.
        panel->setColor(Qt::white);
    } else if (auto *shape = qobject_cast<FrameShape *>(widget)) {
        // Only tag 500 shapes get the frame colour and a size of 1 by 1.
        if (tag == 500) {
            shape->setBrushColor(kFrameColor);
            shape->setPenColor(kFrameColor);
            shape->setShapeSize(1, 1);
        }
    } else if (auto *button = qobject_cast<GlowButton *>(widget)) {
        detachFont(button);
        styleGlowButton(button, tag);
    }
}

// ---------------------------------------------------------------- windows

bool hasWindowClass(const QWidget *window, const QString &className)
{
    // A "WindowClass" property, when set, decides alone. Otherwise the class or any base class may
    // match, case ignored: "qdialog" matches a subclass of QDialog.
    const QVariant declared = window->property("WindowClass");
    if (declared.isValid())
        return declared.toString().compare(className, Qt::CaseInsensitive) == 0;
    for (const QMetaObject *meta = window->metaObject(); meta; meta = meta->superClass())
        if (className.compare(QLatin1String(meta->className()), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString windowText(const QWidget *window)
{
    // Shown text is taken by type: button, label, line edit, group title, then window title.
    if (auto *button = qobject_cast<const QAbstractButton *>(window))
        return button->text();
    if (auto *label = qobject_cast<const QLabel *>(window))
        return label->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(window))
        return edit->text();
    if (auto *group = qobject_cast<const QGroupBox *>(window))
        return group->title();
    return window->windowTitle();
}

// ---------------------------------------------------------------- wait

uint32_t systemTicks()
{
    // Milliseconds of the monotonic clock, cut to 32 bits as the system's
    // tick count is.
    QElapsedTimer clock;
    clock.start();
    // The cut to 32 bits wraps about every 49.7 days; WaitMs copes with this through unsigned
    // differences.
    return static_cast<uint32_t>(clock.msecsSinceReference());
}

WaitMsClock &waitClock()
{
    // A function-local static, created on first use and shared by every wait.
    static WaitMsClock clock;
    return clock;
}

} // namespace

// ---------------------------------------------------------------- look

void ApplyControlStyle(QObject *component)
{
    if (!component)
        return;
    // A failure styling one component is logged and does not stop the form's other components.
    try {
        styleComponent(component);
    } catch (const std::exception &error) {
        qCWarning(lcCommon) << "styling" << component->objectName() << "failed:" << error.what();
    } catch (...) {
        qCWarning(lcCommon) << "styling" << component->objectName() << "failed";
    }
}

void ApplyControlStyleToComponents(QObject *form)
{
    if (!form)
        return;
    // findChildren searches recursively, so nested controls are styled too.
    const QList<QObject *> components = form->findChildren<QObject *>();
    for (QObject *component : components) {
        const QString name = component->objectName();
        // Unnamed children and Qt's internal "qt_" children are skipped.
        if (!name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
            ApplyControlStyle(component);
    }
}

// ---------------------------------------------------------------- numbers

QString OnlyNumberStr(const QString &s)
{
    // Keeps '-', '.' and digits wherever they stand: "-1,234.5원" gives "-1234.5" and "a-b-" gives
    // "--".
    QString kept;
    kept.reserve(s.size());
    for (QChar c : s)
        if (c == QLatin1Char('-') || c == QLatin1Char('.') || isAsciiDigit(c))
            kept.append(c);
    return kept.isEmpty() ? QStringLiteral("0") : kept;
}

double NumberStrToFloat(const QString &s)
{
    bool ok = false;
    // The C locale always parses '.' as the decimal point. Text that does not parse, such as "--",
    // and infinite or NaN values give 0.
    const double value = QLocale::c().toDouble(OnlyNumberStr(s), &ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

double RoundUpAt(int digits, double x)
{
    // In extended precision, so that the sum lands where the decimal
    // numbers say: 10.1 + 0.9 stays below 11 and 10.1 rounds to 10.
    const int places = digits > 0 ? digits : 0;
    const long double scale = std::pow(10.0L, places);
    // Adds 0.9 of a last-place unit, then floors. With digits 1 and x 2.35: 10 × (2.35 + 0.09) =
    // 24.4, floored to 24, giving 2.4. A negative digits value acts as 0.
    const long double shifted = scale * (static_cast<long double>(x) + 0.9L / scale);
    return static_cast<double>(std::floor(shifted) / scale);
}

QString PadLeftStr(const QString &value, const QString &padChar, int width)
{
    if (width <= 0)
        return QString();
    // Prepends width copies of padChar and keeps the last width characters: ("7", "0", 3) gives
    // "007", and ("12345", "0", 3) gives "345".
    return (padChar.repeated(width) + value).right(width);
}

QString RightChars(const QString &s, int n)
{
    if (n <= 0)
        return QString();
    // An n larger than the text returns the whole text.
    return s.right(n);
}

QString XorNumberEncode(const QString &Text, const QString &Key)
{
    if (Key.isEmpty())
        return QString();
    QString numbers;
    QString lengths;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        // The low byte of each character is XORed with the low byte of the key character at the
        // same position, and the key repeats.
        const unsigned value = (Text.at(i).unicode() & 0xffu) ^ (Key.at(i % Key.size()).unicode() & 0xffu);
        const QString digits = QString::number(value);
        numbers += digits;
        // lengths records each decimal's digit count, from 1 to 3, so the joined numbers can be
        // split again. Text "A" with key "B" gives 0x41 ^ 0x42 = 3, so the result is "3^1".
        lengths += QString::number(digits.size());
    }
    return numbers + QLatin1Char('^') + lengths;
}

// ---------------------------------------------------------------- ages and dates

QString GetCountingAge(const QString &residentNo)
{
    // A text shorter than two characters after trimming, or one whose first raw character sorts
    // below '0', leading blanks included, gives "0".
    if (trimBlanks(residentNo).size() < 2 || residentNo.at(0) < QLatin1Char('0'))
        return QStringLiteral("0");
    const int currentYear = QDate::currentDate().year();
    const QString yearDigits = trimBlanks(residentNo.left(2));
    // A seventh character that is missing or not a digit is taken as '0', which maps to the 1800s.
    const QChar seventh = residentNo.size() >= 7 && isAsciiDigit(residentNo.at(6))
                              ? residentNo.at(6)
                              : QLatin1Char('0');
    int birthYear = 0;
    // A birth year that is not a number gives no age (not the age of a
    // person born in the year 0).
    if (!readDigits(QString(centuryPrefix(seventh) + yearDigits), birthYear))
        return QStringLiteral("0");
    const int difference = currentYear - birthYear;
    // A birth year after the current year gives "0". Otherwise the birth year itself counts as age
    // 1, so the result is the difference plus one.
    return difference < 0 ? QStringLiteral("0") : QString::number(difference + 1);
}

void CalcPatientAge(QString &residentNo, const QString &refDate)
{
    // residentNo is both input and output. It is cleared before any result is written, so every
    // early return leaves it empty.
    residentNo = OnlyNumberStr(residentNo);
    if (residentNo.size() < 13) {
        residentNo.clear();
        return;
    }
    // The birth date is the century plus the first six digits: "0503154…" has seventh digit '4'
    // and gives "20050315".
    const QString birth = centuryPrefix(residentNo.at(6)) + residentNo.left(6);
    residentNo.clear();
    // No age at a reference date that is not a date.
    if (refDate.size() != 8 || trimBlanks(refDate).isEmpty() || !IsValidYmd(refDate))
        return;
    const int refYear = digitsOrZero(QStringView(refDate).mid(0, 4));
    const int refMonth = digitsOrZero(QStringView(refDate).mid(4, 2));
    const int refDay = digitsOrZero(QStringView(refDate).mid(6, 2));

    // A birth date that is not a real date, such as month 13, still yields a year-only age when
    // its year digits read.
    if (!IsValidYmd(birth)) {
        int birthYear = 0;
        if (readDigits(QStringView(birth).mid(0, 4), birthYear))
            residentNo = QString::number(refYear - birthYear) + QStringLiteral("세");
        return;
    }
    // A birth on or after the reference date, or a date DaysBetweenYmd cannot read, gives no age.
    if (DaysBetweenYmd(birth, refDate) <= 0)
        return;
    const int birthYear = digitsOrZero(QStringView(birth).mid(0, 4));
    const int birthMonth = digitsOrZero(QStringView(birth).mid(4, 2));
    const int birthDay = digitsOrZero(QStringView(birth).mid(6, 2));

    int years = refYear - birthYear;
    // Fixed-width MMDD strings compare correctly as text. A birthday in month 06 day 15 against a
    // reference of month 06 day 10, ten calendar years later, gives 9세.
    if (years > 0 && birth.mid(4, 4) > refDate.mid(4, 4))
        --years;
    if (years != 0) {
        residentNo = QString::number(years) + QStringLiteral("세");
        return;
    }
    // Under a year, months count across the year end. Birth month 11 against reference month 1 of
    // the next year gives 1 − 11 + 12 = 2, less one when the birth day falls later in the month.
    int months = refMonth - birthMonth;
    if (birthYear != refYear)
        months += 12;
    if (months > 0 && birth.mid(6, 2) > refDate.mid(6, 2))
        --months;
    if (months > 0) {
        residentNo = QString::number(months) + QStringLiteral("월");
        return;
    }
    int days = refDay - birthDay;
    if (birthMonth != refMonth)
        days += 30;
    // Under a month, the day difference gets 30 added when the months differ. Integer division
    // means fewer than 7 days gives "0주".
    residentNo = QString::number(days / 7) + QStringLiteral("주");
}

bool IsValidYmd(const QString &s)
{
    const QString trimmed = trimBlanks(s);
    // An empty or blank date counts as valid.
    if (trimmed.isEmpty())
        return true;
    if (trimmed.size() != 8)
        return false;
    int year = 0;
    int month = 0;
    int day = 0;
    if (!readDigits(QStringView(s).mid(0, 4), year) || !readDigits(QStringView(s).mid(4, 2), month)
        || !readDigits(QStringView(s).mid(6, 2), day))
        return false;
    // Only years 1800 to 2200 are accepted.
    if (year < 1800 || year > 2200 || month < 1 || month > 12 || day < 1)
        return false;
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The Gregorian leap rule: 1900 is not a leap year, 2000 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int length = month == 2 && leap ? 29 : kDays[month - 1];
    return day <= length;
}

int DaysBetweenYmd(const QString &d1, const QString &d2)
{
    const QString blank = QStringLiteral(" ");
    // An empty date, or one that sorts at or below a single blank, gives 0.
    if (d1 <= blank || d2 <= blank)
        return 0;
    const QDate first = calendarDate(digitsOrZero(QStringView(d1).mid(0, 4)),
                                     digitsOrZero(QStringView(d1).mid(4, 2)),
                                     digitsOrZero(QStringView(d1).mid(6, 2)));
    const QDate second = calendarDate(digitsOrZero(QStringView(d2).mid(0, 4)),
                                      digitsOrZero(QStringView(d2).mid(4, 2)),
                                      digitsOrZero(QStringView(d2).mid(6, 2)));
    if (!first.isValid() || !second.isValid())
        return 0;
    // Positive when d2 is later. An unreadable date also gives 0, the same as two equal dates.
    return static_cast<int>(first.daysTo(second));
}

// ---------------------------------------------------------------- windows

QWidget *FindWindowByCaption(const QString &caption, const QString &className)
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        if (hasWindowClass(window, className) && window->windowTitle() == caption)
            return window;
    return nullptr;
}

QWidget *FindChildWindow(QWidget *parent, const QString &className, const QString &caption)
{
    if (!parent)
        return nullptr;
    const QList<QWidget *> children = parent->findChildren<QWidget *>();
    for (QWidget *child : children)
        if (hasWindowClass(child, className) && (caption.isEmpty() || windowText(child) == caption))
            return child;
    return nullptr;
}

void SendTextOrClick(QWidget *window, const QString &text)
{
    if (!window)
        return;
    // An empty text means a click, which applies only to buttons; other widgets are left alone.
    if (text.isEmpty()) {
        if (auto *button = qobject_cast<QAbstractButton *>(window))
            button->click();
        return;
    }
    // The first matching type decides which text is set. A widget of none of these types gets its
    // window title set.
    if (auto *edit = qobject_cast<QLineEdit *>(window))
        edit->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(window))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(window))
        button->setText(text);
    else if (auto *group = qobject_cast<QGroupBox *>(window))
        group->setTitle(text);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(window))
        plain->setPlainText(text);
    else if (auto *rich = qobject_cast<QTextEdit *>(window))
        rich->setPlainText(text);
    else
        window->setWindowTitle(text);
}

// ---------------------------------------------------------------- processes

int RunProgram(const QString &program, const QStringList &arguments, int showCmd, bool wait)
{
    // showCmd is ignored; only wait reaches Processes::start.
    Q_UNUSED(showCmd);
    return Processes::start(program, arguments, wait);
}

bool KillProcessByName(const QString &exeName, bool checkOnly)
{
    return Processes::terminateFirst(exeName, checkOnly);
}

void GetProcessList(QList<ProcessEntry> &list)
{
    list = Processes::list();
}

// ---------------------------------------------------------------- registry

QString ReadRegistryValue(Registry::RootKey root, const QString &key, const QString &name, int kind)
{
    try {
        // Kind 1 reads a string and kind 2 an integer. A missing key or value, any other kind, and
        // any exception all return an empty string.
        if (kind != 1 && kind != 2)
            return QString();
        if (!Registry::keyExists(root, key))
            return QString();
        if (kind == 1)
            return Registry::readString(root, key, name).value_or(QString());
        const std::optional<qint32> value = Registry::readInteger(root, key, name);
        return value ? QString::number(*value) : QString();
    } catch (...) {
        qCWarning(lcCommon) << "reading the registry value" << name << "failed";
        return QString();
    }
}

// ---------------------------------------------------------------- wait

void setWaitMsClock(const WaitMsClock &clock)
{
    // The clock applies to every later WaitMs call. A clock with no ticks function falls back to
    // systemTicks, and one with no sleep function falls back to QThread::msleep.
    waitClock() = clock;
}

void WaitMs(uint32_t milliseconds, bool sleepBetween)
{
    // A wait like a message box's: nothing is rebuilt under it.
    const UserWait wait;
    const WaitMsClock &clock = waitClock();
    auto ticks = [&clock] { return clock.ticks ? clock.ticks() : systemTicks(); };
    const uint32_t start = ticks();
    for (;;) {
        // Unsigned difference: right across the wrap of the tick count.
        if (static_cast<uint32_t>(ticks() - start) > milliseconds)
            return;
        // Sleeping 63 ms between event passes lets the wait run past its end by up to about that
        // much. Without sleepBetween, the loop spins on processEvents.
        if (sleepBetween) {
            if (clock.sleep)
                clock.sleep(63);
            else
                QThread::msleep(63);
        }
        // Without an application object, the loop only waits for the time to pass.
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}
