#include "core/ui/ProgramClose.h"

#include "core/ui/UserInput.h"
#include "core/ui/UserWait.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QWidget>

Q_LOGGING_CATEGORY(lcProgramClose, "tolvane.close")

namespace {

ProgramClose *g_close = nullptr;

// A window the close must not leave open: it holds a local event loop (a
// modal window, a menu) or blocks the windows under it.
bool holdsTheClose(const QWidget *window)
{
    return window->isWindow()
        && (window->isModal() || window->windowType() == Qt::Popup
            || window->testAttribute(Qt::WA_ShowModal));
}

} // namespace

ProgramClose::ProgramClose()
{
    if (!g_close)
        g_close = this;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    UserWait::endAll();
    closeOpenWindows();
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

void ProgramClose::closeUnanswered(QWidget *window)
{
    if (!window || !window->isVisible())
        return;
    qCInfo(lcProgramClose) << "closing unanswered:" << window->metaObject()->className()
                           << window->objectName() << window->windowTitle();
    const QPointer<QWidget> guard(window);
    // As the close box does: a dialog rejects, a question takes its escape
    // button; a menu closes.
    window->close();
    if (!guard || !guard->isVisible())
        return;
    // Refused (a question without an escape answer, a box that closes only
    // through its buttons).
    if (auto *dialog = qobject_cast<QDialog *>(guard.data()))
        dialog->done(QDialog::Rejected);
    if (guard && guard->isVisible())
        guard->hide();
}

void ProgramClose::closeOpenWindows()
{
    // Each window is tried once: one that cannot be closed does not hold
    // the others.
    QSet<QWidget *> tried;
    while (QWidget *popup = QApplication::activePopupWidget()) {
        if (tried.contains(popup))
            break;
        tried.insert(popup);
        closeUnanswered(popup);
    }
    // The modal window shown last is the innermost.
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (tried.contains(modal))
            break;
        tried.insert(modal);
        closeUnanswered(modal);
    }
}

bool ProgramClose::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        if (holdsTheClose(window)) {
            // Once its modal loop runs; a window closed before its loop
            // began would leave the loop running.
            const QPointer<QWidget> shown(window);
            QMetaObject::invokeMethod(
                this, [shown] { closeUnanswered(shown); }, Qt::QueuedConnection);
        }
        return false;
    }
    return isUserInput(event->type());
}
