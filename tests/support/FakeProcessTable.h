#pragma once

#include "core/platform/ProcessTable.h"
#include "core/platform/Processes.h"

#include <algorithm>

// A process table for tests, installed for its lifetime: the test decides
// which processes run; terminate() records the id and removes the entry
// (or fails, when terminateSucceeds is false).
class FakeProcessTable : public ProcessTable
{
public:
    FakeProcessTable()
        : m_previous(Processes::setTable(this))
    {
    }
    ~FakeProcessTable() override { Processes::setTable(m_previous); }
    FakeProcessTable(const FakeProcessTable &) = delete;
    FakeProcessTable &operator=(const FakeProcessTable &) = delete;

    void add(const QString &name, qint64 pid) { entries.append({name, pid}); }

    QList<ProcessEntry> processes() const override
    {
        QList<ProcessEntry> sorted = entries;
        std::sort(sorted.begin(), sorted.end(),
                  [](const ProcessEntry &a, const ProcessEntry &b) { return a.pid < b.pid; });
        return sorted;
    }

    bool terminate(qint64 pid) override
    {
        terminated.append(pid);
        if (!terminateSucceeds)
            return false;
        return entries.removeIf([pid](const ProcessEntry &e) { return e.pid == pid; }) > 0;
    }

    QList<ProcessEntry> entries;
    QList<qint64> terminated;
    bool terminateSucceeds = true;

private:
    ProcessTable *m_previous;
};
