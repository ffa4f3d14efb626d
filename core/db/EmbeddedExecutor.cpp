#include "core/db/EmbeddedExecutor.h"

#include "core/db/AdoField.h"
#include "core/db/DbSite.h"

#include <QElapsedTimer>
#include <QThread>

#include <sqlite3.h>

namespace {

bool isBusy(int rc)
{
    return (rc & 0xff) == SQLITE_BUSY;
}

QString errorText(sqlite3 *db)
{
    return QString::fromUtf8(sqlite3_errmsg(db));
}

// Whether a database file of the connection is gone from where it was
// opened (deleted, moved, its folder or share unreachable), as the file
// layer tells it.
bool aDatabaseFileIsGone(sqlite3 *db)
{
    for (int i = 0;; ++i) {
        const char *schema = sqlite3_db_name(db, i);
        if (!schema)
            return false;
        const char *file = sqlite3_db_filename(db, schema);
        if (!file || !*file)
            continue; // in memory
        int moved = 0;
        if (sqlite3_file_control(db, schema, SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved)
            return true;
    }
}

// Whether a result code says that the connection's files are gone: an I/O
// error (a share that dropped, a disk that went away), a database file moved
// from under the connection, or a file that cannot be opened while a
// database file of the connection is gone. The connection cannot recover
// from these; a new one can, once the files are back. A file that cannot be
// opened while the database files are where they were is one of the
// engine's temporary files (a statement journal, a sort, in the temporary
// folder): that statement fails, the connection and its transaction stay
// sound. So does a temporary folder that cannot be found.
bool isLostFiles(sqlite3 *db, int rc)
{
    const int primary = rc & 0xff;
    if (rc == SQLITE_READONLY_DBMOVED)
        return true;
    if (rc == SQLITE_IOERR_GETTEMPPATH)
        return false;
    if (primary == SQLITE_IOERR)
        return true;
    if (primary == SQLITE_CANTOPEN)
        return aDatabaseFileIsGone(db);
    return false;
}

// The time one statement may wait for another connection's lock: the
// engine's own wait (the busy timeout) and the tries again after SQLITE_BUSY
// share DbSite::busyTimeoutMs from the statement's first try on. The engine
// returns SQLITE_BUSY at once, without its own wait, where waiting cannot
// help that try (a write that began on a snapshot another connection has
// since changed): the next try can then go through.
class BusyWait
{
public:
    explicit BusyWait(sqlite3 *db) : m_db(db) { m_timer.start(); }
    ~BusyWait()
    {
        if (m_shortened)
            sqlite3_busy_timeout(m_db, DbSite::busyTimeoutMs);
    }
    BusyWait(const BusyWait &) = delete;
    BusyWait &operator=(const BusyWait &) = delete;

    // Pauses before the next try and leaves the engine's wait in it only the
    // time that is left; false once the statement's time is over.
    bool pauseAgain()
    {
        const qint64 left = DbSite::busyTimeoutMs - m_timer.elapsed() - qint64(m_pauseMs);
        if (left <= 0)
            return false;
        QThread::msleep(m_pauseMs);
        m_pauseMs = qMin(m_pauseMs * 2, 100UL);
        sqlite3_busy_timeout(m_db, int(left));
        m_shortened = true;
        return true;
    }

private:
    sqlite3 *m_db;
    QElapsedTimer m_timer;
    unsigned long m_pauseMs = 5;
    bool m_shortened = false;
};

// Appends the current row of a statement to its rows, each cell as the
// engine holds it.
void appendRow(sqlite3_stmt *st, int columns, QueryRows &rows)
{
    for (int i = 0; i < columns; ++i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            rows.appendInteger(sqlite3_column_int64(st, i));
            break;
        case SQLITE_FLOAT:
            rows.appendReal(sqlite3_column_double(st, i));
            break;
        case SQLITE_TEXT: {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
            rows.appendText(text, sqlite3_column_bytes(st, i));
            break;
        }
        case SQLITE_BLOB: {
            const void *data = sqlite3_column_blob(st, i);
            rows.appendBlob(data, sqlite3_column_bytes(st, i));
            break;
        }
        default:
            rows.appendNull();
            break;
        }
    }
}

int bindValue(sqlite3_stmt *st, int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(st, index);
    if (AdoField::isWholeNumber(value))
        return sqlite3_bind_int64(st, index, value.toLongLong());
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(st, index, bytes.constData(), static_cast<sqlite3_uint64>(bytes.size()),
                                   SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(st, index, text.constData(), static_cast<sqlite3_uint64>(text.size()),
                                   SQLITE_TRANSIENT, SQLITE_UTF8);
    }
    }
}

struct Finalizer
{
    sqlite3_stmt *st = nullptr;
    ~Finalizer() { sqlite3_finalize(st); }
};

// Rows of one statement (or of the last one of several in one text) and
// the rows the statements changed.
struct Outcome
{
    bool hasColumns = false;
    QStringList columns;
    QueryRows rows;
    qint64 changes = 0;
};

class Runner
{
public:
    Runner(sqlite3 *db, const QueryBindings &bindings)
        : m_db(db)
        , m_bindings(bindings)
    {
    }

    // Runs every statement of an SQLite text. A statement that returns rows
    // replaces the result set of the batch.
    bool runText(const QString &sql, QueryResult &result)
    {
        const QByteArray utf8 = sql.toUtf8();
        const char *tail = utf8.constData();
        const char *end = tail + utf8.size();
        while (tail < end) {
            Finalizer guard;
            const char *next = nullptr;
            BusyWait wait(m_db);
            int rc;
            for (;;) {
                rc = sqlite3_prepare_v2(m_db, tail, static_cast<int>(end - tail), &guard.st, &next);
                if (!isBusy(rc) || !sqlite3_get_autocommit(m_db) || !wait.pauseAgain())
                    break;
            }
            if (rc != SQLITE_OK)
                return failEngine(result, rc);
            tail = next;
            if (!guard.st)
                continue; // blanks or a comment
            Outcome outcome;
            if (!runStatement(guard.st, wait, outcome, result))
                return false;
            if (outcome.hasColumns) {
                result.hasResultSet = true;
                result.columns = outcome.columns;
                result.rows = std::move(outcome.rows);
            } else {
                result.rowsAffected += outcome.changes;
            }
        }
        return true;
    }

    bool runSteps(const QList<tsql::Step> &steps, QueryResult &result)
    {
        for (const tsql::Step &step : steps) {
            if (step.kind == tsql::Step::Kind::Statement) {
                if (!runText(step.sql, result))
                    return false;
                continue;
            }
            QVariant chosen;
            if (!firstValue(step.sql, &chosen, result))
                return false;
            const bool condition = chosen.isValid() && !chosen.isNull() && chosen.toLongLong() != 0;
            if (!runSteps(condition ? step.thenSteps : step.elseSteps, result))
                return false;
        }
        return true;
    }

    // Runs a text whose rows are not a result set of the batch (a condition,
    // a pragma) and gives the first column of its first row.
    bool firstValue(const QString &sql, QVariant *value, QueryResult &result)
    {
        QueryResult inner;
        inner.ok = true;
        if (!runText(sql, inner)) {
            result.connectionLost = inner.connectionLost;
            return fail(result, inner.error);
        }
        result.rowsAffected += inner.rowsAffected;
        *value = inner.hasResultSet ? inner.rows.value(0, 0) : QVariant();
        return true;
    }

private:
    bool fail(QueryResult &result, const QString &error)
    {
        result.ok = false;
        result.error = error;
        return false;
    }

    // A failure of the engine, with its result code.
    bool failEngine(QueryResult &result, int rc)
    {
        result.connectionLost = isLostFiles(m_db, rc);
        return fail(result, errorText(m_db));
    }

    bool bind(sqlite3_stmt *st, QueryResult &result)
    {
        const int count = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= count; ++i) {
            const char *rawName = sqlite3_bind_parameter_name(st, i);
            if (!rawName)
                return fail(result, QStringLiteral("a statement uses a parameter without a name"));
            const QString name = QString::fromUtf8(rawName + 1);
            const auto it = m_bindings.constFind(name);
            if (it == m_bindings.constEnd())
                return fail(result, QStringLiteral("no value for the parameter :%1").arg(name));
            if (bindValue(st, i, it.value()) != SQLITE_OK)
                return fail(result, errorText(m_db));
        }
        return true;
    }

    bool runStatement(sqlite3_stmt *st, BusyWait &wait, Outcome &outcome, QueryResult &result)
    {
        if (!bind(st, result))
            return false;
        const int columns = sqlite3_column_count(st);
        outcome.hasColumns = columns > 0;
        for (int i = 0; i < columns; ++i)
            outcome.columns.append(QString::fromUtf8(sqlite3_column_name(st, i)));
        outcome.rows = QueryRows(columns);
        const sqlite3_int64 changesBefore = sqlite3_total_changes64(m_db);
        for (;;) {
            int rc = sqlite3_step(st);
            while (rc == SQLITE_ROW) {
                appendRow(st, columns, outcome.rows);
                rc = sqlite3_step(st);
            }
            if (rc == SQLITE_DONE)
                break;
            // Nothing of a statement that failed outside a transaction took
            // effect: it can run again.
            if (isBusy(rc) && outcome.rows.isEmpty() && sqlite3_get_autocommit(m_db) && wait.pauseAgain()) {
                sqlite3_reset(st);
                continue;
            }
            return failEngine(result, sqlite3_extended_errcode(m_db));
        }
        outcome.changes = sqlite3_total_changes64(m_db) - changesBefore;
        return true;
    }

    sqlite3 *m_db;
    const QueryBindings &m_bindings;
};

} // namespace

QueryResult EmbeddedExecutor::run(sqlite3 *db, const QString &tsqlText, const QueryBindings &bindings)
{
    QString error;
    // Written for the declared types of this connection's tables.
    const tsql::SqliteColumnTypes types(db);
    const std::shared_ptr<const tsql::Batch> batch = tsql::translateCached(tsqlText, &error, &types);
    if (!batch)
        return QueryResult::failure(error.isEmpty() ? QStringLiteral("the statement cannot be translated")
                                                    : error);
    return run(db, *batch, bindings);
}

QueryResult EmbeddedExecutor::run(sqlite3 *db, const tsql::Batch &batch, const QueryBindings &bindings)
{
    QueryResult result;
    if (!db)
        return QueryResult::failure(QStringLiteral("the connection is not open"));
    result.ok = true;
    Runner runner(db, bindings);
    runner.runSteps(batch.steps, result);
    return result;
}

bool EmbeddedExecutor::exec(sqlite3 *db, const QString &sqliteText, const QueryBindings &bindings,
                            QString *error, QVariant *firstValue, bool *connectionLost)
{
    QueryResult result;
    result.ok = true;
    Runner runner(db, bindings);
    QVariant value;
    if (!runner.firstValue(sqliteText, &value, result)) {
        if (error)
            *error = result.error;
        if (connectionLost)
            *connectionLost = result.connectionLost;
        return false;
    }
    if (firstValue)
        *firstValue = value;
    return true;
}
