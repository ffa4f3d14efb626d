#pragma once

#include "core/db/DbEngine.h"

struct sqlite3;

// The embedded engine: one SQLite file per host database in the data folder.
class EmbeddedEngine : public DbEngine
{
public:
    EmbeddedEngine(const QString &mainConnectionString, const QString &dataFolder);

    // Makes a fresh connection (an in-memory main database) ready: busy
    // timeout, each database attached under its name from "<name>.sqlite"
    // of the data folder with mode=rw, WAL journal on each, and the run-time
    // functions of the T-SQL translation.
    static bool prepareConnection(sqlite3 *db, const QString &dataFolder, const QStringList &databases,
                                  QString *error);
    // Whether a name can be attached: letters, digits and '_', not starting
    // with a digit.
    static bool isValidDatabaseName(const QString &name);

    ConnectionTarget::Engine kind() const override { return ConnectionTarget::Engine::Embedded; }
    QString databaseFileName(const QString &name) const override;
    bool loginProbe(const QString &connectionString, const QString &user, QString *error) override;
    bool databaseRegistered(const QString &name) override;
    bool forgetDatabase(const QString &name, QString *error) override;
    bool attachDatabase(const QString &name, const QString &connectionString, QString *error) override;
    bool probeDatabase(const QString &name, const QString &connectionString, QString *error) override;
    bool setMultiUser(const QString &name, QString *error) override;

private:
    // Opens the database files on a connection of its own and closes it.
    bool openFiles(const QStringList &names, QString *error) const;
};
