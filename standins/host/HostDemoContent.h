#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

// The demo pharmacy's data: a day that looks like a real one, laid out
// relative to a moment (so the demo looks alive on any day) and the same for
// the same moment (a fixed seed). Today has prescriptions in every dispensing
// state, paid and unpaid, by card, cash receipt and combined payment, with
// sales over the counter; the weeks before hold the customers' history,
// approvals and cancellations, stock receipts and memos. Nothing of today
// lies after the moment.
class HostDemoContent
{
public:
    // Fills the databases attached to db under their names (RT_BASE, RT_PRES,
    // RT_DRUG), in one transaction; false with error set on a failure.
    static bool fill(QSqlDatabase &db, const QDateTime &now, QString *error);
};
