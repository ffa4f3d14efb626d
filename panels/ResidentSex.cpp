/*
 * Maps the seventh character of a resident number, or the fallback digit, to a sex by odd or even.
 */
#include "panels/ResidentSex.h"

QString residentSex(const QString &residentNo, int digitWhenNone)
{
    const QChar seventh = residentNo.size() >= 7 ? residentNo.at(6) : QChar();
    const int digit =
        seventh >= QLatin1Char('0') && seventh <= QLatin1Char('9') ? seventh.digitValue() : digitWhenNone;
    return digit % 2 == 1 ? QStringLiteral("남") : QStringLiteral("여");
}
