// Twinview: the customer display on a counter's second monitor. The main
// program starts it without arguments and stops it by ending its process.
#include "core/ui/QtTranslations.h"
#include "display/Twinview/TwinviewEntry.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QtTranslations::install();
    return RunTwinview(app);
}
