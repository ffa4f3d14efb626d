#pragma once

#include <QSqlDatabase>
#include <QString>

// A QSQLITE connection of its own name for the life of the object; removed
// from Qt's connection list when the object goes.
class ScopedConnection
{
public:
    // Opens the database file (":memory:" for none).
    explicit ScopedConnection(const QString &fileName);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection &) = delete;
    ScopedConnection &operator=(const ScopedConnection &) = delete;

    bool isOpen() const;
    QString lastError() const;
    QSqlDatabase &database() { return m_db; }

    // Runs one statement; false with error set when it fails.
    bool exec(const QString &sql, QString *error);
    // Runs every statement of a script through SQLite itself (no splitting
    // of the text here); false with error set when one fails.
    bool execScript(const QString &script, QString *error);

private:
    QString m_name;
    QSqlDatabase m_db;
};
