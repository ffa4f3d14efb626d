#pragma once

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The host suite's databases as the embedded engine keeps them: one SQLite
// file per database in the data folder, named after the database with the
// engine's extension ("RT_BASE.sqlite" where SQL Server has "RT_BASE.MDF"),
// each holding the tables and columns the system uses, WAL-journalled.
class HostDatabases
{
public:
    // ".sqlite"
    static QString fileExtension();
    // RT_BASE, RT_PRES, RT_DRUG, RT_EDISEND, RT_EDIRECE: the databases every
    // connection attaches, in the order the start-up attaches them.
    static QStringList coreDatabaseNames();
    // The yearly archives of the two years before today's year
    // (YEAR_RT_2024, YEAR_RT_2025 in 2026).
    static QStringList yearlyDatabaseNames(const QDate &today = QDate::currentDate());
    // The file names of the core and yearly databases.
    static QStringList fileNames(const QDate &today = QDate::currentDate());

    // The schema (SQLite statements) of one database; the yearly databases
    // share one. Empty for an unknown name.
    static QString schema(const QString &databaseName);

    // Attaches the named databases of the data folder to db under their
    // names, as the embedded engine does; a missing file is an error (a plain
    // ATTACH would make an empty one).
    static bool attach(QSqlDatabase &db, const QString &dataFolder, const QStringList &names,
                       QString *error);

    // Creates the data folder (when missing) and every database file in it,
    // with the demo content when asked. Refuses when one of the files is
    // there already; on a failure removes the files it made. The demo content
    // is laid out relative to now, or to the current time.
    static bool create(const QString &dataFolder, bool withDemo, QString *error);
    static bool create(const QString &dataFolder, bool withDemo, const QDateTime &now,
                       QString *error);
};
