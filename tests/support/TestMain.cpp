// The main() of every test executable: a Qt application under the offscreen
// platform when no display is set (test discovery runs the binaries at build
// time without the tests' environment), then GoogleTest.
#include "core/platform/SystemInfo.h"
#include "core/ui/PaletteSharingStyle.h"

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY")
        && !qEnvironmentVariableIsSet("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The embedded browser refuses to start as root (the CI machine) while
    // its sandbox is on; only then do the tests switch it off.
    if (SystemInfo::runsAsAdministrator() && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QT_LOGGING_RULES", qgetenv("QT_LOGGING_RULES").isEmpty()
                                    ? QByteArray("qt.qpa.*=false")
                                    : qgetenv("QT_LOGGING_RULES"));
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The programs' style, so that every widget test draws through it.
    PaletteSharingStyle::install();
    return RUN_ALL_TESTS();
}
