#pragma once

#include <QString>

// The statements of the label print: the dosage groups of a prescription,
// its drug lines for the label sheets, and the drug-label row of one drug
// (RT_DRUG..CD_LABEL), which the single-drug label reads and creates on
// first use.
//
// They are T-SQL, as the host's server runs them; the embedded engine
// translates them. Values enter as bound parameters, never as text of the
// statement. Numbers come back as numbers (QUAN, QUAN_TIME, DAYS; NULL where
// a label shows nothing): the label print writes them as text itself, so
// that both engines print the same text.
class LabelStatements
{
public:
    // Parameter names, as AdoQuery::bindValue takes them.
    static QString serialParameter() { return QStringLiteral("preserial"); }
    static QString drugParameter() { return QStringLiteral("drugcode"); }
    static QString drugNameParameter() { return QStringLiteral("lb_drug"); }
    static QString strengthParameter() { return QStringLiteral("lb_dan"); }

    // One row per dosage group of the prescription, the most days first:
    // NAMECNT (drug lines of the group), ETCNAME, TAKE_MEDI, EFFCT, QUAN,
    // QUAN_TIME, DAYS and INOUT_GUBUN (the kind as the label names it).
    //  - By usage "0": the lines grouped by internal or external use, times,
    //    days, usage and efficacy (the largest non-empty efficacy text of the
    //    drug's guidance rows); QUAN NULL.
    //  - By usage "1": internal lines other than syrups grouped by use,
    //    times, days and usage (QUAN NULL, "내복약"); internal syrups also by
    //    dose (EFFCT 'S', QUAN the whole dose, "시럽제"); external lines one
    //    row per drug (and usage, times, days and dose), with the drug's
    //    efficacy as above (TAKE_MEDI the drug's strength without its unit,
    //    QUAN the whole dose, "외용약").
    // Empty for any other flag: no groups.
    static QString dosageGroups(const QString &byUsage);

    // The drug lines of the prescription for the label sheets, in line
    // order: ETCNAME, TAKE_MEDI, EFFCT ('S' syrup, 'O' external, else ''),
    // QUAN, QUAN_TIME, DAYS (NULL for an external line) and INOUT_GUBUN
    // ('시럽', '외용약' or '내복약', tested in that order).
    static QString sheetLines();

    // The drug-label row of a drug: LB_DRUGCODE, LB_DRUG, LB_DAN, LB_SAVE,
    // LB_EFFCT, LB_PRINT_OP, LB_INPUT_OP.
    static QString labelRow();
    // The drug's own name ETCNAME and its strength DRUG_DAN (EFFCTNAME
    // without EFFCTUNIT) from the drug master.
    static QString drugStrength();
    // A new drug-label row: the drug, its name and strength, empty storage
    // text, printed by hand, made by the label print.
    static QString insertLabelRow();
};
