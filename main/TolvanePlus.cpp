// TolvanePlus: the pharmacy counter workstation's main program.
//   TolvanePlus RUN     normal operation
//   TolvanePlus DEBUG   normal operation without the close-time report, with
//                       the statistics and web-portal buttons
// Anything else loads the settings, stops the display programs and ends.
#include "core/ui/QtTranslations.h"
#include "main/ProgramEntry.h"
#include "main/Unit_TolvanePlusMain.h"

#include <QApplication>

#include <exception>

int main(int argc, char **argv)
{
    // The web ordering portal's embedded browser needs OpenGL with shared
    // contexts, set up before the application object exists. Only "DEBUG"
    // offers the portal. Elsewhere nothing draws with OpenGL, yet the
    // browser's library, linked in, makes its shared context at the start
    // whenever the display offers OpenGL, which maps the GL driver (with a
    // software renderer, some 50 MB); so the other modes start without it.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const bool portal = RunModeOf(arguments) == Tfrm_TolvanePlusMain::RunDebug;
    const bool withoutOpenGl = !portal && !qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
    if (portal)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (withoutOpenGl)
        qputenv("QT_XCB_GL_INTEGRATION", "none");
    QApplication app(argc, argv);
    // Read by the display's set-up only: the programs this one starts (the
    // customer displays, the manual's browser) get the desktop as it is.
    if (withoutOpenGl)
        qunsetenv("QT_XCB_GL_INTEGRATION");
    QtTranslations::install({QtTranslations::Base, QtTranslations::WebEngine});
    try {
        return RunTolvanePlus(app, QCoreApplication::arguments().mid(1));
    } catch (const std::exception &e) {
        qCritical("TolvanePlus ended on an error: %s", e.what());
    } catch (...) {
        qCritical("TolvanePlus ended on an unknown error");
    }
    return 1;
}
