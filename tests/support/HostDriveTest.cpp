/*
 * Lays the host folder and its databases out on the test drive before each test and undoes the
 * process-wide database state after it. database() opens one in-memory connection on first use,
 * attaches the core databases to it and reuses it for the rest of the test.
 */
#include "support/HostDriveTest.h"

#include "core/Unit_Const.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/DbSite.h"
#include "standins/host/HostDatabases.h"
#include "standins/host/HostDrive.h"
#include "standins/host/ScopedConnection.h"

HostDriveTest::HostDriveTest() = default;
HostDriveTest::~HostDriveTest() = default;

void HostDriveTest::SetUp()
{
    ASSERT_TRUE(drive.isValid());
    // The moment is taken once and passed to layOut, so the demo content and the test share the
    // same "now".
    laidOutAt = QDateTime::currentDateTime();
    QString error;
    // A failed layout ends the test here, with the reason in the message.
    ASSERT_TRUE(HostDrive::layOut(drive.root(), withDemoContent(), laidOutAt, &error))
        << error.toStdString();
}

void HostDriveTest::TearDown()
{
    // The connection string is cleared first, then the pooled connections closed and the embedded
    // site forgotten, so nothing leaks into the next test.
    DbConnString.clear();
    DbConnectionPool::closeAll();
    DbSite::clearEmbedded();
}

QString HostDriveTest::connectionString()
{
    return QStringLiteral("Provider=SQLite;Data Folder=") + HostDrive::dataFolder();
}

QString HostDriveTest::dataFolder() const
{
    return HostDrive::localPath(drive.root(), HostDrive::dataFolder());
}

QSqlDatabase &HostDriveTest::database()
{
    // Created on the first call only and destroyed with the fixture.
    if (!m_connection) {
        m_connection = std::make_unique<ScopedConnection>(QStringLiteral(":memory:"));
        QString error;
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a value;
        // a failed attach still returns the connection.
        EXPECT_TRUE(HostDatabases::attach(m_connection->database(), dataFolder(),
                                          HostDatabases::coreDatabaseNames(), &error))
            << error.toStdString();
    }
    return m_connection->database();
}
