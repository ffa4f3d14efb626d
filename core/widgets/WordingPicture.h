#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

class GlowButton;

// The picture of a glow button that carries its wording only in its
// picture: the wording centred in bold NanumGothic on a clear ground, in the
// ink of one of the button's looks.
enum class WordingInk { Normal, Hot, Disabled };
// Clear: the wording alone; Button: the wording on a framed button face, for
// a button that must look like one where the form shows no glow around it.
enum class WordingGround { Clear, Button };

QPixmap wordingPicture(const QString &wording, const QSize &size, int pixelSize, WordingInk ink,
                       WordingGround ground = WordingGround::Clear);

// Gives the button the three pictures of the wording at its size and the
// wording as what a reader is told.
void setWordingPictures(GlowButton *button, const QString &wording, int pixelSize,
                        WordingGround ground = WordingGround::Clear);
