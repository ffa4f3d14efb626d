/*
 * Reads one prescription header by serial, with the serial bound as a parameter, and turns its row
 * into the texts of the Twinview card.
 */
#include "display/Twinview/CustomerCard.h"

#include "core/FormatFloat.h"
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"

std::optional<CustomerCard> CustomerCard::read(AdoQuery *query, const QString &preserial)
{
    // A null query gives no card without reaching the database.
    if (!query)
        return std::nullopt;
    query->bindValue(QStringLiteral("preserial"), preserial);
    if (!QueryOpen(query,
                   QStringLiteral(
                       " SELECT A.PANAME AS PANAME, A.PANUM AS PANUM, A.PRICE_C AS 청구액, "
                       " CASE WHEN A.S_PREP = 0 THEN A.S_FASTMON ELSE A.PRICE_T + A.DRUG_T4 END AS 총약제비, "
                       " CASE WHEN A.S_PREP = 0 THEN A.S_FASTMON ELSE A.PRICE_P + A.DRUG_T4 END AS 본인, "
                       " CASE WHEN SUBSTRING(A.PANUM, 7, 1) IN ('1','3','5','7') THEN '남' ELSE '여' END "
                       " AS GENDER "
                       " FROM RT_PRES..PS_MAIN A WHERE A.PRESERIAL = :preserial ")))
        return std::nullopt;
    // Only the first row is read, even if several rows match the serial.
    query->first();
    CustomerCard card;
    card.PANAME = query->fieldByName(QStringLiteral("PANAME")).asString();
    // For example, with PANUM 8501011234567 the seventh character is 1, so GENDER is 남 and the
    // line reads 85년생 (남).
    card.birthLine = query->fieldByName(QStringLiteral("PANUM")).asString().left(2) + QStringLiteral("년생 (")
        + query->fieldByName(QStringLiteral("GENDER")).asString() + QLatin1Char(')');
    card.totalCost = amountText(query->fieldByName(QStringLiteral("총약제비")).asFloat());
    card.claim = amountText(query->fieldByName(QStringLiteral("청구액")).asFloat());
    card.ownShare = amountText(query->fieldByName(QStringLiteral("본인")).asFloat());
    return card;
}

QString CustomerCard::amountText(double value)
{
    // For example, 12345 gives 12,345.
    return FormatFloat(QStringLiteral("#,##0"), value);
}
