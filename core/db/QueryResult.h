#pragma once

#include "core/db/QueryRows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>

// Values bound to a statement's ":name" parameters, by name without the ':'.
using QueryBindings = QVariantHash;

// What running one batch gave: every row of its last result set, read into
// memory, and the rows its statements changed.
struct QueryResult
{
    bool ok = false;
    QString error;             // when not ok; masked
    bool hasResultSet = false; // a statement of the batch returned rows (maybe none)
    QStringList columns;
    QueryRows rows;
    qint64 rowsAffected = 0;   // summed over the batch's statements
    // The failure came from a broken connection (the link to the server is
    // lost, a database file cannot be read or opened any more): nothing more
    // can run on it.
    bool connectionLost = false;
    // The statement's command time-out ran out before the server's answer
    // (SQL Server). With connectionLost as well, the server answered its
    // cancel neither: it does not answer at all.
    bool timedOut = false;

    static QueryResult failure(const QString &error)
    {
        QueryResult r;
        r.error = error;
        return r;
    }
};
