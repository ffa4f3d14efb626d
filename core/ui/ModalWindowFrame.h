#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// How the window manager frames a box or dialog of the program, at every
// show of it for as long as it lives:
// - it is a transient window of its owner's window, so that the window
//   manager keeps it above that window and minimises it only along with it
//   (a window without a parent widget is otherwise transient for the whole
//   program, and one minimised alone leaves its owner blocked behind nothing
//   visible);
// - one without a minimise box (no Qt::WindowMinimizeButtonHint) is offered
//   no minimise. A window manager that follows the window's Motif hints
//   leaves the minimise out by the window flags alone; openbox offers it to
//   every ordinary window and dialog whatever the hints say, and leaves it
//   out (with maximise) only for toolbars and menus, so such a window is
//   typed a toolbar in front of its dialog type (_NET_WM_WINDOW_TYPE; a
//   window manager takes the first type it knows). Its title, focus and
//   modality stay those of a dialog.
// Elsewhere than on X11 the window's own flags do it all.
class ModalWindowFrame : public QObject
{
    Q_OBJECT

public:
    // The window that a box or dialog shown now belongs to: the active
    // window, else the program's first visible main window (a customer
    // display whose box comes up before its window has the focus); null
    // while none is shown (the start-up).
    static QWidget *owner();

    // Frames the window so from its next show on; owner (may be null) is
    // taken only for a window without a parent widget. A second call for
    // the same window replaces its owner.
    static void keep(QWidget *window, QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit ModalWindowFrame(QWidget *window);
    void frame(QWidget *window) const;

    QPointer<QWidget> m_owner;
};
