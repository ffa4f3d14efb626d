/*
 * Builds the customer display tests' world and the tools that drive it. SetUp runs the host drive
 * setup first, then adds the host INI's server entry, a pharmacy name, the program folders, a link
 * to the announcer binary named in the registry, a silenced voice, and a cleared last state time.
 * The helpers write monitor rows through the test's own connection. They install triggers that
 * make the display's '3' to '0' write fail, get skipped or fail after writing, and they read back
 * rows, settings, announcements and logged statements. TearDown deletes the window and clears the
 * shared state SetUp set.
 */
#include "DisplayFixture.h"

#include "core/Unit_Const.h"
#include "core/host/MonitorTable.h"
#include "core/platform/IniFile.h"
#include "core/platform/Registry.h"
#include "core/platform/SystemInfo.h"
#include "display/CustomerDisplay.h"
#include "standins/host/HostDrive.h"
#include "support/LogCapture.h"
#include "support/WindowMouse.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

// The same day as monitor()'s default, tick()'s default date and the fake clock's start, so rows
// written without a day belong to the clock's today.
const QString DisplayFixture::kToday = QStringLiteral("20260315");
const QString DisplayFixture::kYesterday = QStringLiteral("20260314");

void DisplayFixture::SetUp()
{
    // The base setup runs first because the drive and database it creates are what every later
    // step writes into.
    HostDriveTest::SetUp();
    IniFile hostIni(HostDrive::localPath(drive.root(), HostDrive::iniFile()));
    ASSERT_TRUE(
        hostIni.writeString(QStringLiteral("DATAPATH"), QStringLiteral("PATH"), SystemInfo::computerName()));
    exec(QStringLiteral("INSERT INTO RT_BASE.APT_PHARM (NAME) VALUES ('늘푸른약국')"));

    ASSERT_TRUE(QDir().mkpath(drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus"))));
    const QString folder = drive.path(QStringLiteral("Quellmark/Update"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::link(QStringLiteral(TOLVANE_BIN_DIR "/Tessbar_gChime"),
                            folder + QStringLiteral("/Tessbar_gChime")));
    ASSERT_TRUE(Registry::writeString(Registry::RootKey::HKEY_CURRENT_USER,
                                      QStringLiteral("SOFTWARE\\Quellmark\\Update"), QStringLiteral("path"),
                                      QStringLiteral("C:\\Quellmark\\Update")));
    qputenv("TOLVANE_VOICE", "off");
    // The last state time is shared state that outlives a test, so it is cleared here and again in
    // TearDown to keep one test's poll mark out of the next.
    MonitorTable::setLastStateTime(QString(), QString());
}

void DisplayFixture::TearDown()
{
    // The QPointer holds null once the window has deleted itself, and deleting null does nothing,
    // so this works whether or not the test closed the window.
    delete window.data();
    MonitorTable::setLastStateTime(QString(), QString());
    TOptionSetting = {};
    HostDriveTest::TearDown();
    // The variable is removed only after the base teardown.
    qunsetenv("TOLVANE_VOICE");
}

bool DisplayFixture::showWindow(CustomerDisplay *display)
{
    window = display;
    // A null display returns false and nothing is shown.
    if (!window)
        return false;
    window->show();
    // The first activation clears FFirstActivate, so the wait ends once that activation has run.
    return WindowMouse::waitUntil([this] { return !window->FFirstActivate; });
}

void DisplayFixture::monitor(const QString &serial, const QString &name, const QString &cflag,
                                const QString &stateTime, const QString &day)
{
    exec(QStringLiteral(
             "INSERT INTO RT_PRES.CD_MONITOR (INDATE, PRESERIAL, PANAME, CFLAG, STATE_TIME, FORMNAME)"
             " VALUES (?, ?, ?, ?, ?, 'FrmPrescriptionEdit')"),
         {day, serial, name, cflag, stateTime});
}

void DisplayFixture::complete(const QString &serial, const QString &stateTime)
{
    // Every row with the serial is changed. An unknown serial changes nothing, and the statement
    // still succeeds.
    exec(QStringLiteral("UPDATE RT_PRES.CD_MONITOR SET CFLAG = '3', STATE_TIME = ? WHERE PRESERIAL = ?"),
         {stateTime, serial});
}

void DisplayFixture::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery query(database());
    // An ASSERT here leaves only this helper. The calling test keeps running with the failure
    // recorded.
    ASSERT_TRUE(query.prepare(sql)) << query.lastError().text().toStdString();
    for (const QVariant &value : values)
        query.addBindValue(value);
    ASSERT_TRUE(query.exec()) << sql.toStdString() << ": " << query.lastError().text().toStdString();
}

void DisplayFixture::refuseCalls(bool on)
{
    // The trigger fires only on a '3' to '0' change while REFUSE_CALLS holds any row. Turning it
    // on twice adds two rows, and turning it off deletes them all.
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS RT_PRES.REFUSE_CALLS (ON_ INTEGER)"));
    exec(QStringLiteral(
        "CREATE TRIGGER IF NOT EXISTS RT_PRES.refuse_calls BEFORE UPDATE OF CFLAG ON CD_MONITOR"
        " WHEN OLD.CFLAG = '3' AND NEW.CFLAG = '0' AND EXISTS (SELECT 1 FROM REFUSE_CALLS)"
        " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    exec(on ? QStringLiteral("INSERT INTO RT_PRES.REFUSE_CALLS VALUES (1)")
            : QStringLiteral("DELETE FROM RT_PRES.REFUSE_CALLS"));
}

void DisplayFixture::refuseCallOf(const QString &serial, Refusal refusal)
{
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS RT_PRES.REFUSE_ROWS (PRESERIAL TEXT, HOW TEXT)"));
    // Two triggers are made, one per action. ABORT gives RAISE(ABORT, 'refused'), which fails the
    // statement. IGNORE gives RAISE(IGNORE), which skips the row and lets the statement succeed
    // with nothing changed.
    for (const char *how : {"ABORT", "IGNORE"}) {
        const QString text = QString::fromLatin1(how);
        exec(QStringLiteral(
                 "CREATE TRIGGER IF NOT EXISTS RT_PRES.refuse_rows_%1 BEFORE UPDATE OF CFLAG ON CD_MONITOR"
                 " WHEN OLD.CFLAG = '3' AND NEW.CFLAG = '0'"
                 " AND EXISTS (SELECT 1 FROM REFUSE_ROWS WHERE PRESERIAL = OLD.PRESERIAL AND HOW = '%1')"
                 " BEGIN SELECT RAISE(%2); END")
                 .arg(text, text == QLatin1String("ABORT") ? QStringLiteral("ABORT, 'refused'") : text));
    }
    // The serial's earlier refusal is removed first, so each serial keeps at most one. None only
    // removes it.
    exec(QStringLiteral("DELETE FROM RT_PRES.REFUSE_ROWS WHERE PRESERIAL = ?"), {serial});
    if (refusal != Refusal::None)
        exec(QStringLiteral("INSERT INTO RT_PRES.REFUSE_ROWS VALUES (?, ?)"),
             {serial, refusal == Refusal::Error ? QStringLiteral("ABORT") : QStringLiteral("IGNORE")});
}

void DisplayFixture::loseAnswerOf(const QString &serial)
{
    exec(QStringLiteral("CREATE TABLE IF NOT EXISTS RT_PRES.LOSE_ANSWER (PRESERIAL TEXT)"));
    // RAISE(FAIL) ends the statement with an error and keeps its changes,
    // here the row's write and the trigger's own delete: once only.
    exec(QStringLiteral("CREATE TRIGGER IF NOT EXISTS RT_PRES.lose_answer AFTER UPDATE OF CFLAG ON CD_MONITOR"
                        " WHEN OLD.CFLAG = '3' AND NEW.CFLAG = '0'"
                        " AND EXISTS (SELECT 1 FROM LOSE_ANSWER WHERE PRESERIAL = OLD.PRESERIAL)"
                        " BEGIN DELETE FROM LOSE_ANSWER WHERE PRESERIAL = OLD.PRESERIAL;"
                        " SELECT RAISE(FAIL, 'the connection was lost'); END"));
    // Each call adds a row, but the trigger deletes every row of the serial on its first firing,
    // so one failure is reported whatever the count.
    exec(QStringLiteral("INSERT INTO RT_PRES.LOSE_ANSWER VALUES (?)"), {serial});
}

QStringList DisplayFixture::statementsOf(const std::function<void()> &action)
{
    QStringList statements;
    {
        // Capture covers only this block, so the log is read while it is still held and nothing
        // later is caught.
        LogCapture log;
        action();
        for (const QString &line : log.lines()) {
            static const QRegularExpression runs(QStringLiteral("query (\\w+) runs (.*)$"));
            const QRegularExpressionMatch match = runs.match(line);
            if (!match.hasMatch())
                continue;
            const QString sql = match.captured(2);
            // The tests run in order and the first match wins. For example, "query qry2 runs
            // SELECT ... WHERE CFLAG = '3'" becomes "qry2 look", while an UPDATE that also holds
            // "STATE_TIME >" would count as a change test. Unmatched SQL is kept, with its
            // whitespace simplified.
            const QString kind = sql.contains(QLatin1String("STATE_TIME >")) ? QStringLiteral("change test")
                : sql.contains(QLatin1String("COUNT(*)"))                    ? QStringLiteral("waiting count")
                : sql.contains(QLatin1String("CFLAG IN ('1','2')"))          ? QStringLiteral("waiting rows")
                : sql.contains(QLatin1String("PS_MAIN"))                     ? QStringLiteral("card")
                : sql.contains(QLatin1String("UPDATE"))                      ? QStringLiteral("claim")
                : sql.contains(QLatin1String("CFLAG = '3'"))                 ? QStringLiteral("look")
                                                                             : sql.simplified();
            statements << match.captured(1) + QLatin1Char(' ') + kind;
        }
    }
    return statements;
}

QString DisplayFixture::row(const QString &serial)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT CFLAG, STATE_TIME FROM RT_PRES.CD_MONITOR WHERE PRESERIAL = ?"));
    query.addBindValue(serial);
    // A failed query and an absent row both give "missing".
    if (!query.exec() || !query.next())
        return QStringLiteral("missing");
    // For example "0 10:00:05". A NULL time shows as an empty text after the space.
    return query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
}

void DisplayFixture::tick(const QTime &time, const QDate &day)
{
    clock.set(QDateTime(day, time));
    // The timer handler is called directly after the clock is set, so a tick needs no real timer
    // and sees exactly the given time.
    window->tmr1Timer();
}

void DisplayFixture::setFormSetting(const QString &key, const QString &value)
{
    IniFile settings(drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus/Setting.ini")));
    ASSERT_TRUE(settings.writeString(QStringLiteral("FormSetting"), key, value));
}

QString DisplayFixture::formSetting(const QString &key) const
{
    // "(none)" stands for a key that is absent from the [FormSetting] section.
    return IniFile(drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus/Setting.ini")))
        .readString(QStringLiteral("FormSetting"), key, QStringLiteral("(none)"));
}

QStringList DisplayFixture::announcements() const
{
    QStringList texts;
    const QString record = QString::fromUtf8(drive.readFile(QStringLiteral("standins/voice.log")));
    for (const QString &line : record.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        texts << line.section(QLatin1Char('\t'), 1, 1);
    return texts;
}

bool DisplayFixture::waitForAnnouncements(int count)
{
    // The condition is tested repeatedly with a limit of 10000, the same unit
    // WindowMouse::waitUntil uses in showWindow.
    return WindowMouse::waitUntil([this, count] { return announcements().size() >= count; }, 10000);
}

