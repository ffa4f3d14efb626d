#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The database server's stand-in of the build (tolvane-tds) as a process of
// the test, recording into the current TempDrive's standins/tds.log.
class TdsServer
{
public:
    ~TdsServer();

    // Starts it with its options and waits until it listens; false (with
    // what it said) when it does not.
    bool start(const QStringList &options, QString *error);
    void stop();
    // Stops its process (SIGSTOP) and lets it go on (SIGCONT) after `ms`
    // from a thread of its own, whatever this thread waits for: a server
    // that hangs with its connections open, and comes back.
    void suspendFor(int ms);
    // Lets it go on now, unless it already has.
    void resume();

    // Its record so far: one list of fields per line, without the time.
    static QList<QStringList> records();
    // The records whose first field is `event`.
    static QList<QStringList> records(const QString &event);
    // Waits, pumping events, until a record line satisfies `done`.
    template <typename Predicate> static bool waitFor(Predicate done, int timeoutMs);

private:
    static bool waitUntil(const std::function<bool()> &done, int timeoutMs);
    QProcess m_process;
    std::thread m_resumer;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_resumeNow = false;
};

template <typename Predicate> bool TdsServer::waitFor(Predicate done, int timeoutMs)
{
    return waitUntil(
        [&done] {
            for (const QStringList &line : records()) {
                if (done(line))
                    return true;
            }
            return false;
        },
        timeoutMs);
}
