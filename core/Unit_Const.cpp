#include "core/Unit_Const.h"

TFormSettingRecord TFormSetting;
TPharmSettingRecord TPharmSetting;
TOptionSettingRecord TOptionSetting;
TSelectedInfoRecord TSelectedInfo;

QString ProgramDir = QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\");
QString HostDir;
QString DbConnString;
bool WindowLock = false;
QString LastStateTime;
QString ActivePanelName;
bool PregnancyCautionFlag = false;
