#include "core/ui/DialogPresenter.h"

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
    return dialogPresenter()->exec(dialog);
}

bool choosePrinter(QPrinter *printer, QWidget *parent)
{
    return dialogPresenter()->choosePrinter(printer, parent);
}
