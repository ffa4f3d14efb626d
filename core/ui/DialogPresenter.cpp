#include "core/ui/DialogPresenter.h"

#include "core/ui/UserWait.h"

#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace {

DialogPresenter *g_presenter = nullptr;

} // namespace

int ModalDialogPresenter::exec(QDialog *dialog)
{
    return dialog ? dialog->exec() : QDialog::Rejected;
}

bool ModalDialogPresenter::choosePrinter(QPrinter *printer, QWidget *parent)
{
    if (!printer)
        return false;
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

DialogPresenter *dialogPresenter()
{
    static ModalDialogPresenter fallback;
    return g_presenter ? g_presenter : &fallback;
}

void setDialogPresenter(DialogPresenter *presenter)
{
    g_presenter = presenter;
}

int execDialog(QDialog *dialog)
{
    const UserWait wait;
    return dialogPresenter()->exec(dialog);
}

bool choosePrinter(QPrinter *printer, QWidget *parent)
{
    const UserWait wait;
    return dialogPresenter()->choosePrinter(printer, parent);
}
