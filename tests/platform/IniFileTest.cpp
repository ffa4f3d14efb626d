/*
 * Tests IniFile against files written into the fixture's drive, comparing raw bytes. Reads follow
 * the Windows profile rules: section and key names ignore case and surrounding blanks, values are
 * trimmed and unquoted, and only the first of a repeated key or section counts. Writes change one
 * line and keep every other byte, the line ends and the file's encoding. The tests also cover
 * refused input, folders and files that cannot be written, reads that see other writers, very long
 * lines, and Windows paths resolved case-insensitively.
 */
#include "core/platform/CodePage.h"
#include "core/platform/IniFile.h"

#include "support/TempDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray cp949(const QString &text)
{
    // Unmappable characters would become '?', so this is only used on text the code page can hold.
    return CodePage::toWindows949(text);
}

// Lines joined with the given line end, one after the last line as well.
QString joined(const QStringList &lines, const QString &end = QStringLiteral("\r\n"))
{
    // {"a","b"} gives "a\r\nb\r\n".
    return lines.join(end) + end;
}

// A host INI as the host suite leaves it: comments, blank lines, a key before
// any section, a line without '=', a repeated key and a repeated section.
const QStringList kHostLines = {
    QStringLiteral("; 워크스테이션 설정"),
    QStringLiteral("orphan=1"),
    QString(),
    QStringLiteral("[개인별 설정내용]"),
    QStringLiteral("OCR입력시스템 = 1 "),
    QStringLiteral("OCR이미지저장위치=D:\\Scan"),
    QStringLiteral("고객 입력방식=2"),
    QStringLiteral("빠른실행_01=\"처방조제\""),
    QStringLiteral("빈값="),
    QStringLiteral("이 줄은 등호가 없습니다"),
    QStringLiteral("고객 입력방식=9"),
    QStringLiteral("; 라벨"),
    QString(),
    QStringLiteral("[라벨프린터출력]"),
    QStringLiteral("라벨출력=Label Printer A"),
    QStringLiteral("라벨출력위치_X=15개"),
    QStringLiteral("  [DATAPATH]  "),
    QStringLiteral("PATH=SERVER01"),
    QStringLiteral("[라벨프린터출력]"),
    QStringLiteral("라벨출력=Other Printer"),
    QStringLiteral("라벨한장만출력=1"),
};

class IniFileTest : public TempDriveTest
{
protected:
    // The path is returned even when the write fails, and the failed expectation marks the test.
    QString write(const QString &name, const QByteArray &bytes)
    {
        EXPECT_TRUE(drive.writeFile(name, bytes));
        return drive.path(name);
    }
    // kHostLines as windows-949 bytes with CRLF line ends.
    QString writeHost() { return write(QStringLiteral("host.ini"), cp949(joined(kHostLines))); }
};

TEST_F(IniFileTest, ReadsLikeTheWindowsProfileRoutines)
{
    const IniFile ini(writeHost());
    const QString fallback = QStringLiteral("<default>");
    struct Case
    {
        const char *section;
        const char *key;
        const char *expected;
    };
    const Case cases[] = {
        {"개인별 설정내용", "OCR입력시스템", "1"},        // value trimmed
        {"개인별 설정내용", "ocr입력시스템", "1"},        // keys ignore case
        {" datapath ", "path", "SERVER01"},              // sections ignore case and blanks
        {"개인별 설정내용", "OCR이미지저장위치", "D:\\Scan"},
        {"개인별 설정내용", "빠른실행_01", "처방조제"},    // quotes dropped
        {"개인별 설정내용", "빈값", ""},                  // present but empty: not the default
        {"개인별 설정내용", "고객 입력방식", "2"},         // the first of a repeated key
        {"개인별 설정내용", "이 줄은 등호가 없습니다", "<default>"},
        {"라벨프린터출력", "라벨출력", "Label Printer A"}, // the first of a repeated section
        {"라벨프린터출력", "라벨한장만출력", "<default>"}, // only in the repeat: not seen
        {"라벨프린터출력", "라벨출력위치_X", "15개"},
        {"", "orphan", "<default>"},                     // before any section
        {"없는섹션", "PATH", "<default>"},
        {"DATAPATH", "없는키", "<default>"},
    };
    for (const Case &c : cases) {
        // The message names the section and key of a failing case.
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), fallback),
                  QString::fromUtf8(c.expected))
            << c.section << " / " << c.key;
    }
    // valueExists is true for a present but empty value. It is false for a key that appears only
    // in the second block of a repeated section.
    EXPECT_TRUE(ini.valueExists(QStringLiteral("개인별 설정내용"), QStringLiteral("빈값")));
    EXPECT_FALSE(ini.valueExists(QStringLiteral("라벨프린터출력"), QStringLiteral("라벨한장만출력")));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("DataPath")));
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("사용자")));
}

TEST_F(IniFileTest, ListsSectionsAndKeysInFileOrderOnce)
{
    const IniFile ini(writeHost());
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral("개인별 설정내용"), QStringLiteral("라벨프린터출력"),
                                           QStringLiteral("DATAPATH")}));
    EXPECT_EQ(ini.keys(QStringLiteral("개인별 설정내용")),
              QStringList({QStringLiteral("OCR입력시스템"), QStringLiteral("OCR이미지저장위치"),
                           QStringLiteral("고객 입력방식"), QStringLiteral("빠른실행_01"), QStringLiteral("빈값")}));
    const QList<QPair<QString, QString>> values = ini.sectionValues(QStringLiteral("라벨프린터출력"));
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values.at(0), qMakePair(QStringLiteral("라벨출력"), QStringLiteral("Label Printer A")));
    EXPECT_EQ(values.at(1), qMakePair(QStringLiteral("라벨출력위치_X"), QStringLiteral("15개")));
    EXPECT_TRUE(ini.keys(QStringLiteral("없는섹션")).isEmpty());
}

TEST_F(IniFileTest, IntegersAreWholeDecimalNumbersOrTheDefault)
{
    const QStringList values = {QStringLiteral("15"), QStringLiteral(" -30 "), QStringLiteral("+7"),
                                QStringLiteral("15개"), QStringLiteral("12px"), QStringLiteral("abc"),
                                QString(), QStringLiteral("1.5"), QStringLiteral("0x10"),
                                QStringLiteral("2147483647"), QStringLiteral("2147483648")};
    // Only whole decimals with an optional sign and surrounding blanks are read. Units, hex, a
    // decimal point, empty and 2147483648 (one past the int maximum) all give 99, while 2147483647
    // fits.
    const int expected[] = {15, -30, 7, 99, 99, 99, 99, 99, 99, 2147483647, 99};
    QStringList lines = {QStringLiteral("[FormSetting]")};
    for (int i = 0; i < values.size(); ++i)
        lines.append(QStringLiteral("k%1=%2").arg(i).arg(values.at(i)));
    const IniFile ini(write(QStringLiteral("Setting.ini"), cp949(joined(lines))));
    for (int i = 0; i < values.size(); ++i) {
        EXPECT_EQ(ini.readInteger(QStringLiteral("FormSetting"), QStringLiteral("k%1").arg(i), 99), expected[i])
            << values.at(i).toStdString();
    }
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormSetting"), QStringLiteral("Reload"), 1), 1);
}

// With no file, reads give the defaults. The first write creates the file in windows-949 with
// CRLF, and sections are appended in the order they are first written.
TEST_F(IniFileTest, MissingFileGivesDefaultsAndTheFirstWriteCreatesIt)
{
    IniFile ini(drive.path(QStringLiteral("Setting.ini")));
    EXPECT_FALSE(ini.exists());
    EXPECT_EQ(ini.readString(QStringLiteral("FormSetting"), QStringLiteral("FontName"), QStringLiteral("굴림")),
              QStringLiteral("굴림"));
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormSetting"), QStringLiteral("FontSize"), 9), 9);
    EXPECT_TRUE(ini.sections().isEmpty());

    ASSERT_TRUE(ini.writeString(QStringLiteral("FormSetting"), QStringLiteral("FontName"), QStringLiteral("나눔고딕")));
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("FormSetting"), QStringLiteral("FontSize"), 12));
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("GridSetting"), QStringLiteral("1011013"), -1));
    EXPECT_EQ(drive.readFile(QStringLiteral("Setting.ini")),
              cp949(joined({QStringLiteral("[FormSetting]"), QStringLiteral("FontName=나눔고딕"),
                            QStringLiteral("FontSize=12"), QStringLiteral("[GridSetting]"),
                            QStringLiteral("1011013=-1")})));
    // A later read finds the written value whatever the case of its names.
    EXPECT_EQ(ini.readInteger(QStringLiteral("formsetting"), QStringLiteral("fontsize"), 9), 12);
    // No file named Setting.ini.lock remains after the writes.
    EXPECT_FALSE(QFileInfo::exists(drive.path(QStringLiteral("Setting.ini.lock"))));
}

TEST_F(IniFileTest, WritesChangeOneLineAndKeepEverythingElse)
{
    IniFile ini(writeHost());
    // An existing key: its value only, the blanks around '=' kept.
    ASSERT_TRUE(ini.writeString(QStringLiteral("개인별 설정내용"), QStringLiteral("ocr입력시스템"), QStringLiteral("0")));
    // A repeated key: the first one.
    ASSERT_TRUE(ini.writeString(QStringLiteral("개인별 설정내용"), QStringLiteral("고객 입력방식"), QStringLiteral("3")));
    // A key new to a repeated section: after the last key of the first one.
    ASSERT_TRUE(ini.writeString(QStringLiteral("라벨프린터출력"), QStringLiteral("라벨한장만출력"), QStringLiteral("0")));
    // A new section: at the end.
    ASSERT_TRUE(ini.writeString(QStringLiteral("사용자"), QStringLiteral("사용자ID"), QStringLiteral("관리자")));

    // Index 4 keeps "OCR입력시스템 = " and drops the blank after the old value. Index 6 is the first 고객
    // 입력방식, while index 10 stays 9. Inserting at 16 puts the new key after 라벨출력위치_X, the last key
    // of the first 라벨프린터출력 block, and before "  [DATAPATH]  ".
    QStringList expected = kHostLines;
    expected[4] = QStringLiteral("OCR입력시스템 = 0");
    expected[6] = QStringLiteral("고객 입력방식=3");
    expected.insert(16, QStringLiteral("라벨한장만출력=0"));
    expected << QStringLiteral("[사용자]") << QStringLiteral("사용자ID=관리자");
    EXPECT_EQ(drive.readFile(QStringLiteral("host.ini")), cp949(joined(expected)));

    // Reads after the writes see the new key in the first block of the repeated section.
    EXPECT_EQ(ini.readString(QStringLiteral("라벨프린터출력"), QStringLiteral("라벨한장만출력")), QStringLiteral("0"));
    EXPECT_EQ(ini.readString(QStringLiteral("사용자"), QStringLiteral("사용자ID")), QStringLiteral("관리자"));
}

TEST_F(IniFileTest, KeepsTheFilesLineEndsAndEndsTheLastLine)
{
    // The file ends "y=2" with no line end. The new key goes after y, every line is closed with
    // LF, and the blank line between sections survives.
    IniFile lf(write(QStringLiteral("lf.ini"), "[A]\nx=1\n\n[B]\ny=2"));
    ASSERT_TRUE(lf.writeString(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("3")));
    ASSERT_TRUE(lf.writeString(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("10")));
    EXPECT_EQ(drive.readFile(QStringLiteral("lf.ini")), QByteArray("[A]\nx=10\n\n[B]\ny=2\nz=3\n"));

    // "a" matches [A]. A section with no keys gets the new key right after its header, ahead of
    // the comment.
    IniFile header(write(QStringLiteral("header.ini"), "[A]\r\n; only a comment\r\n"));
    ASSERT_TRUE(header.writeString(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(drive.readFile(QStringLiteral("header.ini")), QByteArray("[A]\r\nk=v\r\n; only a comment\r\n"));
}

TEST_F(IniFileTest, BytesOfOtherLinesSurviveAWriteEvenWhenNotValidText)
{
    // A lone lead byte and a UTF-8 text in a windows-949 file: a decoder would
    // lose or change them, so untouched lines are written back as they were read.
    const QByteArray odd = QByteArray("[S]\r\nodd=\xB0\r\nutf8=") + QStringLiteral("é한").toUtf8() + "\r\nk=1\r\n";
    IniFile ini(write(QStringLiteral("odd.ini"), odd));
    ASSERT_TRUE(ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")));
    QByteArray expected = odd;
    expected.replace("k=1", "k=2");
    EXPECT_EQ(drive.readFile(QStringLiteral("odd.ini")), expected);
}

TEST_F(IniFileTest, Utf8FileWithByteOrderMarkStaysUtf8)
{
    // A byte order mark makes IniFile read the file as UTF-8. The mark is kept on write, so a
    // value outside windows-949 is accepted here.
    const QByteArray bom("\xEF\xBB\xBF");
    IniFile ini(write(QStringLiteral("utf8.ini"),
                      bom + joined({QStringLiteral("[라벨프린터출력]"), QStringLiteral("라벨출력=라벨 프린터")}).toUtf8()));
    EXPECT_EQ(ini.sections(), QStringList(QStringLiteral("라벨프린터출력")));
    EXPECT_EQ(ini.readString(QStringLiteral("라벨프린터출력"), QStringLiteral("라벨출력")), QStringLiteral("라벨 프린터"));

    // UTF-8 holds what windows-949 cannot.
    ASSERT_TRUE(ini.writeString(QStringLiteral("라벨프린터출력"), QStringLiteral("메모"), QStringLiteral("€ ✓")));
    EXPECT_EQ(drive.readFile(QStringLiteral("utf8.ini")),
              bom + joined({QStringLiteral("[라벨프린터출력]"), QStringLiteral("라벨출력=라벨 프린터"),
                            QStringLiteral("메모=€ ✓")}).toUtf8());
}

TEST_F(IniFileTest, RefusesWhatTheFileCannotHold)
{
    // Each case must be refused, and the file must then be byte-identical. The cases are a value
    // the code page cannot hold, line breaks, an empty section, a blank key, ']' in a section, '='
    // in a key, a key starting with ';' or '[', and a newline in a section.
    const QByteArray original = cp949(joined({QStringLiteral("[S]"), QStringLiteral("k=1")}));
    IniFile ini(write(QStringLiteral("s.ini"), original));
    struct Case
    {
        const char *section;
        const char *key;
        const char *value;
    };
    const Case cases[] = {
        {"S", "k", "✓ not in the code page"},
        {"S", "k", "two\r\nlines"},
        {"S", "k", "line\nfeed"},
        {"", "k", "1"},
        {"S", " ", "1"},
        {"S]x", "k", "1"},
        {"S", "a=b", "1"},
        {"S", ";k", "1"},
        {"S", "[k", "1"},
        {"S\nT", "k", "1"},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(ini.writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value)))
            << c.section << " / " << c.key << " / " << c.value;
    }
    EXPECT_EQ(drive.readFile(QStringLiteral("s.ini")), original);
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("1"));
}

TEST_F(IniFileTest, WriteFailsWhenTheFolderCannotTakeTheFile)
{
    // A folder that does not exist, and a "folder" that is a file.
    IniFile missing(drive.path(QStringLiteral("no/such/folder/Setting.ini")));
    // The refused write must not create any of the missing folders.
    EXPECT_FALSE(missing.writeString(QStringLiteral("FormSetting"), QStringLiteral("Reload"), QStringLiteral("0")));
    EXPECT_FALSE(QFileInfo::exists(drive.path(QStringLiteral("no"))));

    write(QStringLiteral("plain"), "not a folder");
    IniFile underFile(drive.path(QStringLiteral("plain/Setting.ini")));
    EXPECT_FALSE(underFile.writeString(QStringLiteral("FormSetting"), QStringLiteral("Reload"), QStringLiteral("0")));
}

TEST_F(IniFileTest, FilePermissionsAreHonoured)
{
    // chmod limits do not apply to root, so the test would prove nothing.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";
    const QByteArray original("[FormSetting]\r\nReload=1\r\n");
    const QString file = write(QStringLiteral("ro/Setting.ini"), original);
    IniFile ini(file);

    ::chmod(QFile::encodeName(file).constData(), 0444);
    EXPECT_FALSE(ini.writeString(QStringLiteral("FormSetting"), QStringLiteral("Reload"), QStringLiteral("0")));
    ::chmod(QFile::encodeName(file).constData(), 0644);

    const QByteArray folder = QFile::encodeName(drive.path(QStringLiteral("ro")));
    ::chmod(folder.constData(), 0555);
    EXPECT_FALSE(ini.writeString(QStringLiteral("FormSetting"), QStringLiteral("Reload"), QStringLiteral("0")));
    ::chmod(folder.constData(), 0755);
    EXPECT_EQ(drive.readFile(QStringLiteral("ro/Setting.ini")), original);

    // A file that cannot be read gives the defaults and is not replaced by a write.
    ::chmod(QFile::encodeName(file).constData(), 0200);
    EXPECT_EQ(ini.readInteger(QStringLiteral("FormSetting"), QStringLiteral("Reload"), -1), -1);
    EXPECT_FALSE(ini.writeString(QStringLiteral("FormSetting"), QStringLiteral("ScreenMode"), QStringLiteral("2")));
    ::chmod(QFile::encodeName(file).constData(), 0644);
    EXPECT_EQ(drive.readFile(QStringLiteral("ro/Setting.ini")), original);
}

TEST_F(IniFileTest, ReadsSeeWritesOfOthers)
{
    const QString file = write(QStringLiteral("Setting.ini"), "[FormSetting]\r\nReload=1\r\n");
    const IniFile reader(file);
    IniFile other(file);
    EXPECT_EQ(reader.readInteger(QStringLiteral("FormSetting"), QStringLiteral("Reload"), -1), 1);

    ASSERT_TRUE(other.writeInteger(QStringLiteral("FormSetting"), QStringLiteral("Reload"), 0));
    EXPECT_EQ(reader.readInteger(QStringLiteral("FormSetting"), QStringLiteral("Reload"), -1), 0);

    // A change in place of the same size, as an editor might make it.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Overwrites the single '0' after "Reload=" with '7', so the file's size does not change.
        f.seek(QByteArray("[FormSetting]\r\nReload=").size());
        f.write("7");
    }
    EXPECT_EQ(reader.readInteger(QStringLiteral("FormSetting"), QStringLiteral("Reload"), -1), 7);

    // A writer that read the file before another's write keeps that write.
    IniFile stale(file);
    EXPECT_EQ(stale.readInteger(QStringLiteral("FormSetting"), QStringLiteral("Reload"), -1), 7);
    ASSERT_TRUE(other.writeInteger(QStringLiteral("FormSetting"), QStringLiteral("frm_custom1080_L"), 1920));
    ASSERT_TRUE(stale.writeInteger(QStringLiteral("FormSetting"), QStringLiteral("frm_custom1080_T"), 0));
    EXPECT_EQ(reader.readInteger(QStringLiteral("FormSetting"), QStringLiteral("frm_custom1080_L"), -1), 1920);
    EXPECT_EQ(reader.readInteger(QStringLiteral("FormSetting"), QStringLiteral("frm_custom1080_T"), -1), 0);

    QFile::remove(file);
    EXPECT_EQ(reader.readInteger(QStringLiteral("FormSetting"), QStringLiteral("Reload"), -1), -1);
}

TEST_F(IniFileTest, VeryLongLinesAreReadWholeAndKept)
{
    // Over 100 KiB of text on one line, ending in a Hangul syllable.
    const QString longValue = QString(100 * 1024, QLatin1Char('x')) + QStringLiteral("끝");
    const QByteArray bytes = cp949(joined({QStringLiteral("[S]"), QStringLiteral("long=") + longValue,
                                           QStringLiteral("k=1")}));
    IniFile ini(write(QStringLiteral("long.ini"), bytes));
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("long")), longValue);
    // Rewriting another line keeps the long line's bytes. Doubling the long value then round-trips
    // it in full.
    ASSERT_TRUE(ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2")));
    QByteArray expected = bytes;
    expected.replace("k=1", "k=2");
    EXPECT_EQ(drive.readFile(QStringLiteral("long.ini")), expected);

    const QString longerValue = longValue + longValue;
    ASSERT_TRUE(ini.writeString(QStringLiteral("S"), QStringLiteral("long"), longerValue));
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("long")), longerValue);
}

TEST_F(IniFileTest, WindowsPathsFindTheFileWhateverItsCase)
{
    write(QStringLiteral("rt4400v6/rt4400v6.ini"), cp949(joined({QStringLiteral("[DATAPATH]"), QStringLiteral("PATH=SERVER01")})));
    // The upper-case Windows path finds the lower-case file, and fileName() reports the name as it
    // is on disk.
    IniFile ini(QStringLiteral("C:\\RT4400V6\\RT4400V6.INI"));
    EXPECT_EQ(ini.fileName(), drive.path(QStringLiteral("rt4400v6/rt4400v6.ini")));
    EXPECT_EQ(ini.readString(QStringLiteral("DATAPATH"), QStringLiteral("PATH")), QStringLiteral("SERVER01"));

    // A file not there yet goes where the Windows path says.
    QDir().mkpath(drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus")));
    // The folders are created with this exact case, so the new file goes where the Windows path
    // spells it.
    IniFile setting(QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\Setting.ini"));
    ASSERT_TRUE(setting.writeInteger(QStringLiteral("FormSetting"), QStringLiteral("Reload"), 0));
    EXPECT_TRUE(QFileInfo::exists(drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus/Setting.ini"))));
}

} // namespace
