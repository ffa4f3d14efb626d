// TolvanePlus: the pharmacy counter workstation's main program.
//   TolvanePlus RUN     normal operation
//   TolvanePlus DEBUG   normal operation without the close-time report, with
//                       the statistics and web-portal buttons
// Anything else loads the settings, stops the display programs and ends.
#include "main/ProgramEntry.h"

#include <QApplication>

#include <exception>

int main(int argc, char **argv)
{
    // The web ordering portal's embedded browser needs these before the
    // application object exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    try {
        return RunTolvanePlus(app, QCoreApplication::arguments().mid(1));
    } catch (const std::exception &e) {
        qCritical("TolvanePlus ended on an error: %s", e.what());
    } catch (...) {
        qCritical("TolvanePlus ended on an unknown error");
    }
    return 1;
}
