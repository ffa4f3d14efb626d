/*
 * Builds a demo drive in a host folder in a fixed order. run checks the folder, clears an earlier
 * layout when forced, and has HostDrive lay out the host part and databases. It then links the
 * build's programs, writes the voice announcer's registry value and a fresh Keys.ini, and finally
 * draws the scans and counts today's prescriptions. Each step returns a bool and fills one shared
 * error string, and the first failure stops the chain. writeKeys must run before countToday,
 * because the password it keeps in m_archivePassword is the one ScanImages packs the scans with.
 */
#include "DemoDriveLayout.h"

#include "ScanImages.h"

#include "standins/host/HostDatabases.h"
#include "standins/host/HostDrive.h"
#include "standins/host/HostIniFile.h"
#include "standins/host/ScopedConnection.h"

#include "core/platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// What of the build goes where on the drive: the programs and the stand-ins
// of the maker's modules, under the names the programs load them by.
struct BuildItem
{
    // File name looked for in the bin folder, plain or with a lib prefix, and also the name the
    // link on the drive gets.
    const char *name;
    const char *folder; // Windows folder on the drive
};

// Each entry is linked by linkBuild and removed again by clearPrevious, so an item added here is
// also cleared on a forced relayout; several items share one folder.
const BuildItem kItems[] = {
    {"TolvanePlus", "C:\\RT4400V6\\Contents\\TolvanePlus"},
    {"Patronview", "C:\\RT4400V6\\Contents\\TolvanePlus"},
    {"Twinview", "C:\\RT4400V6\\Contents\\TolvanePlus"},
    {"Tessbar_TolvanePlus.so", "C:\\RT4400V6\\Contents\\TolvanePlus"},
    {"Tessbar_Yorvik.so", "C:\\RT4400V6\\Contents\\TolvanePlus"},
    {"Orbisto32.so", "C:\\RT4400V6\\Dll\\Orbisto"},
    {"Tessbar_gChime", "C:\\Quellmark\\Update"},
};

// The folder the registry names for the voice announcer.
const char kVoiceKey[] = "SOFTWARE\\Quellmark\\Update";
// The same folder is where kItems puts Tessbar_gChime, so the registry value points at that
// module's folder.
const char kVoiceFolder[] = "C:\\Quellmark\\Update";

} // namespace

// The root is made absolute once, so the links, the messages and the drive variable all name the
// same full path.
DemoDriveLayout::DemoDriveLayout(const QString &driveRoot, const QString &binFolder,
                                 QTextStream &out)
    : m_root(QDir(driveRoot).absolutePath()), m_bin(binFolder), m_out(out)
{
}

int DemoDriveLayout::run(bool force, const QDateTime &now, QTextStream &err)
{
    const QFileInfo info(m_root);
    // A path that exists as a file is refused even with force; a missing path is accepted and
    // created below.
    if (info.exists() && !info.isDir()) {
        err << "tolvane-demo: " << m_root << " is not a folder" << Qt::endl;
        return 1;
    }
    // Hidden and system entries count too, so a folder holding only such entries is not taken as
    // empty.
    const bool empty = QDir(m_root).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                            | QDir::System);
    if (info.exists() && !empty && !force) {
        err << "tolvane-demo: " << m_root
            << " is not empty; give --force to lay the demo drive out over it" << Qt::endl;
        return 1;
    }

    QString error;
    int scans = 0;
    int today = 0;
    // Each later step runs only while ok holds, so error keeps the message of the first failing
    // step; an empty folder skips clearPrevious, and a non-empty one only gets here with force.
    bool ok = QDir().mkpath(m_root);
    if (!ok)
        error = QStringLiteral("cannot create %1").arg(m_root);
    ok = ok && (empty || clearPrevious(&error));
    ok = ok && HostDrive::layOut(m_root, true, now, &error);
    if (ok) {
        m_out << "Demo drive C:\\ laid out in " << m_root << Qt::endl;
        m_out << "  " << HostDrive::localPath(m_root, HostDrive::iniFile())
              << " (embedded engine: DBCONTYPE=" << HostIniFile::embeddedProvider() << ")"
              << Qt::endl;
        m_out << "  " << HostDrive::localPath(m_root, HostDrive::dataFolder()) << ": "
              << HostDatabases::fileNames(now.date()).join(QStringLiteral(", ")) << Qt::endl;
        // Short-circuit order: the registry value is written only after every link succeeded, and
        // the keys only after that.
        ok = linkBuild(&error) && registerVoiceAnnouncer(&error) && writeKeys(&error);
    }
    if (ok) {
        // On failure countToday returns -1 and has already put its message into error.
        today = countToday(now, &scans, &error);
        ok = today >= 0;
    }
    if (!ok) {
        err << "tolvane-demo: " << error << Qt::endl;
        return 1;
    }
    m_out << "  " << scans << " scanned prescriptions in "
          << HostDrive::localPath(m_root, HostIniFile::scanImageFolder()) << Qt::endl;
    m_out << "Today (" << now.date().toString(Qt::ISODate) << ") has " << today
          << " prescriptions. Run the program on this drive with" << Qt::endl;
    // The printed command names the root through TOLVANE_DRIVE_C, the variable
    // registerVoiceAnnouncer sets while it writes the registry.
    m_out << "  TOLVANE_DRIVE_C=" << m_root << " " << QDir(m_bin).filePath(QStringLiteral("TolvanePlus"))
          << " RUN" << Qt::endl;
    return 0;
}

// With --force: removes what an earlier layout made (and the programs'
// settings file), so that it can be made again; nothing else in the folder is
// touched.
bool DemoDriveLayout::clearPrevious(QString *error)
{
    QStringList files;
    const QDir data(HostDrive::localPath(m_root, HostDrive::dataFolder()));
    // The trailing * also catches side files next to each database, e.g. an RT_PRES.sqlite-wal
    // beside RT_PRES.sqlite.
    const QStringList patterns = {QStringLiteral("RT_*.sqlite*"), QStringLiteral("YEAR_RT_*.sqlite*")};
    for (const QString &name : data.entryList(patterns, QDir::Files | QDir::System))
        files << data.filePath(name);
    files << HostDrive::localPath(m_root, HostDrive::iniFile());
    // The programs' own settings, so that the defaults apply again, and the
    // keys, made new with the scans.
    files << HostDrive::localPath(m_root, HostDrive::programFolder() + QStringLiteral("Setting.ini"));
    files << HostDrive::localPath(m_root, HostDrive::programFolder() + QStringLiteral("Keys.ini"));
    // Build items are removed at the same paths linkBuild makes them, so QFile::link, which never
    // overwrites an existing entry, can succeed again.
    for (const BuildItem &item : kItems)
        files << QDir(HostDrive::localPath(m_root, QString::fromUtf8(item.folder)))
                     .filePath(QString::fromUtf8(item.name));
    for (const QString &file : files) {
        const QFileInfo info(file);
        // isSymLink catches a link whose build file has gone, which exists() reports as missing;
        // an entry not there at all is skipped without error.
        if ((info.exists() || info.isSymLink()) && !QFile::remove(file)) {
            *error = QStringLiteral("cannot remove %1").arg(file);
            return false;
        }
    }
    return true;
}

// Links each program and module of the build into its folder; says which are
// not built (yet) and skips them.
bool DemoDriveLayout::linkBuild(QString *error)
{
    for (const BuildItem &item : kItems) {
        const QString name = QString::fromUtf8(item.name);
        const QString folder = HostDrive::localPath(m_root, QString::fromUtf8(item.folder));
        QString source = QDir(m_bin).filePath(name);
        if (!QFileInfo::exists(source))
            source = QDir(m_bin).filePath(QStringLiteral("lib") + name);
        const QString target = QDir(folder).filePath(name);
        // The folder is made even for an item skipped below, so the drive's folder tree does not
        // depend on what is built.
        if (!QDir().mkpath(folder)) {
            *error = QStringLiteral("cannot create %1").arg(folder);
            return false;
        }
        // An unbuilt item is only reported, so the layout still finishes with a partial build.
        if (!QFileInfo::exists(source)) {
            m_out << "  " << target << ": skipped, " << name << " is not in " << m_bin
                  << " (not built)" << Qt::endl;
            continue;
        }
        // The link points at the absolute source path, so it resolves from any working directory;
        // when no link can be made, a copy is tried.
        if (!QFile::link(QFileInfo(source).absoluteFilePath(), target)
            && !QFile::copy(source, target)) {
            *error = QStringLiteral("cannot link %1 to %2").arg(target, source);
            return false;
        }
        m_out << "  " << target << " -> " << QFileInfo(source).absoluteFilePath() << Qt::endl;
    }
    return true;
}

// The registry value through which the displays find the voice announcer;
// the registry of the drive, whatever drive this process runs on.
bool DemoDriveLayout::registerVoiceAnnouncer(QString *error)
{
    const QByteArray before = qgetenv("TOLVANE_DRIVE_C");
    // Both the old value and whether it was set at all are kept, so a set but empty variable is
    // put back rather than unset.
    const bool had = qEnvironmentVariableIsSet("TOLVANE_DRIVE_C");
    qputenv("TOLVANE_DRIVE_C", QFile::encodeName(m_root));
    const bool ok = Registry::writeString(Registry::RootKey::HKEY_CURRENT_USER, QString::fromUtf8(kVoiceKey),
                                          QStringLiteral("path"), QString::fromUtf8(kVoiceFolder));
    // The file name is asked for while the variable still points at m_root, so it names the file
    // just written.
    const QString file = Registry::fileName(Registry::RootKey::HKEY_CURRENT_USER);
    if (had)
        qputenv("TOLVANE_DRIVE_C", before);
    else
        qunsetenv("TOLVANE_DRIVE_C");
    if (!ok) {
        *error = QStringLiteral("cannot write the voice announcer's folder to %1").arg(file);
        return false;
    }
    m_out << "  " << file << ": HKEY_CURRENT_USER\\" << kVoiceKey << " path=" << kVoiceFolder << Qt::endl;
    return true;
}

namespace {

// A text of random characters of the alphabet.
QByteArray randomText(const char *alphabet, int length)
{
    const QByteArray letters(alphabet);
    QByteArray text;
    for (int i = 0; i < length; ++i)
        text.append(letters.at(int(QRandomGenerator::system()->bounded(quint32(letters.size())))));
    return text;
}

} // namespace

// The site's keys of this drive, readable by its owner only: the password
// of the packed scans (15 characters) and the number-encoding key (13
// letters and digits), both new.
bool DemoDriveLayout::writeKeys(QString *error)
{
    const char *alnum = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    // The password stays on the object for countToday, which hands it to ScanImages::write; the
    // number-encoding key is only written to the file.
    m_archivePassword = randomText("ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789!#$%*+-", 15);
    const QByteArray text = "; The keys of this demo drive (see dist/TolvanePlus/Keys.ini).\r\n"
                            "[ScanArchive]\r\nPassword="
        + m_archivePassword
        + "\r\n"
          "[NumberEncoding]\r\nKey="
        + randomText(alnum, 13) + "\r\n";
    const QString file =
        HostDrive::localPath(m_root, HostDrive::programFolder() + QStringLiteral("Keys.ini"));
    QSaveFile keys(file);
    // QSaveFile renames its temporary file over Keys.ini only on commit, so a failure leaves no
    // half-written keys. The owner-only permissions are set before any key byte is written, and a
    // short write fails the step.
    const bool ok = keys.open(QIODevice::WriteOnly)
        && keys.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && keys.write(text) == text.size() && keys.commit();
    if (!ok) {
        *error = QStringLiteral("cannot write %1").arg(file);
        return false;
    }
    m_out << "  " << file << " (the site's keys, mode 0600)" << Qt::endl;
    return true;
}

int DemoDriveLayout::countToday(const QDateTime &now, int *scans, QString *error)
{
    // The connection only hosts the attached files; the two databases are attached under the
    // schema names RT_PRES and RT_DRUG that the queries here and in ScanImages use.
    ScopedConnection connection(QStringLiteral(":memory:"));
    if (!HostDatabases::attach(connection.database(),
                               HostDrive::localPath(m_root, HostDrive::dataFolder()),
                               {QStringLiteral("RT_PRES"), QStringLiteral("RT_DRUG")}, error))
        return -1;
    *scans = ScanImages::write(connection.database(), m_root, now.date(), m_archivePassword, error);
    // A scan failure also returns -1, so run handles it like any other failed step.
    if (*scans < 0)
        return -1;
    QSqlQuery query(connection.database());
    // Counts every prescription entered today, whatever its ELECHK, so it can exceed the number of
    // today's scans; INDATE is compared as eight-digit year-month-day text.
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM RT_PRES.PS_MAIN WHERE INDATE = ?"));
    query.addBindValue(now.date().toString(QStringLiteral("yyyyMMdd")));
    if (!query.exec() || !query.next()) {
        *error = query.lastError().text();
        return -1;
    }
    return query.value(0).toInt();
}
