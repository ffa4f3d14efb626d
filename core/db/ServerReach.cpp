#include "core/db/ServerReach.h"

#include "core/db/ConnectionString.h"
#include "core/db/ConnectionTarget.h"
#include "core/db/DbLog.h"
#include "core/db/DbSite.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager's wide characters are UTF-16");

namespace {

// One check of a server: a throw-away connection opened on a thread of its
// own. The thread touches nothing but this record, which both sides hold,
// and its own driver handles: a check that ends after the process has lost
// interest in it (the server was forgotten, the program is closing) does no
// harm.
enum class Outcome { Connected, Refused, Unreached };

struct Check
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    Outcome outcome = Outcome::Unreached;
    std::u16string reason; // why it did not connect, as the driver says it
};

// Whether a state of a failed connect's diagnostics says that the server was
// not reached: a connection failure (class 08), a time-out (HYT00, HYT01), or
// a warning beside them (class 01).
bool isReachState(const std::u16string &state)
{
    return state.rfind(u"08", 0) == 0 || state.rfind(u"01", 0) == 0 || state == u"HYT00" || state == u"HYT01";
}

void runCheck(const std::shared_ptr<Check> &check, std::u16string odbc)
{
    Outcome outcome = Outcome::Unreached;
    std::u16string reason;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))
        && SQL_SUCCEEDED(SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))
        && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(SQLULEN(DbSite::loginTimeoutSeconds)), 0);
        const SQLRETURN rc =
            SQLDriverConnectW(dbc, nullptr, reinterpret_cast<SQLWCHAR *>(odbc.data()), SQL_NTS, nullptr, 0,
                              nullptr, SQL_DRIVER_NOPROMPT);
        if (SQL_SUCCEEDED(rc)) {
            outcome = Outcome::Connected;
            SQLDisconnect(dbc);
        } else {
            // The server refused unless every state is one of reaching it.
            bool onlyReach = true;
            bool any = false;
            for (SQLSMALLINT record = 1;; ++record) {
                SQLWCHAR state[6] = {};
                SQLWCHAR message[512] = {};
                SQLINTEGER native = 0;
                SQLSMALLINT length = 0;
                if (!SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_DBC, dbc, record, state, &native, message,
                                                  SQLSMALLINT(std::size(message)), &length)))
                    break;
                const std::u16string stateText(reinterpret_cast<const char16_t *>(state));
                any = true;
                onlyReach = onlyReach && isReachState(stateText);
                if (reason.empty() && stateText.rfind(u"01", 0) != 0)
                    reason = reinterpret_cast<const char16_t *>(message);
            }
            outcome = any && !onlyReach ? Outcome::Refused : Outcome::Unreached;
            if (reason.empty())
                reason = u"the driver gives no reason";
        }
    } else {
        reason = u"the ODBC driver manager does not start";
    }
    // The copy of the connection string holds the password.
    std::fill(odbc.begin(), odbc.end(), u'\0');
    if (dbc != SQL_NULL_HDBC)
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    if (env != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, env);
    {
        const std::lock_guard<std::mutex> lock(check->mutex);
        check->outcome = outcome;
        check->reason = reason;
        check->done = true;
    }
    check->ended.notify_all();
}

enum class State { Untried, Answering, Doubtful, Away };

struct Server
{
    State state = State::Untried;
    QElapsedTimer lastAnswer;
    QElapsedTimer lastCheckEnded;
    std::shared_ptr<Check> check; // running, or ended and not yet looked at
    QString odbc;                 // what a check opens; holds the password: never logged
    QString checkedOdbc;          // what the check in `check` opens
    QString name;                 // the server as the connection string names it
    QString reason;               // why it is away
};

struct Registry
{
    QHash<QString, Server> servers;
    int startUpScopes = 0;
    QTimer *timer = nullptr;
};

Registry &registry()
{
    static Registry r;
    return r;
}

// The connection string of a check. FreeTDS, when it is left to choose the
// protocol, follows a login that got no answer with one in the old protocol
// of other servers, and that one waits without end for a server that says
// nothing (measured with FreeTDS 1.3): a check names the protocol of SQL
// Server's current versions, which older ones answer in theirs, unless the
// site names one.
QString checkString(const ConnectionTarget &target)
{
    QString odbc = target.odbcConnectionString();
    const QString driver = DbSite::odbcDriver();
    const bool freeTds = driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive)
                         || driver.contains(QLatin1String("tdsodbc"), Qt::CaseInsensitive);
    if (freeTds && !odbc.contains(QLatin1String("TDS_Version"), Qt::CaseInsensitive))
        odbc += QStringLiteral("TDS_Version=7.4;");
    return odbc;
}

void tick();

void ensureTimer()
{
    Registry &r = registry();
    if (!QCoreApplication::instance())
        return;
    if (!r.timer) {
        r.timer = new QTimer;
        r.timer->setInterval(250);
        QObject::connect(r.timer, &QTimer::timeout, &tick);
    }
    if (!r.timer->isActive())
        r.timer->start();
}

void markAway(Server &s, const QString &reason)
{
    s.reason = reason;
    if (s.state != State::Away)
        qCWarning(lcDb).noquote() << "the database server" << s.name << "cannot be reached (" + s.reason
                                         + "): new connections to it fail at once while it is checked"
                                           " again in the background";
    s.state = State::Away;
    ensureTimer();
}

void markAnswering(Server &s)
{
    if (s.state == State::Away)
        qCInfo(lcDb).noquote() << "the database server" << s.name << "answers again";
    s.state = State::Answering;
    s.lastAnswer.start();
}

void startCheck(Server &s)
{
    s.check = std::make_shared<Check>();
    s.checkedOdbc = s.odbc;
    try {
        std::thread(runCheck, s.check, s.odbc.toStdU16String()).detach();
    } catch (const std::system_error &e) {
        s.check->done = true;
        s.check->reason = QStringLiteral("no thread for the check: %1").arg(QString::fromLocal8Bit(e.what()))
                              .toStdU16String();
    }
    ensureTimer();
}

void startCheckWhenDue(Server &s)
{
    if (!s.check && (!s.lastCheckEnded.isValid() || s.lastCheckEnded.elapsed() >= ServerReach::kRetryMs))
        startCheck(s);
}

// Takes in what an ended check found; false while none has ended.
bool collect(Server &s, Outcome *outcome = nullptr, QString *reason = nullptr)
{
    if (!s.check)
        return false;
    Outcome found;
    QString why;
    {
        const std::lock_guard<std::mutex> lock(s.check->mutex);
        if (!s.check->done)
            return false;
        found = s.check->outcome;
        why = ConnectionString::maskSecrets(QString::fromStdU16String(s.check->reason));
    }
    s.check.reset();
    s.lastCheckEnded.start();
    if (found != Outcome::Unreached)
        markAnswering(s);
    else if (s.state != State::Answering || s.lastAnswer.elapsed() >= ServerReach::kAnswerFreshMs)
        markAway(s, why); // a statement's answer since then is the newer word
    if (outcome)
        *outcome = found;
    if (reason)
        *reason = why;
    return true;
}

void waitFor(Check &check, int ms)
{
    std::unique_lock<std::mutex> lock(check.mutex);
    check.ended.wait_for(lock, std::chrono::milliseconds(ms), [&check] { return check.done; });
}

void tick()
{
    Registry &r = registry();
    bool busy = false;
    for (auto it = r.servers.begin(); it != r.servers.end(); ++it) {
        Server &s = it.value();
        collect(s);
        if (s.state == State::Away)
            startCheckWhenDue(s);
        busy = busy || s.check || s.state == State::Away;
    }
    if (!busy && r.timer)
        r.timer->stop();
}

Server &serverOf(const ConnectionTarget &target)
{
    Server &s = registry().servers[target.serverKey()];
    s.name = target.server();
    return s;
}

bool refuse(const Server &s, QString *error)
{
    if (error)
        *error = QStringLiteral("the database server %1 cannot be reached (%2); until it answers again, "
                                "statements that need a new connection to it fail at once")
                     .arg(s.name, s.reason);
    return false;
}

} // namespace

bool ServerReach::admitOpen(const ConnectionTarget &target, QString *error)
{
    Server &s = serverOf(target);
    s.odbc = checkString(target);
    collect(s);
    if (registry().startUpScopes > 0)
        return true;
    switch (s.state) {
    case State::Untried:
        return true;
    case State::Answering:
        if (s.lastAnswer.elapsed() < kAnswerFreshMs)
            return true;
        s.state = State::Doubtful;
        break;
    case State::Doubtful:
        break;
    case State::Away:
        startCheckWhenDue(s);
        return refuse(s, error);
    }
    if (!s.check)
        startCheck(s);
    waitFor(*s.check, kCheckWaitMs);
    Outcome outcome = Outcome::Unreached;
    QString reason;
    if (collect(s, &outcome, &reason)) {
        if (outcome == Outcome::Connected)
            return true;
        if (outcome == Outcome::Refused) {
            // The server's refusal of this login is the open's answer: the
            // login is not tried twice. It answers another login's open.
            if (s.checkedOdbc != s.odbc)
                return true;
            if (error)
                *error = reason;
            return false;
        }
    }
    if (s.state != State::Away)
        markAway(s, QStringLiteral("no answer within %1 ms").arg(kCheckWaitMs));
    return refuse(s, error);
}

bool ServerReach::admitStatement(const ConnectionTarget &target, QString *error)
{
    Server &s = serverOf(target);
    collect(s);
    if (s.state != State::Away)
        return true;
    startCheckWhenDue(s);
    if (error)
        *error = QStringLiteral("the database server %1 cannot be reached (%2); until it answers again, "
                                "statements fail at once")
                     .arg(s.name, s.reason);
    return false;
}

void ServerReach::opened(const ConnectionTarget &target)
{
    markAnswering(serverOf(target));
}

void ServerReach::openFailed(const ConnectionTarget &target)
{
    Server &s = serverOf(target);
    if (s.state != State::Away)
        s.state = State::Doubtful;
}

void ServerReach::answered(const ConnectionTarget &target)
{
    markAnswering(serverOf(target));
}

void ServerReach::lost(const ConnectionTarget &target)
{
    openFailed(target);
}

void ServerReach::unanswered(const ConnectionTarget &target, const QString &reason)
{
    Server &s = serverOf(target);
    if (s.odbc.isEmpty())
        s.odbc = checkString(target);
    markAway(s, reason);
    if (!s.check)
        startCheck(s);
}

void ServerReach::forgetAll()
{
    Registry &r = registry();
    r.servers.clear();
    delete r.timer;
    r.timer = nullptr;
}

ServerReach::StartUpScope::StartUpScope()
{
    ++registry().startUpScopes;
}

ServerReach::StartUpScope::~StartUpScope()
{
    --registry().startUpScopes;
}
