/*
 * Chooses and builds the Patronview window from the program folder's Setting.ini and hands it to
 * the shared display loop. The chosen window is also kept in its layout's global QPointer.
 */
#include "display/Patronview/PatronviewEntry.h"

#include "core/Unit_Const.h"
#include "core/Unit_Setting.h"
#include "core/platform/IniFile.h"
#include "core/ui/PaletteSharingStyle.h"
#include "display/Patronview/Unit_Custom720.h"
#include "display/Patronview/Unit_custom1080.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPatronview, "tolvane.patronview")

PatronviewForm *CreatePatronviewForm()
{
    ProgramDir = QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\");
    // A missing ScreenSize key reads as 1, so the 1920x1080 layout is the default.
    const int screenSize =
        IniFile(SettingIniPath()).readInteger(kFormSettingSection, QStringLiteral("ScreenSize"), 1);
    if (screenSize == 1) {
        frm_custom1080 = new Tfrm_custom1080();
        return frm_custom1080;
    }
    if (screenSize == 2) {
        frm_custom720 = new Tfrm_custom720();
        return frm_custom720;
    }
    qCInfo(lcPatronview) << "ScreenSize" << screenSize << "has no window; the program ends";
    return nullptr;
}

int RunPatronview(QApplication &app)
{
    PaletteSharingStyle::install();
    PatronviewForm *form = CreatePatronviewForm();
    // With no window, 0 is returned without starting the event loop, so the process ends at once.
    return form ? runCustomerDisplay(app, form) : 0;
}
