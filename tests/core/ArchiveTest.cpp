// The archive routines on archives the tests pack themselves (classic
// encryption): what a good archive gives, a wrong password, names that leave
// the folder, links, oversized entries, and the keys' file.
#include "core/Unit_Archive.h"
#include "core/host/KeySetting.h"
#include "standins/host/ScanArchive.h"
#include "support/LogCapture.h"
#include "support/ScriptedMessagePresenter.h"
#include "support/TempDrive.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Entry = ScanArchive::Entry;

// The password the pack helper uses by default; the wrong-password test also checks that no logged
// line contains it.
const QByteArray kPassword = "Qv7!mZ2#pL9xR4w";
// The only message text a failed extraction is expected to show; tests compare the recorded
// requests against it.
const QString kFailed = QStringLiteral("압축해제를 실패했습니다. 자료를 확인하세요.");

// Each test packs archives on the temporary drive and unpacks them into its own `dest`; what was
// shown is read back from `messages` and what was logged from `logs`.
class ArchiveTest : public TempDriveTest
{
protected:
    // An archive on the drive, under the scan folder, packed with the password.
    QString pack(const QString &name, const QList<Entry> &entries, const QByteArray &password = kPassword)
    {
        // The file is written through the drive's folder path, but the returned name is the C:
        // form that ExtractArchive is given, and the tests rely on both naming the same file.
        const QString folder = drive.path(QStringLiteral("ZORN_PREOCR/Image/20260315"));
        QDir().mkpath(folder);
        QString error;
        // A failed write is reported, but the name is still returned, so the extraction that
        // follows fails where it can be seen.
        EXPECT_TRUE(ScanArchive::write(QDir(folder).filePath(name), entries, password, &error))
            << error.toStdString();
        return QStringLiteral("C:\\ZORN_PREOCR\\Image\\20260315\\") + name;
    }
    static Entry file(const char *name, const QByteArray &data)
    {
        return Entry{name, data, Entry::Kind::File};
    }

    QStringList unpacked() const
    {
        // Hidden and system entries are listed too, so nothing an extraction leaves behind escapes
        // the check; QDir sorts by name ignoring case by default, which fixes the order of the
        // expected lists.
        return QDir(dest.path())
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(QDir(dest.path()).filePath(name));
        // A missing file reads as empty, and no expected content is empty, so absence still fails
        // the comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dest;
    ScriptedMessagePresenter messages;
    LogCapture logs;
};

TEST_F(ArchiveTest, AGoodArchiveGivesEveryFileByItsBaseName)
{
    const QString archive = pack(QStringLiteral("20260315000001.Jp_"),
                                 {file("20260315000001.Jpg", "scan"), file("notes/readme.txt", "text"),
                                  Entry{"notes/", {}, Entry::Kind::Folder}});
    // The boolean is the overwrite flag; three entries give two files because the folder entry is
    // not counted and "notes/readme.txt" lands as "readme.txt".
    EXPECT_EQ(ExtractArchive(archive, dest.path(), true, kPassword), 2);
    EXPECT_EQ(unpacked(), QStringList({QStringLiteral("20260315000001.Jpg"), QStringLiteral("readme.txt")}));
    EXPECT_EQ(read(QStringLiteral("20260315000001.Jpg")), "scan");
    EXPECT_EQ(read(QStringLiteral("readme.txt")), "text");
    EXPECT_TRUE(messages.requests().isEmpty());

    // Without overwriting an existing file is kept and not counted.
    QFile existing(QDir(dest.path()).filePath(QStringLiteral("readme.txt")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    QFile::remove(QDir(dest.path()).filePath(QStringLiteral("20260315000001.Jpg")));
    // With overwrite off, the existing readme.txt is kept and not counted, while the deleted Jpg
    // is written again: count 1.
    EXPECT_EQ(ExtractArchive(archive, dest.path(), false, kPassword), 1);
    EXPECT_EQ(read(QStringLiteral("readme.txt")), "mine");
    // Overwrite on replaces "mine" with the archive's text, and both files count again.
    EXPECT_EQ(ExtractArchive(archive, dest.path(), true, kPassword), 2);
    EXPECT_EQ(read(QStringLiteral("readme.txt")), "text");
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(ArchiveTest, TheExtensionDecidesWithoutAMessage)
{
    struct Case
    {
        const char *name;
        int files;
    };
    // Worked: "SCAN.ZIP" and "scan.Zip" each give one file, so the extension is matched without
    // regard to case; "scan.jpg" and "scan" give none.
    const Case cases[] = {{"scan.jp_", 1}, {"SCAN.ZIP", 1}, {"scan.Zip", 1}, {"scan.jpg", 0}, {"scan", 0}};
    for (const Case &c : cases) {
        const QString archive = pack(QString::fromLatin1(c.name), {file("a.Jpg", "x")});
        // A fresh folder for each case, so a file left by an earlier case can be neither counted
        // nor skipped.
        QTemporaryDir folder;
        EXPECT_EQ(ExtractArchive(archive, folder.path(), true, kPassword), c.files) << c.name;
    }
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(ArchiveTest, AWrongOrMissingPasswordUnpacksNothingAndSaysSo)
{
    const QString archive = pack(QStringLiteral("scan.jp_"), {file("scan.Jpg", QByteArray(5000, 's'))});
    // An empty password must fail in the same way as a wrong one: no files, and exactly one
    // message with the failure text and icon 3.
    for (const QByteArray &password : {QByteArray("wrong-password!"), QByteArray()}) {
        messages.clear();
        EXPECT_EQ(ExtractArchive(archive, dest.path(), true, password), 0);
        ASSERT_EQ(messages.requests().size(), 1);
        EXPECT_EQ(messages.requests().first().text, kFailed);
        EXPECT_EQ(messages.requests().first().icon, 3);
        EXPECT_TRUE(unpacked().isEmpty());
        QByteArray data = "old";
        // The single-entry routine also returns 0, and the buffer's earlier "old" content is
        // cleared.
        EXPECT_EQ(ExtractArchiveEntry(archive, QStringLiteral("scan.Jpg"), password, data), 0);
        EXPECT_TRUE(data.isEmpty());
    }
    // No log line may contain the real password, even after failed attempts.
    for (const QString &line : logs.lines())
        EXPECT_FALSE(line.contains(QString::fromLatin1(kPassword))) << line.toStdString();
}

TEST_F(ArchiveTest, NamesThatLeaveTheFolderAndLinksAreRefused)
{
    // Nine entries: eight that leave the folder or are unsafe (parent steps, rooted and drive
    // paths, a drive-relative name, either separator, a control character, a link) and the one
    // safe "ok.Jpg".
    const QString archive =
        pack(QStringLiteral("scan.jp_"),
             {file("../escape.Jpg", "a"), file("/rooted.Jpg", "b"), file("C:\\drive.Jpg", "c"),
              file("D:stream.Jpg", "d"), file("sub/../../up.Jpg", "e"), file("sub\\..\\..\\back.Jpg", "f"),
              file("bad\x01name.Jpg", "g"), Entry{"link.Jpg", "/etc/passwd", Entry::Kind::Link},
              file("ok.Jpg", "fine")});
    // Refused entries are skipped, not fatal: the one safe file is still written.
    EXPECT_EQ(ExtractArchive(archive, dest.path(), true, kPassword), 1);
    EXPECT_EQ(unpacked(), QStringList{QStringLiteral("ok.Jpg")});
    // The parent of dest is where a name with parent steps would have landed.
    const QDir above = QDir(dest.path() + QStringLiteral("/.."));
    for (const char *name : {"escape.Jpg", "up.Jpg", "back.Jpg"})
        EXPECT_FALSE(above.exists(QLatin1String(name))) << name;
    EXPECT_FALSE(QFile::exists(QStringLiteral("/rooted.Jpg")));
    // A link is refused also when it is the one entry asked for.
    QByteArray data;
    EXPECT_EQ(ExtractArchiveEntry(archive, QStringLiteral("link.Jpg"), kPassword, data), 0);
    // A single entry is looked up without regard to case: "OK.JPG" finds "ok.Jpg".
    EXPECT_EQ(ExtractArchiveEntry(archive, QStringLiteral("OK.JPG"), kPassword, data), 1);
    EXPECT_EQ(data, "fine");

    // Every refused entry: nothing unpacked, and the message.
    messages.clear();
    // When every entry is refused, the outcome counts as a failure: no files and exactly the
    // failure message.
    const QString hostile = pack(QStringLiteral("hostile.zip"),
                                 {file("../escape.Jpg", "a"), Entry{"link", "/etc", Entry::Kind::Link}});
    QTemporaryDir other;
    EXPECT_EQ(ExtractArchive(hostile, other.path(), true, kPassword), 0);
    EXPECT_EQ(messages.texts(), QStringList{kFailed});
}

TEST_F(ArchiveTest, EntriesAndArchivesOverTheLimitsAreRefused)
{
    ArchiveLimits limits;
    limits.maxEntries = 3;
    limits.maxEntryBytes = 4096;
    // Worked: huge.Jpg unpacks to 1048576 bytes, over the 4096 per-entry cap, so it is refused;
    // first.Jpg's 4000 fits, and second.Jpg would bring the total to 8000, over 6000, so only
    // first.Jpg is written.
    limits.maxTotalBytes = 6000;
    // Zeros pack small: what counts is what they unpack to.
    const QString archive =
        pack(QStringLiteral("big.jp_"),
             {file("huge.Jpg", QByteArray(1 << 20, '\0')), file("first.Jpg", QByteArray(4000, 'a')),
              file("second.Jpg", QByteArray(4000, 'b'))});
    EXPECT_EQ(ExtractArchive(archive, dest.path(), true, kPassword, limits), 1);
    EXPECT_EQ(unpacked(), QStringList{QStringLiteral("first.Jpg")});

    QByteArray data;
    // The per-entry cap holds for a single entry too, and the buffer is left empty.
    EXPECT_EQ(ExtractArchiveEntry(archive, QStringLiteral("huge.Jpg"), kPassword, data, limits), 0);
    EXPECT_TRUE(data.isEmpty());

    const QString many =
        pack(QStringLiteral("many.jp_"),
             {file("1.Jpg", "1"), file("2.Jpg", "2"), file("3.Jpg", "3"), file("4.Jpg", "4")});
    QTemporaryDir other;
    messages.clear();
    // Four entries against a maximum of three: the whole archive is refused before anything is
    // written, and the failure message is shown.
    EXPECT_EQ(ExtractArchive(many, other.path(), true, kPassword, limits), 0);
    EXPECT_TRUE(QDir(other.path()).isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{kFailed});
}

TEST_F(ArchiveTest, OnlyAPrivateFolderTakesFilesAndABrokenArchiveIsQuiet)
{
    const QString archive = pack(QStringLiteral("scan.jp_"), {file("scan.Jpg", "x")});
    const QString shared = drive.path(QStringLiteral("ZORN_PREOCR/Image/20260315"));
    EXPECT_EQ(ExtractArchive(archive, shared, true, kPassword), 0);
    EXPECT_FALSE(QFile::exists(QDir(shared).filePath(QStringLiteral("scan.Jpg"))));
    // QTemporaryDir creates dest for the owner alone; adding group read and execute is enough to
    // make the same extraction give 0.
    ASSERT_TRUE(QFile::setPermissions(dest.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    EXPECT_EQ(ExtractArchive(archive, dest.path(), true, kPassword), 0);
    EXPECT_TRUE(unpacked().isEmpty());

    ASSERT_TRUE(
        drive.writeFile(QStringLiteral("ZORN_PREOCR/Image/20260315/broken.jp_"), "PK\x03\x04 not a zip"));
    QTemporaryDir other;
    QByteArray data;
    EXPECT_EQ(ExtractArchive(QStringLiteral("C:\\ZORN_PREOCR\\Image\\20260315\\broken.jp_"), other.path(),
                             true, kPassword),
              0);
    EXPECT_EQ(ExtractArchiveEntry(QStringLiteral("C:\\ZORN_PREOCR\\Image\\20260315\\missing.jp_"),
                                  QStringLiteral("a.Jpg"), kPassword, data),
              0);
    // A broken or missing archive gives 0 with no message, unlike a wrong password.
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST(ArchiveEntryBaseName, KeepsOnlyNamesInsideTheFolder)
{
    struct Case
    {
        const char *name;
        const char *base;
    };
    // An empty result means refused: a parent step anywhere ("x/../a.Jpg"), a root or drive, a
    // colon anywhere, a trailing separator, a control character; "./a.Jpg" is kept and "..a.Jpg"
    // is an ordinary name.
    const Case cases[] = {
        {"a.Jpg", "a.Jpg"},
        {"x/y/a.Jpg", "a.Jpg"},
        {"x\\a.Jpg", "a.Jpg"},
        {"./a.Jpg", "a.Jpg"},
        {"../a.Jpg", ""},
        {"x/../a.Jpg", ""},
        {"/a.Jpg", ""},
        {"\\a.Jpg", ""},
        {"C:\\a.Jpg", ""},
        {"c:a.Jpg", ""},
        {"a.Jpg:s", ""},
        {"x/", ""},
        {".", ""},
        {"", ""},
        {"a\tb", ""},
        {"..a.Jpg", "..a.Jpg"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ArchiveEntryBaseName(QString::fromLatin1(c.name)), QString::fromLatin1(c.base)) << c.name;
}

class KeySettingTest : public TempDriveTest
{
protected:
    void write(const QByteArray &bytes, QFileDevice::Permissions permissions)
    {
        // The content and the mode of Keys.ini are both chosen by the test, since the mode decides
        // whether the keys are read.
        ASSERT_TRUE(drive.writeFile(QStringLiteral("RT4400V6/Contents/TolvanePlus/Keys.ini"), bytes, permissions));
    }
};

TEST_F(KeySettingTest, TheKeysComeOnlyFromAPrivateFileAndAreNeverLogged)
{
    LogCapture logs;
    // With no file written yet, the password reads as empty.
    EXPECT_TRUE(KeySetting::scanArchivePassword().isEmpty());
    const QByteArray text =
        "[ScanArchive]\r\nPassword=Qv7!mZ2#pL9xR4w\r\n[NumberEncoding]\r\nKey=K3y9Code2024x\r\n";
    write(text, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(KeySetting::scanArchivePassword(), QStringLiteral("Qv7!mZ2#pL9xR4w"));
    EXPECT_EQ(KeySetting::numberEncodingKey(), QStringLiteral("K3y9Code2024x"));
    write(text, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    // Adding read for others turns both keys empty with the same text, so the file is read again
    // on each call, and the log says it "is not used".
    EXPECT_TRUE(KeySetting::scanArchivePassword().isEmpty());
    EXPECT_TRUE(KeySetting::numberEncodingKey().isEmpty());
    EXPECT_TRUE(logs.contains(QStringLiteral("is not used")));
    // Log lines are checked for the first four characters of each key, so a partial leak fails as
    // well.
    for (const QString &line : logs.lines()) {
        EXPECT_FALSE(line.contains(QStringLiteral("Qv7!"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral("K3y9"))) << line.toStdString();
    }

    // The shipped file holds no key.
    QFile shipped(QStringLiteral(TOLVANE_SOURCE_DIR "/dist/TolvanePlus/Keys.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // The distributed file, given an owner-only mode so that the permission rule passes, must
    // still yield no keys.
    write(shipped.readAll(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_TRUE(KeySetting::scanArchivePassword().isEmpty());
    EXPECT_TRUE(KeySetting::numberEncodingKey().isEmpty());
}

} // namespace
