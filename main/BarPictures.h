#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The main bar's pictures, drawn at run time: the title strip and the
// pictures of its buttons, which carry the buttons' wording.
namespace BarPictures {

enum class Look {
    Unlit, // the window is closed (the normal and the disabled picture)
    Lit,   // the window is open, or the mouse is over the button (hot picture)
    Faded  // the button has no window to open yet
};

// The left title picture: the program's name on the title gradient.
QPixmap title(const QSize &size);
// The middle and right pictures: the title gradient.
QPixmap strip(const QSize &size);
// A button picture with its wording; '\n' breaks the lines.
QPixmap button(const QString &wording, const QSize &size, Look look);
// The minimise and close pictures.
QPixmap minimise(const QSize &size, bool hot);
QPixmap close(const QSize &size, bool hot);

} // namespace BarPictures
