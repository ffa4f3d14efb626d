#include "core/FormatFloat.h"

#include <cmath>

QString FormatFloat(const QString &Format, double Value)
{
    const qsizetype point = Format.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? Format : Format.left(point);
    const QString fraction = point < 0 ? QString() : Format.mid(point + 1);
    const bool grouped = whole.contains(QLatin1Char(','));
    const int wholeDigits = int(whole.count(QLatin1Char('0')));
    const int shownDecimals = int(fraction.count(QLatin1Char('0')));
    const int decimals = int(fraction.count(QLatin1Char('0')) + fraction.count(QLatin1Char('#')));

    const double scale = std::pow(10.0, decimals);
    const double rounded = std::round(std::fabs(Value) * scale) / scale;
    QString digits = QString::number(rounded, 'f', decimals);
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    QString fracPart = decimals > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();

    while (fracPart.size() > shownDecimals && fracPart.endsWith(QLatin1Char('0')))
        fracPart.chop(1);
    if (intPart == QLatin1String("0"))
        intPart.clear();
    while (intPart.size() < wholeDigits)
        intPart.prepend(QLatin1Char('0'));
    if (grouped) {
        for (qsizetype i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    }
    QString text = intPart;
    if (!fracPart.isEmpty())
        text += QLatin1Char('.') + fracPart;
    if (Value < 0 && rounded != 0 && !text.isEmpty())
        text.prepend(QLatin1Char('-'));
    return text;
}
