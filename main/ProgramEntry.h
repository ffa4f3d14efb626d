#pragma once

#include <QStringList>

class QApplication;

// The main program's entry: the run mode from the command line, the main bar
// and the message loop.

// 1 for the first argument "RUN", 2 for "DEBUG" (compared exactly), 0 for
// anything else or none. Arguments without the program's own name.
int RunModeOf(const QStringList &arguments);

// arguments: the command line without the program's own name.
// Creates the main bar (which loads the settings and stops the display
// programs), then, in run mode 1 or 2, shows it and runs the message loop
// until it closes. In run mode 0 it ends without showing a window. When the
// start-up load found no host INI or no working database login, the program
// says so and ends. Returns the program's exit status.
int RunTolvanePlus(QApplication &app, const QStringList &arguments);
