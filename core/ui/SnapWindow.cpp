#include "core/ui/SnapWindow.h"

#include "core/Unit_Const.h"
#include "core/platform/WindowOwner.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QWindow>
#include <QWindowStateChangeEvent>

using namespace MessageCode;

QPointer<SnapWindow> MainBarWindow;

namespace {

constexpr int EdgeStrip = 5;

uintptr_t sizingEdge(int hit)
{
    switch (hit) {
    case HTLEFT:
        return WMSZ_LEFT;
    case HTRIGHT:
        return WMSZ_RIGHT;
    case HTTOP:
        return WMSZ_TOP;
    case HTBOTTOM:
        return WMSZ_BOTTOM;
    default:
        return 0;
    }
}

} // namespace

SnapWindow::SnapWindow(QWidget *parent, Qt::WindowFlags extraFlags)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | extraFlags)
{
    m_mover = new FrameMover(this, [this](TMessage &message) { dispatchSnapMessage(message); });
    setMouseTracking(true);
}

SnapWindow::~SnapWindow()
{
    // A window must leave the snapping before it is gone.
    unregisterSnapping();
}

WindowHandle SnapWindow::handle() const
{
    return reinterpret_cast<WindowHandle>(static_cast<const QWidget *>(this));
}

bool SnapWindow::registerSnapping(WindowHandle parent)
{
    if (!MagneticInstance)
        return false;
    return MagneticInstance->AddWindow(handle(), parent, m_panelHook);
}

void SnapWindow::unregisterSnapping()
{
    if (MagneticInstance)
        MagneticInstance->RemoveWindow(handle());
    m_panelHook = nullptr;
}

void SnapWindow::addDragHandle(QWidget *handle, DragRule rule)
{
    if (!handle)
        return;
    handle->setProperty("tolvaneDragRule", int(rule));
    handle->installEventFilter(this);
}

int SnapWindow::hitTest(const QPoint &pos) const
{
    if (m_stoppedByLock && WindowLock)
        return HTNOWHERE;
    if (pos.x() < EdgeStrip)
        return HTLEFT;
    if (pos.y() < EdgeStrip)
        return HTTOP;
    if (pos.x() >= width() - EdgeStrip)
        return HTRIGHT;
    if (pos.y() >= height() - EdgeStrip)
        return HTBOTTOM;
    return HTCLIENT;
}

void SnapWindow::dispatchSnapMessage(TMessage &message)
{
    // The window's own handling (the move itself, showing, the button's
    // click) has been done by the time a message gets here; what is left is
    // the hook, whose result only WM_MOVING and WM_SIZING read: the
    // rectangle it leaves is the one the window takes either way.
    if (!m_panelHook)
        return;
    if (message.Msg == WM_WINDOWPOSCHANGED && !m_passesWindowPos)
        return;
    bool handled = false;
    m_panelHook(handle(), message.Msg, message, handled);
}

void SnapWindow::beginMove(const QPoint &globalPos)
{
    m_mover->beginMove(globalPos);
}

void SnapWindow::sendCommand()
{
    TMessage command{WM_COMMAND, 0, 0, 0};
    dispatchSnapMessage(command);
}

void SnapWindow::sendWindowPos(uint32_t flags)
{
    TWindowPos pos{flags};
    TMessage changed = TMessage::withWindowPos(pos);
    dispatchSnapMessage(changed);
}

void SnapWindow::watchButtons()
{
    // Connected after the window's own handlers, so the glue is updated once
    // the click has done its work (a panel closed, another opened).
    if (m_buttonsWatched)
        return;
    m_buttonsWatched = true;
    const auto buttons = findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons)
        connect(button, &QAbstractButton::clicked, this, &SnapWindow::sendCommand);
}

bool SnapWindow::event(QEvent *event)
{
    const QEvent::Type type = event->type();
    Qt::WindowStates oldState;
    if (type == QEvent::WindowStateChange)
        oldState = static_cast<QWindowStateChangeEvent *>(event)->oldState();
    // The show event comes before the window is mapped, when the window
    // manager reads whom it belongs to. The bar lays its panels out before
    // its own window is on the screen: once it is, the window manager is
    // told again.
    if (type == QEvent::Show && m_ownedByMainBar && windowHandle() && MainBarWindow
        && MainBarWindow != this) {
        QWindow *bar = MainBarWindow->windowHandle();
        windowHandle()->setTransientParent(bar);
        if (bar && !bar->isExposed())
            bar->installEventFilter(this);
    }

    const bool result = QWidget::event(event);

    switch (type) {
    case QEvent::Show:
        if (!event->spontaneous()) {
            // The place is looked at again once the window is on the screen.
            if (windowHandle())
                windowHandle()->installEventFilter(this);
            watchButtons();
            sendWindowPos(SWP_SHOWWINDOW);
        }
        break;
    case QEvent::Hide:
        if (!event->spontaneous()) {
            m_mover->end();
            sendWindowPos(SWP_HIDEWINDOW);
        }
        break;
    case QEvent::WindowStateChange: {
        const bool wasMinimized = oldState.testFlag(Qt::WindowMinimized);
        const bool minimized = windowState().testFlag(Qt::WindowMinimized);
        if (minimized != wasMinimized) {
            TMessage command{WM_SYSCOMMAND, minimized ? SC_MINIMIZE : SC_RESTORE, 0, 0};
            dispatchSnapMessage(command);
        }
        break;
    }
    default:
        break;
    }
    return result;
}

bool SnapWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched->isWindowType()) {
        auto *window = static_cast<QWindow *>(watched);
        if (!window->isExposed() || !windowHandle())
            return false;
        if (window == windowHandle()) {
            window->removeEventFilter(this);
            takePlaceOnScreen();
        } else if (windowHandle()->transientParent() == window) {
            window->removeEventFilter(this);
            announceWindowOwner(windowHandle());
        }
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return QWidget::eventFilter(watched, event);
    const QVariant rule = watched->property("tolvaneDragRule");
    if (!rule.isValid())
        return QWidget::eventFilter(watched, event);
    auto *handle = static_cast<QWidget *>(watched);
    auto *mouse = static_cast<QMouseEvent *>(event);
    // A press that a control inside the handle passed on is not a press on
    // the handle.
    if (handle->childAt(mouse->position().toPoint()))
        return QWidget::eventFilter(watched, event);
    if (DragRule(rule.toInt()) == DragRule::StopsWhileLocked && WindowLock) {
        event->accept();
        return true;
    }
    beginMove(mouse->globalPosition().toPoint());
    event->accept();
    return true;
}

void SnapWindow::takePlaceOnScreen()
{
    // Asking for the place the window already has moves nothing: the window
    // manager confirms it, and the snapping and every drag start from where
    // the window really stands.
    const std::optional<QPoint> place = windowPlaceOnScreen(windowHandle());
    if (place && *place != geometry().topLeft())
        setGeometry(QRect(*place, size()));
}

void SnapWindow::mousePressEvent(QMouseEvent *event)
{
    const int hit = hitTest(event->position().toPoint());
    if (hit == HTNOWHERE) {
        event->accept();
        return;
    }
    const uintptr_t edge = sizingEdge(hit);
    if (edge != 0 && event->button() == Qt::LeftButton) {
        m_mover->beginSize(edge, event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SnapWindow::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() == Qt::NoButton)
        updateEdgeCursor(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void SnapWindow::updateEdgeCursor(const QPoint &pos)
{
    const int hit = hitTest(pos);
    if (hit == HTLEFT || hit == HTRIGHT) {
        setCursor(Qt::SizeHorCursor);
        m_edgeCursor = true;
    } else if (hit == HTTOP || hit == HTBOTTOM) {
        setCursor(Qt::SizeVerCursor);
        m_edgeCursor = true;
    } else if (m_edgeCursor) {
        unsetCursor();
        m_edgeCursor = false;
    }
}
