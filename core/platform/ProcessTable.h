#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// One running process: its name (the executable's file name) and its id.
struct ProcessEntry
{
    QString name;
    qint64 pid = 0;

    bool operator==(const ProcessEntry &other) const = default;
};

// The running processes of this user and their termination. The real table
// is LinuxProcessTable; tests install one of their own through
// Processes::setTable.
class ProcessTable
{
public:
    virtual ~ProcessTable() = default;

    // The running processes of the current user, in ascending process id.
    virtual QList<ProcessEntry> processes() const = 0;
    // Ends the process at once; its own close handling does not run. False
    // when it cannot be ended (gone, not ours, or an id below 1).
    virtual bool terminate(qint64 pid) = 0;
};
