/*
 * Builds the one Twinview window, keeps it in frm_SecondMain and runs it through the shared
 * display loop.
 */
#include "display/Twinview/TwinviewEntry.h"

#include "core/ui/PaletteSharingStyle.h"
#include "display/Twinview/Unit_SecondMain.h"

Tfrm_SecondMain *CreateTwinviewForm()
{
    frm_SecondMain = new Tfrm_SecondMain();
    return frm_SecondMain;
}

int RunTwinview(QApplication &app)
{
    PaletteSharingStyle::install();
    return runCustomerDisplay(app, CreateTwinviewForm());
}
