#pragma once

#include <QString>

// The site's own addresses and numbers, kept in Setting.ini [SiteSetting] in
// the program folder: the host of the web ordering service (close-time
// report and portal), the download server of the user manual and the support
// telephone number shown on the main bar. Each is read when it is used, so a
// change of the file takes effect without a restart.
//
//   [SiteSetting]
//   ServiceHost=host or host:port    (no default: no report is posted)
//   DownloadHost=host                (no default: the manual cannot be fetched)
//   DownloadPort=8090
//   SupportTel=text                  (no default: the bar shows none)
namespace SiteSetting {

inline const QString kSection = QStringLiteral("SiteSetting");
inline const QString kServiceHostKey = QStringLiteral("ServiceHost");
inline const QString kDownloadHostKey = QStringLiteral("DownloadHost");
inline const QString kDownloadPortKey = QStringLiteral("DownloadPort");
inline const QString kSupportTelKey = QStringLiteral("SupportTel");
inline constexpr int kDefaultDownloadPort = 8090;

// The pages of those servers.
inline const QString kReportPath = QStringLiteral("/WEBADD/tolvane/tolvaneDataCheck.jsp");
inline const QString kManualPath = QStringLiteral("/WEBLINK/tolvaneManual.mht");

QString serviceHost();
QString downloadHost();
int downloadPort();
QString supportTelephone();

} // namespace SiteSetting
