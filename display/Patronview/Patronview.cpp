// Patronview: the shared customer display. The main program starts it
// without arguments and stops it by ending its process.
#include "core/ui/QtTranslations.h"
#include "display/Patronview/PatronviewEntry.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QtTranslations::install();
    return RunPatronview(app);
}
