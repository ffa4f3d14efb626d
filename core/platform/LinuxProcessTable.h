#pragma once

#include "core/platform/ProcessTable.h"

// The process table read from /proc.
//
// - Listed: the processes whose real user id is this process's real user id,
//   zombies (ended, not yet reaped) left out, in ascending process id.
// - Name: the file name of the executable (/proc/PID/exe, a " (deleted)"
//   suffix dropped); where the executable cannot be read, the kernel's
//   command name (/proc/PID/comm, at most 15 characters).
// - Termination: SIGKILL.
class LinuxProcessTable : public ProcessTable
{
public:
    QList<ProcessEntry> processes() const override;
    bool terminate(qint64 pid) override;

    // The entry of one process, or an entry with pid 0 when it is not listed
    // by the rules above.
    static ProcessEntry read(qint64 pid);
};
