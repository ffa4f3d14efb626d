/*
 * Becomes the dialog presenter on construction and restores the one found then on destruction, so
 * nested instances must end in reverse order of creation.
 */
#include "support/ScriptedDialogPresenter.h"

#include <QCoreApplication>
#include <QDialog>

ScriptedDialogPresenter::ScriptedDialogPresenter()
    : m_previous(dialogPresenter())
{
    setDialogPresenter(this);
}

ScriptedDialogPresenter::~ScriptedDialogPresenter()
{
    setDialogPresenter(m_previous);
}

int ScriptedDialogPresenter::exec(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    m_shown.append(dialog->objectName());
    // The result is preset to Rejected, so a handler that returns without accepting yields
    // Rejected.
    dialog->setResult(QDialog::Rejected);
    dialog->show();
    // One pass of event processing lets the dialog be shown and laid out before the handler drives
    // it.
    QCoreApplication::processEvents();
    if (m_handlers.isEmpty()) {
        dialog->reject();
    } else {
        const Handler handler = m_handlers.takeFirst();
        handler(dialog);
    }
    const int result = dialog->result();
    dialog->hide();
    return result;
}

bool ScriptedDialogPresenter::choosePrinter(QPrinter *printer, QWidget *)
{
    ++m_printerRequests;
    // Without a printer handler the choice counts as cancelled.
    return m_printer ? m_printer(printer) : false;
}
