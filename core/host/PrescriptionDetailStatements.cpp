/*
 * Builds the T-SQL texts of the prescription detail by joining fixed pieces. Two helpers supply
 * the insurance-kind column and the drug-name column, and both drugLines and historyDrugs splice
 * them in. paidAmounts takes its approval condition from the list statement, so the detail and the
 * list count the same payment rows. Only historyList puts a value into the text, its row count;
 * every other value stays a named parameter for the caller to bind.
 */
#include "core/host/PrescriptionDetailStatements.h"

#include "core/host/PrescriptionListStatement.h"

namespace {

// The insurance kind of a drug line, by its unit code.
QString lineKind()
{
    // Unit codes other than '1', '2' and '3', NULL included, fall to the ELSE branch.
    return QStringLiteral(" CASE WHEN A.UNITCODE = '1' THEN '보험' "
                          "      WHEN A.UNITCODE = '2' THEN '일반' "
                          "      WHEN A.UNITCODE = '3' THEN '100' "
                          "      ELSE '기타' END AS GUBUN ");
}

// The drug's name, marked for pregnancy caution when asked.
QString drugName(bool pregnancyCaution)
{
    if (!pregnancyCaution)
        return QStringLiteral(" B.ETCNAME AS ETCNAME ");
    // With the caution on, only a drug whose PGT_GUBUN is '1' gets the prefix; any other value,
    // NULL included, keeps the bare name. '+' is T-SQL string concatenation.
    return QStringLiteral(" CASE WHEN B.PGT_GUBUN = '1' THEN '(임부)' + B.ETCNAME ELSE B.ETCNAME END AS ETCNAME ");
}

} // namespace

QString PrescriptionDetailStatements::drugLines(bool pregnancyCaution)
{
    // The column list is split so that lineKind and drugName can be inserted. The commas around
    // each inserted piece belong to the neighbouring literals, so moving a piece means moving its
    // commas too. The INNER JOIN leaves out a line whose drug code has no CD_ETCGOODS row. The
    // LEFT JOIN keeps a line without a storage place, and ISNULL turns that place into ''.
    return QStringLiteral(" SELECT A.DRUGCODE, A.QUAN_TIME, A.DAYS, A.USERPRICE, A.QUAN, A.DRUPRICE, "
                          "        A.SUB_SERIAL AS SUBSERIAL, ")
           + lineKind()
           + QStringLiteral(", B.PGT_GUBUN, A.TAKE_MEDI, A.INOUT_GUBUN, "
                            "   ISNULL(C.CD_NM_SALE, '') AS CD_NM_SALE, ")
           + drugName(pregnancyCaution)
           + QStringLiteral(" FROM RT_PRES..PS_SUB_PHARM AS A "
                            " INNER JOIN RT_DRUG..CD_ETCGOODS AS B ON A.DRUGCODE = B.DRUGCODE "
                            " LEFT JOIN RT_DRUG..CD_ITEM_POSITION AS C ON A.DRUGCODE = C.DRUGCODE "
                            " WHERE A.PRESERIAL = :preserial "
                            " ORDER BY A.SUB_SERIAL ");
}

QString PrescriptionDetailStatements::historyList(int count)
{
    // count is formatted straight into TOP, so historyList(5) gives 'SELECT TOP 5 ...'. The strict
    // '<' leaves the current prescription out, and DESC puts the newest first.
    return QStringLiteral(" SELECT TOP %1 PRESERIAL, INDATE, ORDERNAME FROM RT_PRES..PS_MAIN "
                          " WHERE CUSCODE = :cuscode AND PRESERIAL < :preserial "
                          " ORDER BY PRESERIAL DESC ")
        .arg(count);
}

QString PrescriptionDetailStatements::historyDrugs(bool pregnancyCaution)
{
    // The names here come from TEMP_ETCGOODS. The join with PS_MAIN as C only requires the
    // prescription's header row to exist; none of C's columns is selected.
    return QStringLiteral(" SELECT ") + lineKind()
           + QStringLiteral(", A.QUAN, A.QUAN_TIME, A.DAYS, B.PGT_GUBUN, A.DRUGCODE, A.SUB_SERIAL AS SUBSERIAL, ")
           + drugName(pregnancyCaution)
           + QStringLiteral(" FROM RT_PRES..PS_SUB_PHARM AS A "
                            " INNER JOIN RT_PRES..TEMP_ETCGOODS AS B ON A.DRUGCODE = B.DRUGCODE "
                            " INNER JOIN RT_PRES..PS_MAIN AS C ON A.PRESERIAL = C.PRESERIAL "
                            " WHERE A.PRESERIAL = :preserial "
                            " ORDER BY A.SUB_SERIAL ");
}

QString PrescriptionDetailStatements::totals()
{
    // When S_PREP is 0, both 총약제비 and 본인 take S_FASTMON. Otherwise DRUG_T4 is added to PRICE_T or
    // to PRICE_P. 급여 is PRICE_T less S_PREP in either case.
    return QStringLiteral(
        " SELECT A.PANAME, A.PANUM, A.ORDERNAME, "
        "        A.S_PREP AS 조제, A.DRUG_T4 AS 비급여, A.PRICE_C AS 청구액, A.PRICE_N AS 입금, "
        "        A.PRICE_T - A.S_PREP AS 급여, "
        "        CASE WHEN A.S_PREP = 0 THEN A.S_FASTMON ELSE A.PRICE_T + A.DRUG_T4 END AS 총약제비, "
        "        CASE WHEN A.S_PREP = 0 THEN A.S_FASTMON ELSE A.PRICE_P + A.DRUG_T4 END AS 본인 "
        "   FROM RT_PRES..PS_MAIN AS A "
        "  WHERE A.PRESERIAL = :preserial ");
}

QString PrescriptionDetailStatements::paidAmounts()
{
    // SUM over no matching rows gives NULL. The approval condition follows the final AND with bare
    // column names, since this FROM has no alias.
    return QStringLiteral(" SELECT SUM(PTRADEAMT + PTAXAMT) AS PTRADEAMT, SUM(NSUPAMT + NVATAMT) AS NSUPAMT "
                          "   FROM RT_PRES..CD_SUNAB "
                          "  WHERE INDATE = :indate AND CUSCODE = :cuscode AND PRESERIAL = :preserial AND ")
           + PrescriptionListStatement::countedApprovals();
}
