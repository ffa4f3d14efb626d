/*
 * Builds and checks resident registration numbers. make joins the yyMMdd date, centuryDigit's
 * digit and the five given digits, then appends the check digit of those twelve. isValid relies on
 * birthDate to reject anything but thirteen digits before it reads the last one.
 */
#include "standins/host/ResidentNumber.h"

namespace ResidentNumber {

namespace {

// The century of each seventh digit, 0 to 9.
const int kCentury[10] = {1800, 1900, 1900, 2000, 2000, 1900, 1900, 2000, 2000, 1800};

bool allDigits(const QString &text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

QChar centuryDigit(int birthYear, bool male, bool foreigner)
{
    // Before 1900 the foreigner flag is ignored: 9 for men, 0 for women.
    if (birthYear < 1900)
        return male ? QLatin1Char('9') : QLatin1Char('0');
    const bool from2000 = birthYear >= 2000;
    int digit = foreigner ? (from2000 ? 7 : 5) : (from2000 ? 3 : 1);
    if (!male)
        ++digit;
    return QLatin1Char(char('0' + digit));
}

int checkDigit(const QString &twelveDigits)
{
    static const int kWeights[12] = {2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5};
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += (twelveDigits.at(i).unicode() - '0') * kWeights[i];
    // Weighted sum mod 11, mapped so that remainder 1 gives 0 and remainder 0 gives 1; twelve
    // zeros sum to 0 and give 1.
    return (11 - sum % 11) % 10;
}

QString make(const QDate &birth, bool male, bool foreigner, const QString &fiveDigits)
{
    const QString twelve = birth.toString(QStringLiteral("yyMMdd"))
                           + centuryDigit(birth.year(), male, foreigner) + fiveDigits;
    return twelve + QChar(QLatin1Char(char('0' + checkDigit(twelve))));
}

QDate birthDate(const QString &number)
{
    if (number.size() != 13 || !allDigits(number))
        return {};
    // allDigits guarantees an index from 0 to 9; QDate is invalid for a day that does not exist.
    const int century = kCentury[number.at(6).unicode() - '0'];
    return QDate(century + number.left(2).toInt(), number.mid(2, 2).toInt(),
                 number.mid(4, 2).toInt());
}

bool isValid(const QString &number)
{
    if (!birthDate(number).isValid())
        return false;
    return checkDigit(number) == number.at(12).unicode() - '0';
}

} // namespace ResidentNumber
