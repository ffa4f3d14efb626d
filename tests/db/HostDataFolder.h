#pragma once

#include <QString>
#include <QStringList>

// The five host database files ("RT_BASE.sqlite", ...) with a few tables
// each, in a data folder below the current TempDrive ("C:\RT4400V6\DATA"
// unless another Windows path is given). Written with SQLite directly, not
// through the code under test.
class HostDataFolder
{
public:
    explicit HostDataFolder(const QString &windowsFolder = QStringLiteral("C:\\RT4400V6\\DATA"));

    // Creates the folder and the files; false (with the reason) on failure.
    bool create(QString *error = nullptr);

    QString windowsPath() const { return m_windows; }
    QString localPath() const;
    QString filePath(const QString &database) const;
    // "Provider=SQLite;Data Folder=<the folder>".
    QString connectionString() const;

    // Runs SQLite text on one database file; false on failure.
    bool exec(const QString &database, const QString &sql, QString *error = nullptr) const;
    // Runs SQLite text on one file without waiting for locks; the SQLite result code.
    int tryExec(const QString &database, const QString &sql) const;
    // The first column of the first row of a statement on one file.
    QString scalar(const QString &database, const QString &sql) const;

private:
    QString m_windows;
};
