#include "core/host/SiteSetting.h"

#include "core/Unit_Setting.h"
#include "core/platform/IniFile.h"

namespace SiteSetting {

// Reads each site value from Setting.ini afresh on every call, opening the file each time. Hosts
// and the exchange port are trimmed, so a value of only blanks counts as unset. The exchange port
// falls back to "18002" when it is empty after trimming. The telephone text is returned untrimmed,
// and the download port falls back through readInteger's default.
QString serviceHost()
{
    return IniFile(SettingIniPath()).readString(kSection, kServiceHostKey).trimmed();
}

QString exchangeServer()
{
    return IniFile(SettingIniPath()).readString(kSection, kExchangeServerKey).trimmed();
}

QString exchangePort()
{
    const QString port = IniFile(SettingIniPath()).readString(kSection, kExchangePortKey).trimmed();
    return port.isEmpty() ? kDefaultExchangePort : port;
}

QString downloadHost()
{
    return IniFile(SettingIniPath()).readString(kSection, kDownloadHostKey).trimmed();
}

int downloadPort()
{
    return IniFile(SettingIniPath()).readInteger(kSection, kDownloadPortKey, kDefaultDownloadPort);
}

QString supportTelephone()
{
    return IniFile(SettingIniPath()).readString(kSection, kSupportTelKey);
}

} // namespace SiteSetting
