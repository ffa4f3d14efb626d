#pragma once

#include <QString>

// The program's own settings file, Setting.ini in the program folder, and
// the start-up load that fills the settings records of Unit_Const.

// "Setting.ini" in ProgramDir (Windows text; IniFile maps it).
QString SettingIniPath();

inline const QString kFormSettingSection = QStringLiteral("FormSetting");

// How the start-up load ended.
enum class EnvironmentResult {
    Loaded,       // logged in; the pharmacy records and host INI settings are loaded
    NoHostIni,    // the host INI is missing: only Setting.ini was read
    NoConnection, // no database login worked: nothing after the login was loaded
};

// The start-up load: Setting.ini [FormSetting] into TFormSetting, HostDir,
// then, when the host INI exists, the login, the pharmacy objects, the host
// INI loaders and the records made from them. Run at the main bar's creation
// and again by the settings dialog; a second run replaces the login object,
// the pharmacy objects and the records.
EnvironmentResult InitEnvironment();

// Frees what the start-up load made (the login object with its connection,
// the pharmacy objects, the login's shared queries). The program calls it
// before its application object goes; the next InitEnvironment makes them
// anew.
void ReleaseEnvironment();

// Writes the seven [FormSetting] keys from TFormSetting in the order FontName,
// FontSize, ScreenMode, ScreenSize, CustomMode, Reload, FontDisplay. Every
// key is written even when one of them cannot be; false when any could not
// be, with one warning that names them all.
bool SaveFormSetting();

// TFormSetting back to the defaults (ScreenMode 1, ScreenSize 1, CustomMode 0,
// FontSize 9, FontName "굴림"); Reload, FontDisplay and TPharmSetting are left
// as they are.
void SetDefaultFormSetting();

// Empties the selected prescription; IMAGE_DIR keeps its value.
void ClearSelectedInfo();
