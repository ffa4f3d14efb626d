/*
 * Runs the login start-up. It reads the host INI into the login object's fields, decides whether
 * this PC is the server or a client, starts or stops the database services, finds the server's
 * address, tries logins in order, builds the main connection and attaches the core and yearly
 * databases. LoginShared is the state the steps share: attachFor and loginEngine build their
 * strings from its Provider, ServerAddress, User, Password, ConnectionString and DataFolder at
 * call time, so they give the working login only after startUp has filled those in. LoginChecks
 * vets names, addresses and providers, and LoginStrings assembles the probe, main and attach
 * strings, quoting values through connectionValue. ReadIni records in m_read what it read for each
 * key, and WriteIni uses that record to write only keys that were absent or whose value changed.
 */
#include "core/LOGIN_CLASS.h"

#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/Unit_MsgBox.h"
#include "core/db/AdoConnection.h"
#include "core/db/AdoQuery.h"
#include "core/db/ConnectionString.h"
#include "core/db/DbEngine.h"
#include "core/db/DbSite.h"
#include "core/db/QueryRoutines.h"
#include "core/db/ServerReach.h"
#include "core/host/AnsiText.h"
#include "core/host/DbLoginList.h"
#include "core/host/HostIniSettings.h"
#include "core/platform/Clock.h"
#include "core/platform/EmbeddedServiceControl.h"
#include "core/platform/HostPath.h"
#include "core/platform/Services.h"
#include "core/platform/SystemInfo.h"
#include "core/ui/MessagePresenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcLogin, "tolvane.core.login")

TLoginSharedRecord LoginShared;
std::unique_ptr<TLOGIN_CLASS> LOGIN_CLASS;

namespace {

const QString kUserSection = QStringLiteral("사용자");
const QString kDataPathSection = QStringLiteral("DATAPATH");
const QString kBackupSection = QStringLiteral("백업파일폴더");
const QString kBackupCountKey = QStringLiteral("데이타 백업숫자");
// The key under kDataPathSection that holds the server. ReadIni checks it with isServerName, and
// WriteIni leaves it unwritten when that check failed.
const QString kServerKey = QStringLiteral("PATH");

// startUp stops this instance on a client PC and sets it to start on demand, and starts
// kServerInstance on the server PC.
const QString kLocalInstance = QStringLiteral("MSSQL$RT4400");
const QString kServerInstance = QStringLiteral("MSSQL$RT4405");
// Appended to the address in every Data Source, so server "SRV" becomes "SRV\RT4405".
const QString kInstanceSuffix = QStringLiteral("\\RT4405");
const QString kServerDataFolder = QStringLiteral("C:\\RT4400V6\\DATA");
// Used when DBCONTYPE is absent or not a known provider. It already ends in ';', so providerText
// returns it unchanged.
const QString kDefaultProvider = QStringLiteral("SQLNCLI.1;");

// The key into m_read. Section and key are case-folded and joined by the 0x1f separator, so
// lookups ignore case and section "A" with key "BC" never collides with section "AB" with key "C".
QString readId(const QString &section, const QString &key)
{
    return section.toCaseFolded() + QChar(0x1f) + key.toCaseFolded();
}

// The provider text as the connection strings take it: ending in ';'.
QString providerText(const QString &provider)
{
    // "SQLNCLI.1" becomes "SQLNCLI.1;", and "SQLNCLI.1;" stays as it is, so the next key can be
    // appended directly.
    return provider.endsWith(QLatin1Char(';')) ? provider : provider + QLatin1Char(';');
}

// The temporary connection of an attach, for the login that worked.
QString attachFor(const QString &name)
{
    // Reads LoginShared when called. Before a login has worked, User is empty, so the string takes
    // the integrated-security branch with an empty address.
    const TLoginSharedRecord &s = LoginShared;
    return LoginStrings::attachString(s.Provider, s.ServerAddress, s.User, s.Password, name);
}

std::unique_ptr<DbEngine> loginEngine()
{
    // Before step 9 of startUp there is no main connection string yet, so the engine gets only the
    // "Provider=..." part. After step 9 it gets the full main string.
    const QString main = LoginShared.ConnectionString.isEmpty()
                             ? QStringLiteral("Provider=") + providerText(LoginShared.Provider)
                             : LoginShared.ConnectionString;
    return DbEngine::create(main, LoginShared.DataFolder);
}

// An embedded site has no database service: unless a service control was
// installed on purpose, the engine's own answers stand for the instances.
void chooseServiceControl(bool embeddedSite)
{
    // Static, so the pointer handed to Services stays valid for the rest of the program.
    static EmbeddedServiceControl engineServices;
    // Swapping in nullptr yields the control that was installed before. A control that is neither
    // what Services::control() now returns nor the engine control is put back. Otherwise an
    // embedded site gets the engine control, and other sites keep the nullptr set here.
    ServiceControl *installed = Services::setControl(nullptr);
    const bool installedOnPurpose = installed != &Services::control() && installed != &engineServices;
    if (installedOnPurpose)
        Services::setControl(installed);
    else if (embeddedSite)
        Services::setControl(&engineServices);
}

// The first line of a server's SERVERIP.txt with its blanks removed, when
// it is an address; empty otherwise.
QString serverAddressFromFile(const QString &windowsPath)
{
    // An empty result means no file was found under that path, and the caller then falls back to
    // the server name.
    const QString local = HostPath::findExisting(windowsPath);
    if (local.isEmpty())
        return {};
    QFile file(local);
    if (!file.open(QIODevice::ReadOnly)) {
        qCInfo(lcLogin) << "cannot read" << local;
        return {};
    }
    // Reads a bounded first line as Latin-1, since an address needs nothing beyond ASCII.
    QString line = QString::fromLatin1(file.readLine(256));
    line.remove(QRegularExpression(QStringLiteral("\\s")));
    // A non-empty line that is not an address is logged. An empty file returns empty without a
    // warning.
    if (!LoginChecks::isIPv4Address(line)) {
        if (!line.isEmpty())
            qCWarning(lcLogin) << "the first line of" << local << "is not an address; it is not used";
        return {};
    }
    return line;
}

// Replaces the server's own SERVERIP.txt by one line with its address.
void writeServerAddressFile(const QString &windowsPath, const QString &address)
{
    const QString local = HostPath::toLocal(windowsPath);
    const QString existing = HostPath::findExisting(windowsPath);
    // Overwrites the file wherever it was found. Only when none exists does it use the plain local
    // form of the path, creating its folder first.
    const QString target = existing.isEmpty() ? local : existing;
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QSaveFile writes to a temporary file and only commit replaces the target, so a failed write
    // leaves the old file intact.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(address.toLatin1() + "\r\n") < 0 || !file.commit())
        qCWarning(lcLogin) << "cannot write" << target << file.errorString();
}

} // namespace

// ---------------------------------------------------------------------------
// Checks

namespace LoginChecks {

bool isServerName(const QString &name)
{
    // The marks besides '-', '_' and '.' that a NetBIOS name may hold and
    // that neither end nor change a connection string value, a UNC path or
    // the instance after the name.
    static const QString kNameMarks = QStringLiteral("-_.!@#$%^&()~");
    // 253 is the upper bound on a name's length. A leading '.' is refused outright, whatever
    // follows it.
    if (name.isEmpty() || name.size() > 253 || name.startsWith(QLatin1Char('.')))
        return false;
    // Checks code points rather than UTF-16 units, so a character outside the BMP is judged as one
    // character, not as two surrogate halves.
    const QList<uint> characters = name.toUcs4();
    return std::all_of(characters.begin(), characters.end(), [](uint c) {
        // Letters, digits and marks of any script pass. Other punctuation passes only if it is
        // ASCII and in kNameMarks, so "RT-SERVER" passes and "srv;x" fails.
        return QChar::isLetterOrNumber(char32_t(c)) || QChar::isMark(char32_t(c))
               || (c < 0x80 && kNameMarks.contains(QChar(char16_t(c))));
    });
}

bool isIPv4Address(const QString &address)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    if (!pattern.match(address).hasMatch())
        return false;
    const QStringList parts = address.split(QLatin1Char('.'));
    return std::all_of(parts.begin(), parts.end(), [](const QString &p) { return p.toInt() <= 255; });
}

bool isDatabaseName(const QString &name)
{
    // A letter or underscore followed by up to 127 letters, digits or underscores. AttachDatabases
    // checks Kind 2 names with this before they go into attachString, and startUp checks yearly
    // names the same way.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,127}$"));
    return pattern.match(name).hasMatch();
}

bool isProvider(const QString &provider)
{
    // One trailing ';' is dropped before the checks, so "SQLNCLI.1;" is judged as "SQLNCLI.1".
    QString name = provider.trimmed();
    if (name.endsWith(QLatin1Char(';')))
        name.chop(1);
    // Refusing ';' and '=' keeps the provider from adding keys of its own to the strings that
    // providerText feeds.
    if (name.isEmpty() || name.contains(QLatin1Char(';')) || name.contains(QLatin1Char('=')))
        return false;
    return DbSite::providerIsSqlServer(name) || DbSite::providerIsEmbedded(name);
}

QString connectionValue(const QString &value)
{
    // Quotes a value that holds any of ; " ' = { } or that starts or ends with whitespace,
    // doubling inner quotes: ab"c becomes "ab""c". Other values pass through unchanged.
    static const QRegularExpression special(QStringLiteral("[;\"'={}]|^\\s|\\s$"));
    if (!special.match(value).hasMatch())
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace LoginChecks

namespace LoginStrings {

QString probeString(const QString &provider, const QString &address, const QString &user,
                    const QString &password)
{
    using LoginChecks::connectionValue;
    const QString source = QStringLiteral("Data Source=") + connectionValue(address + kInstanceSuffix);
    // With a user, the probe is an SQL login carrying the password. With no user, it uses
    // integrated security and leaves the password out.
    if (!user.isEmpty())
        return QStringLiteral("Provider=") + providerText(provider) + QStringLiteral("Password=")
               + connectionValue(password) + QStringLiteral(";Persist Security Info=True;User ID=")
               + connectionValue(user) + QLatin1Char(';') + source;
    return QStringLiteral("Provider=") + providerText(provider)
           + QStringLiteral("Integrated Security=SSPI;Persist Security Info=False;") + source;
}

QString mainString(const QString &provider, const QString &address, const QString &user,
                   const QString &password)
{
    using LoginChecks::connectionValue;
    // Every main string opens the master catalog. The databases are named by their own catalog in
    // attach strings or by three-part names in queries.
    const QString tail = QStringLiteral("Initial Catalog=master;Packet Size=4096;Data Source=")
                         + connectionValue(address + kInstanceSuffix);
    if (!user.isEmpty())
        return QStringLiteral("Provider=") + providerText(provider) + QStringLiteral("User ID=")
               + connectionValue(user) + QStringLiteral(";Password=") + connectionValue(password)
               + QStringLiteral(";Persist Security Info=True;") + tail;
    return QStringLiteral("Provider=") + providerText(provider)
           + QStringLiteral("Integrated Security=SSPI;Persist Security Info=False;") + tail;
}

QString attachString(const QString &provider, const QString &address, const QString &user,
                     const QString &password, const QString &name)
{
    using LoginChecks::connectionValue;
    const QString source = connectionValue(address + kInstanceSuffix);
    // Name "RT_BASE" gives C:\RT4400V6\DATA\RT_BASE.MDF, quoted only if connectionValue finds it
    // needs to be.
    const QString file = connectionValue(QStringLiteral("C:\\RT4400V6\\DATA\\") + name + QStringLiteral(".MDF"));
    // The SQL-login form also sets the prepare, translation and encryption options and uses the
    // address as Workstation ID. The integrated form carries only the catalog, source and file. In
    // both, the name goes in unquoted.
    if (!user.isEmpty())
        return QStringLiteral("Provider=") + providerText(provider) + QStringLiteral("Password=")
               + connectionValue(password) + QStringLiteral(";Persist Security Info=True;User ID=")
               + connectionValue(user) + QStringLiteral(";Initial Catalog=") + name + QStringLiteral(";Data Source=") + source
               + QStringLiteral(";Use Procedure for Prepare=1;Auto Translate=True;Packet Size=4096;Workstation ID=")
               + connectionValue(address) + QStringLiteral(";Initial File Name=") + file
               + QStringLiteral(";Use Encryption for Data=False;Tag with column collation when possible=False");
    return QStringLiteral("Provider=") + providerText(provider)
           + QStringLiteral("Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=") + name
           + QStringLiteral(";Data Source=") + source + QStringLiteral(";Initial File Name=") + file + QLatin1Char(';');
}

} // namespace LoginStrings

// ---------------------------------------------------------------------------
// Machine, services and names

bool IsWow64()
{
    return SystemInfo::is64BitSystem();
}

QString GetComputerNameStr()
{
    return SystemInfo::computerName();
}

// These wrappers hand straight to Services and SystemInfo. startUp passes an empty Machine to mean
// this PC.
ServiceState QueryServiceState(const QString &Machine, const QString &Service)
{
    return Services::state(Machine, Service);
}

bool IsServiceRunning(const QString &Machine, const QString &Service)
{
    return Services::isRunning(Machine, Service);
}

bool StartServiceWait(const QString &Machine, const QString &Service)
{
    return Services::startAndWait(Machine, Service);
}

bool StopServiceWait(const QString &Machine, const QString &Service)
{
    return Services::stopAndWait(Machine, Service);
}

QString ResolveHostIP(const QString &HostName)
{
    return SystemInfo::resolveHostIP(HostName);
}

// ---------------------------------------------------------------------------
// Login probe and attach

bool TrySqlLogin(AdoQuery *Query, const QString &Provider, const QString &Address, const QString &User,
                 const QString &Password)
{
    const QString connection = LoginStrings::probeString(Provider, Address, User, Password);
    // The query is given the probe string only when one is passed. The probe itself runs on a
    // fresh engine built with the current DataFolder.
    if (Query) {
        Query->close();
        Query->setConnectionString(connection);
    }
    QString error;
    const bool ok = DbEngine::create(connection, LoginShared.DataFolder)->loginProbe(connection, User, &error);
    // A failed probe is logged at info level, since startUp tries logins one after another and all
    // but the working one fail.
    if (!ok)
        qCInfo(lcLogin).noquote() << "login" << (User.isEmpty() ? QStringLiteral("(integrated)") : User)
                                  << "does not work:" << error;
    return ok;
}

int AttachDatabases(int Kind, const QString &Name)
{
    // Starts at 1, and any failure sets it to 0. Kind 1 still goes on through the remaining core
    // databases after a failure.
    int result = 1;
    try {
        const std::unique_ptr<DbEngine> engine = loginEngine();
        if (Kind == 1) {
            try {
                const QString update = QStringLiteral("RT_DRUGUPDATE");
                // A drug-update database that is registered but whose file is gone is forgotten
                // before the core databases are attached.
                if (engine->databaseRegistered(update) && !engine->databaseFileExists(update))
                    engine->forgetDatabase(update, nullptr);
                // The embedded engine attaches to every connection the
                // databases that opened here, and only those.
                if (engine->kind() == ConnectionTarget::Engine::Embedded)
                    DbSite::setAttachedDatabases({});
                for (const QString &name : DbSite::coreDatabases()) {
                    engine->databaseRegistered(name);
                    QString error;
                    // && makes multi-user mode apply only after the attach worked. Both calls
                    // report into the same error text.
                    const bool ok = engine->attachDatabase(name, attachFor(name), &error)
                                    && engine->setMultiUser(name, &error);
                    if (!ok) {
                        qCWarning(lcLogin).noquote() << "database" << name << "cannot be opened:" << error;
                        showPlainMessage(name + QStringLiteral(" 데이터 베이스 연결에 실패 했습니다."));
                        result = 0;
                    }
                }
            } catch (const std::exception &e) {
                // The inner catch lets the BeginTrans row below be deleted even when an attach
                // throws.
                qCWarning(lcLogin) << "attach of the core databases ended:" << e.what();
                result = 0;
            }
            // The delete runs only when the shared query exists, which startUp ensures from step 6
            // on.
            if (LoginShared.Query1)
                QueryExec(LoginShared.Query1.get(),
                          QStringLiteral("DELETE FROM RT_BASE..CD_PRG_VERSION WHERE CD_NAME = 'BeginTrans' "));
        } else if (Kind == 2) {
            // The name is checked before it reaches the engine or attachString, and a bad one
            // returns 0 at once.
            if (!LoginChecks::isDatabaseName(Name)) {
                qCWarning(lcLogin) << "not a database name:" << Name;
                return 0;
            }
            engine->databaseRegistered(Name);
            const QString connection = attachFor(Name);
            QString error;
            bool ok = engine->probeDatabase(Name, connection, &error);
            if (!ok) {
                // A database that does not answer gets one more probe after a two-second wait
                // before it counts as failed.
                WaitMs(2000, true);
                ok = engine->probeDatabase(Name, connection, &error);
            }
            if (!ok) {
                qCWarning(lcLogin).noquote() << "database" << Name << "cannot be opened:" << error;
                showPlainMessage(Name + QStringLiteral("데이터 베이스 연결에 실패 했습니다."));
                result = 0;
            }
        } else {
            // Any Kind other than 1 or 2 gives 0 and does nothing else.
            result = 0;
        }
    } catch (const std::exception &e) {
        qCWarning(lcLogin) << "attach ended:" << e.what();
        result = 0;
    }
    return result;
}

// ---------------------------------------------------------------------------
// The login object

TLOGIN_CLASS::TLOGIN_CLASS()
    : HostIni(HostIniFileName(HostDir))
{
    // The start-up's logins and attaches wait for the server as a login
    // does, whatever the program has seen of it before.
    const ServerReach::StartUpScope scope;
    // Exceptions end here, so the object is always constructed. isConnected then tells how far
    // startUp got.
    try {
        startUp();
    } catch (const std::exception &e) {
        qCWarning(lcLogin) << "the database start-up ended:" << e.what();
    } catch (...) {
        qCWarning(lcLogin) << "the database start-up ended";
    }
}

TLOGIN_CLASS::~TLOGIN_CLASS() = default;

bool TLOGIN_CLASS::isConnected() const
{
    // False when startUp returned before step 9 created the connection, and false when the
    // connection did not open.
    return MainConnection && MainConnection->isConnected();
}

QString TLOGIN_CLASS::connectionString() const
{
    return MainConnection ? MainConnection->connectionString() : QString();
}

void TLOGIN_CLASS::startUp()
{
    TLoginSharedRecord &shared = LoginShared;

    // 1. Browser path.
    shared.BrowserPath = IsWow64() ? QStringLiteral("C:\\Program Files (x86)\\Internet Explorer\\IEXPLORE.EXE")
                                   : QStringLiteral("C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE");

    // 2. The host INI.
    ReadIni();

    // Nothing of an earlier start-up stands for this one.
    shared.Query1.reset();
    // Clearing these keeps attachFor and loginEngine from using a previous start-up's login while
    // this one runs. The provider comes from ReadIni, which has just run.
    shared.Query2.reset();
    shared.Provider = Provider;
    shared.User.clear();
    shared.Password.clear();
    shared.ServerAddress.clear();
    shared.ConnectionString.clear();
    shared.DataFolder.clear();
    shared.ComputerName = GetComputerNameStr();

    // A server the host INI names with what is no computer name is not taken
    // for this PC: this PC would start the database service and tell the
    // clients its address as if it were the server.
    if (m_invalidServer) {
        // Returning here leaves both shared queries null and no main connection.
        ShowUserMsg(QStringLiteral("설정확인"),
                    HostIniFileName(HostDir) + QStringLiteral("의 [") + kDataPathSection + QStringLiteral("] ")
                        + kServerKey + QStringLiteral(" 값은 서버 컴퓨터의 이름으로 쓸 수 없습니다.|"
                                                      "서버 컴퓨터의 이름이나 IP 주소로 고친 뒤 다시 실행해 주십시오."),
                    QStringLiteral("확인"), 2);
        return;
    }

    // 3. A blank server is this PC.
    if (Server.isEmpty())
        Server = shared.ComputerName;
    // Whether the site is embedded depends only on the provider read from the INI.
    const bool embeddedSite = DbSite::providerIsEmbedded(Provider);
    chooseServiceControl(embeddedSite);

    // 4. Client PC or server PC.
    const bool isServerPc = shared.ComputerName == Server.toUpper();
    // Server is upper-cased and ComputerName is compared as it stands, so "srv01" in the INI
    // matches a PC named "SRV01".
    if (!isServerPc) {
        // A client stops its own local instance if it is running, so only the server's instance is
        // used.
        if (IsServiceRunning(QString(), kLocalInstance)) {
            StopServiceWait(QString(), kLocalInstance);
            // "sc config MSSQL$RT4400 start= demand"
            Services::setStartOnDemand(QString(), kLocalInstance);
        }
        // A client reaches the data over the share, for example \\SRV\RT4400V6\DATA.
        shared.DataFolder = QStringLiteral("\\\\") + Server + QStringLiteral("\\RT4400V6\\DATA");
    } else {
        shared.DataFolder = kServerDataFolder;
    }
    if (embeddedSite)
        DbSite::setEmbedded(shared.DataFolder);
    else
        DbSite::clearEmbedded();

    // Only the server PC starts its instance. Because of short-circuiting, an instance that is
    // already running is not started again.
    if (isServerPc && !IsServiceRunning(Server, kServerInstance) && !StartServiceWait(Server, kServerInstance)) {
        ShowUserMsg(QStringLiteral("서버확인"), QStringLiteral("서버 구동중 오류가 발생했습니다."),
                    QStringLiteral("확인"), 2);
        return;
    }

    // 5. The installation of the server.
    if (isServerPc && !loginEngine()->databaseFileExists(QStringLiteral("RT_BASE"))) {
        // A server PC without the RT_BASE file stops here, before any login is tried.
        ShowUserMsg(QStringLiteral("설치확인"),
                    QStringLiteral("RT4400 V6가 정상적으로 설치되지 않았습니다.|전체 설치파일을 다운받아 설치해 주십시오."),
                    QStringLiteral("확인"), 2);
        return;
    }

    // 6. The shared queries: every row is read at once, no time-out.
    shared.Query1 = std::make_unique<AdoQuery>();
    shared.Query2 = std::make_unique<AdoQuery>();

    // 7. The server address.
    if (!isServerPc) {
        QString address = ResolveHostIP(Server);
        if (address.left(8) != ResolveHostIP(shared.ComputerName).left(8)) {
            // Another network: the server's own file tells its address.
            address = serverAddressFromFile(QStringLiteral("\\\\") + Server
                                            + QStringLiteral("\\RT4400V6\\TEMP\\SERVERIP.txt"));
        }
        // With no address found, the server's name is used as the address.
        shared.ServerAddress = address.trimmed().isEmpty() ? Server : address;
    } else {
        // The server PC writes its resolved address to its own Temp folder for clients on other
        // networks to read.
        writeServerAddressFile(HostPath::join(HostDir, QStringLiteral("Temp\\SERVERIP.txt")), ResolveHostIP(Server));
        shared.ServerAddress = Server;
    }

    // 8. Logins: integrated security, then the site's list.
    QList<DbLogin> logins{DbLogin{}};
    // The empty DbLogin placed first has no user, so probeString tries integrated security before
    // the listed logins.
    logins.append(DbLoginList::read());
    bool loggedIn = false;
    // The first login that works ends the loop, and its user and password are stored in
    // LoginShared for attachFor and mainString.
    for (const DbLogin &login : std::as_const(logins)) {
        if (TrySqlLogin(shared.Query1.get(), Provider, shared.ServerAddress, login.user, login.password)) {
            shared.User = login.user;
            shared.Password = login.password;
            loggedIn = true;
            break;
        }
    }
    // With no working login, startUp ends with no main connection, so isConnected stays false.
    if (!loggedIn) {
        qCWarning(lcLogin) << "no database login works at" << shared.ServerAddress;
        return;
    }

    // 9. The main connection.
    MainConnection = std::make_unique<AdoConnection>();
    // Storing the string in LoginShared is what makes later loginEngine calls use the full main
    // string.
    shared.ConnectionString = LoginStrings::mainString(Provider, shared.ServerAddress, shared.User, shared.Password);
    MainConnection->setConnectionString(shared.ConnectionString);
    shared.Query1->setConnectionString(shared.ConnectionString);
    shared.Query2->setConnectionString(shared.ConnectionString);

    // 10. Attach, opening time, yearly databases, open.
    try {
        // The result is not checked here. AttachDatabases has already logged each failure and
        // shown a message for it.
        AttachDatabases(1);

        const QDateTime now = Clock::now();
        const QString today = QuotedStr(now.toString(QStringLiteral("yyyyMMdd")));
        AdoQuery *query = shared.Query1.get();
        // OPENTIME is written only when today's row exists and its OPENTIME is blank, so the first
        // start of the day records its hhmm and later starts leave it alone.
        if (QueryOpen(query, QStringLiteral("SELECT TOP 1 CD_SE_BASE, OPENTIME   FROM RT_BASE..CD_BASE  WHERE CD_DT_APPL = ")
                                 + today)
            && query->fieldByName(QStringLiteral("OPENTIME")).asString().trimmed().isEmpty()) {
            QueryExec(query, QStringLiteral(" UPDATE RT_BASE..CD_BASE SET         OPENTIME   = ")
                                 + QuotedStr(now.toString(QStringLiteral("hhmm")))
                                 + QStringLiteral("  WHERE CD_DT_APPL = ") + today);
        }
        query->close();

        // A new engine is built here, now with the main string, to list the yearly databases, and
        // each one is attached by name.
        for (const QString &yearly : loginEngine()->yearlyDatabases()) {
            if (LoginChecks::isDatabaseName(yearly))
                AttachDatabases(2, yearly);
            else
                qCWarning(lcLogin) << "a yearly database file with a name that is not plain is not used:" << yearly;
        }

        // A connection that fails to open is logged, not thrown, so step 11 still runs.
        if (!MainConnection->open())
            qCWarning(lcLogin).noquote() << "the main connection does not open:" << MainConnection->lastError();
    } catch (const std::exception &e) {
        qCWarning(lcLogin) << "the database start-up ended:" << e.what();
        // After an exception, the main connection is closed, but step 11 still attaches the shared
        // queries to it.
        MainConnection->close();
    }

    // 11. The shared queries run on the main connection.
    shared.Query1->setConnection(MainConnection.get());
    shared.Query2->setConnection(MainConnection.get());
}

// A width above 0 cuts the text with AnsiText::left, and 0 keeps it whole. What was read and
// whether the key was present go into m_read for writeBack.
QString TLOGIN_CLASS::readText(const QString &section, const QString &key, const QString &defaultValue, int width)
{
    const bool present = HostIni.valueExists(section, key);
    const QString text = present ? HostIni.readString(section, key) : defaultValue;
    const QString value = width > 0 ? AnsiText::left(text, width) : text;
    m_read.insert(readId(section, key), {present, value});
    return value;
}

int TLOGIN_CLASS::readNumber(const QString &section, const QString &key, int defaultValue, int minimum, int maximum)
{
    const bool present = HostIni.valueExists(section, key);
    bool ok = false;
    // An absent key gives the default without a log entry. A present value that is not a number,
    // or is out of range, is logged and also gives the default: backup count "abc" becomes 15.
    int value = present ? HostIni.readString(section, key).trimmed().toInt(&ok) : defaultValue;
    if (present && (!ok || value < minimum || value > maximum)) {
        qCInfo(lcLogin).noquote() << "host INI" << section << key << "is not a number from" << minimum << "to"
                                  << maximum << "; it counts as" << defaultValue;
        value = defaultValue;
    }
    m_read.insert(readId(section, key), {present, QString::number(value)});
    return value;
}

bool TLOGIN_CLASS::readBoolean(const QString &section, const QString &key, bool defaultValue)
{
    const bool present = HostIni.valueExists(section, key);
    bool ok = false;
    const int number = present ? HostIni.readString(section, key).trimmed().toInt(&ok) : 0;
    // Any present integer counts: "2" is true and "0" is false. "yes", or an absent key, gives the
    // default.
    const bool value = ok ? number != 0 : defaultValue;
    m_read.insert(readId(section, key), {present, value ? QStringLiteral("1") : QStringLiteral("0")});
    return value;
}

void TLOGIN_CLASS::ReadIni()
{
    // Cleared so that writeBack compares only against this read.
    m_read.clear();

    // 1. A backup count written with its unit ("15개") is put right at once.
    if (HostIni.valueExists(kBackupSection, kBackupCountKey)) {
        const QString count = HostIni.readString(kBackupSection, kBackupCountKey);
        if (count.endsWith(QStringLiteral("개"))) {
            const QString number = count.left(count.indexOf(QStringLiteral("개")));
            if (!HostIni.writeString(kBackupSection, kBackupCountKey, number))
                qCWarning(lcLogin) << "cannot write the backup count back to" << HostIni.fileName();
        }
    }

    // 2. The fields.
    UserID = readText(kUserSection, QStringLiteral("사용자ID"), QStringLiteral("Guest"), 10);
    UserName = readText(kUserSection, QStringLiteral("사용자이름"), QStringLiteral("Guest"), 10);
    Password = readText(kUserSection, QStringLiteral("비밀번호"), QString(), 5);
    Date = readText(kUserSection, QStringLiteral("날짜"), Clock::today().toString(QStringLiteral("yyyy-MM-dd")), 10);
    Grade = readText(kUserSection, QStringLiteral("사용등급"), QStringLiteral("A"), 1);
    ResidentNo = readText(kUserSection, QStringLiteral("사용자주민번호"), QString(), 13);

    Server = readText(kDataPathSection, kServerKey, QString(), 0).trimmed();
    // An invalid server is cleared here, and startUp returns on m_invalidServer before it uses
    // Server at all.
    m_invalidServer = !Server.isEmpty() && !LoginChecks::isServerName(Server);
    if (m_invalidServer) {
        qCWarning(lcLogin) << "the server" << Server << "of the host INI is not a computer name; the start-up ends";
        Server.clear();
    }

    ShowMode = readText(kDataPathSection, QStringLiteral("SHOWMODE"), QStringLiteral("1"), 1);
    // The range 0 to 255 means the narrowing to uint8_t never wraps.
    BackupCount = uint8_t(readNumber(kBackupSection, kBackupCountKey, 15, 0, 255));
    ColorSet = uint8_t(readNumber(kUserSection, QStringLiteral("MYCOLORSET"), 0, 0, 255));
    FontSize = readNumber(kUserSection, QStringLiteral("MYFONTSIZE"), 9, INT32_MIN, INT32_MAX);
    ImeMode = readText(kUserSection, QStringLiteral("IMEMODE"), QStringLiteral("한국어(한글)"), 0);
    FontColor = readText(kUserSection, QStringLiteral("MYFONTCOLOR"), QStringLiteral("B"), 1);
    BackupDir = readText(kBackupSection, QStringLiteral("BACKUPDIR"), QStringLiteral("C:\\RT4400V6\\DATA_BACKUP"), 0);
    AutoLogin = readBoolean(kUserSection, QStringLiteral("AUTOLOGIN"), false);
    AutoStart = readBoolean(kUserSection, QStringLiteral("AUTOSTART"), false);
    InDate = readText(QStringLiteral("RT4400V5_입력"), QStringLiteral("INDATE"), QString(), 0);

    // The provider is trimmed and then checked. Anything isProvider rejects is replaced by
    // kDefaultProvider.
    Provider = readText(kDataPathSection, QStringLiteral("DBCONTYPE"), kDefaultProvider, 0).trimmed();
    if (!LoginChecks::isProvider(Provider)) {
        qCWarning(lcLogin) << "the provider" << ConnectionString::maskSecrets(Provider)
                           << "of the host INI is not known; using" << kDefaultProvider;
        Provider = kDefaultProvider;
    }
}

// Skips the write when the key was present and its value is unchanged. Keys that were absent are
// written even when they hold their default, so AUTOLOGIN missing from the file gets "0".
void TLOGIN_CLASS::writeBack(const QString &section, const QString &key, const QString &value)
{
    const auto read = m_read.constFind(readId(section, key));
    if (read != m_read.constEnd() && read->present && read->derived == value)
        return; // the file keeps the value it holds
    if (!HostIni.writeString(section, key, value))
        qCWarning(lcLogin).noquote() << "cannot write" << section << key << "to" << HostIni.fileName();
}

// The bool argument is unused. ShowMode, BackupDir, InDate and Provider are read but never written
// back, and an invalid server is left in the file as the user wrote it.
void TLOGIN_CLASS::WriteIni(bool)
{
    writeBack(kUserSection, QStringLiteral("사용자ID"), UserID);
    writeBack(kUserSection, QStringLiteral("사용자이름"), UserName);
    writeBack(kUserSection, QStringLiteral("비밀번호"), Password);
    writeBack(kUserSection, QStringLiteral("날짜"), Date);
    writeBack(kUserSection, QStringLiteral("사용등급"), Grade);
    writeBack(kUserSection, QStringLiteral("사용자주민번호"), ResidentNo);
    if (!m_invalidServer)
        writeBack(kDataPathSection, kServerKey, Server);
    writeBack(kBackupSection, kBackupCountKey, QString::number(BackupCount));
    writeBack(kUserSection, QStringLiteral("MYCOLORSET"), QString::number(ColorSet));
    writeBack(kUserSection, QStringLiteral("MYFONTSIZE"), QString::number(FontSize));
    writeBack(kUserSection, QStringLiteral("MYFONTCOLOR"), FontColor);
    writeBack(kUserSection, QStringLiteral("IMEMODE"), ImeMode);
    writeBack(kUserSection, QStringLiteral("AUTOLOGIN"), AutoLogin ? QStringLiteral("1") : QStringLiteral("0"));
    writeBack(kUserSection, QStringLiteral("AUTOSTART"), AutoStart ? QStringLiteral("1") : QStringLiteral("0"));
}
