// The stand-ins' record: its lines and its file; the host
// window's stand-in recording what it is sent.
#include "core/platform/CodePage.h"
#include "core/platform/WindowMessages.h"
#include "standins/record/StandinRecord.h"
#include "support/HostWindowProcess.h"
#include "support/TempDrive.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

TEST(StandinRecord, FieldsAreKeptToOneLine)
{
    // Tab, newline, carriage return and backslash become \t, \n, \r and \\, and fields are joined
    // by tabs, so "a\tb" gives a\tb and the empty field leaves two adjacent tabs.
    EXPECT_EQ(StandinRecord::line({"a\tb", "c\nd\re\\", "", "끝"}), "a\\tb\tc\\nd\\re\\\\\t\t끝");
}

class StandinRecordFile : public TempDriveTest
{
};

TEST_F(StandinRecordFile, IsNeverWrittenThroughALink)
{
    ASSERT_TRUE(drive.writeFile(QStringLiteral("elsewhere.txt"), "kept\n"));
    // This is called before the link is made inside the record folder.
    StandinRecord::folder();
    ASSERT_TRUE(QFile::link(drive.path(QStringLiteral("elsewhere.txt")), StandinRecord::fileName(QStringLiteral("linked"))));

    // Appending through a symbolic link is refused with false, and the file the link points to
    // keeps its content.
    EXPECT_FALSE(StandinRecord::append(QStringLiteral("linked"), {QStringLiteral("call")}));
    EXPECT_EQ(drive.readFile(QStringLiteral("elsewhere.txt")), QByteArray("kept\n"));
    EXPECT_TRUE(StandinRecord::append(QStringLiteral("plain"), {QStringLiteral("call")}));
    // A record named "plain" lives at standins/plain.log, and the field follows a tab at the end
    // of the line.
    EXPECT_TRUE(drive.readFile(QStringLiteral("standins/plain.log")).endsWith("\tcall\n"));
}

class HostWindowStandin : public TempDriveTest
{
};

TEST_F(HostWindowStandin, RecordsEachCopyDataTextInItsUsersOwnRecord)
{
    HostWindowProcess window;
    ASSERT_TRUE(window.start());
    EXPECT_TRUE(WindowMessages::findWindow(QStringLiteral("TfrmRTMain6")));

    // A second one cannot take the class.
    QProcess second;
    second.start(QStringLiteral(TOLVANE_BIN_DIR "/tolvane-hostwindow"), {});
    ASSERT_TRUE(second.waitForFinished(10000));
    // Exit code 1 shows the second window process gave up because the class was already taken.
    EXPECT_EQ(second.exitCode(), 1);

    for (const QString &text : {QStringLiteral("Chart320260315000001"), QStringLiteral("Chart1김하나\t")}) {
        // Each text is sent as Windows-949 bytes with a terminating NUL.
        QByteArray block = CodePage::toWindows949(text);
        block.append('\0');
        EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("TfrmRTMain6"), block),
                  WindowMessages::SendResult::Delivered);
    }
    // The tab in the second text comes back escaped, as StandinRecord::line writes it.
    EXPECT_EQ(HostWindowProcess::texts(2), (QStringList{"Chart320260315000001", "Chart1김하나\\t"}));
    const QString record = drive.path(QStringLiteral("standins/hostwindow.log"));
    // Read and written by its user, nobody else.
    EXPECT_EQ(QFile::permissions(record) & 0x0FFF, QFileDevice::ReadUser | QFileDevice::WriteUser);
}
