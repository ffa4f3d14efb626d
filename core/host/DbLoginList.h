#pragma once

#include <QList>
#include <QString>

// The database logins the start-up tries after integrated security: a
// setting of the site, never built into the program.
//
// The file is ProgramDir + "Login.ini" (Windows text; windows-949 like the
// other INI files). One section per login, [Login1], [Login2], ... tried in
// the order of their numbers, each with the keys "User" and "Password"; a
// section without a user is an empty slot and is skipped. The program ships
// the file with six empty slots for the site to fill in. Other programs'
// secrets may take sections of their own beside these.
//
// The file holds passwords: it is used only when nobody but its owner can
// read it (a regular file of this user with mode 0600 or 0400). A file open
// to its group or to others, a link or another user's file is refused with a
// warning in the log (its path and why, never its content): the start-up
// then tries integrated security only. A missing file is no login at all.
struct DbLogin
{
    QString user;
    QString password;
};

class DbLoginList
{
public:
    // ProgramDir + "Login.ini".
    static QString defaultFileName();

    // The logins of the file (a Windows path, or a local one), in order.
    static QList<DbLogin> read(const QString &fileName = defaultFileName());
};
