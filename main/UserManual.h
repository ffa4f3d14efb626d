#pragma once

#include <QString>

class HttpClient;

// The user manual behind the main bar's link "사용자매뉴얼": the file
// "tolvaneManual.mht" in the program folder, fetched from the download
// server when it is missing and opened with the browser the login found.

// ProgramDir + "tolvaneManual.mht" (Windows text).
QString UserManualPath();

// The link's click: fetches the manual when it is missing (a failure shows
// "사용자매뉴얼 다운로드를 실패했습니다." and stops), then starts the browser
// with the manual's full path as its argument, or shows "사용자매뉴얼을 찾을 수
// 없습니다." when there is no manual or no browser path.
void OpenUserManual(HttpClient &client, const QString &browserPath);
