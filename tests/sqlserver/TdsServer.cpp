/*
 * Runs the tolvane-tds binary as a child process for the test, and reads back the record it writes
 * to a tab-separated log. start() waits for the process's first stdout line to confirm it listens,
 * and stop() ends it, first gently and then by force. suspendFor() pauses the process with SIGSTOP
 * and hands the SIGCONT to a resumer thread that shares m_mutex, m_wake and m_resumeNow with
 * resume(). Each suspension must be ended through resume() before another one starts, or before
 * the server object is destroyed.
 */
#include "TdsServer.h"

#include "standins/record/StandinRecord.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <signal.h>

TdsServer::~TdsServer()
{
    // Resumes and joins the resumer thread as well; destroying a still-joinable std::thread would
    // call std::terminate.
    stop();
}

bool TdsServer::start(const QStringList &options, QString *error)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral(TOLVANE_BIN_DIR "/tolvane-tds"), options);
    if (!m_process.waitForStarted(5000)) {
        *error = m_process.errorString();
        return false;
    }
    QByteArray out;
    const QDeadlineTimer deadline(10000);
    // Polls in 100 ms slices and stops at the first complete line, after 10 s, or when the process
    // exits; stdout may arrive in pieces.
    while (!out.contains('\n') && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
        m_process.waitForReadyRead(100);
        out += m_process.readAllStandardOutput();
    }
    // A process that died or printed something else counts as a failure; it gets a second to
    // finish so its stderr can be appended to what it printed.
    if (!out.startsWith("listening on 127.0.0.1:")) {
        m_process.waitForFinished(1000);
        *error = QString::fromUtf8(out + m_process.readAllStandardError());
        return false;
    }
    return true;
}

void TdsServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A stopped process keeps SIGTERM pending, so it is continued first; otherwise every stop
    // would wait the full 5 s and then kill it.
    resume();
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

void TdsServer::suspendFor(int ms)
{
    // Ends any earlier suspension and joins its thread first, so m_resumer is never assigned while
    // still joinable.
    resume();
    if (m_process.state() != QProcess::Running)
        return;
    const pid_t pid = pid_t(m_process.processId());
    // Cleared before the thread starts, so a resume() from an earlier suspension cannot end this
    // one at once; the wait's predicate also absorbs spurious wakeups.
    m_resumeNow = false;
    ::kill(pid, SIGSTOP);
    m_resumer = std::thread([this, pid, ms] {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_resumeNow; });
        ::kill(pid, SIGCONT);
    });
}

void TdsServer::resume()
{
    if (!m_resumer.joinable())
        return;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_resumeNow = true;
    }
    m_wake.notify_all();
    m_resumer.join();
}

QList<QStringList> TdsServer::records()
{
    QFile file(StandinRecord::fileName(QStringLiteral("tds")));
    QList<QStringList> lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        QStringList fields = QString::fromUtf8(line).split(QLatin1Char('\t'));
        // Drops the leading time field, so field 0 of each returned list is the event name.
        fields.removeFirst();
        lines.append(fields);
    }
    return lines;
}

QList<QStringList> TdsServer::records(const QString &event)
{
    QList<QStringList> chosen;
    for (const QStringList &line : records()) {
        // value(0) instead of at(0), so an empty field list simply does not match.
        if (line.value(0) == event)
            chosen.append(line);
    }
    return chosen;
}

bool TdsServer::waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Lets queued events of the test's thread run between checks, so work the predicate
        // depends on can progress during the wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}
