#pragma once

#include <QEvent>

// Whether an event of the type is the user's input: a click, a key, the
// wheel, a touch, a shortcut or a context menu.
bool isUserInput(QEvent::Type type);
