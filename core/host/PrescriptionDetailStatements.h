#pragma once

#include <QString>

// The statements of the prescription detail: the drug lines of a
// prescription, the customer's earlier prescriptions, the drug lines of one
// of them, its totals and what was paid for it.
//
// They are T-SQL, as the host's server runs them; the embedded engine
// translates them. The prescription, the customer and the date enter as
// bound parameters (":preserial", ":cuscode", ":indate"), never as text of
// the statement.
class PrescriptionDetailStatements
{
public:
    // Parameter names, as AdoQuery::bindValue takes them.
    static QString serialParameter() { return QStringLiteral("preserial"); }
    static QString customerParameter() { return QStringLiteral("cuscode"); }
    static QString dateParameter() { return QStringLiteral("indate"); }

    // The drug lines of the prescription, in line order: SUBSERIAL, GUBUN (the
    // insurance kind of the line by its unit code), DRUGCODE, ETCNAME, QUAN,
    // QUAN_TIME, DAYS, USERPRICE, DRUPRICE, PGT_GUBUN, TAKE_MEDI, INOUT_GUBUN
    // and the storage place CD_NM_SALE ('' without one). With
    // pregnancyCaution the names of drugs to avoid in pregnancy begin with
    // "(임부)".
    static QString drugLines(bool pregnancyCaution);
    // The customer's `count` newest prescriptions whose serial is lower than
    // the prescription's: PRESERIAL, INDATE, ORDERNAME.
    static QString historyList(int count);
    // The drug lines of an earlier prescription, named from the host's own
    // drug table of the prescription database: GUBUN, QUAN, QUAN_TIME, DAYS,
    // PGT_GUBUN, DRUGCODE, SUBSERIAL, ETCNAME.
    static QString historyDrugs(bool pregnancyCaution);
    // The prescription's header amounts: 총약제비, 청구액, 입금 and their
    // neighbours.
    static QString totals();
    // What was approved for the prescription on its date and for its
    // customer, counted as the list counts it: PTRADEAMT (card, with VAT)
    // and NSUPAMT (cash receipt, with VAT), NULL without approvals.
    static QString paidAmounts();
};
