#pragma once

#include <QProcess>
#include <QStringList>

// The host main window's stand-in (tolvane-hostwindow of the build) run for
// one test on the test's drive, stopped when the object goes.
class HostWindowProcess
{
public:
    HostWindowProcess() = default;
    ~HostWindowProcess();
    HostWindowProcess(const HostWindowProcess &) = delete;
    HostWindowProcess &operator=(const HostWindowProcess &) = delete;

    // Starts it and waits until it listens; false when it does not.
    bool start();
    // The texts it recorded so far, in order, waiting up to a few seconds
    // for at least `count` of them.
    static QStringList texts(int count = 0);

private:
    QProcess m_process;
};
