#pragma once

#include <QString>

// The site's own addresses and numbers, kept in Setting.ini [SiteSetting] in
// the program folder: the host of the web ordering service (close-time
// report and portal), the statement-exchange server of that service, the
// download server of the user manual and the support telephone number shown
// on the main bar. Each is read when it is used, so a
// change of the file takes effect without a restart.
//
//   [SiteSetting]
//   ServiceHost=host or host:port    (no default: no report is posted, no
//                                    portal page is opened)
//   ExchangeServer=IPv4 address      (no default: no statement is fetched)
//   ExchangePort=18002
//   DownloadHost=host                (no default: the manual cannot be fetched)
//   DownloadPort=8090
//   SupportTel=text                  (no default: the bar shows none)
namespace SiteSetting {

inline const QString kSection = QStringLiteral("SiteSetting");
inline const QString kServiceHostKey = QStringLiteral("ServiceHost");
inline const QString kExchangeServerKey = QStringLiteral("ExchangeServer");
inline const QString kExchangePortKey = QStringLiteral("ExchangePort");
inline const QString kDefaultExchangePort = QStringLiteral("18002");
inline const QString kDownloadHostKey = QStringLiteral("DownloadHost");
inline const QString kDownloadPortKey = QStringLiteral("DownloadPort");
inline const QString kSupportTelKey = QStringLiteral("SupportTel");
inline constexpr int kDefaultDownloadPort = 8090;

// The pages of those servers.
inline const QString kReportPath = QStringLiteral("/WEBADD/tolvane/tolvaneDataCheck.jsp");
inline const QString kManualPath = QStringLiteral("/WEBLINK/tolvaneManual.mht");

QString serviceHost();
QString exchangeServer();
// The port as text, as the exchange module takes it; "18002" when not set.
QString exchangePort();
QString downloadHost();
int downloadPort();
QString supportTelephone();

} // namespace SiteSetting
