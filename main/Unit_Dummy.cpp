#include "main/Unit_Dummy.h"

#include "core/Magnetic.h"

#include <QCoreApplication>
#include <QShowEvent>

QPointer<Tfrm_Dummy> frm_Dummy;

namespace {

// The instance that holds the auxiliary form's registration with the
// snapping: only the first one registers, and it stays registered for the
// snapping object's life (the instances are never freed before the end).
QPointer<Tfrm_Dummy> DummyHookHolder;

} // namespace

Tfrm_Dummy::Tfrm_Dummy(QWidget *parent)
    : SnapWindow(parent)
{
    setObjectName(QStringLiteral("frm_Dummy"));
    setWindowTitle(QStringLiteral("frm_Dummy"));
    setFixedSize(1, 1);
    // It answers hit tests like the bar, without the window lock.
    setStoppedByWindowLock(false);
}

Tfrm_Dummy::~Tfrm_Dummy()
{
    unregisterSnapping();
}

void Tfrm_Dummy::showEvent(QShowEvent *event)
{
    SnapWindow::showEvent(event);
    if (event->spontaneous() || !MagneticInstance)
        return;
    if (!DummyHookHolder || MagneticInstance->IndexOfWindow(DummyHookHolder->handle()) < 0) {
        if (registerSnapping(MainBarWindow ? MainBarWindow->handle() : WindowHandle(0)))
            DummyHookHolder = this;
        return;
    }
    // Later instances do not register; the glue is recomputed all the same,
    // which is what the form is shown for.
    MagneticInstance->UpdateGlue();
}

void FormOpen_Dummy()
{
    auto *form = new Tfrm_Dummy();
    // Owned by the application: freed when the program ends.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, form,
                     [form] { delete form; });
    frm_Dummy = form;
    form->show();
}
