#include "core/platform/JpegDecoder.h"

#include <QLoggingCategory>
#include <QSysInfo>

#include <turbojpeg.h>

Q_LOGGING_CATEGORY(lcJpeg, "tolvane.platform.jpeg")

namespace JpegDecoder {

namespace {

class Decompressor
{
public:
    Decompressor() : m_handle(tjInitDecompress()) { }
    ~Decompressor()
    {
        if (m_handle)
            tjDestroy(m_handle);
    }
    Decompressor(const Decompressor &) = delete;
    Decompressor &operator=(const Decompressor &) = delete;

    tjhandle handle() const { return m_handle; }

    bool header(const QByteArray &jpeg, int &width, int &height)
    {
        if (!m_handle || jpeg.isEmpty())
            return false;
        int subsampling = 0;
        int colorspace = 0;
        return tjDecompressHeader3(m_handle, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                                   static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling,
                                   &colorspace)
            == 0;
    }

private:
    tjhandle m_handle;
};

int scaled(int dimension, const tjscalingfactor &factor)
{
    return TJSCALED(dimension, factor);
}

} // namespace

QSize imageSize(const QByteArray &jpeg)
{
    Decompressor decompressor;
    int width = 0;
    int height = 0;
    if (!decompressor.header(jpeg, width, height))
        return QSize();
    return QSize(width, height);
}

Scale coveringScale(const QSize &imageSize, const QSize &atLeast)
{
    if (atLeast.isEmpty() || imageSize.isEmpty())
        return {};
    int count = 0;
    const tjscalingfactor *factors = tjGetScalingFactors(&count);
    Scale best;
    long bestArea = long(imageSize.width()) * imageSize.height();
    for (int i = 0; factors && i < count; ++i) {
        const tjscalingfactor &factor = factors[i];
        if (factor.num > factor.denom)
            continue;
        const int width = scaled(imageSize.width(), factor);
        const int height = scaled(imageSize.height(), factor);
        const long area = long(width) * height;
        if (width >= atLeast.width() && height >= atLeast.height() && area < bestArea) {
            best = {factor.num, factor.denom};
            bestArea = area;
        }
    }
    return best;
}

QImage decode(const QByteArray &jpeg, Scale scale)
{
    Decompressor decompressor;
    int width = 0;
    int height = 0;
    if (!decompressor.header(jpeg, width, height))
        return QImage();
    const tjscalingfactor factor{scale.num, scale.denom};
    QImage image(scaled(width, factor), scaled(height, factor), QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    // RGB32 is one 32-bit word per pixel, 0xffRRGGBB: blue first in memory.
    const int format = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB;
    const int result =
        tjDecompress2(decompressor.handle(), reinterpret_cast<const unsigned char *>(jpeg.constData()),
                      static_cast<unsigned long>(jpeg.size()), image.bits(), image.width(),
                      int(image.bytesPerLine()), image.height(), format, 0);
    if (result != 0) {
        if (tjGetErrorCode(decompressor.handle()) != TJERR_WARNING) {
            qCWarning(lcJpeg) << "cannot decode the picture:" << tjGetErrorStr2(decompressor.handle());
            return QImage();
        }
        qCInfo(lcJpeg) << "the picture decoded with a warning:" << tjGetErrorStr2(decompressor.handle());
    }
    return image;
}

QImage decodeCovering(const QByteArray &jpeg, const QSize &atLeast)
{
    return decode(jpeg, coveringScale(imageSize(jpeg), atLeast));
}

} // namespace JpegDecoder
