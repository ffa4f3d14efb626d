/*
 * Builds the label print's T-SQL statement texts with :preserial, :drugcode, :lb_drug and :lb_dan
 * placeholders for bound values. The shared fragments kLines, kSyrup, kNoSyrup, kEfficacy and
 * kStrength are spliced into several statements, so a change to one changes every statement that
 * uses it.
 */
#include "core/host/LabelStatements.h"

namespace {

// The drug lines of the prescription with their drugs.
const QString kLines = QStringLiteral(
    " FROM RT_PRES..PS_SUB_PHARM AS A "
    " INNER JOIN RT_DRUG..CD_ETCGOODS AS B ON A.DRUGCODE = B.DRUGCODE ");

// A syrup: an ingredient code ending in 'SY'. A drug without an ingredient
// code is no syrup (and still an internal line).
const QString kSyrup = QStringLiteral(" RIGHT(ISNULL(B.SUNG_CODE, ''), 2) = 'SY' ");
// ISNULL makes a missing ingredient code compare as ''. So RIGHT('', 2) <> 'SY' holds, and the
// line stays in the non-syrup branch instead of being dropped by a NULL comparison. Likewise
// 'ABCSY' ends in 'SY' and goes only to the syrup branch.
const QString kNoSyrup = QStringLiteral(" RIGHT(ISNULL(B.SUNG_CODE, ''), 2) <> 'SY' ");

// The drug's efficacy text as C.INDIC_MEDI: the largest non-empty one of its
// guidance rows, one row per drug however many it has (NULL when none has a
// text), so that joining it never repeats a drug line.
const QString kEfficacy = QStringLiteral(
    " LEFT JOIN (SELECT DRUGCODE, MAX(INDIC_MEDI) AS INDIC_MEDI FROM RT_DRUG..CD_MC "
    "             WHERE INDIC_MEDI <> '' GROUP BY DRUGCODE) AS C ON A.DRUGCODE = C.DRUGCODE ");

// The drug's strength without its unit.
const QString kStrength =
    QStringLiteral(" REPLACE(ISNULL(B.EFFCTNAME, ''), ISNULL(B.EFFCTUNIT, ''), '') ");

// C.INDIC_MEDI is among the grouping columns, so two lines that differ only in efficacy text form
// separate groups. MAX(B.ETCNAME) picks one drug name to show for each group.
QString byUsageOff()
{
    return QStringLiteral(
               " SELECT COUNT(*) AS NAMECNT, MAX(B.ETCNAME) AS ETCNAME, A.TAKE_MEDI AS TAKE_MEDI, "
               "        ISNULL(C.INDIC_MEDI, '') AS EFFCT, NULL AS QUAN, "
               "        A.QUAN_TIME AS QUAN_TIME, A.DAYS AS DAYS, "
               "        CASE WHEN A.INOUT_GUBUN = '0' THEN '내복약' ELSE '외용약' END AS INOUT_GUBUN ")
           + kLines
           + kEfficacy
           + QStringLiteral(
               " WHERE A.PRESERIAL = :preserial "
               " GROUP BY A.INOUT_GUBUN, A.QUAN_TIME, A.DAYS, A.TAKE_MEDI, C.INDIC_MEDI "
               " ORDER BY DAYS DESC ");
}

// The three branches give the same columns in the same order, which UNION ALL needs. Branch one
// takes internal non-syrups, branch two internal syrups, and branch three external lines.
QString byUsageOn()
{
    const QString internal = QStringLiteral(
                                 " SELECT COUNT(*) AS NAMECNT, MAX(B.ETCNAME) AS ETCNAME, A.TAKE_MEDI AS TAKE_MEDI, "
                                 "        '' AS EFFCT, NULL AS QUAN, A.QUAN_TIME AS QUAN_TIME, A.DAYS AS DAYS, "
                                 "        '내복약' AS INOUT_GUBUN ")
                             + kLines
                             + QStringLiteral(" WHERE A.PRESERIAL = :preserial AND A.INOUT_GUBUN = '0' AND ")
                             + kNoSyrup
                             + QStringLiteral(" GROUP BY A.INOUT_GUBUN, A.QUAN_TIME, A.DAYS, A.TAKE_MEDI ");
    // Grouping by A.QUAN gives each different syrup dose its own row. FLOOR then shows the whole
    // part, so 2.5 prints as 2.
    const QString syrups = QStringLiteral(
                               " SELECT COUNT(*) AS NAMECNT, MAX(B.ETCNAME) AS ETCNAME, A.TAKE_MEDI AS TAKE_MEDI, "
                               "        'S' AS EFFCT, FLOOR(A.QUAN) AS QUAN, A.QUAN_TIME AS QUAN_TIME, "
                               "        A.DAYS AS DAYS, '시럽제' AS INOUT_GUBUN ")
                           + kLines
                           + QStringLiteral(" WHERE A.PRESERIAL = :preserial AND A.INOUT_GUBUN = '0' AND ")
                           + kSyrup
                           + QStringLiteral(" GROUP BY A.INOUT_GUBUN, A.QUAN_TIME, A.DAYS, A.TAKE_MEDI, A.QUAN ");
    // Grouping by B.ETCNAME together with the strength columns keeps each external drug on its own
    // row. A drug used with two doses or usages gives two rows.
    const QString external = QStringLiteral(" SELECT COUNT(*) AS NAMECNT, B.ETCNAME AS ETCNAME, ")
                             + kStrength
                             + QStringLiteral(
                                 " AS TAKE_MEDI, ISNULL(C.INDIC_MEDI, '') AS EFFCT, FLOOR(A.QUAN) AS QUAN, "
                                 "   A.QUAN_TIME AS QUAN_TIME, A.DAYS AS DAYS, '외용약' AS INOUT_GUBUN ")
                             + kLines + kEfficacy
                             + QStringLiteral(
                                 " WHERE A.PRESERIAL = :preserial AND A.INOUT_GUBUN = '1' "
                                 " GROUP BY B.ETCNAME, A.TAKE_MEDI, C.INDIC_MEDI, A.INOUT_GUBUN, A.QUAN_TIME, A.DAYS, "
                                 "          A.QUAN, B.EFFCTNAME, B.EFFCTUNIT ");
    // The ORDER BY sorts the whole union and uses the column name DAYS, which all three branches
    // share.
    return internal + QStringLiteral(" UNION ALL ") + syrups + QStringLiteral(" UNION ALL ") + external
           + QStringLiteral(" ORDER BY DAYS DESC ");
}

} // namespace

// Any flag other than "0" or "1", such as "2" or "", gives an empty statement.
QString LabelStatements::dosageGroups(const QString &byUsage)
{
    if (byUsage == QLatin1String("0"))
        return byUsageOff();
    if (byUsage == QLatin1String("1"))
        return byUsageOn();
    return QString();
}

// The CASE tests the syrup condition before INOUT_GUBUN. So an external line whose ingredient code
// ends in 'SY' gets EFFCT 'S' and '시럽', yet its QUAN, QUAN_TIME and DAYS are still NULL because
// those CASEs test only INOUT_GUBUN.
QString LabelStatements::sheetLines()
{
    return QStringLiteral(" SELECT B.ETCNAME AS ETCNAME, A.TAKE_MEDI AS TAKE_MEDI, "
                          "        CASE WHEN ")
           + kSyrup
           + QStringLiteral(" THEN 'S' WHEN A.INOUT_GUBUN = '1' THEN 'O' ELSE '' END AS EFFCT, "
                            "   CASE WHEN A.INOUT_GUBUN = '1' THEN NULL ELSE A.QUAN END AS QUAN, "
                            "   CASE WHEN A.INOUT_GUBUN = '1' THEN NULL ELSE A.QUAN_TIME END AS QUAN_TIME, "
                            "   CASE WHEN A.INOUT_GUBUN = '1' THEN NULL ELSE A.DAYS END AS DAYS, "
                            "   CASE WHEN ")
           + kSyrup
           + QStringLiteral(" THEN '시럽' WHEN A.INOUT_GUBUN = '1' THEN '외용약' ELSE '내복약' END AS INOUT_GUBUN ")
           + kLines
           + QStringLiteral(" WHERE A.PRESERIAL = :preserial "
                            " ORDER BY A.SUB_SERIAL ");
}

QString LabelStatements::labelRow()
{
    return QStringLiteral(" SELECT LB_DRUGCODE, LB_DRUG, LB_DAN, LB_SAVE, LB_EFFCT, LB_PRINT_OP, LB_INPUT_OP "
                          "   FROM RT_DRUG..CD_LABEL WHERE LB_DRUGCODE = :drugcode ");
}

// kStrength strips the unit text wherever it occurs in EFFCTNAME. A missing name or unit counts as
// ''.
QString LabelStatements::drugStrength()
{
    return QStringLiteral(" SELECT B.ETCNAME AS ETCNAME, ") + kStrength
           + QStringLiteral(" AS DRUG_DAN FROM RT_DRUG..CD_ETCGOODS AS B WHERE B.DRUGCODE = :drugcode ");
}

// LB_EFFCT is not named in the column list, so the new row takes the table's own default for it.
QString LabelStatements::insertLabelRow()
{
    return QStringLiteral(" INSERT INTO RT_DRUG..CD_LABEL "
                          "        (LB_DRUG, LB_DRUGCODE, LB_DAN, LB_SAVE, LB_PRINT_OP, LB_INPUT_OP) "
                          " VALUES (:lb_drug, :drugcode, :lb_dan, '', '0', '0') ");
}
