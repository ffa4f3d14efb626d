// The demo tool: lays out a drive, refuses a folder in use, lays out over an
// earlier drive when forced.
#include "SqlRows.h"
#include "support/ToolRun.h"

#include "core/Unit_Archive.h"
#include "core/platform/IniFile.h"
#include "core/platform/JpegDecoder.h"
#include "standins/host/HostDatabases.h"
#include "standins/host/ScopedConnection.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs the built tool and returns its exit code and captured output.
ToolRun runDemo(const QStringList &arguments)
{
    return runTool(QStringLiteral(TOLVANE_BIN_DIR "/tolvane-demo"), arguments);
}

QString today()
{
    // The format matches INDATE in the data; for example, 15 March 2026 gives "20260315".
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// Today's prescriptions, asked of the data folder with plain SQLite.
QList<QVariantList> todaysPrescriptions(const QString &drive)
{
    // The RT_PRES file is opened on its own rather than attached, so its table is named plainly as
    // PS_MAIN.
    ScopedConnection connection(QDir(drive).filePath(QStringLiteral("RT4400V6/DATA/RT_PRES.sqlite")));
    return sqlRows(connection.database(),
                   "SELECT PRESERIAL, PANAME, ELECHK FROM PS_MAIN WHERE INDATE = ? ORDER BY PRESERIAL",
                   {today()});
}

TEST(TolvaneDemoTool, WrongArgumentsAreAUsageError)
{
    QTemporaryDir dir;
    // The three wrong forms are no arguments, an unknown option, and two paths; each must exit
    // with 2 and print usage without writing anything into the folder.
    for (const QStringList &arguments :
         {QStringList{}, QStringList{"--frobnicate", dir.path()}, QStringList{dir.path(), dir.path()}}) {
        const ToolRun run = runDemo(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String("usage: tolvane-demo"))) << run.err.toStdString();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST(TolvaneDemoTool, LaysOutADriveAndRefusesAFolderInUseUnlessForced)
{
    QTemporaryDir dir;
    const QString drive = dir.filePath(QStringLiteral("drive_c"));
    ToolRun run = runDemo({drive});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    for (const QString &name : HostDatabases::fileNames())
        EXPECT_TRUE(QFile::exists(QDir(drive).filePath(QStringLiteral("RT4400V6/DATA/") + name)))
            << name.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(drive).filePath(QStringLiteral("RT4400V6/RT4400V6.INI"))));
    EXPECT_TRUE(QFileInfo(QDir(drive).filePath(QStringLiteral("RT4400V6/Contents/TolvanePlus")))
                    .isDir());
    // A fresh layout has no Setting.ini; later in the test one is written, and the forced layout
    // must remove it.
    EXPECT_FALSE(QFile::exists(QDir(drive).filePath(QStringLiteral(
        "RT4400V6/Contents/TolvanePlus/Setting.ini"))));
    // What the build does not have is named and skipped.
    for (const char *name : {"TolvanePlus", "Patronview", "Twinview", "Tessbar_TolvanePlus.so",
                             "Tessbar_Yorvik.so", "Orbisto32.so"}) {
        // Only programs missing from the build directory must be reported as missing.
        if (!QFile::exists(QStringLiteral(TOLVANE_BIN_DIR "/") + QLatin1String(name))) {
            EXPECT_TRUE(run.out.contains(QLatin1String(name) + QLatin1String(" is not in")))
                << name;
        }
    }

    // Today's scans: one plain, one packed with the drive's archive password,
    // one never stored; a prescription the scanner did not enter has none.
    const QString keys = QDir(drive).filePath(QStringLiteral("RT4400V6/Contents/TolvanePlus/Keys.ini"));
    // The keys file must be unreadable by group and others.
    EXPECT_EQ(QFileInfo(keys).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);
    const QByteArray password =
        IniFile(keys).readString(QStringLiteral("ScanArchive"), QStringLiteral("Password")).toLatin1();
    // Only the lengths of the secrets are checked.
    EXPECT_EQ(password.size(), 15);
    EXPECT_EQ(IniFile(keys).readString(QStringLiteral("NumberEncoding"), QStringLiteral("Key")).size(), 13);
    const QList<QVariantList> prescriptions = todaysPrescriptions(drive);
    ASSERT_GE(prescriptions.size(), 10);
    QStringList stored;
    for (const QVariantList &row : prescriptions) {
        const QString serial = row.at(0).toString();
        const QString base =
            QDir(drive).filePath(QStringLiteral("ZORN_PREOCR/Image/%1/%2").arg(today(), serial));
        const bool plain = QFile::exists(base + QStringLiteral(".Jpg"));
        const bool packed = QFile::exists(base + QStringLiteral(".Jp_"));
        // Only rows whose ELECHK is '3' may have an image; all other rows must have none in either
        // form.
        if (row.at(2).toString() != QLatin1String("3")) {
            EXPECT_FALSE(plain || packed) << serial.toStdString();
            continue;
        }
        // The forms are collected in PRESERIAL order, and the expected list requires exactly three
        // '3' rows, in the order plain, packed, none.
        stored << (plain        ? QStringLiteral("plain")
                       : packed ? QStringLiteral("packed")
                                : QStringLiteral("none"));
        if (packed) {
            QByteArray jpeg;
            // The entry inside the .Jp_ file is named <serial>.Jpg and is opened with the password
            // from Keys.ini; 1 is the success result.
            EXPECT_EQ(ExtractArchiveEntry(base + QStringLiteral(".Jp_"), serial + QStringLiteral(".Jpg"),
                                          password, jpeg),
                      1);
            EXPECT_EQ(JpegDecoder::imageSize(jpeg), QSize(700, 990));
        }
    }
    EXPECT_EQ(stored,
              QStringList({QStringLiteral("plain"), QStringLiteral("packed"), QStringLiteral("none")}));

    // A folder in use is left alone.
    {
        // PS_MAIN is emptied inside its own scope so the connection is gone before the tool runs
        // again.
        ScopedConnection connection(QDir(drive).filePath(QStringLiteral("RT4400V6/DATA/RT_PRES.sqlite")));
        ASSERT_TRUE(sqlExec(connection.database(), "DELETE FROM PS_MAIN"));
    }
    // The user's file and Setting.ini are added so the forced run can show which files it keeps
    // and which it removes.
    QFile mine(QDir(drive).filePath(QStringLiteral("my-notes.txt")));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("kept");
    mine.close();
    const QString settings = QDir(drive).filePath(QStringLiteral(
        "RT4400V6/Contents/TolvanePlus/Setting.ini"));
    QFile setting(settings);
    ASSERT_TRUE(setting.open(QIODevice::WriteOnly));
    setting.write("[FormSetting]\r\nScreenMode=2\r\n");
    setting.close();
    run = runDemo({drive});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QLatin1String("--force"))) << run.err.toStdString();
    // PS_MAIN is still empty, so the refused run laid out nothing.
    EXPECT_TRUE(todaysPrescriptions(drive).isEmpty());

    // Forced, the demo is laid out afresh; other files stay.
    run = runDemo({QStringLiteral("--force"), drive});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The forced run lays out as many of today's prescriptions as the first one did.
    EXPECT_EQ(todaysPrescriptions(drive).size(), prescriptions.size());
    EXPECT_TRUE(QFile::exists(mine.fileName()));
    EXPECT_FALSE(QFile::exists(settings));

    // A file is no drive.
    EXPECT_EQ(runDemo({mine.fileName()}).exitCode, 1);
}

// The programs and modules of the build are linked in under the names the
// programs use, each where it is looked for.
TEST(TolvaneDemoTool, LinksTheBuildsProgramsAndModules)
{
    // The tool is copied into a fresh bin folder with empty placeholder files beside it, so only
    // these count as the build's programs and modules, and every link must point into this folder.
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TOLVANE_BIN_DIR "/tolvane-demo"),
                            bin + QStringLiteral("/tolvane-demo")));
    for (const char *name : {"Patronview", "libTessbar_Yorvik.so", "Orbisto32.so", "Tessbar_gChime"}) {
        QFile file(bin + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString drive = dir.filePath(QStringLiteral("drive_c"));
    const ToolRun run = runTool(bin + QStringLiteral("/tolvane-demo"), {drive});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString program = drive + QStringLiteral("/RT4400V6/Contents/TolvanePlus/");
    EXPECT_EQ(QFileInfo(program + QStringLiteral("Patronview")).symLinkTarget(),
              bin + QStringLiteral("/Patronview"));
    // The library's "lib" prefix is dropped in the name it is linked under.
    EXPECT_EQ(QFileInfo(program + QStringLiteral("Tessbar_Yorvik.so")).symLinkTarget(),
              bin + QStringLiteral("/libTessbar_Yorvik.so"));
    EXPECT_EQ(QFileInfo(drive + QStringLiteral("/RT4400V6/Dll/Orbisto/Orbisto32.so")).symLinkTarget(),
              bin + QStringLiteral("/Orbisto32.so"));
    // The voice announcer lies where the registry of the drive names it.
    EXPECT_EQ(QFileInfo(drive + QStringLiteral("/Quellmark/Update/Tessbar_gChime")).symLinkTarget(),
              bin + QStringLiteral("/Tessbar_gChime"));
    EXPECT_EQ(IniFile(drive + QStringLiteral("/registry/HKEY_CURRENT_USER.ini"))
                  .readString(QStringLiteral("SOFTWARE\\Quellmark\\Update"), QStringLiteral("path")),
              QStringLiteral("C:\\Quellmark\\Update"));
    // TolvanePlus is not in this bin folder, so no link is made and it is named in the output.
    EXPECT_FALSE(QFileInfo::exists(program + QStringLiteral("TolvanePlus")));
    EXPECT_TRUE(run.out.contains(QLatin1String("TolvanePlus is not in"))) << run.out.toStdString();
}

// The demo drive answers the system's own T-SQL through the translator.
TEST(TolvaneDemoTool, ThenTsqlAnswersAQueryOfTodaysPrescriptions)
{
    const QString tsql = QStringLiteral(TOLVANE_BIN_DIR "/tsql");
    // The test is skipped rather than failed when the translator is not built.
    if (!QFile::exists(tsql))
        GTEST_SKIP() << "tsql is not built";
    QTemporaryDir dir;
    const QString drive = dir.filePath(QStringLiteral("drive_c"));
    ASSERT_EQ(runDemo({drive}).exitCode, 0);
    const QList<QVariantList> expected = todaysPrescriptions(drive);

    QProcess process;
    // The translator is given the DATA folder, reads the query on standard input, and must see end
    // of input, hence the closed write channel.
    process.start(tsql, {QDir(drive).filePath(QStringLiteral("RT4400V6/DATA"))});
    ASSERT_TRUE(process.waitForStarted());
    // RT_PRES..PS_MAIN is T-SQL's database..table form, with the schema part left out.
    process.write(QStringLiteral("SELECT TOP 100 PRESERIAL, PANAME FROM RT_PRES..PS_MAIN "
                                 "WHERE INDATE = '%1' ORDER BY PRESERIAL").arg(today()).toUtf8());
    process.closeWriteChannel();
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The output is a header line followed by one tab-separated line per row; SkipEmptyParts drops
    // the empty piece after the final newline.
    ASSERT_EQ(lines.size(), expected.size() + 1);
    EXPECT_EQ(lines.first(), QStringLiteral("PRESERIAL\tPANAME"));
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines.at(i + 1), expected.at(i).at(0).toString() + QLatin1Char('\t')
                                       + expected.at(i).at(1).toString());
}

} // namespace
