/*
 * Starts programs with posix_spawn and lists or ends processes through a replaceable ProcessTable.
 * start maps a Windows program path to a local one and spawns it with descriptors above 2 closed,
 * no signals blocked and common signals at their default. It then either hands the child to Reaper
 * or waits for it inside a local event loop. The table functions route through s_table, which
 * falls back to the LinuxProcessTable held here. Failures are answered as Windows error numbers.
 */
#include "core/platform/Processes.h"

#include "core/platform/HostPath.h"
#include "core/platform/LinuxProcessTable.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

Q_LOGGING_CATEGORY(lcProcesses, "tolvane.platform.processes")

namespace {

// A null s_table means the real table; setTable stores null for it, so table() needs a single
// check.
LinuxProcessTable s_realTable;
ProcessTable *s_table = nullptr;

// Maps an error number from spawning to the Windows error number that callers of start get; any
// unlisted one becomes the general failure.
int windowsError(int error)
{
    switch (error) {
    case ENOENT:
        return Processes::kFileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return Processes::kPathNotFound;
    case EACCES:
    case EPERM:
        return Processes::kAccessDenied;
    case ENOMEM:
    case EAGAIN:
        return Processes::kNotEnoughMemory;
    case ENOEXEC:
        return Processes::kBadExeFormat;
    case E2BIG:
        return Processes::kInvalidParameter;
    default:
        return Processes::kGeneralFailure;
    }
}

// Children started without waiting are reaped here once they end, so that
// none lingers as a zombie.
class Reaper
{
public:
    static void adopt(pid_t pid)
    {
        // Reaps at once, so a child that has already ended never starts the timer. Without an
        // application there is no timer, and the pid stays pending until the next reap(), which
        // start and terminateFirst call.
        s_pending.insert(pid);
        reap();
        if (s_pending.isEmpty() || !QCoreApplication::instance())
            return;
        // The timer is parented to the application; QPointer turns null when the timer is
        // destroyed, and a new one is then made.
        if (!s_timer) {
            s_timer = new QTimer(QCoreApplication::instance());
            s_timer->setInterval(1000);
            QObject::connect(s_timer.data(), &QTimer::timeout, [] { reap(); });
        }
        if (!s_timer->isActive())
            s_timer->start();
    }

    static void reap()
    {
        for (auto it = s_pending.begin(); it != s_pending.end();) {
            // With WNOHANG, 0 means the child still runs and it stays pending. ECHILD means it is
            // no longer a child of this process, so it is dropped too.
            const pid_t result = ::waitpid(*it, nullptr, WNOHANG);
            if (result == *it || (result < 0 && errno == ECHILD))
                it = s_pending.erase(it);
            else
                ++it;
        }
        if (s_pending.isEmpty() && s_timer)
            s_timer->stop();
    }

private:
    static inline QSet<pid_t> s_pending;
    static inline QPointer<QTimer> s_timer;
};

// Whether the child has ended (and is reaped now).
bool hasEnded(pid_t pid)
{
    // A true answer has already reaped the child, so its pid must not be waited on again.
    const pid_t result = ::waitpid(pid, nullptr, WNOHANG);
    return result == pid || (result < 0 && errno == ECHILD);
}

bool hasFolder(const QString &program)
{
    // "C:x" has a drive letter before index 1's colon, and a name with either slash also names a
    // folder; only a bare name is left for the PATH search.
    return program.contains(QLatin1Char('/')) || program.contains(QLatin1Char('\\'))
           || (program.size() >= 2 && program.at(1) == QLatin1Char(':'));
}

QString withoutExe(const QString &name)
{
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return name.chopped(4);
    return name;
}

} // namespace

// A bare name is returned as given for the PATH search, except that "notepad.exe" becomes
// "notepad" when only that is on PATH. A path goes through HostPath::findExisting, first as given
// and then without ".exe", and is empty when neither exists.
QString Processes::localProgram(const QString &program)
{
    if (program.isEmpty())
        return {};
    if (!hasFolder(program)) {
        if (QStandardPaths::findExecutable(program).isEmpty()) {
            const QString bare = withoutExe(program);
            if (bare != program && !bare.isEmpty() && !QStandardPaths::findExecutable(bare).isEmpty())
                return bare;
        }
        return program;
    }
    QString found = HostPath::findExisting(program);
    if (found.isEmpty() && withoutExe(program) != program)
        found = HostPath::findExisting(withoutExe(program));
    return found;
}

int Processes::start(const QString &program, const QStringList &arguments, bool waitForEnd)
{
    // Collects children that ended since the last call before starting another.
    Reaper::reap();
    const QString local = localProgram(program);
    if (local.isEmpty()) {
        qCInfo(lcProcesses).noquote() << "no program" << program;
        return kFileNotFound;
    }

    std::vector<QByteArray> texts;
    texts.reserve(size_t(arguments.size()) + 1);
    texts.push_back(QFile::encodeName(local));
    for (const QString &argument : arguments) {
        // A zero character would end the C string early, so the argument could not be passed
        // whole.
        if (argument.contains(QChar(0))) {
            qCWarning(lcProcesses).noquote() << "an argument for" << program << "holds a zero character";
            return kInvalidParameter;
        }
        texts.push_back(QFile::encodeName(argument));
    }
    std::vector<char *> argv;
    argv.reserve(texts.size() + 1);
    // argv points into texts, which must stay alive until the spawn call returns.
    for (QByteArray &text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Descriptors from 3 up are closed in the child, so it inherits none of this process's files
    // or sockets; 0 to 2 stay.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with no signals blocked and these signals at their default action, whatever
    // this process blocked or ignored. A child that is not waited for also gets its own session.
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (!waitForEnd)
        flags |= POSIX_SPAWN_SETSID;
    posix_spawnattr_setflags(&attributes, flags);
    sigset_t noSignals;
    sigemptyset(&noSignals);
    posix_spawnattr_setsigmask(&attributes, &noSignals);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM})
        sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);

    pid_t pid = 0;
    // A name without '/' is searched on PATH by posix_spawnp.
    const bool searchPath = !local.contains(QLatin1Char('/'));
    const int error = searchPath ? posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ)
                                 : posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself instead of setting errno.
    if (error != 0) {
        qCInfo(lcProcesses).noquote() << "cannot start" << local << ":" << qt_error_string(error);
        return windowsError(error);
    }

    if (!waitForEnd) {
        Reaper::adopt(pid);
        return 0;
    }
    // Without an application there is no event loop, so waitpid blocks and is retried when a
    // signal interrupts it.
    if (!QCoreApplication::instance()) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return 0;
    }

    // Checked first, so a child that ended at once needs no loop.
    bool ended = hasEnded(pid);
    if (!ended) {
        QEventLoop loop;
        QTimer poll;
        poll.setInterval(10);
        // The child is polled every 10 ms, while the event loop keeps the application's events
        // running during the wait.
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (hasEnded(pid)) {
                ended = true;
                loop.quit();
            }
        });
        poll.start();
        // Returns early (or at once) when the application is told to quit.
        loop.exec();
    }
    // The loop returned with the child still running, so it is adopted to be reaped later.
    if (!ended) {
        qCInfo(lcProcesses).noquote() << "the application quits while waiting for" << local << "; it keeps running";
        Reaper::adopt(pid);
    }
    return 0;
}

ProcessTable &Processes::table()
{
    return s_table ? *s_table : s_realTable;
}

ProcessTable *Processes::setTable(ProcessTable *table)
{
    // Returns what was in effect, the real table when none was installed, so the caller can pass
    // it back to restore it. Passing the real table clears the override.
    ProcessTable *previous = s_table ? s_table : &s_realTable;
    s_table = table == &s_realTable ? nullptr : table;
    return previous;
}

QList<ProcessEntry> Processes::list()
{
    return table().processes();
}

QString Processes::searchName(const QString &name)
{
    return withoutExe(name);
}

std::optional<ProcessEntry> Processes::findFirst(const QString &name)
{
    const QString wanted = searchName(name);
    if (wanted.isEmpty())
        return std::nullopt;
    const qint64 self = currentPid();
    for (const ProcessEntry &entry : table().processes()) {
        // Matches a substring in any case, so "note" finds "notepad". The calling process is
        // skipped so that a program never finds itself, and the first match has the lowest pid
        // because the table lists ids in ascending order.
        if (entry.pid != self && entry.name.contains(wanted, Qt::CaseInsensitive))
            return entry;
    }
    return std::nullopt;
}

bool Processes::terminateFirst(const QString &name, bool checkOnly)
{
    const std::optional<ProcessEntry> match = findFirst(name);
    if (!match)
        return false;
    // checkOnly answers whether a match exists without ending it.
    if (checkOnly)
        return true;
    const bool ended = table().terminate(match->pid);
    qCInfo(lcProcesses).noquote() << (ended ? "ended" : "could not end") << match->name << match->pid;
    if (ended)
        Reaper::reap();
    return ended;
}

qint64 Processes::currentPid()
{
    return qint64(::getpid());
}
