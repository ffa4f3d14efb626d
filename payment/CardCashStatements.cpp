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
    return QStringLiteral(" UPDATE RT_BASE..CD_PERSON SET CASH_NUM = :cashnum "
                          "  WHERE CUSACT = '1' AND CUSCODE = :cuscode ");
}

QString combinedItems()
{
    const QString paid = PrescriptionListStatement::countedApprovals(QStringLiteral("A"));
    return QStringLiteral(
               " SELECT TOP 30 'P' AS CATE, T1.PRESERIAL, T1.PANAME, T1.PANUM, T1.DAY_SERIAL, T1.PRICE_N, "
               "        T1.CUSCODE, T1.INDATE, "
               "        LEFT(T1.PANUM, 6) + '-' + SUBSTRING(T1.PANUM, 7, 2) + '*****' AS PANUM_CRYPT "
               "   FROM RT_PRES..PS_MAIN AS T1 "
               "  WHERE T1.INDATE = :indate "
               "    AND NOT EXISTS (SELECT * FROM RT_PRES..CD_SUNAB AS A "
               "                     WHERE A.CUSCODE = T1.CUSCODE AND A.DAY_SERIAL = T1.DAY_SERIAL "
               "                       AND A.INDATE = T1.INDATE AND ")
        + paid
        + QStringLiteral(
               "                   ) "
               "    AND T1.PRESERIAL <> :preserial AND T1.PRICE_N > 0 "
               " UNION ALL "
               " SELECT TOP 30 'S' AS CATE, T1.SL_NO_ORDER, T1.SL_NM_CUSTOM, T1.PANUM, T1.SL_DAY_SERIAL, "
               "        T1.SL_MY_SALE, T1.SL_CD_CUSTOM, T1.SL_DT_APPL, '일반판매' AS PANUM_CRYPT "
               "   FROM RT_PRES..SALE_MAIN AS T1 "
               "  WHERE T1.SL_DT_APPL = :indate "
               "    AND NOT EXISTS (SELECT * FROM RT_PRES..CD_SUNAB AS A "
               "                     WHERE A.CUSCODE = T1.SL_CD_CUSTOM AND A.DAY_SERIAL = T1.SL_DAY_SERIAL "
               "                       AND A.INDATE = T1.SL_DT_APPL AND ")
        + paid
        + QStringLiteral("                   ) "
                         "    AND T1.SL_NO_ORDER <> :preserial AND T1.SL_MY_SALE > 0 "
                         "  ORDER BY PRESERIAL DESC ");
}

} // namespace CardCashStatements
