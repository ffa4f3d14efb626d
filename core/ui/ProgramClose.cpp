#include "core/ui/ProgramClose.h"

#include "core/ui/UserInput.h"
#include "core/ui/UserWait.h"

#include <QCoreApplication>
#include <QEvent>

namespace {

ProgramClose *g_close = nullptr;

} // namespace

ProgramClose::ProgramClose()
{
    if (!g_close)
        g_close = this;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    UserWait::endAll();
}

ProgramClose::~ProgramClose()
{
    if (g_close == this)
        g_close = nullptr;
}

bool ProgramClose::begun()
{
    return g_close != nullptr;
}

bool ProgramClose::eventFilter(QObject *, QEvent *event)
{
    return isUserInput(event->type());
}
