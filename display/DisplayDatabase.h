#pragma once

#include <QString>

// The host databases as the display programs reach them. They run no login:
// the host INI names the database server machine, and the connection uses
// the server's "sa" login with the password the site keeps in the program
// folder's Login.ini, section [CustomerDisplay], key "Password". That file
// holds secrets and is used only when nobody but its owner can read it (a
// regular file of this user, mode 0600 or 0400); the password is never
// logged or shown.
//
// A site whose host INI names the embedded engine ([DATAPATH] "DBCONTYPE")
// runs every connection on the embedded engine of the site's data folder,
// the fixed SQL Server connection string included; the password is then not
// read at all.
class DisplayDatabase
{
public:
    struct Site
    {
        // [DATAPATH] "PATH": the database server machine; empty when the
        // host INI or the key is missing, or when the value is no computer
        // name (it would otherwise become part of the connection string).
        QString server;
        // Whether the site runs the embedded engine.
        bool embedded = false;
        // The connection string of both query components; empty without a
        // server.
        QString connectionString;
    };

    // The host INI of a display program: "C:\RT4400V6\EXE\RT4400V6.INI" when
    // the program folder's text contains "EXE" (case-sensitive), else
    // "C:\RT4400V6\RT4400V6.INI".
    static QString hostIniPath(const QString &programDir);

    // Reads the host INI once and sets the site's engine up: with a server
    // and the embedded engine named, the process's connections go to the
    // embedded engine of the data folder ("C:\RT4400V6\DATA" when the server
    // is this PC, else the server's share "\\SERVER\RT4400V6\DATA").
    static Site open(const QString &programDir);

    // "Provider=SQLOLEDB.1;Password=...;Persist Security Info=True;User ID=sa;
    // Data Source=SERVER\RT4405", each value quoted where it holds a
    // character that would end or change its keyword.
    static QString connectionString(const QString &server, const QString &password);

    // ProgramDir + "Login.ini".
    static QString passwordFileName(const QString &programDir);
    // The password of the "sa" login from that file; empty when the file is
    // missing or refused (the log says why, never what it holds).
    static QString password(const QString &programDir);
};
