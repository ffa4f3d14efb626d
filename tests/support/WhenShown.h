#pragma once

#include <QApplication>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <functional>

// Runs action on the next top-level window of type W that shows up and has
// not been handled yet (polled, because the window's own modal loop is what
// runs the timers).
template <class W> void whenShown(std::function<void(W *)> action)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *shown = qobject_cast<W *>(window);
            if (!shown || !shown->isVisible() || shown->property("handled").toBool())
                continue;
            shown->setProperty("handled", true);
            poll->stop();
            poll->deleteLater();
            action(shown);
            return;
        }
    });
    poll->start(10);
}
