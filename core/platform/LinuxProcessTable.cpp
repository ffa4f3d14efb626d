/*
 * Builds the process list from /proc. processes() collects the numeric directory names, sorts the
 * ids and keeps those that read() accepts. read() checks the real user id and the state in
 * /proc/PID/status and takes the name from the exe link or, failing that, from comm. A process
 * that ends between listing and reading leaves no status and is dropped.
 */
#include "core/platform/LinuxProcessTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcProcessTable, "tolvane.platform.processtable")

namespace {

// Reads at most 64 KiB. A missing or unreadable file gives empty bytes, which read() takes as a
// process not to list.
QByteArray readSmallFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64 * 1024);
}

// The value of one "Key:\tvalue" line of /proc/PID/status.
QByteArray statusField(const QByteArray &status, const QByteArray &key)
{
    // A prefix alone would let "Uid" match a longer key; the ':' right after the key rules that
    // out. "State:\tS (sleeping)" gives "S (sleeping)".
    for (const QByteArray &line : status.split('\n')) {
        if (line.startsWith(key) && line.size() > key.size() && line.at(key.size()) == ':')
            return line.mid(key.size() + 1).trimmed();
    }
    return {};
}

} // namespace

ProcessEntry LinuxProcessTable::read(qint64 pid)
{
    if (pid < 1)
        return {};
    const QString dir = QStringLiteral("/proc/%1").arg(pid);
    const QByteArray status = readSmallFile(dir + QStringLiteral("/status"));
    if (status.isEmpty())
        return {};

    // "Uid:" holds the real, effective, saved and file-system user ids.
    const QList<QByteArray> uids = statusField(status, "Uid").simplified().split(' ');
    bool ok = false;
    const qint64 realUid = uids.value(0).toLongLong(&ok);
    // A missing or unreadable Uid line drops the process, and so does a real user id other than
    // this process's.
    if (!ok || realUid != qint64(::getuid()))
        return {};
    // A zombie's state reads "Z (zombie)".
    if (statusField(status, "State").startsWith('Z'))
        return {};

    QString name;
    // When the link cannot be read the target is empty, and comm is tried below.
    const QString exe = QFile::symLinkTarget(dir + QStringLiteral("/exe"));
    if (!exe.isEmpty()) {
        name = QFileInfo(exe).fileName();
        const QString deleted = QStringLiteral(" (deleted)");
        if (name.endsWith(deleted))
            name.chop(deleted.size());
    }
    if (name.isEmpty())
        name = QString::fromLocal8Bit(readSmallFile(dir + QStringLiteral("/comm"))).trimmed();
    if (name.isEmpty())
        return {};
    return {name, pid};
}

QList<ProcessEntry> LinuxProcessTable::processes() const
{
    QList<qint64> pids;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok && pid > 0)
            pids.append(pid);
    }
    // Sorted numerically, whatever order the folder listing gives.
    std::sort(pids.begin(), pids.end());

    QList<ProcessEntry> result;
    result.reserve(pids.size());
    for (const qint64 pid : pids) {
        ProcessEntry entry = read(pid);
        // A pid of 0 marks a process that read() refused.
        if (entry.pid > 0)
            result.append(std::move(entry));
    }
    return result;
}

bool LinuxProcessTable::terminate(qint64 pid)
{
    // kill() takes 0 and negative ids as process groups: never here.
    if (pid < 1)
        return false;
    // SIGKILL cannot be caught, so the process's own handling never runs. A failure, such as a
    // process already gone or one of another user, is logged with errno's text.
    if (::kill(pid_t(pid), SIGKILL) != 0) {
        qCWarning(lcProcessTable) << "cannot end process" << pid << ":" << qt_error_string(errno);
        return false;
    }
    return true;
}
