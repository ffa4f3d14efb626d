#include "core/FormatFloat.h"

#include <cmath>

namespace {

// What a picture asks for.
struct Picture
{
    bool grouped = false;  // ',' before the point
    int wholeDigits = 0;   // '0's before the point: digits always shown
    int shownDecimals = 0; // '0's after the point
    int decimals = 0;      // '0's and '#'s after the point
    double scale = 1;      // 10 ^ decimals
};

Picture parsePicture(const QString &format)
{
    const qsizetype point = format.indexOf(QLatin1Char('.'));
    const QStringView whole = point < 0 ? QStringView(format) : QStringView(format).left(point);
    const QStringView fraction = point < 0 ? QStringView() : QStringView(format).mid(point + 1);
    Picture picture;
    picture.grouped = whole.contains(QLatin1Char(','));
    picture.wholeDigits = int(whole.count(QLatin1Char('0')));
    picture.shownDecimals = int(fraction.count(QLatin1Char('0')));
    picture.decimals = int(fraction.count(QLatin1Char('0')) + fraction.count(QLatin1Char('#')));
    picture.scale = std::pow(10.0, picture.decimals);
    return picture;
}

// The forms format with a handful of pictures, one after the other: the last
// one's reading is kept.
const Picture &pictureOf(const QString &format)
{
    thread_local QString lastFormat;
    thread_local Picture lastPicture;
    thread_local bool known = false;
    if (!known || format != lastFormat) {
        lastPicture = parsePicture(format);
        lastFormat = format;
        known = true;
    }
    return lastPicture;
}

// The general form, for values whose digits do not fit the fast one.
QString formatSlowly(const Picture &picture, double value, double rounded)
{
    QString digits = QString::number(rounded, 'f', picture.decimals);
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    QString fracPart = picture.decimals > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();

    while (fracPart.size() > picture.shownDecimals && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    if (intPart == QLatin1String("0"))
        intPart.clear();
    while (intPart.size() < picture.wholeDigits)
        intPart.prepend(QLatin1Char('0'));
    if (picture.grouped) {
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    }
    QString text = intPart;
    if (!fracPart.isEmpty())
        text += QLatin1Char('.') + fracPart;
    if (value < 0 && rounded != 0 && !text.isEmpty())
        text.prepend(QLatin1Char('-'));
    return text;
}

} // namespace

QString FormatFloat(const QString &Format, double Value)
{
    const Picture &picture = pictureOf(Format);
    const double scaled = std::round(std::fabs(Value) * picture.scale);
    // Below 10^15 units of the last decimal the rounded value's digits are
    // those of a whole number: they are written straight from it, with the
    // picture applied, and the text is made once. Anything larger (or not a
    // number) takes the general form.
    if (!(scaled < 1e15) || picture.decimals > 15 || picture.wholeDigits > 20)
        return formatSlowly(picture, Value, scaled / picture.scale);

    char digits[24];
    int length = 0;
    for (auto n = static_cast<unsigned long long>(scaled); n > 0 || length <= picture.decimals; n /= 10)
        digits[length++] = char('0' + n % 10); // least significant first
    const int intLength = length - picture.decimals;
    // The decimals shown: down to the picture's '0's, trailing zeros dropped.
    int fractionLength = picture.decimals;
    while (fractionLength > picture.shownDecimals && digits[picture.decimals - fractionLength] == '0')
        --fractionLength;
    const bool zeroWhole = intLength == 1 && digits[length - 1] == '0';
    const int wholeShown = zeroWhole ? 0 : intLength;
    const int padding = picture.wholeDigits > wholeShown ? picture.wholeDigits - wholeShown : 0;
    const int wholeLength = wholeShown + padding;

    char text[80];
    int at = 0;
    if (Value < 0 && scaled != 0 && (wholeLength > 0 || fractionLength > 0))
        text[at++] = '-';
    for (int i = 0; i < wholeLength; ++i) {
        if (picture.grouped && i > 0 && (wholeLength - i) % 3 == 0)
            text[at++] = ',';
        text[at++] = i < padding ? '0' : digits[length - 1 - (i - padding)];
    }
    if (fractionLength > 0) {
        text[at++] = '.';
        for (int i = 0; i < fractionLength; ++i)
            text[at++] = digits[picture.decimals - 1 - i];
    }
    return QString::fromLatin1(text, at);
}
