#pragma once

#include <QString>

// The prescription list's statement: the prescriptions of a period with
// their customer, insurance kind, dispensing state and payment state, one
// row per prescription and kind of payment (single or combined).
//
// The statement is T-SQL, as the host's server runs it; the embedded engine
// translates it. The period and the customer enter as bound parameters
// (":d1", ":d2", ":cuscode"), never as text of the statement.
class PrescriptionListStatement
{
public:
    // Parameter names, as AdoQuery::bindValue takes them.
    static QString fromDateParameter() { return QStringLiteral("d1"); }
    static QString toDateParameter() { return QStringLiteral("d2"); }
    static QString customerParameter() { return QStringLiteral("cuscode"); }

    // The ORDER BY clauses of the list's order rules.
    static QString defaultOrderClause();  // " ORDER BY INDATE DESC, DAY_SERIAL DESC "
    static QString previousOrderClause(); // " ORDER BY INDATE DESC, INTIME DESC "

    // The condition on RT_PRES..CD_SUNAB rows that count as paid: card
    // approvals of every kind, other companies' card and cash, proxy
    // approvals, and cash receipts that are not the automatic receipt of a
    // cash payment (a receipt whose AUTOGUBUN is NULL is a real one). The
    // one test of "already paid": the detail's paid amount counts the same
    // rows, and the payment windows offer only items without such a row.
    // Alias: the correlation name of the table ("A" gives "A.APPR_GUBUN");
    // empty for the bare column names.
    static QString countedApprovals(const QString &alias = QString());

    // The whole statement: the list's sources, with the customer condition
    // when withCustomer, then orderClause (a whole " ORDER BY ..." text),
    // with every run of blanks outside its text literals made one blank.
    static QString build(bool withCustomer, const QString &orderClause);

    // Every run of blanks of the statement text made one blank; the text
    // literals ('...', quotes doubled inside) are values and stay as they are.
    static QString collapseBlankRuns(const QString &sql);
};
