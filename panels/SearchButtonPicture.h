#pragma once

#include <QPixmap>
#include <QSize>

class GlowButton;

// The pictures of the panels' search buttons, which carry the wording
// "조회": the normal one, the hot one (the mouse over it) and the disabled
// one. Drawn at run time in the look of the main bar's buttons.
QPixmap searchButtonPicture(const QSize &size, bool hot, bool enabled = true);

// Gives a glow button the three pictures and the wording as its accessible
// name.
void setSearchButtonPictures(GlowButton *button);
