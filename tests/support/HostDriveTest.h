#pragma once

#include "support/TempDrive.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class ScopedConnection;

// A TempDrive with the host suite's part laid out: the host folder
// "C:\RT4400V6" with its INI file (the embedded engine, this PC as the
// server) and the data folder "C:\RT4400V6\DATA" with fresh embedded
// databases: empty here, with the demo content in DemoHostDriveTest.
class HostDriveTest : public TempDriveTest
{
protected:
    HostDriveTest();
    ~HostDriveTest() override;

    void SetUp() override;
    // Closes the shared connections and leaves the process without an
    // embedded site and with an empty DbConnString.
    void TearDown() override;
    virtual bool withDemoContent() const { return false; }

    // The connection string of the drive's data folder on the embedded
    // engine ("Provider=SQLite;Data Folder=C:\RT4400V6\DATA").
    static QString connectionString();

    // Local path of the data folder.
    QString dataFolder() const;
    // A connection of the test's own with RT_BASE, RT_PRES, RT_DRUG,
    // RT_EDISEND and RT_EDIRECE attached under their names, as the embedded
    // engine attaches them ("RT_PRES.CD_MONITOR").
    QSqlDatabase &database();

    // The moment the drive was laid out at (the demo's "now").
    QDateTime laidOutAt;

private:
    std::unique_ptr<ScopedConnection> m_connection;
};

class DemoHostDriveTest : public HostDriveTest
{
protected:
    bool withDemoContent() const override { return true; }
};
