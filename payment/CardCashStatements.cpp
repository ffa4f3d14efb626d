/*
 * Supplies SQL texts with named parameters: reading and keeping a customer's CASH_NUM, and listing
 * unpaid prescriptions ('P') and direct sales ('S') in one result. Both lists join two SELECTs
 * with the same column order by UNION ALL, each capped at 30 rows, leave out an item that has a
 * CD_SUNAB row counted as paid, and show the resident number masked. Callers bind :cuscode,
 * :cashnum, :indate, :preserial or :d1 and :d2.
 */
#include "payment/CardCashStatements.h"

#include "core/host/PrescriptionListStatement.h"

namespace CardCashStatements {

QString identityNumber()
{
    return QStringLiteral(
        " SELECT CASH_NUM FROM RT_BASE..CD_PERSON WHERE CUSACT = '1' AND CUSCODE = :cuscode ");
}

QString keepIdentityNumber()
{
    // Changes only the active row (CUSACT '1') of the customer.
    return QStringLiteral(" UPDATE RT_BASE..CD_PERSON SET CASH_NUM = :cashnum "
                          "  WHERE CUSACT = '1' AND CUSCODE = :cuscode ");
}

namespace {

// No CD_SUNAB row that counts as paid for the item whose customer code,
// daily serial and date are these columns.
QString unpaid(const char *const (&keys)[3])
{
    // The key column names are pasted into the text rather than bound; they come only from the two
    // fixed arrays below. Which CD_SUNAB rows count as paid is decided by
    // PrescriptionListStatement::countedApprovals on the alias A.
    return QStringLiteral("    AND NOT EXISTS (SELECT * FROM RT_PRES..CD_SUNAB AS A "
                          "                     WHERE A.CUSCODE = %1 AND A.DAY_SERIAL = %2 "
                          "                       AND A.INDATE = %3 AND ")
               .arg(QLatin1String(keys[0]), QLatin1String(keys[1]), QLatin1String(keys[2]))
        + PrescriptionListStatement::countedApprovals(QStringLiteral("A")) + QStringLiteral(") ");
}

// The order must be customer code, daily serial and date, as unpaid() puts them in that order.
const char *const kPrescriptionKeys[] = {"T1.CUSCODE", "T1.DAY_SERIAL", "T1.INDATE"};
const char *const kSaleKeys[] = {"T1.SL_CD_CUSTOM", "T1.SL_DAY_SERIAL", "T1.SL_DT_APPL"};

QString masked(const char *panum)
{
    // The first six characters, '-', the 7th and 8th, then five asterisks: "AAAAAABBCCCCC" gives
    // "AAAAAA-BB*****".
    return QStringLiteral("LEFT(%1, 6) + '-' + SUBSTRING(%1, 7, 2) + '*****'").arg(QLatin1String(panum));
}

} // namespace

QString combinedItems()
{
    // TOP 30 applies to each SELECT, so up to 60 rows come back. The union takes its column names
    // from the first SELECT, so a sale's order number appears as PRESERIAL, and ORDER BY PRESERIAL
    // sorts both kinds together; sales show '일반판매' in place of a masked number.
    return QStringLiteral(
               " SELECT TOP 30 'P' AS CATE, T1.PRESERIAL, T1.PANAME, T1.PANUM, T1.DAY_SERIAL, T1.PRICE_N, "
               "        T1.CUSCODE, T1.INDATE, ")
        + masked("T1.PANUM")
        + QStringLiteral(" AS PANUM_CRYPT "
                         "   FROM RT_PRES..PS_MAIN AS T1 "
                         "  WHERE T1.INDATE = :indate ")
        + unpaid(kPrescriptionKeys)
        + QStringLiteral(
               "    AND T1.PRESERIAL <> :preserial AND T1.PRICE_N > 0 "
               " UNION ALL "
               " SELECT TOP 30 'S' AS CATE, T1.SL_NO_ORDER, T1.SL_NM_CUSTOM, T1.PANUM, T1.SL_DAY_SERIAL, "
               "        T1.SL_MY_SALE, T1.SL_CD_CUSTOM, T1.SL_DT_APPL, '일반판매' AS PANUM_CRYPT "
               "   FROM RT_PRES..SALE_MAIN AS T1 "
               "  WHERE T1.SL_DT_APPL = :indate ")
        + unpaid(kSaleKeys)
        + QStringLiteral("    AND T1.SL_NO_ORDER <> :preserial AND T1.SL_MY_SALE > 0 "
                         "  ORDER BY PRESERIAL DESC ");
}

QString payCandidates()
{
    // Both kinds are taken from the date range :d1 to :d2 with a positive amount. A sale without
    // an active customer gives a null CASH_NUM and an empty PANUM_CRYPT.
    return QStringLiteral(
               " SELECT TOP 30 '처방조제' AS GUBUN, 'P' AS CATE, T1.PRESERIAL, T1.PANAME, T1.PANUM, "
               "        T1.DAY_SERIAL, T1.PRICE_N, T1.CUSCODE, T1.INDATE, T2.CASH_NUM, ")
        + masked("T1.PANUM")
        + QStringLiteral(
               " AS PANUM_CRYPT "
               "   FROM RT_PRES..PS_MAIN AS T1 "
               "   LEFT JOIN RT_BASE..CD_PERSON AS T2 ON T1.CUSCODE = T2.CUSCODE AND T2.CUSACT = '1' "
               "  WHERE T1.INDATE BETWEEN :d1 AND :d2 AND T1.PRICE_N > 0 ")
        + unpaid(kPrescriptionKeys)
        + QStringLiteral(
               " UNION ALL "
               " SELECT TOP 30 '일반판매' AS GUBUN, 'S' AS CATE, T1.SL_NO_ORDER, T1.SL_NM_CUSTOM, T1.PANUM, "
               "        T1.SL_DAY_SERIAL, T1.SL_MY_SALE, T1.SL_CD_CUSTOM, T1.SL_DT_APPL, T2.CASH_NUM, "
               "        CASE WHEN T2.CUSCODE IS NULL THEN '' ELSE ")
        + masked("T2.PANUM")
        + QStringLiteral(" END AS PANUM_CRYPT "
                         "   FROM RT_PRES..SALE_MAIN AS T1 "
                         "   LEFT JOIN RT_BASE..CD_PERSON AS T2 "
                         "     ON T1.SL_CD_CUSTOM = T2.CUSCODE AND T2.CUSACT = '1' "
                         "  WHERE T1.SL_DT_APPL BETWEEN :d1 AND :d2 AND T1.SL_MY_SALE > 0 ")
        + unpaid(kSaleKeys) + QStringLiteral("  ORDER BY PRESERIAL DESC ");
}

} // namespace CardCashStatements
