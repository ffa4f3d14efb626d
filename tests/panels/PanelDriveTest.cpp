#include "PanelDriveTest.h"

#include "core/Unit_Const.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/DbSite.h"
#include "standins/host/HostDrive.h"
#include "support/PrescriptionRows.h"

#include <QDir>

void PanelDriveTest::SetUp()
{
    HostDriveTest::SetUp();
    QDir().mkpath(drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus")));
    DbConnString = QStringLiteral("Provider=SQLite;Data Folder=") + HostDrive::dataFolder();
}

void PanelDriveTest::TearDown()
{
    DbConnString.clear();
    DbConnectionPool::closeAll();
    DbSite::clearEmbedded();
}

void PanelDriveTest::exec(const QString &sql)
{
    PrescriptionRows(database()).exec(sql);
}
