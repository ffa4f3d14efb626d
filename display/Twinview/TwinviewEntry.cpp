#include "display/Twinview/TwinviewEntry.h"

#include "display/Twinview/Unit_SecondMain.h"

#include <QApplication>

Tfrm_SecondMain *CreateTwinviewForm()
{
    frm_SecondMain = new Tfrm_SecondMain();
    return frm_SecondMain;
}

int RunTwinview(QApplication &app)
{
    Tfrm_SecondMain *form = CreateTwinviewForm();
    form->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(form, &Tfrm_SecondMain::programEnds, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    form->show();
    form->activateWindow();
    return app.exec();
}
