// The voice announcer stand-in: what it records, speaks into a WAV file or
// only records, and that it always ends well.
#include "core/platform/PrivateFile.h"
#include "support/TempDrive.h"
#include "support/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The fixture works on TempDriveTest's drive, where the tool leaves its record in
// standins/voice.log.
class VoiceAnnouncerStandin : public TempDriveTest
{
protected:
    // Both variables are cleared after every test so that a voice switched off, or a voice folder
    // chosen, does not carry over into the next test.
    void TearDown() override
    {
        qunsetenv("TOLVANE_VOICE");
        qunsetenv("TOLVANE_VOICE_DIR");
    }

    ToolRun announce(const QStringList &arguments)
    {
        // Each list entry reaches the built tool as a separate argument.
        return runTool(QStringLiteral(TOLVANE_BIN_DIR "/Tessbar_gChime"), arguments);
    }
    // The record's lines, each split into its three fields.
    QList<QStringList> record() const
    {
        QList<QStringList> lines;
        const QString text = QString::fromUtf8(drive.readFile(QStringLiteral("standins/voice.log")));
        // SkipEmptyParts drops the empty part after the last newline; fields split on raw tabs, so
        // a text with an unescaped tab would give more than three fields.
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines << line.split(QLatin1Char('\t'));
        return lines;
    }
};

} // namespace

TEST_F(VoiceAnnouncerStandin, JoinsItsArgumentsAndRecordsThemPrivately)
{
    // With the voice off the tool does not speak and only writes the record line.
    qputenv("TOLVANE_VOICE", "off");
    // Four separate arguments are expected back joined by single spaces, as checked below.
    EXPECT_EQ(announce({QStringLiteral("홍길동"), QStringLiteral("님,"), QStringLiteral("조제가"),
                        QStringLiteral("완료되었습니다")})
                  .exitCode,
              0);
    // One argument with blanks, a leading '-' and control characters.
    EXPECT_EQ(announce({QStringLiteral("-v 김\t하나\\ 님,\n조제가 완료되었습니다")}).exitCode, 0);
    const QList<QStringList> lines = record();
    ASSERT_EQ(lines.size(), 2);
    for (const QStringList &fields : lines) {
        ASSERT_EQ(fields.size(), 3);
        EXPECT_TRUE(QDateTime::fromString(fields.at(0), Qt::ISODate).isValid()) << fields.at(0).toStdString();
        EXPECT_EQ(fields.at(2), QStringLiteral("recorded only (TOLVANE_VOICE=off)"));
    }
    EXPECT_EQ(lines.at(0).at(1), QStringLiteral("홍길동 님, 조제가 완료되었습니다"));
    // The tab, newline and backslash come back escaped as \t, \n and \\, so the text stays one
    // line of three fields, and the leading "-v" is kept as text rather than taken as an option.
    EXPECT_EQ(lines.at(1).at(1), QStringLiteral("-v 김\\t하나\\\\ 님,\\n조제가 완료되었습니다"));
    // The record must be left as a private file.
    EXPECT_TRUE(PrivateFile::isPrivate(drive.path(QStringLiteral("standins/voice.log"))));
}

TEST_F(VoiceAnnouncerStandin, SpeaksIntoAWavFileOfTheVoiceFolder)
{
    // Without espeak-ng on the PATH no WAV file can be made, so the test is skipped rather than
    // failed.
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
        GTEST_SKIP() << "espeak-ng is not installed (scripts/setup.sh installs it)";
    const QString folder = drive.path(QStringLiteral("voice/made"));
    // The tool is told to put its WAV file into this folder of the drive.
    qputenv("TOLVANE_VOICE_DIR", QFile::encodeName(folder));
    ASSERT_EQ(announce({QStringLiteral("-홍길동 님, 조제가 완료되었습니다")}).exitCode, 0);
    const QList<QStringList> lines = record();
    ASSERT_EQ(lines.size(), 1);
    ASSERT_TRUE(lines.first().at(2).startsWith(QLatin1String("wav "))) << lines.first().at(2).toStdString();
    // The third field is "wav " followed by the file's path; mid(4) drops that prefix.
    const QString wav = lines.first().at(2).mid(4);
    EXPECT_EQ(QFileInfo(wav).absolutePath(), folder);
    QFile file(wav);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Twelve bytes cover "RIFF", the four-byte size and "WAVE".
    const QByteArray header = file.read(12);
    EXPECT_TRUE(header.startsWith("RIFF") && header.endsWith("WAVE"));
    // A few seconds of speech, not an empty file.
    EXPECT_GT(file.size(), 40000);
}

TEST_F(VoiceAnnouncerStandin, WithoutEspeakItOnlyRecords)
{
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    // PATH names only an empty folder so espeak-ng cannot be found; it is put back before any
    // assertion can end the test early.
    qputenv("PATH", QFile::encodeName(emptyPath.path()));
    const ToolRun run = announce({QStringLiteral("안내")});
    qputenv("PATH", path);
    EXPECT_EQ(run.exitCode, 0);
    const QList<QStringList> lines = record();
    ASSERT_EQ(lines.size(), 1);
    // mid(1) skips the timestamp and compares the text and the outcome.
    EXPECT_EQ(lines.first().mid(1),
              (QStringList{QStringLiteral("안내"), QStringLiteral("recorded only (no espeak-ng)")}));
}
