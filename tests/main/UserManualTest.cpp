// The user-manual link: download when missing, the browser started with the
// file as its argument, the desktop's opener where the browser is not there,
// and the two messages.
#include "MainTestDrive.h"

#include "core/Unit_Setting.h"
#include "core/platform/DesktopOpener.h"
#include "core/host/HttpClient.h"
#include "core/host/SiteSetting.h"
#include "core/platform/IniFile.h"
#include "main/UserManual.h"
#include "standins/webservice/HttpStandin.h"
#include "support/ScriptedMessagePresenter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QUrl>

namespace {

// The desktop's opener for the test: records the documents, answers `takes`.
class RecordingOpener : public DesktopOpener
{
public:
    // The constructor installs this object through setDesktopOpener and the destructor clears it
    // with nullptr, so the opener is used only while the fixture lives and is never left pointing
    // at a destroyed object.
    RecordingOpener() { setDesktopOpener(this); }
    ~RecordingOpener() override { setDesktopOpener(nullptr); }
    // Every URL is recorded whatever `takes` holds, so a test can check that the desktop was asked
    // even when it refuses.
    bool openUrl(const QUrl &url) override
    {
        urls.append(url);
        return takes;
    }
    QList<QUrl> urls;
    bool takes = true;
};

class UserManualTest : public MainDriveTest
{
protected:
    bool wantsHost() const override { return false; }
    void SetUp() override
    {
        MainDriveTest::SetUp();
        ASSERT_TRUE(server.listen());
        IniFile ini(SettingIniPath());
        ini.writeString(SiteSetting::kSection, SiteSetting::kDownloadHostKey, QStringLiteral("127.0.0.1"));
        ini.writeInteger(SiteSetting::kSection, SiteSetting::kDownloadPortKey, server.port());
        // The browser: a program that writes its arguments to a file.
        browser = drive.path("browser.sh");
        // The script puts each argument on its own line in browser.args, so a single argument
        // gives exactly that path plus "\n", which the tests compare against.
        drive.writeFile("browser.sh", QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1'\n")
                                          .arg(drive.path("browser.args")).toUtf8());
        // Owner read, write and execute, so the script can be started as a program.
        QFile::setPermissions(browser, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // The browser is a separate process, so the file's presence is polled every 20 ms for up to
    // 5000 ms.
    QByteArray browserArguments()
    {
        QElapsedTimer clock;
        clock.start();
        while (!QFileInfo::exists(drive.path("browser.args")) && clock.elapsed() < 5000)
            QTest::qWait(20);
        // The extra 50 ms lets the write finish after the file first appears.
        QTest::qWait(50);
        return drive.readFile("browser.args");
    }
    // This path is relative to the drive; the tests compare its absolute form with what the
    // browser and the desktop receive.
    QString manualFile() const { return drive.path("RT4400V6/Contents/TolvanePlus/tolvaneManual.mht"); }

    HttpStandin server;
    HttpClient client;
    ScriptedMessagePresenter messages;
    RecordingOpener desktop;
    QString browser;
};

} // namespace

TEST_F(UserManualTest, MissingManualIsFetchedAndOpenedInTheBrowser)
{
    // The route answers 200 with the manual's body, which must end up byte for byte in the saved
    // file.
    server.setRoute("/WEBLINK/tolvaneManual.mht", HttpStandin::Route{200, "message/rfc822", "MIME-Version: 1.0\r\n", 0});
    OpenUserManual(client, browser);
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().method, "GET");
    EXPECT_EQ(drive.readFile("RT4400V6/Contents/TolvanePlus/tolvaneManual.mht"), "MIME-Version: 1.0\r\n");
    EXPECT_EQ(browserArguments(), QFileInfo(manualFile()).absoluteFilePath().toUtf8() + "\n");
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_TRUE(desktop.urls.isEmpty());

    // Present: not fetched again.
    OpenUserManual(client, browser);
    // The request count stays at 1: once the file exists, the second call does not download it
    // again.
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(UserManualTest, FailedDownloadSaysSoAndSavesNothing)
{
    // A 404 must produce the failure message, with no file written, no browser started and no
    // desktop opener call.
    server.setRoute("/WEBLINK/tolvaneManual.mht", HttpStandin::Route{404, "text/html", "<html>gone</html>", 0});
    OpenUserManual(client, browser);
    ASSERT_EQ(messages.requests().size(), 1);
    const MessageRequest &m = messages.requests().first();
    EXPECT_EQ(m.kind, MessageRequest::Kind::User);
    EXPECT_EQ(m.caption, "확인");
    EXPECT_EQ(m.text, "\n사용자매뉴얼 다운로드를 실패했습니다.\r잠시 후 다시 시도해주세요");
    EXPECT_EQ(m.buttons, QStringList{"확인"});
    EXPECT_EQ(m.icon, 3);
    EXPECT_FALSE(QFileInfo::exists(manualFile()));
    EXPECT_FALSE(QFileInfo::exists(drive.path("browser.args")));
    EXPECT_TRUE(desktop.urls.isEmpty());
}

TEST_F(UserManualTest, SlowDownloadIsWaitedForWhileDataArrives)
{
    // 12 KB over a line of 1 KB a second: longer than any request's time-out,
    // but never 30 seconds without data.
    const QByteArray manual(12 * 1024, 'm');
    HttpStandin::Route slow{200, "message/rfc822", manual, 0};
    // At 1024 bytes per second the 12 KB body takes about 12 seconds to arrive.
    slow.bytesPerSecond = 1024;
    server.setRoute("/WEBLINK/tolvaneManual.mht", slow);
    OpenUserManual(client, browser);
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(drive.readFile("RT4400V6/Contents/TolvanePlus/tolvaneManual.mht"), manual);
    EXPECT_EQ(browserArguments(), QFileInfo(manualFile()).absoluteFilePath().toUtf8() + "\n");
}

TEST_F(UserManualTest, WithoutAWorkingBrowserTheDesktopOpensTheManual)
{
    // A file that is there but is no program it can start.
    drive.writeFile("not-a-program", "text");
    struct Case
    {
        const char *name;
        QString browserPath;
        bool desktopTakes; // else the message shows
    };
    const QString windowsBrowser = QStringLiteral("C:\\Program Files\\Internet Explorer\\IEXPLORE.EXE");
    // The Windows path does not exist on this platform, the second is a file that cannot run, "  "
    // holds only spaces and QString() is null; each case falls back to the desktop.
    const Case cases[] = {
        {"browser of a Windows PC", windowsBrowser, true},
        {"browser that does not start", drive.path("not-a-program"), true},
        {"no browser path", QStringLiteral("  "), true},
        {"browser missing, desktop refuses", windowsBrowser, false},
        {"no browser path, desktop refuses", QString(), false},
    };
    // Writing the manual first means no case downloads it; the last line checks that the server
    // saw no request.
    drive.writeFile("RT4400V6/Contents/TolvanePlus/tolvaneManual.mht", "manual");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared across the loop, so the recorded URLs, the answer and the messages
        // are reset for each case.
        desktop.urls.clear();
        desktop.takes = c.desktopTakes;
        messages.clear();
        OpenUserManual(client, c.browserPath);
        // In every case the desktop gets exactly one file URL, the manual's absolute path, even
        // when it then refuses.
        EXPECT_EQ(desktop.urls, QList<QUrl>{QUrl::fromLocalFile(QFileInfo(manualFile()).absoluteFilePath())});
        if (c.desktopTakes) {
            EXPECT_TRUE(messages.requests().isEmpty());
            continue;
        }
        ASSERT_EQ(messages.requests().size(), 1);
        const MessageRequest &m = messages.requests().first();
        EXPECT_EQ(m.caption, "확인");
        EXPECT_EQ(m.text, "사용자매뉴얼을 찾을 수 없습니다.");
        EXPECT_EQ(m.buttons, QStringList{"확인"});
        EXPECT_EQ(m.icon, 3);
    }
    EXPECT_TRUE(server.requests().isEmpty());
}
