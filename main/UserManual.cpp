/*
 * Opens the program's user manual, an MHT file in the program directory. It uses an existing copy
 * that HostPath finds; otherwise it fetches the file over HTTP from the site settings' download
 * server into the local path. The manual then opens in the given browser, or in the desktop's
 * opener when no browser is given or the browser fails to start. A failed download or open ends in
 * a message box.
 */
#include "main/UserManual.h"

#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/Unit_MsgBox.h"
#include "core/platform/DesktopOpener.h"
#include "core/host/HttpClient.h"
#include "core/host/SiteSetting.h"
#include "core/platform/HostPath.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

Q_LOGGING_CATEGORY(lcManual, "tolvane.manual")

namespace {

bool download(HttpClient &client, const QString &localPath)
{
    const QString host = SiteSetting::downloadHost();
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // In strict mode an invalid host makes the URL invalid, so the check below catches it as well
    // as an empty host.
    url.setHost(host, QUrl::StrictMode);
    url.setPort(SiteSetting::downloadPort());
    url.setPath(SiteSetting::kManualPath);
    if (host.isEmpty() || !url.isValid()) {
        qCWarning(lcManual) << "no valid download server in Setting.ini";
        return false;
    }
    const HttpClient::Result result = client.getToFile(url, localPath);
    if (!result.ok)
        qCWarning(lcManual) << "the manual could not be fetched:" << result.error;
    return result.ok;
}

} // namespace

QString UserManualPath()
{
    return HostPath::join(ProgramDir, QStringLiteral("tolvaneManual.mht"));
}

void OpenUserManual(HttpClient &client, const QString &browserPath)
{
    const QString manual = UserManualPath();
    QString local = HostPath::findExisting(manual);
    // With no existing copy, the manual is downloaded to the local form of the path.
    if (local.isEmpty()) {
        local = HostPath::toLocal(manual);
        if (!download(client, local)) {
            ShowUserMsg(QStringLiteral("확인"),
                        QStringLiteral("\n사용자매뉴얼 다운로드를 실패했습니다.\r잠시 후 다시 시도해주세요"),
                        QStringLiteral("확인"), 3);
            return;
        }
    }
    // This check also runs after a download, so a fetch that reports success but leaves no file
    // still ends in the not-found message.
    if (QFileInfo::exists(local)) {
        const QString file = QFileInfo(local).absoluteFilePath();
        const QString browser = browserPath.trimmed();
        if (!browser.isEmpty()) {
            // A nonzero result is logged as a system error, and the desktop opener is tried
            // instead.
            const int error = RunProgram(browser, {file}, 5, false);
            if (error == 0)
                return;
            qCInfo(lcManual).noquote()
                << QStringLiteral("the browser %1 did not start (system error %2); the desktop opens the manual")
                       .arg(browser, QString::number(error));
        }
        // Where the login's browser is not installed (every PC but a Windows
        // one), the desktop's own opener stands for it.
        if (openWithDesktop(QUrl::fromLocalFile(file)))
            return;
        qCWarning(lcManual).noquote() << "the desktop could not open" << file;
    }
    ShowUserMsg(QStringLiteral("확인"), QStringLiteral("사용자매뉴얼을 찾을 수 없습니다."), QStringLiteral("확인"), 3);
}
