/*
 * Prepares a temporary drive laid out like the host for each main-program test. SetUp resets the
 * global setting records, ProgramDir and DbConnString, and creates the program folder. Unless
 * wantsHost is overridden to false, it then lays out the host databases and only afterwards sets
 * the connection string. TearDown releases the environment, closes the pooled connections and
 * clears the embedded sites and the string. The SQL helpers open their own connection to
 * RT_BASE.sqlite on every call. PaymentStandin swaps the global CardReadPause while it lives.
 */
#include "MainTestDrive.h"

#include "core/Unit_Const.h"
#include "core/Unit_Setting.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/DbSite.h"
#include "payment/PaymentFlow.h"
#include "standins/host/HostDatabases.h"
#include "standins/host/HostDrive.h"
#include "standins/host/ScopedConnection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlQuery>

void MainDriveTest::SetUp()
{
    TFormSetting = TFormSettingRecord();
    TPharmSetting = TPharmSettingRecord();
    TReportRecord = TReportRecordRecord();
    ProgramDir = QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\");
    QDir().mkpath(drive.path("RT4400V6/Contents/TolvanePlus"));
    DbConnString.clear();
    // Without a host the test body runs with an empty DbConnString and no databases on the drive.
    if (!wantsHost())
        return;
    QString error;
    // A failed layout ends SetUp here with DbConnString still empty, and the test body is then
    // skipped.
    ASSERT_TRUE(layOutHost(wantsDemo(), &error)) << error.toStdString();
    DbConnString = QStringLiteral("Provider=SQLite;Data Folder=C:\\RT4400V6\\DATA");
}

void MainDriveTest::TearDown()
{
    ReleaseEnvironment();
    DbConnectionPool::closeAll();
    DbSite::clearEmbedded();
    DbConnString.clear();
}

bool MainDriveTest::layOutHost(bool withDemo, QString *error)
{
    return HostDrive::layOut(drive.root(), withDemo, QDateTime::currentDateTime(), error);
}

bool MainDriveTest::execBase(const QString &sql)
{
    ScopedConnection db(drive.path("RT4400V6/DATA/RT_BASE.sqlite"));
    QString error;
    const bool ok = db.execScript(sql, &error);
    // The failure is non-fatal, so the test goes on and the caller can still act on the returned
    // value.
    if (!ok)
        ADD_FAILURE() << error.toStdString();
    return ok;
}

QString MainDriveTest::option(const QString &name)
{
    ScopedConnection db(drive.path("RT4400V6/DATA/RT_BASE.sqlite"));
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("SELECT OP_RESULT FROM PHARM_OPTION WHERE OP_NAME = ?"));
    q.addBindValue(name);
    if (!q.exec() || !q.next())
        return QStringLiteral("<none>");
    return q.value(0).toString();
}

int MainDriveTest::optionRows(const QString &name)
{
    ScopedConnection db(drive.path("RT4400V6/DATA/RT_BASE.sqlite"));
    QSqlQuery q(db.database());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM PHARM_OPTION WHERE OP_NAME = ?"));
    q.addBindValue(name);
    // The answer is -1 only when the query fails, which keeps it distinct from a count of 0 rows.
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

PaymentStandin::PaymentStandin() : m_previousPause(CardReadPause)
{
    CardReadPause = [this](int) {
        if (onReadPause)
            onReadPause();
    };
}

PaymentStandin::~PaymentStandin()
{
    // CardReadPause is restored to the value captured before the constructor replaced it.
    // StoreDayCountersNow is cleared rather than restored.
    CardReadPause = m_previousPause;
    StoreDayCountersNow = nullptr;
}

bool PaymentStandin::linkModule(const TempDrive &drive)
{
    return QFile::link(QStringLiteral(TOLVANE_BIN_DIR "/Tessbar_TolvanePlus.so"),
                       drive.path("RT4400V6/Contents/TolvanePlus/Tessbar_TolvanePlus.so"));
}
