/*
 * Assembles the prescription list's single T-SQL statement from a fixed body, the shared
 * paid-approval condition, an optional customer filter and a caller-chosen ORDER BY, and then
 * squeezes repeated blanks outside the literals. countedApprovals is also used by the detail
 * statements, so the list's payment columns and the detail's paid amount rest on the same
 * condition. The caller binds d1 and d2, each of which appears twice, and binds cuscode when
 * withCustomer is set.
 */
#include "core/host/PrescriptionListStatement.h"

QString PrescriptionListStatement::countedApprovals(const QString &alias)
{
    // An alias "C" gives the prefix "C.", so the text reads "C.APPR_GUBUN IN ..."; with no alias,
    // %1 becomes empty and the bare names remain.
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // A '2' row counts unless AUTOGUBUN is '1'. ISNULL turns a NULL AUTOGUBUN into '', so such a
    // row still counts; a bare comparison with NULL would be unknown and would drop the row.
    return QStringLiteral(" (%1APPR_GUBUN IN ('1','3','4','9','A','D') "
                          "  OR (%1APPR_GUBUN = '2' AND ISNULL(%1AUTOGUBUN, '') <> '1')) ")
        .arg(a);
}

QString PrescriptionListStatement::defaultOrderClause()
{
    // INDATE sorts by date whether it is read as 'YYYY/MM/DD' or as 'YYYYMMDD'. DAY_SERIAL is the
    // numeric column, so serial 10 comes before 9 in this descending order.
    return QStringLiteral(" ORDER BY INDATE DESC, DAY_SERIAL DESC ");
}

QString PrescriptionListStatement::previousOrderClause()
{
    // INTIME is INSERTTIME in style 126 ('yyyy-mm-ddThh:mi:ss.mmm'), whose text order is its time
    // order, so each day's rows come newest-inserted first.
    return QStringLiteral(" ORDER BY INDATE DESC, INTIME DESC ");
}

QString PrescriptionListStatement::build(bool withCustomer, const QString &orderClause)
{
    // DISTINCT and the grouped payment subquery C keep one row per prescription and DaeRiSunab
    // value. The GUBUN CASE tests '4' with GITA_GUBUN '9' before the plain '4'; PS_SUB_BOJO (E) is
    // joined only for that test. The INNER JOIN drops a prescription without a PS_MAIN_SUB row. B
    // holds only active customers with a PANUM, so '1234567890123' shows as '123456-7890123' and
    // '123456-78*****'. A prescription without a monitor row reads as CFLAG '0' and JSTATUS '완료'.
    // PAY_TOTAL is NULL when any of its three parts is NULL.
    QString sql = QStringLiteral(
        " SELECT DISTINCT "
        "   CASE WHEN A.PREGUBUN = '0' THEN '보험' "
        "        WHEN A.PREGUBUN = '1' THEN '급여' "
        "        WHEN A.PREGUBUN = '2' THEN '산재' "
        "        WHEN A.PREGUBUN = '3' THEN '자동차' "
        "        WHEN A.PREGUBUN = '4' AND E.GITA_GUBUN = '9' THEN '장기' "
        "        WHEN A.PREGUBUN = '4' THEN '보훈' "
        "        WHEN A.PREGUBUN = '5' THEN '공상' "
        "        WHEN A.PREGUBUN = '6' THEN '본인' "
        "        WHEN A.PREGUBUN = '7' THEN '차상위1' "
        "        WHEN A.PREGUBUN = '8' THEN '희귀' "
        "        WHEN A.PREGUBUN = '9' THEN '비급여' "
        "        WHEN A.PREGUBUN IN ('E','F') THEN '차상위2' "
        "        ELSE '기타' END AS GUBUN, "
        "   CAST(A.DAY_SERIAL AS NVARCHAR(10)) AS DAYSERIAL, "
        "   RIGHT(A.REPPASSNO, 5) AS PRENUM, "
        "   CONVERT(VARCHAR(23), A.INSERTTIME, 126) AS INTIME, "
        "   LEFT(A.INDATE, 4) + '/' + SUBSTRING(A.INDATE, 5, 2) + '/' + SUBSTRING(A.INDATE, 7, 2) AS INDATE, "
        "   LEFT(B.PANUM, 6) + '-' + SUBSTRING(B.PANUM, 7, 7) AS PANUM, "
        "   LEFT(B.PANUM, 6) + '-' + SUBSTRING(B.PANUM, 7, 2) + '*****' AS PANUM_CRYPT, "
        "   A.ST1, A.EDU_CODE, A.DAY_SERIAL, A.PRESERIAL, A.PREPASS, A.DRLICENSE, A.PREGUBUN, "
        "   B.PHONE, B.PANAME, B.INSNAME, B.INSCODE, B.RELATION, "
        "   A.ORDERNAME + '(' + A.DRNAME + ')' AS ORDERNAME, "
        "   A.ELECHK AS OCR, "
        "   A.CUSCODE, "
        "   A.S_PREP AS 조제, A.DRUG_T4 AS 비급여, A.PRICE_C AS 청구액, A.PRICE_N AS 입금, "
        "   A.PRICE_T - A.S_PREP AS 급여, "
        "   CASE WHEN A.S_PREP = 0 THEN A.S_FASTMON ELSE A.PRICE_T + A.DRUG_T4 END AS 약제비, "
        "   CASE WHEN A.S_PREP = 0 THEN A.S_FASTMON ELSE A.PRICE_P + A.DRUG_T4 END AS 본인, "
        "   CASE WHEN D.CDAYS > D.SAMENUM THEN D.CDAYS ELSE D.SAMENUM END AS TDAYS, "
        "   C.NSUPAMT AS PRICE_CASH, C.PTRADEAMT AS PRICE_CARD, "
        "   CASE WHEN C.APPR_GUBUN IN ('1','3','4') AND C.DAERISUNAB = '2' THEN '카드합산' "
        "        WHEN C.APPR_GUBUN IN ('1','3','4') AND C.DAERISUNAB = '1' THEN '카드결제' "
        "        WHEN C.APPR_GUBUN = '9' THEN '타사카드' "
        "        WHEN C.APPR_GUBUN = 'A' THEN '타사현금' "
        "        WHEN C.APPR_GUBUN = 'D' THEN '대리승인' "
        "        WHEN C.APPR_GUBUN = '2' AND C.DAERISUNAB = '2' THEN '현금합산' "
        "        WHEN C.APPR_GUBUN = '2' AND ISNULL(C.AUTOGUBUN, '') <> '1' THEN '현금승인' "
        "        ELSE '' END AS PAYCHK, "
        "   C.PRICE_OTC, "
        "   C.PTRADEAMT + C.NSUPAMT + C.PRICE_OTC AS PAY_TOTAL, "
        "   ISNULL(F.CFLAG, '0') AS CFLAG, "
        "   CASE WHEN F.CFLAG IS NULL OR F.CFLAG IN ('3','0') THEN '완료' "
        "        WHEN F.CFLAG = '1' THEN '접수' "
        "        WHEN F.CFLAG = '2' THEN '조제' "
        "        ELSE NULL END AS JSTATUS, "
        "   '' AS PRE_MEMO, '' AS EDI_MEMO, '' AS SPC_MEMO, "
        "   C.DaeRiSunab "
        " FROM (SELECT * FROM RT_PRES..PS_MAIN WHERE INDATE BETWEEN :d1 AND :d2) AS A "
        " LEFT JOIN (SELECT PANAME, PANUM, PHONE, INSNAME, INSCODE, CUSCODE, CUSACT, RELATION "
        "              FROM RT_BASE..CD_PERSON WHERE CUSACT = '1' AND PANUM <> '') AS B "
        "   ON A.CUSCODE = B.CUSCODE "
        " INNER JOIN RT_PRES..PS_MAIN_SUB AS D ON A.PRESERIAL = D.PRESERIAL "
        " LEFT JOIN RT_PRES..PS_SUB_BOJO AS E ON A.PRESERIAL = E.PRESERIAL "
        " LEFT JOIN RT_PRES..CD_MONITOR AS F "
        "   ON A.PRESERIAL = F.PRESERIAL AND F.FORMNAME = 'FrmPrescriptionEdit' "
        " LEFT JOIN (SELECT CUSCODE, INDATE, PRESERIAL, "
        "                   MAX(PTRADEAMT + PTAXAMT) AS PTRADEAMT, MAX(NSUPAMT + NVATAMT) AS NSUPAMT, "
        "                   SUM(OTC_CARD + OTC_CASH) AS PRICE_OTC, "
        "                   SUM(ETC_CASH) AS ETC_CASH, SUM(OTC_CASH) AS OTC_CASH, "
        "                   SUM(ETC_CARD) AS ETC_CARD, SUM(OTC_CARD) AS OTC_CARD, "
        "                   MAX(APPR_GUBUN) AS APPR_GUBUN, MAX(AUTOGUBUN) AS AUTOGUBUN, DaeRiSunab "
        "              FROM RT_PRES..CD_SUNAB "
        "             WHERE INDATE BETWEEN :d1 AND :d2 AND ")
        + countedApprovals()
        + QStringLiteral(
            "             GROUP BY CUSCODE, INDATE, PRESERIAL, DaeRiSunab) AS C "
            "   ON A.CUSCODE = C.CUSCODE AND A.INDATE = C.INDATE AND A.PRESERIAL = C.PRESERIAL ");
    // The filter is on B, the left-joined customer rows, so it also drops prescriptions without an
    // active customer. It must come before orderClause, which is appended as it is.
    if (withCustomer)
        sql += QStringLiteral(" WHERE B.CUSCODE = :cuscode ");
    sql += orderClause;
    // Collapsing after assembly removes the double blanks where the padded literal pieces meet,
    // and it leaves quoted values such as '' unchanged.
    return collapseBlankRuns(sql);
}

QString PrescriptionListStatement::collapseBlankRuns(const QString &sql)
{
    QString out;
    out.reserve(sql.size());
    bool inLiteral = false;
    // Only the space character counts as a blank; tabs and line breaks are copied as they are.
    // Each quote character is copied and flips the state, so an empty literal '' opens and closes
    // again. A space is dropped only outside a literal and only when the output already ends in
    // one: 'A  B' becomes 'A B', while a run of blanks inside quotes is kept.
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            // A doubled quote inside a literal toggles twice: it stays inside.
            inLiteral = !inLiteral;
        } else if (!inLiteral && c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' '))) {
            continue;
        }
        out += c;
    }
    return out;
}
