/*
 * Routes modal dialogs and the printer choice through a replaceable presenter, falling back to a
 * static ModalDialogPresenter when none is set. The shorthands refuse at once once the program's
 * close has begun, and otherwise run with a UserWait in scope; the real presenter runs each dialog
 * through execClosable.
 */
#include "core/ui/DialogPresenter.h"

#include "core/ui/ModalWindowFrame.h"
#include "core/ui/ProgramClose.h"
#include "core/ui/UserWait.h"

#include <QDialog>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

namespace {

DialogPresenter *g_presenter = nullptr;

} // namespace

namespace {

// Runs the dialog's modal loop, kept above the window it blocks; the
// program's close rejects it.
int execClosable(QDialog *dialog)
{
    ModalWindowFrame::keep(dialog, ModalWindowFrame::owner());
    bool ended = false;
    // The dialog may be deleted before the close runs the callback, so done() is called only on a
    // live dialog.
    const QPointer<QDialog> guard(dialog);
    const UserWait closable([&ended, guard] {
        ended = true;
        if (guard)
            guard->done(QDialog::Rejected);
    });
    const int result = dialog->exec();
    // Once the callback has run, the result is Rejected whatever exec() returned.
    return ended ? int(QDialog::Rejected) : result;
}

} // namespace

int ModalDialogPresenter::exec(QDialog *dialog)
{
    return dialog ? execClosable(dialog) : QDialog::Rejected;
}

bool ModalDialogPresenter::choosePrinter(QPrinter *printer, QWidget *parent)
{
    if (!printer)
        return false;
    QPrintDialog dialog(printer, parent);
    return execClosable(&dialog) == QDialog::Accepted;
}

DialogPresenter *dialogPresenter()
{
    // Built at the first call and kept to the program's end; g_presenter is never owned or deleted
    // here.
    static ModalDialogPresenter fallback;
    return g_presenter ? g_presenter : &fallback;
}

void setDialogPresenter(DialogPresenter *presenter)
{
    g_presenter = presenter;
}

int execDialog(QDialog *dialog)
{
    if (ProgramClose::begun())
        return QDialog::Rejected;
    const UserWait wait;
    return dialogPresenter()->exec(dialog);
}

bool choosePrinter(QPrinter *printer, QWidget *parent)
{
    if (ProgramClose::begun())
        return false;
    const UserWait wait;
    return dialogPresenter()->choosePrinter(printer, parent);
}
