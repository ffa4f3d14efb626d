#pragma once

#include <QString>

class ConnectionTarget;

// How this process sees each SQL Server it connects to, so that the thread
// that runs the statements (the user-interface thread) never waits long for
// a server that cannot be reached. Opening a connection can take long: the
// ODBC driver asks the server browser for a named instance's port for about
// 16 seconds, whatever the login time-out, when nothing answers there, and
// waits the whole login time-out for a server that takes the connection and
// then says nothing.
//
// For the opens of new connections, a server (ConnectionTarget::serverKey)
// is:
// - untried: nothing was opened on it yet; the first open goes ahead and
//   waits as a login does, so a program's start keeps its waits and messages;
// - answering: it answered within the last kAnswerFreshMs (a connection
//   opened, a statement got its answer, a check reached it); opens go ahead;
// - in doubt: a connection to it was lost, an open failed, or its last
//   answer is older; the next open first checks it: a throw-away connection
//   on a thread of its own, with the whole login time-out. The open waits
//   for the check at most kCheckWaitMs and goes ahead only when the check
//   reached the server;
// - away: a check did not reach it, or did not end within kCheckWaitMs, or
//   a statement on an open connection got no answer within its command
//   time-out, nor did its cancel (the server hangs: a check starts at once);
//   every open fails at once with an error that says so (the server and why,
//   never a password), and a check runs again in the background kRetryMs
//   after the previous one ended, until one reaches the server: then it is
//   answering again, and the next open goes ahead.
// A check reaches the server when its login works, and also when the server
// refuses it (a wrong password, an unknown database): the open that follows
// then reports the server's own refusal.
//
// Opens are held, and so are statements on connections that are open: while
// a server is away, every statement to it fails at once, as an open does
// (one sent to a server that hangs would wait for it without end, unless it
// has a command time-out). While it is only in doubt, statements on open
// connections run as they do. The embedded engine has no server and is never
// held.
//
// Used from the thread that runs the statements.
class ServerReach
{
public:
    // Before an open of a connection to the target's server: false, with the
    // reason in error, when the open must not be tried now. Waits at most
    // kCheckWaitMs (for a check of a server in doubt).
    static bool admitOpen(const ConnectionTarget &target, QString *error);
    // Before a statement on an open connection to the target's server:
    // false, with the reason in error, while the server is away. Waits for
    // nothing.
    static bool admitStatement(const ConnectionTarget &target, QString *error);
    // What came of an open that was tried.
    static void opened(const ConnectionTarget &target);
    static void openFailed(const ConnectionTarget &target);
    // A statement (or a transaction step) on an open connection got the
    // server's answer: its result, or the server's error.
    static void answered(const ConnectionTarget &target);
    // A statement found its connection to the server broken.
    static void lost(const ConnectionTarget &target);
    // A statement on an open connection got no answer within its command
    // time-out, nor did the cancel that followed: the server is away at once
    // (for the reason given) and a check of it starts now.
    static void unanswered(const ConnectionTarget &target, const QString &reason);

    // Forgets every server (checks still running are ignored when they end):
    // the site's connections start afresh.
    static void forgetAll();

    // While one lives, opens always go ahead and wait as a login does: the
    // login's start-up, whose waits and messages stay as they were. What
    // came of its opens still counts.
    class StartUpScope
    {
    public:
        StartUpScope();
        ~StartUpScope();
        StartUpScope(const StartUpScope &) = delete;
        StartUpScope &operator=(const StartUpScope &) = delete;
    };

    static constexpr int kAnswerFreshMs = 10000;
    static constexpr int kCheckWaitMs = 1500;
    static constexpr int kRetryMs = 3000;
};
