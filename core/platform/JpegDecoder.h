#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// JPEG pictures decoded with libjpeg-turbo, which decodes straight at a
// fraction of the full size (1/8 steps): a picture shown smaller than it is
// costs only the decode of that fraction.
namespace JpegDecoder {

// The picture's full size; an invalid size when the bytes are no JPEG.
QSize imageSize(const QByteArray &jpeg);

// The scale, as a fraction num/denom not above 1, at which the picture is
// the smallest that is still at least `atLeast` on both sides (the full
// size when even that is smaller); {1, 1} for a target that is empty.
struct Scale
{
    int num = 1;
    int denom = 1;
};
Scale coveringScale(const QSize &imageSize, const QSize &atLeast);

// Decodes at that scale, as an RGB32 image; a null image when the bytes
// cannot be decoded (a damaged tail still gives what could be read).
QImage decode(const QByteArray &jpeg, Scale scale = {});
// Decodes at the covering scale of `atLeast`.
QImage decodeCovering(const QByteArray &jpeg, const QSize &atLeast);

} // namespace JpegDecoder
