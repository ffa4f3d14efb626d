#pragma once

#include <QDate>
#include <QString>

// Resident registration numbers: thirteen digits, the birth date YYMMDD, a
// digit for century and sex, five more digits and a check digit.
namespace ResidentNumber {

// The seventh digit for a birth year and sex: 1/2 for 1900-1999, 3/4 from
// 2000, 9/0 before 1900; 5/6 and 7/8 for foreigners born before and from 2000.
QChar centuryDigit(int birthYear, bool male, bool foreigner);

// A number for the birth date whose five middle digits are given (exactly
// five digits), ending in its check digit.
QString make(const QDate &birth, bool male, bool foreigner, const QString &fiveDigits);

// The check digit of the first twelve digits.
int checkDigit(const QString &twelveDigits);

// Thirteen digits with a correct check digit and a birth date that exists in
// the century of its seventh digit.
bool isValid(const QString &number);

// The birth date the number holds; invalid for a number that is not valid.
QDate birthDate(const QString &number);

} // namespace ResidentNumber
