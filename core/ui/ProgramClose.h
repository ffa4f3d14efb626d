#pragma once

#include <QObject>

// The program's close, from the moment it begins until the program ends.
// Its beginning ends every wait that can be ended (UserWait::endAll): each
// open message box and dialog is closed unanswered, an open menu is closed,
// a running download is given up. While it runs no box or dialog is shown:
// each one asked for is answered at once as closed unanswered (a message 0,
// a dialog rejected, no printer chosen), and no user input reaches any
// window. The code that asked takes its cancel path.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
