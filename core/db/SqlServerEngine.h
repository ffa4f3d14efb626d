/*
 * Declares the SQL Server engine. It fills in DbEngine's virtual operations, and runMain is its
 * one private helper, which every catalog statement goes through on the main connection.
 */
#pragma once

#include "core/db/DbEngine.h"

// SQL Server: the host's server instance, reached through ODBC.
class SqlServerEngine : public DbEngine
{
public:
    // Both values go to DbEngine unchanged; mainConnectionString() later gives runMain its
    // connection.
    SqlServerEngine(const QString &mainConnectionString, const QString &dataFolder);

    ConnectionTarget::Engine kind() const override { return ConnectionTarget::Engine::SqlServer; }
    // The file name is the database name with ".MDF" added, so "Sales" gives "Sales.MDF".
    QString databaseFileName(const QString &name) const override;
    bool loginProbe(const QString &connectionString, const QString &user, QString *error) override;
    bool databaseRegistered(const QString &name) override;
    bool forgetDatabase(const QString &name, QString *error) override;
    // name is unused; only connectionString is opened.
    bool attachDatabase(const QString &name, const QString &connectionString, QString *error) override;
    bool probeDatabase(const QString &name, const QString &connectionString, QString *error) override;
    bool setMultiUser(const QString &name, QString *error) override;

private:
    // Runs a statement on the main connection.
    bool runMain(const QString &sql, QString *error, bool *hasRows = nullptr);
};
