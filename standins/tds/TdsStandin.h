#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;
class QUdpSocket;

// The database server as the ODBC driver meets it, for tests of the SQL
// Server path: it serves no SQL, it speaks just enough of TDS (protocol
// versions 7.1 to 7.4) for a driver to find a named instance, log in and run
// batches.
//
// - The server browser on UDP (127.0.0.1, port 1434 unless told otherwise):
//   an instance query (0x04 + name) for its instance, or a query for every
//   instance (0x02, 0x03), is answered "ServerName;...;InstanceName;NAME;
//   IsClustered;No;Version;...;tcp;PORT;;". Another instance's name gets no
//   answer, as from a server that does not have it.
// - TCP on 127.0.0.1 at a port chosen at the start (or the one given):
//   pre-login without encryption, LOGIN7, SQL batches, RPC requests and the
//   transaction manager's requests (begin, commit, rollback; each answered
//   by a DONE, not counted as a statement).
//   A login is accepted, or refused with the server's error 18456 "Login
//   failed for user '<user>'." (class 14), after which the connection is
//   closed. An accepted login gets the database it named (or master), the
//   packet size and a LOGINACK. Every batch is answered by an empty DONE
//   (no result set, no count of rows), an RPC by a return status 0 and
//   DONEPROC, unless told a count of rows (below).
// - After the number of statements it was told (SQL batches and RPC
//   requests over the whole run; the driver's own cursor calls, sp_cursor*,
//   which it makes when a connection opens, are not counted), the next
//   statement is not answered: the connection is closed instead, once.
// - Told a count of rows, a statement that changes rows (a batch or RPC
//   statement beginning with UPDATE, INSERT or DELETE) is answered with a
//   DONE (a DONEINPROC before the return status and DONEPROC of an RPC)
//   counting that many rows changed, as the server reports them.
// - Told texts that are locked, a statement whose text (an RPC's procedure
//   and statement) holds one of them waits for a lock that another session
//   holds: it is answered only the lock wait after it came. A cancel (the
//   driver's attention) that comes meanwhile ends the wait: the statement's
//   answer is not sent, the cancel is acknowledged at once and the
//   connection goes on, as a server does.
// - Silent (a server that hangs): the browser answers as always, and the
//   TCP port takes every connection and never answers anything on it; the
//   connections stay open until the stand-in ends.
//
// A driver without Kerberos credentials gives up an integrated-security
// login after the pre-login, before it sends LOGIN7: the record then shows a
// connection closed before a login.
//
// Its record is StandinRecord "tds" ($TOLVANE_DRIVE_C/standins/tds.log,
// mode 0600), one line per event: the time, then tab-separated fields; the
// first field names the event, the second is "connection N" (N counting the
// TCP connections of the run from 1) except for the browser:
//   browser     <instance asked>  <"port P" | "no such instance">
//   connect     connection N  [silent]
//   prelogin    connection N  instance <INSTOPT or empty>  encryption <byte>
//   login       connection N  user <name | "(integrated security)">
//               database <name>  application <name>  host <name>
//               server <name>  <password matches | password differs |
//               password not checked>  <accepted | refused>
//   batch       connection N  <statement text>
//   rpc         connection N  <procedure name or "procedure ID">  <its
//               statement (sp_executesql, sp_prepexec, ...), when it has one>
//   transaction connection N  <begin | commit | rollback | request K>
//   dropped     connection N  <statement text or procedure>
//   attention   connection N  [ends a lock wait]
//   closed      connection N  [before a login]
//   error       connection N  <what could not be read>
// The text of a password is never recorded: only whether it equals the one
// expected for its user.
class TdsStandin : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString instance = QStringLiteral("RT4405");
        quint16 port = 0;
        quint16 browserPort = 1434; // 0: no browser
        // Users whose logins are refused (compared without case).
        QSet<QString> refusedUsers;
        bool refuseIntegrated = false;
        // The password expected per user (user compared without case); a
        // login with another password is refused.
        QHash<QString, QString> passwords;
        // The batch after this many is dropped (negative: none is).
        int dropAfter = -1;
        // The rows a changing statement reports (negative: no count).
        int rowsAffected = -1;
        // Takes connections and never answers on them.
        bool silent = false;
        // Statements holding one of these texts wait lockWaitMs for their
        // answer.
        QStringList locked;
        int lockWaitMs = 10000;
    };

    explicit TdsStandin(const Options &options, QObject *parent = nullptr);
    ~TdsStandin() override;

    bool listen(QString *error);
    quint16 port() const;

private:
    struct Session
    {
        int number = 0;
        QByteArray buffer;  // bytes not yet forming a whole packet
        QByteArray message; // payload of the packets of the message so far
        bool loginSeen = false;
        bool loggedIn = false;
        quint32 tdsVersion = 0x74000004; // as LOGINACK carries it
        quint64 lockWait = 0;            // the statement waiting for a lock; 0: none
        QByteArray waitingReply;         // its answer
    };

    void acceptConnection();
    void readSocket(QTcpSocket *socket);
    void handleMessage(QTcpSocket *socket, Session &session, quint8 type, const QByteArray &payload);
    void handlePrelogin(QTcpSocket *socket, Session &session, const QByteArray &payload);
    void handleLogin(QTcpSocket *socket, Session &session, const QByteArray &payload);
    void handleRequest(QTcpSocket *socket, Session &session, bool rpc, const QByteArray &payload);
    void handleTransaction(QTcpSocket *socket, Session &session, const QByteArray &payload);
    void readBrowser();
    bool dropNow();
    void record(const QStringList &fields);

    Options m_options;
    QTcpServer *m_server = nullptr;
    QUdpSocket *m_browser = nullptr;
    QHash<QTcpSocket *, Session> m_sessions;
    int m_connections = 0;
    int m_batches = 0;
    bool m_dropped = false;
    quint64 m_lockWaits = 0;
};
