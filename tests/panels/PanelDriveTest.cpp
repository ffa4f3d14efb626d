/*
 * Sets up each panel test: the program folder on the host drive and the connection string, then
 * SQL on the test's connection.
 */
#include "PanelDriveTest.h"

#include "core/Unit_Const.h"
#include "support/PrescriptionRows.h"

#include <QDir>

void PanelDriveTest::SetUp()
{
    HostDriveTest::SetUp();
    QDir().mkpath(drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus")));
    DbConnString = connectionString();
}

void PanelDriveTest::exec(const QString &sql)
{
    PrescriptionRows(database()).exec(sql);
}
