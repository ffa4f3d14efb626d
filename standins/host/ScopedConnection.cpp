/*
 * Gives each object its own uniquely named QSQLITE connection, opened in the constructor and
 * removed in the destructor. exec goes through QSqlQuery, while execScript hands the whole text to
 * sqlite3_exec on the driver's raw handle.
 */
#include "standins/host/ScopedConnection.h"

#include <QAtomicInteger>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

namespace {

QString nextConnectionName()
{
    static QAtomicInteger<quint32> counter;
    // The atomic counter keeps names distinct across threads; the first name is
    // tolvane_hoststandin_1.
    return QStringLiteral("tolvane_hoststandin_%1").arg(counter.fetchAndAddRelaxed(1) + 1);
}

} // namespace

ScopedConnection::ScopedConnection(const QString &fileName)
    : m_name(nextConnectionName())
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    m_db.setDatabaseName(fileName);
    m_db.open();
}

ScopedConnection::~ScopedConnection()
{
    m_db.close();
    // Dropping this copy first leaves removeDatabase with no open reference to the connection.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

bool ScopedConnection::isOpen() const
{
    return m_db.isOpen();
}

QString ScopedConnection::lastError() const
{
    return m_db.lastError().text();
}

bool ScopedConnection::exec(const QString &sql, QString *error)
{
    QSqlQuery query(m_db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = query.lastError().text();
    return false;
}

bool ScopedConnection::execScript(const QString &script, QString *error)
{
    const QVariant handle = m_db.driver()->handle();
    sqlite3 *db = handle.isValid() ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
    if (!db) {
        if (error)
            *error = QStringLiteral("no SQLite handle");
        return false;
    }
    char *message = nullptr;
    const int rc = sqlite3_exec(db, script.toUtf8().constData(), nullptr, nullptr, &message);
    if (rc == SQLITE_OK)
        return true;
    if (error)
        *error = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
    // sqlite3_exec stops at the first failing statement; its message is allocated by SQLite and
    // freed here, and a null message is accepted.
    sqlite3_free(message);
    return false;
}
