/*
 * Defines the single process-wide instance of each settings record and the shared globals this
 * header declares, with their starting values.
 */
#include "core/Unit_Const.h"

TFormSettingRecord TFormSetting;
TPharmSettingRecord TPharmSetting;
TLabelSettingRecord TLabelSetting;
TOptionSettingRecord TOptionSetting;
TReportRecordRecord TReportRecord;
TSelectedInfoRecord TSelectedInfo;

QString ProgramDir = QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\");
QString HostDir;
QString DbConnString;
bool WindowLock = false;
QString LastStateTime;
QString ActivePanelName;
bool PregnancyCautionFlag = false;
