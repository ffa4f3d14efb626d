/*
 * Loads the program's settings at start-up and keeps them in shared records. The form settings
 * always come from Setting.ini. The rest loads only when the host INI exists and a database login
 * works: a fresh login object, the pharmacy objects on its main connection, then the host INI
 * loaders. Their values are then copied into the pharmacy identity, option and two label profile
 * records. ReleaseEnvironment frees what the load made, and SaveFormSetting writes the form record
 * back to Setting.ini.
 */
#include "core/Unit_Setting.h"

#include "core/LOGIN_CLASS.h"
#include "core/Unit_Const.h"
#include "core/VxBaseINI.h"
#include "core/VxPersonSet.h"
#include "core/VxPharmINI.h"
#include "core/VxPrtDrvINI.h"
#include "core/host/HostIniSettings.h"
#include "core/platform/HostPath.h"
#include "core/platform/IniFile.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSetting, "tolvane.setting")

namespace {

const QString kDefaultFontName = QStringLiteral("굴림");

// A label offset as a number; 0 when the text is not a whole number.
int32_t offsetOf(const QString &text)
{
    // For example, " 12 " gives 12 after trimming, while "12mm" or an empty value gives 0.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Each label value is read from the printer driver INI under its key plus the suffix, so profile 0
// uses the bare keys and profile 1 the keys ending in "_1". The printer name instead comes from
// the person settings under printerKey.
void fillLabelProfile(TLabelProfile &profile, const QString &suffix, QStringView printerKey)
{
    auto label = [&suffix](const char16_t *key) { return TVxPrtDrvINI.text(QString::fromUtf16(key) + suffix); };
    profile.EnvelopePrint = label(u"라벨봉투출력여부");
    profile.PrinterName = TVxPersonSet.text(printerKey);
    profile.EnvelopeSize = label(u"라벨봉투출력사이즈");
    profile.AutoPrint = label(u"자동출력여부");
    profile.DrugClassPrint = label(u"라벨약품분류");
    profile.DefaultUsagePrint = label(u"라벨기본용법출력");
    profile.UsagePrint = label(u"라벨용법별출력");
    profile.OneSheetOnly = label(u"라벨한장만출력");
    profile.OffsetX = offsetOf(label(u"라벨출력위치_X"));
    profile.OffsetY = offsetOf(label(u"라벨출력위치_Y"));
}

// Must run after LoadPharmInfo, since it copies the identity fields that call fills into
// TPharmSetting.
void copyPharmacyIdentity(const TVxPharmINI &pharm)
{
    TPharmSetting.ISCODE = pharm.ISCODE;
    TPharmSetting.COMCODE = pharm.COMCODE;
    TPharmSetting.NAME = pharm.NAME;
    TPharmSetting.AUTHNAME = pharm.AUTHNAME;
    TPharmSetting.LICENCE = pharm.LICENCE;
    TPharmSetting.TEL = pharm.TEL;
    TPharmSetting.PHONE_NUM = pharm.PHONE_NUM;
    TPharmSetting.E_MAIL = pharm.E_MAIL;
    TPharmSetting.POSTNO = pharm.POSTNO;
    TPharmSetting.ADDR1 = pharm.ADDR1;
    TPharmSetting.ADDR2 = pharm.ADDR2;
}

} // namespace

QString SettingIniPath()
{
    return HostPath::join(ProgramDir, QStringLiteral("Setting.ini"));
}

EnvironmentResult InitEnvironment()
{
    // 1. Setting.ini [FormSetting].
    {
        // The reader exists only inside this block, for the [FormSetting] keys; each missing key
        // takes the default given beside it.
        const IniFile ini(SettingIniPath());
        TFormSetting.FontName = ini.readString(kFormSettingSection, QStringLiteral("FontName"), kDefaultFontName);
        TFormSetting.FontSize = ini.readInteger(kFormSettingSection, QStringLiteral("FontSize"), 9);
        TFormSetting.ScreenMode = ini.readInteger(kFormSettingSection, QStringLiteral("ScreenMode"), 1);
        TFormSetting.ScreenSize = ini.readInteger(kFormSettingSection, QStringLiteral("ScreenSize"), 1);
        TFormSetting.CustomMode = ini.readInteger(kFormSettingSection, QStringLiteral("CustomMode"), 0);
    }

    // 2. The host folder.
    HostDir = QStringLiteral("C:\\RT4400V6");
    // The person settings get the same fixed folder, so their later lookups use the host folder
    // just set.
    TVxPersonSet.HostDir = HostDir;

    // 3. Without the host INI nothing more is loaded.
    if (!HostPath::exists(HostIniFileName(HostDir))) {
        qCInfo(lcSetting) << "host INI missing; only Setting.ini was read";
        // This returns before the resets below, so the login and pharmacy objects of an earlier
        // run stay as they were.
        return EnvironmentResult::NoHostIni;
    }

    // 4. The login: database start-up, login, attach, main connection. The
    // pharmacy objects of an earlier load run on the earlier login's
    // connection: they go before it does.
    VxPharmINI.reset();
    VxBaseINI.reset();
    LOGIN_CLASS = std::make_unique<TLOGIN_CLASS>();
    LOGIN_CLASS->WriteIni(true);

    // 5. The login's connection string; empty when no login worked.
    DbConnString = LOGIN_CLASS->connectionString();
    // On this return the pharmacy objects stay null, because they were reset above, and the
    // records below keep their earlier values.
    if (!LOGIN_CLASS->MainConnection) {
        qCWarning(lcSetting) << "no database login worked; the pharmacy records and host settings are not loaded";
        return EnvironmentResult::NoConnection;
    }

    // 6. The pharmacy master data and pricing options.
    VxPharmINI = std::make_unique<TVxPharmINI>(LOGIN_CLASS->MainConnection.get());
    VxBaseINI = std::make_unique<TVxBaseINI>(LOGIN_CLASS->MainConnection.get());
    VxBaseINI->LoadBaseOptions();
    VxPharmINI->LoadPharmInfo();

    // 7. The host INI's settings.
    LoadHostIniSettings();
    LoadHostPrinterSettings();

    // 8.-10. The records made from them.
    copyPharmacyIdentity(*VxPharmINI);
    TOptionSetting.Option1 = TVxPersonSet.text(u"OCR이미지저장위치");
    // Option2 is emptied on every successful load and never filled here.
    TOptionSetting.Option2.clear();
    fillLabelProfile(TLabelSetting.Profile[0], QString(), u"라벨출력");
    fillLabelProfile(TLabelSetting.Profile[1], QStringLiteral("_1"), u"라벨출력1");
    return EnvironmentResult::Loaded;
}

// The pharmacy objects go before the login object, because their queries run on the login's
// connection.
void ReleaseEnvironment()
{
    VxPharmINI.reset();
    VxBaseINI.reset();
    LOGIN_CLASS.reset();
    LoginShared.Query1.reset();
    LoginShared.Query2.reset();
}

// Reload and FontDisplay are written here although InitEnvironment never reads them back.
bool SaveFormSetting()
{
    // Every key is written, also after one that could not be: a value the
    // file cannot hold loses that key only, never the others.
    IniFile ini(SettingIniPath());
    const QList<QPair<QString, QString>> keys = {
        {QStringLiteral("FontName"), TFormSetting.FontName},
        {QStringLiteral("FontSize"), QString::number(TFormSetting.FontSize)},
        {QStringLiteral("ScreenMode"), QString::number(TFormSetting.ScreenMode)},
        {QStringLiteral("ScreenSize"), QString::number(TFormSetting.ScreenSize)},
        {QStringLiteral("CustomMode"), QString::number(TFormSetting.CustomMode)},
        {QStringLiteral("Reload"), QString::number(TFormSetting.Reload)},
        {QStringLiteral("FontDisplay"), QString::number(TFormSetting.FontDisplay)},
    };
    QStringList failed;
    for (const auto &[key, value] : keys) {
        // For example, if only FontName fails, the other six keys are still written, the warning
        // names FontName alone, and the result is false.
        if (!ini.writeString(kFormSettingSection, key, value))
            failed.append(key);
    }
    if (!failed.isEmpty())
        qCWarning(lcSetting).noquote() << "cannot write" << failed.join(QStringLiteral(", ")) << "to"
                                       << ini.fileName();
    return failed.isEmpty();
}

void SetDefaultFormSetting()
{
    TFormSetting.ScreenMode = 1;
    TFormSetting.ScreenSize = 1;
    TFormSetting.CustomMode = 0;
    TFormSetting.FontSize = 9;
    TFormSetting.FontName = kDefaultFontName;
}

// DAY_SERIAL goes to 0 while the other fields become empty strings.
void ClearSelectedInfo()
{
    TSelectedInfo.PRESERIAL.clear();
    TSelectedInfo.CUSCODE.clear();
    TSelectedInfo.INDATE.clear();
    TSelectedInfo.PANAME.clear();
    TSelectedInfo.PANUM.clear();
    TSelectedInfo.DAY_SERIAL = 0;
}
