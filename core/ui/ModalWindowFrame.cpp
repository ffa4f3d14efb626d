#include "core/ui/ModalWindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

QWidget *ModalWindowFrame::owner()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window->isVisible() && window->windowType() == Qt::Window)
            return window;
    }
    return nullptr;
}

void ModalWindowFrame::keep(QWidget *window, QWidget *owner)
{
    if (!window)
        return;
    auto *frame = window->findChild<ModalWindowFrame *>(QString(), Qt::FindDirectChildrenOnly);
    if (!frame)
        frame = new ModalWindowFrame(window);
    frame->m_owner = owner;
}

ModalWindowFrame::ModalWindowFrame(QWidget *window) : QObject(window)
{
    window->installEventFilter(this);
}

bool ModalWindowFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The show event comes once the native window exists and before it is
    // mapped, which is when the window manager reads its type and owner.
    if (event->type() == QEvent::Show && watched == parent())
        frame(static_cast<QWidget *>(watched));
    return false;
}

void ModalWindowFrame::frame(QWidget *window) const
{
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    if (!window->parentWidget() && m_owner && m_owner->window() != window) {
        if (QWindow *ownerHandle = m_owner->window()->windowHandle())
            handle->setTransientParent(ownerHandle);
    }
    if (!window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint)) {
        // Qt writes the window's types when the attribute changes, and
        // writes them anew from the flags alone at a show after a hide.
        window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, false);
        window->setAttribute(Qt::WA_X11NetWmWindowTypeToolBar, true);
    }
}
