// tolvane-tds: the database server's stand-in (TdsStandin.h) for tests of
// the SQL Server path through the real ODBC driver.
//
//   tolvane-tds [--instance NAME] [--port N] [--browser-port N]
//               [--password USER=PASSWORD]... [--refuse USER]...
//               [--refuse-integrated] [--drop-after N] [--rows-affected N]
//               [--locked TEXT]... [--lock-wait MS] [--silent]
//
// It listens on 127.0.0.1 only: TCP on --port (0, the default, picks a free
// one) and the server browser on UDP --browser-port (default 1434, 0 for
// none). It prints "listening on 127.0.0.1:PORT" once ready, records every
// event in $TOLVANE_DRIVE_C/standins/tds.log and runs until it is stopped.
// Exit status: 1 when it cannot listen, 2 on wrong use.
#include "standins/tds/TdsStandin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

// Reads every option into TdsStandin::Options and checks it before any socket is opened, so wrong
// use never starts a server.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in for the database server (TDS)"));
    parser.addHelpOption();
    // The instance defaults to "RT4405"; an empty --instance is rejected below.
    const QCommandLineOption instanceOption(QStringLiteral("instance"),
                                            QStringLiteral("The instance it answers for."),
                                            QStringLiteral("name"), QStringLiteral("RT4405"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("TCP port (0: any free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption browserOption(QStringLiteral("browser-port"),
                                           QStringLiteral("UDP port of the server browser (0: none)."),
                                           QStringLiteral("port"), QStringLiteral("1434"));
    // This option may repeat; parser.values() returns every occurrence in order.
    const QCommandLineOption passwordOption(QStringLiteral("password"),
                                            QStringLiteral("The password a user must give (USER=PASSWORD)."),
                                            QStringLiteral("user=password"));
    const QCommandLineOption refuseOption(
        QStringLiteral("refuse"), QStringLiteral("Refuse this user's logins."), QStringLiteral("user"));
    const QCommandLineOption refuseIntegratedOption(
        QStringLiteral("refuse-integrated"), QStringLiteral("Refuse logins with integrated security."));
    // With no default, dropAfter and rowsAffected keep the values Options gives them unless the
    // option is set.
    const QCommandLineOption dropOption(QStringLiteral("drop-after"),
                                        QStringLiteral("Close the connection at the batch after this many."),
                                        QStringLiteral("n"));
    const QCommandLineOption rowsOption(
        QStringLiteral("rows-affected"),
        QStringLiteral("The rows an UPDATE, INSERT or DELETE reports changed."), QStringLiteral("n"));
    const QCommandLineOption lockedOption(
        QStringLiteral("locked"),
        QStringLiteral("A statement holding this text waits for another session's lock (see --lock-wait)."),
        QStringLiteral("text"));
    // Unlike --drop-after, this has a default, so it is always parsed and checked below.
    const QCommandLineOption lockWaitOption(
        QStringLiteral("lock-wait"),
        QStringLiteral("How long a locked statement waits for its answer, unless cancelled (default 10000)."),
        QStringLiteral("ms"), QStringLiteral("10000"));
    const QCommandLineOption silentOption(
        QStringLiteral("silent"),
        QStringLiteral("Take connections and never answer on them (a server that hangs)."));
    parser.addOptions({instanceOption, portOption, browserOption, passwordOption, refuseOption,
                       refuseIntegratedOption, dropOption, rowsOption, lockedOption, lockWaitOption,
                       silentOption});
    // process() ends the program itself on --help or an unknown option, before any check below.
    parser.process(app);

    QTextStream err(stderr);
    TdsStandin::Options options;
    options.instance = parser.value(instanceOption);
    bool portOk = false;
    bool browserOk = false;
    // toUInt rejects "-1" and "abc"; 65536 passes here but is refused next, since the quint16 cast
    // would wrap it to 0.
    const uint port = parser.value(portOption).toUInt(&portOk);
    const uint browserPort = parser.value(browserOption).toUInt(&browserOk);
    if (!portOk || !browserOk || port > 65535 || browserPort > 65535 || options.instance.isEmpty()
        || !parser.positionalArguments().isEmpty()) {
        err << "tolvane-tds: wrong use (see --help)\n";
        return 2;
    }
    options.port = quint16(port);
    options.browserPort = quint16(browserPort);
    for (const QString &pair : parser.values(passwordOption)) {
        // eq is -1 without '=' and 0 for "=pw", an empty user, and both are refused. "ann=" gives
        // an empty password, and "a=b=c" gives user "a" with password "b=c".
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        if (eq <= 0) {
            err << "tolvane-tds: --password takes USER=PASSWORD\n";
            return 2;
        }
        // User names are stored lowercased and passwords as given.
        options.passwords.insert(pair.left(eq).toLower(), pair.mid(eq + 1));
    }
    for (const QString &user : parser.values(refuseOption))
        options.refusedUsers.insert(user.toLower());
    options.refuseIntegrated = parser.isSet(refuseIntegratedOption);
    options.silent = parser.isSet(silentOption);
    // Both checks accept 0 and refuse negative or non-numeric text.
    if (parser.isSet(dropOption)) {
        bool ok = false;
        options.dropAfter = parser.value(dropOption).toInt(&ok);
        if (!ok || options.dropAfter < 0) {
            err << "tolvane-tds: --drop-after takes a number of batches\n";
            return 2;
        }
    }

    if (parser.isSet(rowsOption)) {
        bool ok = false;
        options.rowsAffected = parser.value(rowsOption).toInt(&ok);
        if (!ok || options.rowsAffected < 0) {
            err << "tolvane-tds: --rows-affected takes a number of rows\n";
            return 2;
        }
    }
    for (const QString &text : parser.values(lockedOption)) {
        // Each --locked adds one text; an empty one is refused.
        if (text.isEmpty()) {
            err << "tolvane-tds: --locked takes a text\n";
            return 2;
        }
        options.locked << text;
    }
    bool lockWaitOk = false;
    options.lockWaitMs = parser.value(lockWaitOption).toInt(&lockWaitOk);
    if (!lockWaitOk || options.lockWaitMs < 0) {
        err << "tolvane-tds: --lock-wait takes milliseconds\n";
        return 2;
    }
    TdsStandin server(options);
    QString error;
    // On failure, listen() fills error, giving exit status 1 as distinct from 2 for wrong use.
    if (!server.listen(&error)) {
        err << "tolvane-tds: cannot listen on 127.0.0.1: " << error << '\n';
        return 1;
    }
    QTextStream out(stdout);
    // port() gives the real port when --port 0 was asked; Qt::endl flushes, so a reader of stdout
    // sees the line at once.
    out << "listening on 127.0.0.1:" << server.port() << Qt::endl;
    return app.exec();
}
