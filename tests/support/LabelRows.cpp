/*
 * Fills the prescription tables with test rows through PrescriptionRows::exec. drugs() adds seven
 * drugs to RT_DRUG with their indications and a single label row, and lines() writes seven lines
 * of one prescription serial using the codes D1 to D7 that drugs() adds.
 */
#include "support/LabelRows.h"

namespace LabelRows {

void drugs(PrescriptionRows rows)
{
    // The codes are not inserted in numeric order (D7 comes third), and D5 has no ingredient code,
    // strength or unit.
    rows.exec(QStringLiteral(
        "INSERT INTO RT_DRUG.CD_ETCGOODS (DRUGCODE, ETCNAME, PGT_GUBUN, SUNG_CODE, EFFCTNAME, EFFCTUNIT) VALUES"
        " ('D1', '아세펜정500mg', '0', '110701ATB', '500mg', 'mg'),"
        " ('D2', '록소펜정60mg', '1', '189301ATB', '60mg', 'mg'),"
        " ('D7', '레바미정100mg', '0', '221901ATB', '100mg', 'mg'),"
        " ('D3', '코푸시럽', '0', '130230ASY', '100mL', 'mL'),"
        " ('D5', '위장정', '0', NULL, NULL, NULL),"
        " ('D4', '베타손크림', '0', '141902ACR', '0.05%', '%'),"
        " ('D6', '무피연고', '0', '200101AOI', '10g', 'g')"));
    // D1 and D4 each have an empty indication as well as real ones, D5 has one, and the other
    // drugs have none.
    rows.exec(QStringLiteral("INSERT INTO RT_DRUG.CD_MC (DRUGCODE, INDIC_MEDI) VALUES ('D1', ''), ('D1', '해열진통'),"
                             " ('D5', '위장보호'), ('D4', ''), ('D4', '피부염'), ('D4', '가려움')"));
    // Only D1 has a label row.
    rows.exec(QStringLiteral("INSERT INTO RT_DRUG.CD_LABEL (LB_DRUGCODE, LB_DRUG, LB_DAN, LB_SAVE, LB_EFFCT,"
                             " LB_PRINT_OP, LB_INPUT_OP) VALUES ('D1', '아세펜정', '500', '실온 보관', '해열진통제',"
                             " '1', '1')"));
}

void line(PrescriptionRows rows, const QString &serial, int number, const QString &drug, double quan,
          double times, double days, const QString &usage, const QString &inOut)
{
    // The unit code is always '1'; the list binds the placeholders in order.
    rows.exec(QStringLiteral("INSERT INTO RT_PRES.PS_SUB_PHARM (PRESERIAL, SUB_SERIAL, DRUGCODE, UNITCODE, QUAN,"
                             " QUAN_TIME, DAYS, TAKE_MEDI, INOUT_GUBUN) VALUES (?, ?, ?, '1', ?, ?, ?, ?, ?)"),
              {serial, number, drug, quan, times, days, usage, inOut});
}

void lines(PrescriptionRows rows, const QString &serial)
{
    const QString afterMeals = QStringLiteral("식후 30분");
    const QString onSkin = QStringLiteral("환부에 바름");
    // INOUT_GUBUN takes "0" for the internal lines and "1" for the two external ones.
    const QString internal = QStringLiteral("0");
    const QString external = QStringLiteral("1");
    line(rows, serial, 1, QStringLiteral("D1"), 1, 3, 7, afterMeals, internal);
    line(rows, serial, 2, QStringLiteral("D2"), 1, 3, 5, afterMeals, internal);
    line(rows, serial, 3, QStringLiteral("D7"), 2, 3, 5, afterMeals, internal);
    // Quantities include fractions: 5.5 here, then 0.5 and 2.5.
    line(rows, serial, 4, QStringLiteral("D3"), 5.5, 3, 4, afterMeals, internal);
    // D5 is the only line taken twice a day for 14 days with its own usage text.
    line(rows, serial, 5, QStringLiteral("D5"), 0.5, 2, 14, QStringLiteral("취침 전"), internal);
    line(rows, serial, 6, QStringLiteral("D4"), 1, 2, 3, onSkin, external);
    line(rows, serial, 7, QStringLiteral("D6"), 2.5, 1, 2, onSkin, external);
}

} // namespace LabelRows
