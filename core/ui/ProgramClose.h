#pragma once

#include <QObject>

class QWidget;

// The program's close, from the moment it begins until the program ends.
// Its beginning ends every wait that can be ended (UserWait::endAll): each
// open message box and dialog is closed unanswered, an open menu is closed,
// a running download is given up. Then every modal window and menu still
// open is closed unanswered, the innermost first: those that Qt opens inside
// a dialog (the print dialog's questions, its properties, a file chooser)
// and any other the program did not present itself; one that comes up
// while the close runs is closed as soon as it shows. A Qt dialog's modal
// loop returns only once every window opened above it has closed, so none
// may stay. While the close runs no box or dialog is shown: each one asked
// for is answered at once as closed unanswered (a message 0, a dialog
// rejected, no printer chosen), and no user input reaches any window. The
// code that asked takes its cancel path.
//
// One per process, made by the main window when its close begins and
// destroyed with it.
class ProgramClose : public QObject
{
public:
    ProgramClose();
    ~ProgramClose() override;
    ProgramClose(const ProgramClose &) = delete;
    ProgramClose &operator=(const ProgramClose &) = delete;

    // Whether the program's close has begun.
    static bool begun();

    // Closes the window unanswered, as its close box or Esc would: a dialog
    // is rejected (a question gets its escape answer), a menu closed; one
    // that refuses is ended with the result Rejected or hidden.
    static void closeUnanswered(QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Closes every modal window and menu that is open, the innermost first.
    static void closeOpenWindows();
};
