/*
 * Finds the host INI, reads the database server and engine type from it, and returns the
 * connection settings of both query components. The server is checked as a computer name before it
 * is used. An embedded site switches the process to the embedded engine and reads no password. A
 * server site reads the password from a file next to the program, but only when that file is
 * private.
 */
#include "display/DisplayDatabase.h"

#include "core/LOGIN_CLASS.h"
#include "core/db/DbSite.h"
#include "core/platform/HostPath.h"
#include "core/platform/IniFile.h"
#include "core/platform/PrivateFile.h"
#include "core/platform/SystemInfo.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDisplayDb, "tolvane.display.db")

namespace {

const QString kDataPath = QStringLiteral("DATAPATH");
const QString kPasswordSection = QStringLiteral("CustomerDisplay");

} // namespace

QString DisplayDatabase::hostIniPath(const QString &programDir)
{
    // The test is case-sensitive. A program folder containing "exe" in lower case picks the folder
    // without EXE.
    const QString folder = programDir.contains(QLatin1String("EXE")) ? QStringLiteral("C:\\RT4400V6\\EXE")
                                                                     : QStringLiteral("C:\\RT4400V6");
    return HostPath::join(folder, QStringLiteral("RT4400V6.INI"));
}

DisplayDatabase::Site DisplayDatabase::open(const QString &programDir)
{
    Site site;
    const IniFile hostIni(hostIniPath(programDir));
    const QString server = hostIni.readString(kDataPath, QStringLiteral("PATH")).trimmed();
    // A missing INI or key returns the default Site: empty server and connection string, embedded
    // false. No engine is set up.
    if (server.isEmpty()) {
        qCWarning(lcDisplayDb).noquote()
            << "the host INI" << hostIni.fileName() << "names no database server";
        return site;
    }
    // A value that is no computer name is refused here, before it can become part of a connection
    // string.
    if (!LoginChecks::isServerName(server)) {
        qCWarning(lcDisplayDb).noquote()
            << "the server" << server << "of the host INI is not a computer name";
        return site;
    }
    site.server = server;
    site.embedded = DbSite::providerIsEmbedded(hostIni.readString(kDataPath, QStringLiteral("DBCONTYPE")));
    if (site.embedded) {
        // The comparison is on the upper-cased server name. If the server is this PC, the local
        // data folder is used; otherwise the server's share is used.
        const bool thisPc = server.toUpper() == SystemInfo::computerName();
        DbSite::setEmbedded(thisPc ? DbSite::defaultDataFolder()
                                   : QStringLiteral("\\\\") + server + QStringLiteral("\\RT4400V6\\DATA"));
        // The embedded connection string is built with an empty password, so the password file is
        // never opened.
        site.connectionString = connectionString(server, QString());
    } else {
        DbSite::clearEmbedded();
        site.connectionString = connectionString(server, password(programDir));
    }
    return site;
}

QString DisplayDatabase::connectionString(const QString &server, const QString &password)
{
    // The login probe's form of a login with a user.
    return LoginStrings::probeString(QStringLiteral("SQLOLEDB.1"), server, QStringLiteral("sa"), password);
}

QString DisplayDatabase::passwordFileName(const QString &programDir)
{
    return HostPath::join(programDir, QStringLiteral("Login.ini"));
}

QString DisplayDatabase::password(const QString &programDir)
{
    const QString local = HostPath::findExisting(passwordFileName(programDir));
    if (local.isEmpty()) {
        qCWarning(lcDisplayDb).noquote()
            << "no" << passwordFileName(programDir) << "with the display programs' database password";
        return {};
    }
    // why receives the reason for a refusal. Only that reason and the path are logged, never the
    // file's contents.
    QString why;
    if (!PrivateFile::isPrivate(local, &why)) {
        qCWarning(lcDisplayDb).noquote() << "the password file" << local << "is not used:" << why;
        return {};
    }
    // The password is read only after the file has passed the privacy check.
    return IniFile(local).readString(kPasswordSection, QStringLiteral("Password"));
}
