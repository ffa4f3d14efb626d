/*
 * Masks a card or identity number by keeping only its ASCII digits and then choosing the short
 * form or the grouped form by their count.
 */
#include "core/platform/CardNumberMask.h"

#include <QStringList>

QString maskedCardNumber(const QString &number)
{
    QString digits;
    for (const QChar c : number) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    const qsizetype count = digits.size();
    // Eleven digits '12345678901' give seven '*' and '8901'. Three digits give '123' with no '*',
    // since qMax stops the count at zero.
    if (count < 16)
        return QString(qMax<qsizetype>(0, count - 4), QLatin1Char('*')) + digits.right(4);
    // Sixteen digits keep six and four and mask six, giving four groups of four. Nineteen give
    // '123456*********6789', grouped 4-4-4-4-3.
    const QString shown = digits.left(6) + QString(count - 10, QLatin1Char('*')) + digits.right(4);
    QStringList groups;
    for (qsizetype i = 0; i < shown.size(); i += 4)
        groups << shown.mid(i, 4);
    return groups.join(QLatin1Char('-'));
}
