#pragma once

#include "core/db/AdoConnection.h"
#include "core/db/AdoQuery.h"
#include "core/platform/IniFile.h"
#include "core/platform/ServiceControl.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>

// The login object of the main program: the host user's section and the
// database settings of the host INI, and the database start-up of the whole
// system, which its creation runs in this order:
//  1. the browser path;
//  2. the host INI HostDir + "\RT4400V6.INI" is opened and ReadIni runs;
//  3. a blank server becomes this PC's computer name;
//  4. client or server PC (the PC is the server when its computer name is
//     the server name in upper case): a client stops a stray local instance
//     "MSSQL$RT4400" and sets it to start on demand, its data folder is
//     "\\" + server + "\RT4400V6\DATA"; the server's data folder is
//     "C:\RT4400V6\DATA" and its instance "MSSQL$RT4405" must run (else the
//     message "서버 구동중 오류가 발생했습니다." and the creation ends);
//  5. on the server PC the RT_BASE database file must be in the data folder
//     (else the message "RT4400 V6가 정상적으로 설치되지 않았습니다." and the
//     creation ends);
//  6. the two shared queries;
//  7. the server address: on a client the resolved address of the server
//     when it lies in this PC's network, else the first line of the server's
//     TEMP\SERVERIP.txt, else the server name; the server writes its own
//     HostDir + "\Temp\SERVERIP.txt" and uses its name;
//  8. the logins: integrated security, then each login of the login list
//     (DbLoginList) until one works; none working ends the creation without
//     a message and without a main connection;
//  9. the main connection string;
// 10. the core databases are attached, the day's opening time is stamped,
//     the yearly databases are checked and the main connection is opened;
// 11. the shared queries take the main connection.
//
// The host INI's [DATAPATH] "DBCONTYPE" names the provider: a SQL Server
// provider runs the server's statements; "SQLite;" makes the site run the
// embedded engine on the data folder (DbSite), with the engine's forms of the
// service, attach and login steps. Values from outside that enter a
// connection string, a statement or a path are checked first (a server name
// must be a computer name, a server address from SERVERIP.txt an IPv4
// address, a provider a known one, a yearly database a plain name). A server
// name that fails ends the start-up before step 3 with the message that
// [DATAPATH] PATH of the host INI cannot be used (caption "설정확인"): no
// service is started or stopped, no SERVERIP.txt written, no login tried. Any
// other value that fails is treated as absent. No password, nor a connection
// string holding one, is logged or shown. The start-up's connections wait
// for the server as a login does (ServerReach::StartUpScope), also when the
// program found the server away before (a second settings load).
class TLOGIN_CLASS
{
public:
    // The start-up (see above). Never raises.
    TLOGIN_CLASS();
    virtual ~TLOGIN_CLASS();
    TLOGIN_CLASS(const TLOGIN_CLASS &) = delete;
    TLOGIN_CLASS &operator=(const TLOGIN_CLASS &) = delete;

    // Reads the fields from the host INI. A backup count ending in "개" is
    // written back at once as the number before it ("15개" gives "15").
    // Texts longer than their width (single-byte characters, a Hangul
    // character counting two) are cut; a number that is not one takes its
    // default.
    virtual void ReadIni();
    // Writes [사용자] "사용자ID", "사용자이름", "비밀번호", "날짜", "사용등급",
    // "사용자주민번호", [DATAPATH] "PATH", [백업파일폴더] "데이타 백업숫자",
    // [사용자] "MYCOLORSET", "MYFONTSIZE", "MYFONTCOLOR", "IMEMODE",
    // "AUTOLOGIN", "AUTOSTART" (Booleans as "1"/"0"). A field that still holds
    // what ReadIni made of the file's value leaves the file's value as it
    // was, so a value longer than its field, or one that is not a number,
    // is never replaced by the shortened or default copy; a key that was
    // missing is written. An invalid "PATH" is left as it stands. The system
    // passes true; the writes do not depend on it.
    virtual void WriteIni(bool Value);

    // Whether the main connection exists and is open.
    bool isConnected() const;
    // The main connection's string (DbConnString); empty when no login worked.
    QString connectionString() const;

    // Fields (texts of a width hold at most that many single-byte characters).
    QString UserID;     // [사용자] "사용자ID", width 10, "Guest"
    QString UserName;   // [사용자] "사용자이름", width 10, "Guest"
    QString Password;   // [사용자] "비밀번호", width 5
    QString Date;       // [사용자] "날짜", width 10, today as YYYY-MM-DD
    QString Grade;      // [사용자] "사용등급", width 1, "A"
    QString ResidentNo; // [사용자] "사용자주민번호", width 13
    QString Server;     // [DATAPATH] "PATH"; the computer name when blank
    QString ShowMode;   // [DATAPATH] "SHOWMODE", width 1, "1"
    uint8_t BackupCount = 15; // [백업파일폴더] "데이타 백업숫자"
    uint8_t ColorSet = 0;     // [사용자] "MYCOLORSET"
    int32_t FontSize = 9;     // [사용자] "MYFONTSIZE"
    QString ImeMode;    // [사용자] "IMEMODE", "한국어(한글)"
    QString FontColor;  // [사용자] "MYFONTCOLOR", width 1, "B"
    IniFile HostIni;    // HostDir + "\RT4400V6.INI", for the object's life
    QString BackupDir;  // [백업파일폴더] "BACKUPDIR", "C:\RT4400V6\DATA_BACKUP"
    bool AutoLogin = false; // [사용자] "AUTOLOGIN"
    bool AutoStart = false; // [사용자] "AUTOSTART"
    QString InDate;     // [RT4400V5_입력] "INDATE"
    QString Provider;   // [DATAPATH] "DBCONTYPE", "SQLNCLI.1;" (ends in ';')
    // Created by a successful login; null when no login worked.
    std::unique_ptr<AdoConnection> MainConnection;

private:
    struct ReadValue
    {
        bool present = false;
        QString derived; // the field's text as ReadIni made it
    };

    void startUp();
    QString readText(const QString &section, const QString &key, const QString &defaultValue, int width);
    int readNumber(const QString &section, const QString &key, int defaultValue, int minimum, int maximum);
    bool readBoolean(const QString &section, const QString &key, bool defaultValue);
    void writeBack(const QString &section, const QString &key, const QString &value);

    QHash<QString, ReadValue> m_read;
    bool m_invalidServer = false;
};

// What the start-up keeps for the whole process.
struct TLoginSharedRecord
{
    // The login's two shared queries (the probe and the attach use them).
    std::unique_ptr<AdoQuery> Query1;
    std::unique_ptr<AdoQuery> Query2;
    QString ServerAddress;
    // The login that worked: both empty for integrated security. The
    // password is never logged or shown.
    QString User;
    QString Password;
    QString Provider;
    QString DataFolder;
    QString ComputerName;
    // The browser that the main bar's manual link starts (Windows text).
    QString BrowserPath;
    // The main connection's string.
    QString ConnectionString;
};
extern TLoginSharedRecord LoginShared;

// The login object of the current settings load (InitEnvironment).
extern std::unique_ptr<TLOGIN_CLASS> LOGIN_CLASS;

// Kind 1: attaches the core databases RT_BASE, RT_PRES, RT_DRUG, RT_EDISEND,
// RT_EDIRECE in order (a simple message box for each that cannot be opened;
// the next is still tried) and then deletes the 'BeginTrans' row of
// RT_BASE..CD_PRG_VERSION. Kind 2: checks one yearly database, once more
// after 2 seconds, with a message box when both fail. 1, or 0 when a
// database could not be opened (or the kind or name is not valid).
int AttachDatabases(int Kind, const QString &Name = QString());

// Whether a login works with the provider at the server address: the query
// is closed and given the probe's connection string, and the engine's login
// probe runs. An empty user is integrated security.
bool TrySqlLogin(AdoQuery *Query, const QString &Provider, const QString &Address, const QString &User,
                 const QString &Password);

// Whether the operating system is a 64-bit one.
bool IsWow64();
// The computer name: upper case, at most 16 characters.
QString GetComputerNameStr();
// The service's state on the machine (empty: this one); Unknown (0) when it
// cannot be reached.
ServiceState QueryServiceState(const QString &Machine, const QString &Service);
bool IsServiceRunning(const QString &Machine, const QString &Service);
// Starts the service and waits, at most Services::kWaitLimitMs; true when it runs.
bool StartServiceWait(const QString &Machine, const QString &Service);
// Stops the service and waits, at most Services::kWaitLimitMs; true when it stopped.
bool StopServiceWait(const QString &Machine, const QString &Service);
// The dotted IPv4 address of a host name, the last of its addresses; empty
// when it cannot be resolved.
QString ResolveHostIP(const QString &HostName);

// Checks of outside values before they enter a connection string, a
// statement or a path.
namespace LoginChecks {
// A name Windows may give a computer (NetBIOS or DNS, an IPv4 address
// included): letters and digits of any script (Hangul included) with their
// marks, '-', '_', '.' and the NetBIOS marks ! @ # $ % ^ & ( ) ~; 1 to 253
// characters, not starting with '.'. Refused is whatever could end or change
// a connection string value, a UNC path or the instance after the name:
// blanks, control and format characters, ';', '=', quotes, braces, '\',
// '/', ':', ',', '*', '?', '<', '>', '|', '[', ']', '+', '`' and the like.
bool isServerName(const QString &name);
// A dotted IPv4 address.
bool isIPv4Address(const QString &address);
// A plain database name: letters, digits and '_', not starting with a digit.
bool isDatabaseName(const QString &name);
// A provider of the host INI: a SQL Server provider or the embedded engine,
// with or without its closing ';'.
bool isProvider(const QString &provider);
// A value as an ADO connection string carries it: quoted when it holds a
// character that would end or change the keyword.
QString connectionValue(const QString &value);
} // namespace LoginChecks

// The connection strings of the start-up, in the host's SQL Server forms (the
// embedded engine takes only their provider from them). The provider carries
// its closing ';' (one is added when it lacks it); an empty user is
// integrated security; values go through LoginChecks::connectionValue.
namespace LoginStrings {
// The login probe's string.
QString probeString(const QString &provider, const QString &address, const QString &user, const QString &password);
// The main connection's string (Initial Catalog master).
QString mainString(const QString &provider, const QString &address, const QString &user, const QString &password);
// A temporary connection that names the database's file "C:\RT4400V6\DATA\"
// + name + ".MDF", so that the server attaches it when it is not attached.
// The name must be a plain database name.
QString attachString(const QString &provider, const QString &address, const QString &user, const QString &password,
                     const QString &name);
} // namespace LoginStrings
