#include "support/HostDriveTest.h"

#include "standins/host/HostDatabases.h"
#include "standins/host/HostDrive.h"
#include "standins/host/ScopedConnection.h"

HostDriveTest::HostDriveTest() = default;
HostDriveTest::~HostDriveTest() = default;

void HostDriveTest::SetUp()
{
    ASSERT_TRUE(drive.isValid());
    laidOutAt = QDateTime::currentDateTime();
    QString error;
    ASSERT_TRUE(HostDrive::layOut(drive.root(), withDemoContent(), laidOutAt, &error))
        << error.toStdString();
}

QString HostDriveTest::dataFolder() const
{
    return HostDrive::localPath(drive.root(), HostDrive::dataFolder());
}

QSqlDatabase &HostDriveTest::database()
{
    if (!m_connection) {
        m_connection = std::make_unique<ScopedConnection>(QStringLiteral(":memory:"));
        QString error;
        EXPECT_TRUE(HostDatabases::attach(m_connection->database(), dataFolder(),
                                          HostDatabases::coreDatabaseNames(), &error))
            << error.toStdString();
    }
    return m_connection->database();
}
