#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

class GlowButton;

// The pictures of the panels' picture buttons, whose wording the forms show
// only in their pictures: the wording drawn bold and centred on a clear
// ground, in the ink of the normal, hot or disabled look.
enum class WordingInk { Normal, Hot, Disabled };

QPixmap wordingPicture(const QString &wording, const QSize &size, int pixelSize, WordingInk ink);

// Gives the button the three pictures of the wording at its size and the
// wording as what a reader is told.
void setWordingPictures(GlowButton *button, const QString &wording, int pixelSize);
