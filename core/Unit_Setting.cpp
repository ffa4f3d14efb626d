#include "core/Unit_Setting.h"

#include "core/Unit_Const.h"
#include "core/platform/HostPath.h"
#include "core/platform/IniFile.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSetting, "tolvane.setting")

namespace {

const QString kDefaultFontName = QStringLiteral("굴림");

} // namespace

QString SettingIniPath()
{
    return HostPath::join(ProgramDir, QStringLiteral("Setting.ini"));
}

EnvironmentResult InitEnvironment()
{
    // 1. Setting.ini [FormSetting].
    {
        const IniFile ini(SettingIniPath());
        TFormSetting.FontName = ini.readString(kFormSettingSection, QStringLiteral("FontName"), kDefaultFontName);
        TFormSetting.FontSize = ini.readInteger(kFormSettingSection, QStringLiteral("FontSize"), 9);
        TFormSetting.ScreenMode = ini.readInteger(kFormSettingSection, QStringLiteral("ScreenMode"), 1);
        TFormSetting.ScreenSize = ini.readInteger(kFormSettingSection, QStringLiteral("ScreenSize"), 1);
        TFormSetting.CustomMode = ini.readInteger(kFormSettingSection, QStringLiteral("CustomMode"), 0);
    }

    // 2. The host folder.
    HostDir = QStringLiteral("C:\\RT4400V6");

    // 3. Without the host INI nothing more is loaded.
    if (!HostPath::exists(HostDir + QStringLiteral("\\RT4400V6.INI"))) {
        qCInfo(lcSetting) << "host INI missing; only Setting.ini was read";
        return EnvironmentResult::NoHostIni;
    }
    return EnvironmentResult::Loaded;
}

bool SaveFormSetting()
{
    IniFile ini(SettingIniPath());
    const bool ok = ini.writeString(kFormSettingSection, QStringLiteral("FontName"), TFormSetting.FontName)
                    && ini.writeInteger(kFormSettingSection, QStringLiteral("FontSize"), TFormSetting.FontSize)
                    && ini.writeInteger(kFormSettingSection, QStringLiteral("ScreenMode"), TFormSetting.ScreenMode)
                    && ini.writeInteger(kFormSettingSection, QStringLiteral("ScreenSize"), TFormSetting.ScreenSize)
                    && ini.writeInteger(kFormSettingSection, QStringLiteral("CustomMode"), TFormSetting.CustomMode)
                    && ini.writeInteger(kFormSettingSection, QStringLiteral("Reload"), TFormSetting.Reload)
                    && ini.writeInteger(kFormSettingSection, QStringLiteral("FontDisplay"), TFormSetting.FontDisplay);
    if (!ok)
        qCWarning(lcSetting) << "cannot write" << ini.fileName();
    return ok;
}

void SetDefaultFormSetting()
{
    TFormSetting.ScreenMode = 1;
    TFormSetting.ScreenSize = 1;
    TFormSetting.CustomMode = 0;
    TFormSetting.FontSize = 9;
    TFormSetting.FontName = kDefaultFontName;
}

void ClearSelectedInfo()
{
    TSelectedInfo.PRESERIAL.clear();
    TSelectedInfo.CUSCODE.clear();
    TSelectedInfo.INDATE.clear();
    TSelectedInfo.PANAME.clear();
    TSelectedInfo.PANUM.clear();
    TSelectedInfo.DAY_SERIAL = 0;
}
