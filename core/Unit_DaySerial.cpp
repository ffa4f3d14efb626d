#include "core/Unit_DaySerial.h"

#include "core/Unit_Const.h"
#include "core/Unit_MsgBox.h"
#include "core/db/AdoConnection.h"
#include "core/platform/Clock.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDaySerial, "tolvane.core.dayserial")

namespace {

// The update lock (kept to the end of the transaction) makes a second
// reader of the same date on SQL Server wait, also for a row that does not
// exist yet; the embedded engine holds its write lock from BEGIN IMMEDIATE
// on and has no use for the hints.
const QString kRead = QStringLiteral(
    "SELECT TOP 1 CD_SE_BASE, CD_SE_SERIAL, OPENTIME FROM RT_BASE..CD_BASE WITH (UPDLOCK, HOLDLOCK) "
    " WHERE CD_DT_APPL = :date");
const QString kInsertOpened =
    QStringLiteral("INSERT INTO RT_BASE..CD_BASE (CD_DT_APPL, CD_SE_BASE, CD_SE_SERIAL, OPENTIME) "
                   " VALUES (:date, 0, :serial, :opentime)");
const QString kInsert = QStringLiteral(
    "INSERT INTO RT_BASE..CD_BASE (CD_DT_APPL, CD_SE_BASE, CD_SE_SERIAL) VALUES (:date, 0, :serial)");
const QString kUpdate =
    QStringLiteral("UPDATE RT_BASE..CD_BASE SET CD_SE_SERIAL = :serial WHERE CD_DT_APPL = :date");

const QString kOpeningCaption = QStringLiteral("개문시간확인");
const QString kOpeningText = QStringLiteral("개문시간이 부정확 합니다.| RT4400을 종료 후 재시작 해주십시오");

// The opening time counts as known only before nine o'clock.
const QString kLatestOpening = QStringLiteral("0900");

int columnOf(const QueryResult &result, const char *name)
{
    return int(result.columns.indexOf(QString::fromLatin1(name), 0));
}

} // namespace

bool AllocDaySerial(const QString &Date, QString &Serial)
{
    AdoConnection connection;
    connection.setConnectionString(DbConnString);
    QString error;
    bool lateOpening = false;
    QString serialText;

    if (!connection.beginTrans()) {
        error = connection.lastError();
    } else {
        const QueryResult read = connection.run(kRead, {{QStringLiteral("date"), Date}});
        if (!read.ok) {
            error = read.error;
        } else {
            int serial = 1;
            QString statement;
            QueryBindings bindings{{QStringLiteral("date"), Date}};
            if (read.rows.isEmpty()) {
                const QString now = Clock::now().toString(QStringLiteral("HHmm"));
                if (now < kLatestOpening) {
                    statement = kInsertOpened;
                    bindings.insert(QStringLiteral("opentime"), now);
                } else {
                    statement = kInsert;
                    lateOpening = true;
                }
            } else {
                const int column = columnOf(read, "CD_SE_SERIAL");
                serial = (column >= 0 ? read.rows.value(0, column).toInt() : 0) + 1;
                statement = kUpdate;
            }
            bindings.insert(QStringLiteral("serial"), serial);
            const QueryResult written = connection.run(statement, bindings);
            if (!written.ok)
                error = written.error;
            else if (!connection.commitTrans())
                error = connection.lastError();
            else
                serialText = QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'));
        }
        if (!error.isEmpty() && connection.inTransaction())
            connection.rollbackTrans();
    }
    connection.close();

    // The messages come after the transaction: a box that is up holds no lock.
    if (!error.isEmpty()) {
        qCWarning(lcDaySerial).noquote() << "no daily serial for" << Date << ":" << error;
        showPlainMessage(error);
        return false;
    }
    Serial = serialText;
    if (lateOpening) {
        ShowUserMsg(kOpeningCaption, kOpeningText, QStringLiteral("확인"), 2);
        return false;
    }
    return true;
}

QString MakeDaySerialNo(const QString &Date)
{
    QString serial;
    AllocDaySerial(Date, serial);
    return serial.isEmpty() ? QString() : Date + serial;
}
