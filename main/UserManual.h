#pragma once

#include <QString>

class HttpClient;

// The user manual behind the main bar's link "사용자매뉴얼": the file
// "tolvaneManual.mht" in the program folder, fetched from the download
// server when it is missing and opened with the browser the login found, or,
// when that browser is not there or does not start, with the desktop's own
// opener.

// ProgramDir + "tolvaneManual.mht" (Windows text).
QString UserManualPath();

// The link's click: fetches the manual when it is missing (a failure shows
// "사용자매뉴얼 다운로드를 실패했습니다." and stops), then starts the browser
// with the manual's full path as its argument. A blank browser path, or a
// browser that does not start, hands the file to the desktop's opener
// (openWithDesktop). "사용자매뉴얼을 찾을 수 없습니다." shows when there is no
// manual or neither opened it.
void OpenUserManual(HttpClient &client, const QString &browserPath);
