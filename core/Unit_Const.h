#pragma once

#include <QString>

#include <cstdint>

// The settings records and globals every part of a program reads. Each
// record has one instance per process, named as the records are named
// throughout the code (`TFormSetting.FontName`, `TSelectedInfo.PRESERIAL`).

// Setting.ini [FormSetting] "Reload" when the file does not hold it: the
// built-in layout. The main bar, the docked panels and the settings record
// all read the key with this default, so that a fresh Setting.ini lays the
// bar and the panels of the screen mode out together.
inline constexpr int32_t ReloadDefault = 1;

// Setting.ini [FormSetting].
struct TFormSettingRecord
{
    int32_t Reload = ReloadDefault;
    int32_t ScreenMode = 1;
    int32_t ScreenSize = 1;
    int32_t CustomMode = 0;
    int32_t FontSize = 9;
    QString FontName = QStringLiteral("굴림");
    int32_t FontDisplay = 0;
};

// The pharmacy's identity, copied from the pharmacy master data.
struct TPharmSettingRecord
{
    QString ISCODE;
    QString COMCODE;
    QString NAME;
    QString AUTHNAME;
    QString LICENCE;
    QString TEL;
    QString PHONE_NUM;
    QString E_MAIL;
    QString POSTNO;
    QString ADDR1;
    QString ADDR2;
};

// Two free texts: in the main program the scan-image folder, in the display
// programs the database server machine (second field).
struct TOptionSettingRecord
{
    QString Option1;
    QString Option2;
};

// One label-printer profile, from the host INI's label-printer and printer
// sections.
struct TLabelProfile
{
    QString EnvelopePrint;     // envelope print flag
    QString PrinterName;
    QString EnvelopeSize;
    QString AutoPrint;         // automatic print
    QString DrugClassPrint;    // drug class print
    QString DefaultUsagePrint; // default usage print
    QString UsagePrint;        // print by usage
    QString OneSheetOnly;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
};

// The two label-printer profiles; Profile[0] is the first printer, Profile[1]
// the second (the host INI keys with "_1").
struct TLabelSettingRecord
{
    TLabelProfile Profile[2];
};

// The day's approval counters, kept in RT_BASE..PHARM_OPTION under the
// fields' names and posted to the web ordering service at the close.
struct TReportRecordRecord
{
    QString ChartUseDate; // YYYYMMDD
    double ChartCashCnt = 0;
    double ChartCashAmt = 0;
    double ChartCardCnt = 0;
    double ChartCardAmt = 0;
};

// The prescription currently selected.
struct TSelectedInfoRecord
{
    QString PRESERIAL;
    QString CUSCODE;
    QString INDATE; // YYYYMMDD
    QString PANAME;
    QString PANUM;  // thirteen digits without '-'
    int32_t DAY_SERIAL = 0;
    QString IMAGE_DIR;
};

extern TFormSettingRecord TFormSetting;
extern TPharmSettingRecord TPharmSetting;
extern TLabelSettingRecord TLabelSetting;
extern TOptionSettingRecord TOptionSetting;
extern TReportRecordRecord TReportRecord;
extern TSelectedInfoRecord TSelectedInfo;

// The program folder, "C:\RT4400V6\Contents\TolvanePlus\" (Windows text).
extern QString ProgramDir;
// The host suite's folder, "C:\RT4400V6" (Windows text).
extern QString HostDir;
// The connection string of the login's main connection.
extern QString DbConnString;
// The main bar's window lock: docked panels neither move nor resize.
extern bool WindowLock;
// The newest monitor-table change time ('HH:NN:SS') seen or written.
extern QString LastStateTime;
// Form name of the panel whose prescription data the user clicked last.
extern QString ActivePanelName;
// Set by the list for a woman of child-bearing age at the prescription date.
extern bool PregnancyCautionFlag;
