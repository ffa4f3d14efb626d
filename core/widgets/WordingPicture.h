#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>

// The picture of a glow button that carries its wording only in its
// picture: the wording centred in bold NanumGothic on a clear ground, in the
// ink of one of the button's looks.
enum class WordingInk { Normal, Hot, Disabled };

QPixmap wordingPicture(const QString &wording, const QSize &size, int pixelSize, WordingInk ink);
