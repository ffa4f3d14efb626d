/*
 * Runs a statement on its own connection or on the pooled one for its connection string, then
 * keeps the whole last result set in memory and moves through it with a current row and bof/eof
 * flags. run() does the work, and open() and execute() call it and then demand or discard a result
 * set. Every failure passes through fail(), which stores the masked error text and returns false.
 * Cursor moves go through setCurrent, and field lookups use the case-folded column index that
 * run() builds.
 */
#include "core/db/AdoQuery.h"

#include "core/db/AdoConnection.h"
#include "core/db/ConnectionString.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/DbLog.h"
#include "core/platform/Tag.h"

#include <algorithm>

namespace {

QString parameterName(const QString &name)
{
    return name.startsWith(QLatin1Char(':')) ? name.mid(1) : name;
}

// A null or invalid wanted value matches only a null cell. Numbers are compared as doubles only
// when no option is set and the cell is numeric or its text reads as a number, so cell "5.0"
// matches wanted 5. Otherwise both sides go through AdoField::asString: wanted 5 compares as the
// text "5", and with PartialKey the cell "50" matches it.
bool matches(const QVariant &cell, const QVariant &wanted, AdoQuery::LocateOptions options)
{
    const AdoField field(QString(), cell);
    if (!wanted.isValid() || wanted.isNull())
        return field.isNull();
    if (field.isNull())
        return false;
    const bool textCompare = !AdoField::isNumber(wanted) || options != AdoQuery::LocateOptions();
    if (!textCompare) {
        bool ok = false;
        field.asString().trimmed().toDouble(&ok);
        if (AdoField::isNumber(cell) || ok)
            return field.asFloat() == wanted.toDouble();
    }
    const QString text = field.asString();
    const QString key = AdoField(QString(), wanted).asString();
    const Qt::CaseSensitivity cs = options.testFlag(AdoQuery::LocateOption::CaseInsensitive) ? Qt::CaseInsensitive
                                                                                            : Qt::CaseSensitive;
    if (options.testFlag(AdoQuery::LocateOption::PartialKey))
        return text.startsWith(key, cs);
    return text.compare(key, cs) == 0;
}

} // namespace

AdoQuery::AdoQuery(QObject *parent)
    : QObject(parent)
{
}

AdoQuery::~AdoQuery() = default;

void AdoQuery::setConnectionString(const QString &connectionString)
{
    m_connectionString = connectionString;
}

QString AdoQuery::connectionString() const
{
    return m_connection ? m_connection->connectionString() : m_connectionString;
}

void AdoQuery::setConnection(AdoConnection *connection)
{
    m_connection = connection;
}

void AdoQuery::setSql(const QString &sql)
{
    m_sql = sql;
}

void AdoQuery::bindValue(const QString &name, const QVariant &value)
{
    m_bindings.insert(parameterName(name), value);
}

void AdoQuery::clearBindings()
{
    m_bindings.clear();
}

bool AdoQuery::fail(const QString &error)
{
    m_lastError = ConnectionString::maskSecrets(error);
    qCWarning(lcDb).noquote() << "query" << objectName() << "failed:" << m_lastError;
    return false;
}

bool AdoQuery::run()
{
    // Closing first means a failed run leaves the component closed, with no rows from the previous
    // run.
    close();
    m_lastError.clear();
    m_rowsAffected = 0;
    // An empty or all-blank statement fails before any connection is looked up.
    if (std::all_of(m_sql.cbegin(), m_sql.cend(), [](QChar c) { return c.isSpace(); }))
        return fail(QStringLiteral("no statement to run"));
    AdoConnection *connection = m_connection;
    if (!connection) {
        QString error;
        connection = DbConnectionPool::connectionFor(m_connectionString, &error);
        if (!connection)
            return fail(error);
    }
    qCDebug(lcDb).noquote() << "query" << objectName() << "runs" << ConnectionString::maskSecrets(m_sql);
    QueryResult result = connection->run(m_sql, m_bindings, m_commandTimeout);
    // Counted whether or not the result is ok, before the failure check returns.
    if (result.timedOut)
        ++m_timeOuts;
    if (!result.ok)
        return fail(result.error);
    m_rowsAffected = result.rowsAffected;
    if (!result.hasResultSet)
        return true;
    m_columns = result.columns;
    for (int i = 0; i < m_columns.size(); ++i) {
        // Names that differ only in case keep their first column: with columns "ID" and "id", "id"
        // maps to 0.
        const QString key = m_columns.at(i).toCaseFolded();
        if (!m_columnIndex.contains(key))
            m_columnIndex.insert(key, i);
    }
    m_rows = std::move(result.rows);
    m_active = true;
    // Right after a run the cursor is on row 0 with bof set. Eof is set only when there are no
    // rows, and then both flags are set.
    m_row = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    emit activeChanged(true);
    emit currentRowChanged(recNo());
    return true;
}

bool AdoQuery::open()
{
    if (!run())
        return false;
    if (!m_active)
        return fail(QStringLiteral("the statement returns no result set"));
    return true;
}

bool AdoQuery::execute()
{
    if (!run())
        return false;
    // The rows are dropped again, so a statement with a result set still leaves the component
    // closed, after activeChanged(true) and then activeChanged(false).
    if (m_active)
        close();
    return true;
}

void AdoQuery::close()
{
    const bool wasActive = m_active;
    m_active = false;
    m_columns.clear();
    m_columnIndex.clear();
    m_rows.clear();
    m_row = -1;
    m_bof = true;
    m_eof = true;
    if (wasActive)
        emit activeChanged(false);
}

void AdoQuery::setCurrent(int row, bool bof, bool eof)
{
    // Only a change of row index emits. A move that changes just bof or eof stays silent, as
    // next() at the last row does.
    const bool moved = row != m_row;
    m_row = row;
    m_bof = bof;
    m_eof = eof;
    if (moved)
        emit currentRowChanged(recNo());
}

bool AdoQuery::setRecNo(int recNo)
{
    if (recNo < 1 || recNo > m_rows.rowCount())
        return false;
    setCurrent(recNo - 1, false, false);
    return true;
}

void AdoQuery::first()
{
    setCurrent(m_rows.isEmpty() ? -1 : 0, true, m_rows.isEmpty());
}

void AdoQuery::last()
{
    setCurrent(m_rows.rowCount() - 1, m_rows.isEmpty(), true);
}

void AdoQuery::next()
{
    // At the last row the cursor stays where it is and only eof is set; bof is also set only when
    // there are no rows.
    if (m_row + 1 < m_rows.rowCount())
        setCurrent(m_row + 1, false, false);
    else
        setCurrent(m_row, m_rows.isEmpty(), true);
}

void AdoQuery::prior()
{
    if (m_row > 0)
        setCurrent(m_row - 1, false, false);
    else
        setCurrent(m_row, true, m_rows.isEmpty());
}

bool AdoQuery::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    return locate(QStringList{field}, QVariantList{value}, options);
}

bool AdoQuery::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    if (fields.isEmpty() || fields.size() != values.size())
        return false;
    QList<int> columns;
    for (const QString &name : fields) {
        const int column = columnIndex(name);
        if (column < 0)
            return false;
        columns.append(column);
    }
    // The search always starts at row 0, not at the current row. An unknown field name above makes
    // locate fail before any row is tested.
    for (int row = 0; row < m_rows.rowCount(); ++row) {
        bool all = true;
        for (int i = 0; i < columns.size() && all; ++i)
            all = matches(m_rows.value(row, columns.at(i)), values.at(i), options);
        if (all) {
            setCurrent(row, false, false);
            return true;
        }
    }
    return false;
}

int AdoQuery::columnIndex(const QString &name) const
{
    return m_columnIndex.value(name.toCaseFolded(), -1);
}

AdoField AdoQuery::field(int index) const
{
    // An index outside the columns, including -1 from an unknown name, gives a default field whose
    // exists() is false.
    if (index < 0 || index >= m_columns.size())
        return {};
    return AdoField(m_columns.at(index), m_rows.value(m_row, index));
}

AdoField AdoQuery::fieldByName(const QString &name) const
{
    return field(columnIndex(name));
}

QVariant AdoQuery::value(int row, int column) const
{
    return m_rows.value(row, column);
}

int AdoQuery::tag() const
{
    return componentTag(this);
}

void AdoQuery::setTag(int tag)
{
    setComponentTag(this, tag);
}

// Compiled here, not with the other meta-object code of the core, so that a
// program links the data access only when it uses it.
#include "moc_AdoQuery.cpp"
