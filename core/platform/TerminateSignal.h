#pragma once

#include <QObject>

class QSocketNotifier;

// The end of the session for a program: SIGTERM and SIGHUP (a shutdown, a
// logout) no longer end the process at once; each one arrives as received()
// from the event loop of the thread that made the object, so that the
// program can end the orderly way. One object per process; while it lives
// it catches both signals, and its end gives them their default action back.
class TerminateSignal : public QObject
{
    Q_OBJECT

public:
    explicit TerminateSignal(QObject *parent = nullptr);
    ~TerminateSignal() override;
    TerminateSignal(const TerminateSignal &) = delete;
    TerminateSignal &operator=(const TerminateSignal &) = delete;

    // Whether the signals are caught (false when the pipe could not be made).
    bool isCatching() const { return m_notifier != nullptr; }

signals:
    // The number of the signal: SIGTERM or SIGHUP.
    void received(int signal);

private:
    void readSignals();

    QSocketNotifier *m_notifier = nullptr;
};
