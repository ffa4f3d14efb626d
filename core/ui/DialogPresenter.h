#pragma once

class QDialog;
class QPrinter;
class QWidget;

// Every modal dialog of the system, and the choice of a printer, goes through
// one presenter, beside the message presenter: the real one runs the dialog's
// own modal loop and the platform's print dialog; a test installs one that
// drives the dialog without blocking and answers the printer choice.
class DialogPresenter
{
public:
    virtual ~DialogPresenter() = default;
    // Runs the dialog modally and returns its result code (QDialog::Accepted,
    // QDialog::Rejected or what the dialog passed to done()).
    virtual int exec(QDialog *dialog) = 0;
    // Lets the user choose and set up the printer; true when confirmed.
    virtual bool choosePrinter(QPrinter *printer, QWidget *parent) = 0;
};

// The presenter that shows the real dialogs.
class ModalDialogPresenter : public DialogPresenter
{
public:
    int exec(QDialog *dialog) override;
    bool choosePrinter(QPrinter *printer, QWidget *parent) override;
};

// The presenter in force; never null.
DialogPresenter *dialogPresenter();
// Replaces the presenter (not owned); nullptr restores the real one.
void setDialogPresenter(DialogPresenter *presenter);

// Shorthands through the presenter in force. The program's close rejects a
// running dialog and cancels a running printer choice, and closes the
// windows Qt opened inside them unanswered (ProgramClose); once it has begun
// (ProgramClose) a dialog is rejected and no printer chosen at once, without
// showing anything.
int execDialog(QDialog *dialog);
bool choosePrinter(QPrinter *printer, QWidget *parent);
