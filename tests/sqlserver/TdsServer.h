#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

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

    // Its record so far: one list of fields per line, without the time.
    static QList<QStringList> records();
    // The records whose first field is `event`.
    static QList<QStringList> records(const QString &event);
    // Waits, pumping events, until a record line satisfies `done`.
    template <typename Predicate> static bool waitFor(Predicate done, int timeoutMs);

private:
    static bool waitUntil(const std::function<bool()> &done, int timeoutMs);
    QProcess m_process;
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
