#pragma once

#include "core/db/AdoConnection.h"
#include "core/db/AdoField.h"
#include "core/db/QueryResult.h"

#include <QFlags>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

// The query component of the forms (qry1, qryADOQT, ...): a connection
// string (or a connection of its own), a T-SQL statement text with ":name"
// parameters, and the rows of its result.
//
// open() runs the statement and reads EVERY row into memory at once, as a
// client-side cursor does, so no statement stays open on the database. A
// batch that returns several result sets gives its last one (an IF EXISTS
// ... SELECT ... ELSE SELECT runs exactly one SELECT; "UPDATE ...; SELECT
// ..." gives the SELECT's rows). A statement that returns no result set
// makes open() fail after it ran, as ADO's Open does; execute() is for those.
//
// Nothing raises: a failure leaves the component closed, keeps its text
// (passwords masked) in lastError() and logs it on the category tolvane.db.
//
// The forms own their components (a QObject child named as the form names
// it, found with findChild); the Tag is componentTag/setComponentTag.
class AdoQuery : public QObject
{
    Q_OBJECT

public:
    enum class LocateOption { PartialKey = 0x1, CaseInsensitive = 0x2 };
    Q_DECLARE_FLAGS(LocateOptions, LocateOption)

    explicit AdoQuery(QObject *parent = nullptr);
    ~AdoQuery() override;

    // The connection string; statements run on the connection that the
    // process shares for it (DbConnectionPool).
    void setConnectionString(const QString &connectionString);
    QString connectionString() const;
    // A connection of one's own instead (its transaction, for example);
    // null returns to the connection string.
    void setConnection(AdoConnection *connection);
    AdoConnection *connection() const { return m_connection; }

    void setSql(const QString &sql);
    QString sql() const { return m_sql; }

    // How long (seconds) a statement of the component waits for the
    // server's answer on SQL Server before it gives up and fails; 0, the
    // default: without end. For the small statements that a timer runs by
    // itself, so that a server that hangs holds the user-interface thread up
    // for moments only (AdoConnection::run: a server that does not answer
    // then is away at once). The embedded engine does not use it.
    void setCommandTimeout(int seconds) { m_commandTimeout = qMax(0, seconds); }
    int commandTimeout() const { return m_commandTimeout; }

    // ":name" parameters (given with or without the ':'). Values stay bound
    // until changed or cleared; a value a statement does not use is ignored.
    void bindValue(const QString &name, const QVariant &value);
    void clearBindings();

    // Runs the statement and keeps its last result set: true when it has one
    // (even without rows); false on failure or without a result set.
    bool open();
    // Runs the statement and keeps no rows: true when it ran.
    bool execute();
    // Runs the statement: true when it ran; active afterwards exactly when it
    // gave a result set.
    bool run();
    void close();
    bool isActive() const { return m_active; }
    // Rows the last run changed (all statements of the batch).
    qint64 rowsAffected() const { return m_rowsAffected; }
    QString lastError() const { return m_lastError; }
    // How many statements of the component have run out of their command
    // time-out so far: a caller that runs several looks whether one of them
    // gave up on a server that does not answer in time.
    int timeOuts() const { return m_timeOuts; }

    int recordCount() const { return m_rows.rowCount(); }
    // 1-based number of the current row; 0 without rows.
    int recNo() const { return m_rows.isEmpty() ? 0 : m_row + 1; }
    bool setRecNo(int recNo);
    void first();
    void next();
    void prior();
    void last();
    // Past the last row (also: no rows), before the first row (also: no rows).
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }

    // Makes the first row whose fields match current; false (current row
    // unchanged) when none does. PartialKey: a field's text begins with the
    // value; CaseInsensitive: texts compare without case. Several fields:
    // each with its value, all must match.
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions options = {});

    // Fields of the current row; the name is compared case-insensitively and
    // the first column of that name counts.
    AdoField fieldByName(const QString &name) const;
    AdoField field(int index) const;
    bool hasField(const QString &name) const { return columnIndex(name) >= 0; }
    int columnIndex(const QString &name) const;
    QStringList fieldNames() const { return m_columns; }
    int fieldCount() const { return int(m_columns.size()); }
    // Any cell of the result (grids).
    QVariant value(int row, int column) const;
    // Whether two cells of a column read as the same text (grids' groups).
    bool sameText(int row, int otherRow, int column) const { return m_rows.sameText(row, otherRow, column); }

    int tag() const;
    void setTag(int tag);

signals:
    // Opened or closed.
    void activeChanged(bool active);
    void currentRowChanged(int recNo);

private:
    void setCurrent(int row, bool bof, bool eof);
    bool fail(const QString &error);

    QString m_connectionString;
    QString m_sql;
    QPointer<AdoConnection> m_connection;
    QueryBindings m_bindings;
    int m_commandTimeout = 0;
    bool m_active = false;
    QStringList m_columns;
    QHash<QString, int> m_columnIndex; // case-folded name -> first column
    QueryRows m_rows;
    int m_row = -1;
    bool m_bof = true;
    bool m_eof = true;
    qint64 m_rowsAffected = 0;
    int m_timeOuts = 0;
    QString m_lastError;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(AdoQuery::LocateOptions)
