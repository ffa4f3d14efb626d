#pragma once

#include <QObject>
#include <QTimer>

// Hands the free memory of the heap back to the system shortly after a
// window has closed.
//
// The program keeps freed memory for its next list (RetainFreedHeap), and a
// window's pixels are blocks of one to two megabytes taken from that heap.
// Small blocks taken meanwhile settle in the holes a closed window leaves,
// so that a later window's pixels now and then grow the heap past them: a
// day of opening and closing windows grew the resident memory in steps of
// a window's pixels. Once a window has closed, the free pages go back (a
// few milliseconds); the next list takes its pages anew once.
class ClosedWindowHeap : public QObject
{
public:
    // Watches every window of the application from now on (once).
    static void install();

    // How often the free memory was handed back.
    static int trims();

    // After a window's close, the hand-back waits this long, so that the
    // window has been deleted by then and a burst of closes costs one.
    static constexpr int DelayMs = 100;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ClosedWindowHeap();
    ~ClosedWindowHeap() override;
    void trim();

    QTimer m_timer;
};
