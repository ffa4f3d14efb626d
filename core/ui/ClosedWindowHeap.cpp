/*
 * Watches the hide events of the whole application and, 100 ms after the program hides a top-level
 * window, calls glibc's malloc_trim to hand free heap pages back. install makes the single
 * instance and parents it to qApp, so it goes with the application; g_trims counts the hand-backs
 * for trims().
 */
#include "core/ui/ClosedWindowHeap.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <malloc.h>

namespace {

ClosedWindowHeap *g_instance = nullptr;
int g_trims = 0;

} // namespace

ClosedWindowHeap::ClosedWindowHeap()
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(DelayMs);
    connect(&m_timer, &QTimer::timeout, this, &ClosedWindowHeap::trim);
}

ClosedWindowHeap::~ClosedWindowHeap()
{
    if (g_instance == this)
        g_instance = nullptr;
}

void ClosedWindowHeap::install()
{
    // A second call, or a call before the application exists, does nothing.
    if (g_instance || !qApp)
        return;
    g_instance = new ClosedWindowHeap();
    g_instance->setParent(qApp);
    qApp->installEventFilter(g_instance);
}

int ClosedWindowHeap::trims()
{
    return g_trims;
}

bool ClosedWindowHeap::eventFilter(QObject *watched, QEvent *event)
{
    // A window closed or hidden by the program; not a minimise (spontaneous),
    // nor a menu's, combo box's or tooltip's popup.
    if (event->type() == QEvent::Hide && !event->spontaneous() && watched->isWidgetType()) {
        const auto *widget = static_cast<QWidget *>(watched);
        const Qt::WindowType type = widget->windowType();
        // A running timer is not restarted, so closes in a burst share one trim, 100 ms after the
        // first of them.
        if (widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip && !m_timer.isActive())
            m_timer.start();
    }
    return QObject::eventFilter(watched, event);
}

void ClosedWindowHeap::trim()
{
    // Pad 0: no spare room is kept at the top of the heap.
    malloc_trim(0);
    ++g_trims;
}
