// tolvane-webstandin: the web ordering service (its report page and the
// portal's pages, PortalService.h) or the download server of the user
// manual, for the demo.
//
//   tolvane-webstandin service  [--port N] [--record FILE] [--setting-ini INI]
//   tolvane-webstandin download [--port N] [--record FILE] [--setting-ini INI] --manual FILE
//                               [--bytes-per-second N]
//
// It listens on 127.0.0.1 (port 0, the default, picks a free one), prints
// "listening on 127.0.0.1:PORT", appends every request it receives to the
// record file and runs until it is stopped. With --setting-ini it writes its
// address into the [SiteSetting] section of that Setting.ini, so that the
// main program finds it: ServiceHost for the service, DownloadHost and
// DownloadPort for the download server.
#include "core/host/SiteSetting.h"
#include "core/platform/IniFile.h"
#include "standins/webservice/HttpStandin.h"
#include "standins/webservice/PortalService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in for the web ordering service or the download server"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("role"), QStringLiteral("service or download"));
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."),
                                        QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption recordOption(QStringLiteral("record"), QStringLiteral("File that receives every request."),
                                          QStringLiteral("file"));
    const QCommandLineOption manualOption(QStringLiteral("manual"), QStringLiteral("The manual file the download server serves."),
                                          QStringLiteral("file"));
    const QCommandLineOption iniOption(QStringLiteral("setting-ini"), QStringLiteral("Setting.ini that gets this server's address."),
                                       QStringLiteral("file"));
    const QCommandLineOption rateOption(
        QStringLiteral("bytes-per-second"),
        QStringLiteral("Send the manual this slowly (a slow line; 0: at once)."), QStringLiteral("n"),
        QStringLiteral("0"));
    parser.addOptions({portOption, recordOption, manualOption, iniOption, rateOption});
    parser.process(app);

    QTextStream err(stderr);
    const QStringList positional = parser.positionalArguments();
    const QString role = positional.value(0);
    if (positional.size() != 1 || (role != QLatin1String("service") && role != QLatin1String("download"))) {
        err << "usage: tolvane-webstandin service|download [options]\n";
        return 2;
    }
    bool rateOk = false;
    const int bytesPerSecond = parser.value(rateOption).toInt(&rateOk);
    if (!rateOk || bytesPerSecond < 0) {
        err << "tolvane-webstandin: bad --bytes-per-second\n";
        return 2;
    }
    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    if (!portOk || port > 65535) {
        err << "tolvane-webstandin: bad port\n";
        return 2;
    }

    HttpStandin server;
    if (role == QLatin1String("service")) {
        HttpStandin::Route page;
        page.body = "OK";
        server.setRoute(SiteSetting::kReportPath.toLatin1(), page);
        PortalService::addPages(server);
    } else {
        QFile manual(parser.value(manualOption));
        if (!parser.isSet(manualOption) || !manual.open(QIODevice::ReadOnly)) {
            err << "tolvane-webstandin: the download server needs a readable --manual file\n";
            return 2;
        }
        HttpStandin::Route file;
        file.contentType = "message/rfc822";
        file.body = manual.readAll();
        file.bytesPerSecond = bytesPerSecond;
        server.setRoute(SiteSetting::kManualPath.toLatin1(), file);
    }
    if (parser.isSet(recordOption))
        server.setRecordFile(parser.value(recordOption));
    if (!server.listen(static_cast<quint16>(port))) {
        err << "tolvane-webstandin: cannot listen on 127.0.0.1:" << port << ": " << server.errorString() << '\n';
        return 1;
    }

    if (parser.isSet(iniOption)) {
        IniFile ini(parser.value(iniOption));
        const bool written = role == QLatin1String("service")
                                 ? ini.writeString(SiteSetting::kSection, SiteSetting::kServiceHostKey, server.authority())
                                 : ini.writeString(SiteSetting::kSection, SiteSetting::kDownloadHostKey, QStringLiteral("127.0.0.1"))
                                       && ini.writeInteger(SiteSetting::kSection, SiteSetting::kDownloadPortKey, server.port());
        if (!written) {
            err << "tolvane-webstandin: cannot write " << parser.value(iniOption) << '\n';
            return 1;
        }
    }

    QTextStream out(stdout);
    out << "listening on " << server.authority() << Qt::endl;
    return app.exec();
}
