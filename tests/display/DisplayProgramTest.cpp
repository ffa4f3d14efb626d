// The customer display programs (Patronview, Twinview) as the main program
// starts them, on a demo drive: another connection completes a prescription
// of today with a clock 60 seconds behind, and the display announces it,
// writes it done and has the announcer speak it into a WAV file.
#include "core/platform/IniFile.h"
#include "core/platform/SystemInfo.h"
#include "standins/host/ScopedConnection.h"
#include "support/ToolRun.h"
#include "support/WindowMouse.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// The length in seconds of a PCM WAV file; 0 when it is none.
double wavSeconds(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return 0;
    QDataStream in(bytes);
    in.setByteOrder(QDataStream::LittleEndian);
    quint32 byteRate = 0;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        in.device()->seek(at + 4);
        quint32 size = 0;
        in >> size;
        if (id == "fmt ") {
            in.device()->seek(at + 16);
            in >> byteRate;
        } else if (id == "data") {
            return byteRate ? double(size) / byteRate : 0;
        }
        at += 8 + size;
    }
    return 0;
}

QVariant scalar(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery query(db);
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

class DisplayProgram : public ::testing::TestWithParam<const char *>
{
};

} // namespace

TEST_P(DisplayProgram, AnnouncesACompletionOfTodayAndWritesItDone)
{
    const QString programName = QString::fromLatin1(GetParam());
    if (QStandardPaths::findExecutable(QStringLiteral("espeak-ng")).isEmpty())
        GTEST_SKIP() << "espeak-ng is not installed (scripts/setup.sh installs it)";
    QTemporaryDir dir;
    const QString drive = dir.filePath(QStringLiteral("drive_c"));
    const ToolRun demo = runTool(QStringLiteral(TOLVANE_BIN_DIR "/tolvane-demo"), {drive});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    // The main program writes this PC into the host INI at its start.
    IniFile hostIni(drive + QStringLiteral("/RT4400V6/RT4400V6.INI"));
    ASSERT_TRUE(
        hostIni.writeString(QStringLiteral("DATAPATH"), QStringLiteral("PATH"), SystemInfo::computerName()));

    ScopedConnection db(drive + QStringLiteral("/RT4400V6/DATA/RT_PRES.sqlite"));
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // A completion left from an earlier day: the display's start-up returns
    // it to '0' with an empty time, which tells that its poll is on.
    const QString leftOver = scalar(db.database(),
                                    QStringLiteral("SELECT PRESERIAL FROM CD_MONITOR WHERE INDATE < ?"
                                                   " ORDER BY PRESERIAL LIMIT 1"),
                                    {today})
                                 .toString();
    ASSERT_FALSE(leftOver.isEmpty());
    QSqlQuery leave(db.database());
    leave.prepare(
        QStringLiteral("UPDATE CD_MONITOR SET CFLAG = '3', STATE_TIME = '12:00:00' WHERE PRESERIAL = ?"));
    leave.addBindValue(leftOver);
    ASSERT_TRUE(leave.exec());

    const QString voice = dir.filePath(QStringLiteral("voice"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANE_DRIVE_C"), drive);
    env.insert(QStringLiteral("TOLVANE_VOICE_DIR"), voice);
    env.remove(QStringLiteral("TOLVANE_VOICE"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("tolvane.*.debug=true;qt.qpa.*=false"));
    QProcess display;
    display.setProcessEnvironment(env);
    display.setProcessChannelMode(QProcess::MergedChannels);
    // The program of the demo drive, run from a copy under a name of its own:
    // a main program started meanwhile by another test stops the first
    // process whose name holds the program's, whichever it is.
    const QString program = dir.filePath(QStringLiteral("display-under-test"));
    ASSERT_TRUE(QFile::copy(drive + QStringLiteral("/RT4400V6/Contents/TolvanePlus/") + programName, program));
    display.start(program, {});
    ASSERT_TRUE(display.waitForStarted());
    const auto stop = qScopeGuard([&display, &programName] {
        display.kill();
        display.waitForFinished();
        if (::testing::Test::HasFailure())
            std::cerr << programName.toStdString() << "'s log:\n" << display.readAll().toStdString();
    });
    ASSERT_TRUE(WindowMouse::waitUntil(
        [&] {
            return scalar(db.database(),
                          QStringLiteral("SELECT CFLAG || '|' || STATE_TIME FROM CD_MONITOR"
                                         " WHERE PRESERIAL = ?"),
                          {leftOver})
                       .toString()
                == QLatin1String("0|");
        },
        20000));

    const QString serial = scalar(db.database(),
                                  QStringLiteral("SELECT PRESERIAL FROM CD_MONITOR WHERE INDATE = ?"
                                                 " AND CFLAG = '1' ORDER BY PRESERIAL LIMIT 1"),
                                  {today})
                               .toString();
    ASSERT_FALSE(serial.isEmpty());
    const QString name =
        scalar(db.database(), QStringLiteral("SELECT PANAME FROM CD_MONITOR WHERE PRESERIAL = ?"), {serial})
            .toString()
            .trimmed();
    // Completed on a counter PC whose clock runs 60 seconds behind this one.
    QSqlQuery complete(db.database());
    complete.prepare(QStringLiteral("UPDATE CD_MONITOR SET CFLAG = '3', STATE_TIME = ? WHERE PRESERIAL = ?"));
    complete.addBindValue(QTime::currentTime().addSecs(-60).toString(QStringLiteral("HH:mm:ss")));
    complete.addBindValue(serial);
    ASSERT_TRUE(complete.exec());

    // Within a few seconds: done with the display's time, announced.
    const QString record = drive + QStringLiteral("/standins/voice.log");
    ASSERT_TRUE(WindowMouse::waitUntil(
        [&] {
            QFile file(record);
            return file.open(QIODevice::ReadOnly) && !file.readAll().isEmpty();
        },
        20000));
    const QString state =
        scalar(db.database(),
               QStringLiteral("SELECT CFLAG || '|' || STATE_TIME FROM CD_MONITOR WHERE PRESERIAL = ?"),
               {serial})
            .toString();
    EXPECT_TRUE(state.startsWith(QLatin1String("0|")) && state.size() == 10) << state.toStdString();

    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList fields = QString::fromUtf8(file.readAll()).trimmed().split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 3) << fields.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(fields.at(1), name + QStringLiteral(" 님, 조제가 완료되었습니다"));
    ASSERT_TRUE(fields.at(2).startsWith(QLatin1String("wav "))) << fields.at(2).toStdString();
    const QString wav = fields.at(2).mid(4);
    EXPECT_TRUE(wav.startsWith(voice));
    const double seconds = wavSeconds(wav);
    EXPECT_GT(seconds, 1.0);
    EXPECT_LT(seconds, 15.0);
}

INSTANTIATE_TEST_SUITE_P(Programs, DisplayProgram, ::testing::Values("Patronview", "Twinview"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param);
                         });
