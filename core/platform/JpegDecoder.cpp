/*
 * Decodes JPEG bytes through libjpeg-turbo's TurboJPEG interface. Each call makes its own
 * decompressor, reads the header for the full size and colour space, and decodes straight into a
 * QImage's pixels at the chosen scale. coveringScale walks the library's scaling factors to pick
 * the smallest picture not below the target. decodeCovering chains imageSize, coveringScale and
 * decode, so the header is read twice. CMYK and YCCK pictures come out as CMYK bytes and are
 * turned into RGB afterwards.
 */
#include "core/platform/JpegDecoder.h"

#include <QLoggingCategory>
#include <QSysInfo>

#include <turbojpeg.h>

Q_LOGGING_CATEGORY(lcJpeg, "tolvane.platform.jpeg")

namespace JpegDecoder {

namespace {

// Owns one decompress handle for the length of one call and frees it on every return path; copying
// is forbidden so the handle is destroyed once. A handle that failed to initialise is null, and
// header then answers false.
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

    // Reads the size, and the colour space when asked, from the header without decoding any
    // pixels. It answers false for a null handle, empty bytes or a header the library rejects.
    bool header(const QByteArray &jpeg, int &width, int &height, int *colorspace = nullptr)
    {
        if (!m_handle || jpeg.isEmpty())
            return false;
        int subsampling = 0;
        int space = 0;
        const bool read = tjDecompressHeader3(
                              m_handle, reinterpret_cast<const unsigned char *>(jpeg.constData()),
                              static_cast<unsigned long>(jpeg.size()), &width, &height, &subsampling, &space)
            == 0;
        if (colorspace)
            *colorspace = space;
        return read;
    }

private:
    tjhandle m_handle;
};

// JPEG files keep CMYK inverted, as Adobe's programs write it (255: no
// ink): each colour is its inverted ink darkened by the inverted black.
void cmykToRgb(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        uchar *pixel = image.scanLine(y);
        QRgb *out = reinterpret_cast<QRgb *>(pixel);
        for (int x = 0; x < image.width(); ++x, pixel += 4) {
            const int k = pixel[3];
            // Bytes 0 to 2 are 255 minus each ink and k is 255 minus black. Bytes (255, 0, 255,
            // 128) give qRgb(128, 0, 128), and k 0 gives black whatever the inks. out[x]
            // overwrites the four bytes only after all of them are read.
            out[x] = qRgb(pixel[0] * k / 255, pixel[1] * k / 255, pixel[2] * k / 255);
        }
    }
}

// TJSCALED rounds up: a side of 1000 at 1/8 gives (1000 + 7) / 8 = 125, and 1001 gives 126.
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

// Factors above 1 are skipped. bestArea starts at the full area, so only a strictly smaller
// covering size wins, and {1, 1} stays when none covers. For 4000×3000 and at least 800×600, a
// factor of 1/4 gives 1000×750 and covers it; 1/8 gives 500×375 and does not.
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
    int colorspace = TJCS_RGB;
    if (!decompressor.header(jpeg, width, height, &colorspace))
        return QImage();
    const tjscalingfactor factor{scale.num, scale.denom};
    // The image is allocated at the scaled size first, so the library writes straight into its
    // rows with the image's bytes per line as pitch. A size too large to allocate gives a null
    // image before any decode.
    QImage image(scaled(width, factor), scaled(height, factor), QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    // The library converts no CMYK picture (as some scanner software saves
    // them) to RGB: it comes out as CMYK, four bytes a pixel like RGB32,
    // and is converted here in place.
    const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
    // RGB32 is one 32-bit word per pixel, 0xffRRGGBB: blue first in memory.
    const int format =
        cmyk ? TJPF_CMYK : (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB);
    const int result =
        tjDecompress2(decompressor.handle(), reinterpret_cast<const unsigned char *>(jpeg.constData()),
                      static_cast<unsigned long>(jpeg.size()), image.bits(), image.width(),
                      int(image.bytesPerLine()), image.height(), format, 0);
    if (result != 0) {
        // A warning, such as a cut tail, still leaves the rows decoded so far in the image, so
        // only a real error gives a null image.
        if (tjGetErrorCode(decompressor.handle()) != TJERR_WARNING) {
            qCWarning(lcJpeg) << "cannot decode the picture:" << tjGetErrorStr2(decompressor.handle());
            return QImage();
        }
        qCInfo(lcJpeg) << "the picture decoded with a warning:" << tjGetErrorStr2(decompressor.handle());
    }
    if (cmyk)
        cmykToRgb(image);
    return image;
}

// For bytes that are no JPEG, imageSize is invalid and coveringScale returns {1, 1}; decode then
// fails on the same header and returns a null image.
QImage decodeCovering(const QByteArray &jpeg, const QSize &atLeast)
{
    return decode(jpeg, coveringScale(imageSize(jpeg), atLeast));
}

} // namespace JpegDecoder
