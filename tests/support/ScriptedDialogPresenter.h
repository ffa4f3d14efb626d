#pragma once

#include "core/ui/DialogPresenter.h"

#include <QList>
#include <QStringList>

#include <functional>

// Runs every modal dialog without blocking: the dialog is shown modeless,
// the next queued handler drives it (clicks, typing) and the dialog's result
// after the handler is the answer. A dialog without a handler is rejected.
// Printer choices are recorded and answered by the printer handler (none:
// cancelled). While it lives it is the presenter in force; the previous one
// comes back after it.
class ScriptedDialogPresenter : public DialogPresenter
{
public:
    using Handler = std::function<void(QDialog *)>;
    using PrinterHandler = std::function<bool(QPrinter *)>;

    ScriptedDialogPresenter();
    ~ScriptedDialogPresenter() override;

    int exec(QDialog *dialog) override;
    bool choosePrinter(QPrinter *printer, QWidget *parent) override;

    void queue(Handler handler) { m_handlers.append(std::move(handler)); }
    void setPrinterHandler(PrinterHandler handler) { m_printer = std::move(handler); }

    // The object names of the dialogs run, in order.
    const QStringList &shown() const { return m_shown; }
    int printerRequests() const { return m_printerRequests; }

private:
    QList<Handler> m_handlers;
    PrinterHandler m_printer;
    QStringList m_shown;
    int m_printerRequests = 0;
    DialogPresenter *m_previous = nullptr;
};
