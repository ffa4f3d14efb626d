/*
 * Checks DbLoginList::read against a Login.ini placed on a temporary drive: which slots it keeps,
 * their order, and that a file readable beyond its owner gives nothing. A second test copies the
 * shipped Login.ini into place, inspects it with IniFile, and checks that every section is blank.
 */
#include "core/host/DbLoginList.h"
#include "core/platform/IniFile.h"

#include "support/TempDrive.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class DbLoginListTest : public TempDriveTest
{
protected:
    // Each call overwrites the same Login.ini with new bytes and permissions and returns its local
    // path.
    QString write(const QByteArray &bytes, QFileDevice::Permissions permissions)
    {
        const QString name = QStringLiteral("RT4400V6/Contents/TolvanePlus/Login.ini");
        EXPECT_TRUE(drive.writeFile(name, bytes, permissions));
        return drive.path(name);
    }
};

TEST_F(DbLoginListTest, ReadsTheSlotsInNumberOrderFromAPrivateFile)
{
    // Login10 comes after Login3 in the result, so slots sort by number and not by text. Login2
    // has a password but no user and is dropped. Login3 keeps an empty password. Display is not a
    // Login slot.
    const QByteArray text = "[Login10]\r\nUser=late\r\nPassword=z\r\n"
                            "[Login2]\r\nUser=\r\nPassword=orphan\r\n"
                            "[Login1]\r\nUser=sa\r\nPassword=p;1\r\n"
                            "[Login3]\r\nUser=rt\r\nPassword=\r\n"
                            "[Display]\r\nPassword=other\r\n";
    write(text, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QList<DbLogin> logins = DbLoginList::read();
    // Three slots remain: Login1, Login3, Login10.
    ASSERT_EQ(logins.size(), 3);
    EXPECT_EQ(logins[0].user, QStringLiteral("sa"));
    // A semicolon inside the value is kept, not read as a comment.
    EXPECT_EQ(logins[0].password, QStringLiteral("p;1"));
    EXPECT_EQ(logins[1].user, QStringLiteral("rt"));
    EXPECT_EQ(logins[2].user, QStringLiteral("late"));

    // Readable by the group or others: not used at all.
    write(text, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(DbLoginList::read().isEmpty());
    write(text, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_TRUE(DbLoginList::read().isEmpty());
}

TEST_F(DbLoginListTest, TheShippedListHasOnlyEmptySlots)
{
    QFile shipped(QStringLiteral(TOLVANE_SOURCE_DIR "/dist/TolvanePlus/Login.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray text = shipped.readAll();
    // Owner-only permissions, so only empty slots can explain the empty list at the end.
    const QString local = write(text, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const IniFile ini(local);
    // Six login slots, and the customer displays' password section beside them.
    EXPECT_EQ(ini.sections().filter(QRegularExpression(QStringLiteral("^Login[1-6]$"))).size(), 6);
    // Seven sections: the six Login slots plus one other.
    EXPECT_EQ(ini.sections().size(), 7);
    for (const QString &section : ini.sections()) {
        EXPECT_TRUE(ini.readString(section, QStringLiteral("User")).isEmpty());
        EXPECT_TRUE(ini.readString(section, QStringLiteral("Password")).isEmpty());
    }
    EXPECT_TRUE(DbLoginList::read().isEmpty());
}

} // namespace
