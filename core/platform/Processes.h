#pragma once

#include "core/platform/ProcessTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Starting programs and finding and ending running processes.
//
// start() never goes through a shell: the program gets exactly the argument
// list it is given. Its result is 0 or a Windows system error code mapped
// from the system's error:
//   ENOENT                        2   ERROR_FILE_NOT_FOUND
//   ENOTDIR, ELOOP, ENAMETOOLONG  3   ERROR_PATH_NOT_FOUND
//   EACCES, EPERM                 5   ERROR_ACCESS_DENIED
//   ENOMEM, EAGAIN                8   ERROR_NOT_ENOUGH_MEMORY
//   ENOEXEC                     193   ERROR_BAD_EXE_FORMAT
//   E2BIG                        87   ERROR_INVALID_PARAMETER
//   anything else                31   ERROR_GEN_FAILURE
// (the system's own error is logged).
//
// The process table is replaceable (setTable) so that tests decide which
// processes run.
class Processes
{
public:
    static constexpr int kFileNotFound = 2;
    static constexpr int kPathNotFound = 3;
    static constexpr int kAccessDenied = 5;
    static constexpr int kNotEnoughMemory = 8;
    static constexpr int kGeneralFailure = 31;
    static constexpr int kInvalidParameter = 87;
    static constexpr int kBadExeFormat = 193;

    // Starts program with arguments, in the caller's environment and current
    // folder, with no descriptor inherited but standard input, output and
    // error. program is a Windows path ("C:\...\Patronview.exe"), a local
    // path or a bare name searched in PATH; see localProgram().
    //
    // Without waitForEnd it returns once the program runs; the program gets a
    // session of its own and outlives this one, and is reaped when it ends.
    // With waitForEnd it returns when the program has ended, processing the
    // events of this thread meanwhile (user input included). A quit of the
    // application during that wait (QCoreApplication::quit or exit) ends the
    // wait at once: the program keeps running, start() answers 0 and the
    // application's event loop goes on to end in the orderly way.
    static int start(const QString &program, const QStringList &arguments = {}, bool waitForEnd = false);

    // The file start() runs for program: a Windows path is mapped through
    // HostPath::findExisting (names matched case-insensitively) and, when no
    // file has the name, the name without a trailing ".exe" is tried (the
    // programs here have none); a local path is tried the same way; a name
    // without any folder is returned as it is, for a search of PATH.
    // Empty when a path names no existing file.
    static QString localProgram(const QString &program);

    // The table in use: the real one unless a test installed another.
    static ProcessTable &table();
    // Installs a table (not owned; nullptr puts the real one back) and
    // returns the one installed before.
    static ProcessTable *setTable(ProcessTable *table);

    // The running processes of this user, in ascending process id.
    static QList<ProcessEntry> list();

    // The text searched for a program name: name with a trailing ".exe"
    // (any case) removed.
    static QString searchName(const QString &name);

    // The first process of list() whose name contains searchName(name),
    // compared case-insensitively. This process itself is never the match,
    // and an empty search name matches nothing.
    static std::optional<ProcessEntry> findFirst(const QString &name);

    // With checkOnly: whether findFirst finds a process. Otherwise ends that
    // one process (only the first, even when more match) and answers whether
    // it was ended; false when none matches.
    static bool terminateFirst(const QString &name, bool checkOnly = false);

    // The id of this process.
    static qint64 currentPid();
};
