/*
 * Tests the JPEG decoder against pictures built in memory. Helpers draw four coloured quarters and
 * save them as an RGB, CMYK or one-channel JPEG. The tests decode them back, mostly at a reduced
 * scale, and compare a pixel in the middle of each quarter within a tolerance. The scale test only
 * checks which scaling step is chosen for a 4000 x 3000 picture, without decoding anything. The
 * decode tests also check that bytes which are no JPEG give a null image or an invalid size, and
 * that a truncated file still decodes at full size.
 */
#include "core/platform/JpegDecoder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <turbojpeg.h>

#include <algorithm>
#include <vector>

namespace {

// A picture of four coloured quarters, as a JPEG.
QByteArray quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Halves by integer division, so with an odd width the right half is the wider one; at
            // 800 x 600 each quarter is exactly 400 x 300.
            const bool right = x >= width / 2;
            const bool lower = y >= height / 2;
            image.setPixel(x, y,
                           right ? (lower ? qRgb(0, 0, 255) : qRgb(0, 200, 0))
                                 : (lower ? qRgb(255, 255, 255) : qRgb(220, 0, 0)));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 90 keeps JPEG loss well inside the tolerance of near(). A failed save only marks the
    // test failed, and the buffer's contents are still returned.
    EXPECT_TRUE(image.save(&buffer, "JPG", 90));
    return bytes;
}

// The quarters as a CMYK JPEG, as some scanner software saves a scan: the
// inks inverted, as Adobe's programs store them (255: no ink); the library
// writes them as YCCK.
QByteArray cmykQuarters(int width, int height)
{
    const QRgb colours[4] = {qRgb(220, 0, 0), qRgb(0, 200, 0), qRgb(255, 255, 255), qRgb(0, 0, 255)};
    std::vector<unsigned char> pixels(size_t(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb rgb = colours[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)];
            // K is the brightest channel, and each ink is its channel scaled up by 255 / k. Red
            // (220, 0, 0) gives k = 220 and inks (255, 0, 0); white gives (255, 255, 255, 255).
            // Black has k = 0, which stores zeros and avoids a division by zero.
            const int k = std::max({qRed(rgb), qGreen(rgb), qBlue(rgb)});
            unsigned char *p = &pixels[(size_t(y) * width + x) * 4];
            p[0] = static_cast<unsigned char>(k ? qRed(rgb) * 255 / k : 0);
            p[1] = static_cast<unsigned char>(k ? qGreen(rgb) * 255 / k : 0);
            p[2] = static_cast<unsigned char>(k ? qBlue(rgb) * 255 / k : 0);
            p[3] = static_cast<unsigned char>(k);
        }
    }
    tjhandle compressor = tjInitCompress();
    unsigned char *out = nullptr;
    unsigned long size = 0;
    const int result =
        tjCompress2(compressor, pixels.data(), width, 0, height, TJPF_CMYK, &out, &size, TJSAMP_444, 90, 0);
    EXPECT_EQ(result, 0) << tjGetErrorStr2(compressor);
    // The library owns the output buffer, so its bytes go into the QByteArray before tjFree
    // releases it.
    const QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(size));
    tjFree(out);
    tjDestroy(compressor);
    return bytes;
}

// Four grey quarters (60, 120, 255, 20) as a one-channel JPEG.
QByteArray grayQuarters(int width, int height)
{
    QImage gray(width, height, QImage::Format_Grayscale8);
    const int levels[4] = {60, 120, 255, 20};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            gray.scanLine(y)[x] = uchar(levels[(y >= height / 2 ? 2 : 0) + (x >= width / 2 ? 1 : 0)]);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(gray.save(&buffer, "JPG", 90));
    return bytes;
}

// Each channel may differ by less than 40. That covers JPEG loss and downscaling, and stays far
// below the gaps between the test colours.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40
        && std::abs(qBlue(a) - qBlue(b)) < 40;
}

TEST(JpegDecoder, ChoosesTheSmallestScaleThatStillCoversTheTarget)
{
    // The steps of a 4000 x 3000 picture: 1/8 500 x 375, 1/4 1000 x 750,
    // 3/8 1500 x 1125, 1/2 2000 x 1500, ... 1/1.
    struct Case
    {
        QSize target;
        int num;
        int denom;
    };
    const Case cases[] = {
        {QSize(480, 640), 1, 4},  // the height decides
        {QSize(1000, 750), 1, 4}, // exactly a quarter
        {QSize(1001, 750), 3, 8}, // one pixel more: the next step up
        {QSize(300, 200), 1, 8},   {QSize(1920, 1080), 1, 2},
        {QSize(4000, 3000), 1, 1}, {QSize(5000, 100), 1, 1}, // wider than the picture: its full size
        {QSize(), 1, 1},
    };
    for (const Case &c : cases) {
        // Scales are compared as fractions by cross-multiplying, so 2/4 and 1/2 count as the same
        // step. For 480 x 640, the width alone would allow 1/8 (500), but the height needs 1/4
        // (750 >= 640). An empty target gives the full size.
        const JpegDecoder::Scale scale = JpegDecoder::coveringScale(QSize(4000, 3000), c.target);
        EXPECT_EQ(scale.num * c.denom, c.num * scale.denom) << c.target.width() << "x" << c.target.height();
    }
}

TEST(JpegDecoder, DecodesAtTheScaleWithItsColoursAndRefusesWhatIsNoJpeg)
{
    const QByteArray jpeg = quarters(800, 600);
    EXPECT_EQ(JpegDecoder::imageSize(jpeg), QSize(800, 600));
    const QImage full = JpegDecoder::decode(jpeg);
    EXPECT_EQ(full.size(), QSize(800, 600));
    const QImage small = JpegDecoder::decodeCovering(jpeg, QSize(190, 140));
    // 190 x 140 is covered by the 1/4 step of 800 x 600, which is 200 x 150; the 1/8 step, 100 x
    // 75, would be too small.
    ASSERT_EQ(small.size(), QSize(200, 150));
    // Each probe sits in the middle of a quarter of the 200 x 150 image, away from the edges where
    // colours mix.
    EXPECT_TRUE(near(small.pixel(50, 40), qRgb(220, 0, 0)));
    EXPECT_TRUE(near(small.pixel(150, 40), qRgb(0, 200, 0)));
    EXPECT_TRUE(near(small.pixel(50, 110), qRgb(255, 255, 255)));
    EXPECT_TRUE(near(small.pixel(150, 110), qRgb(0, 0, 255)));

    EXPECT_TRUE(JpegDecoder::decode(QByteArray("not a picture")).isNull());
    EXPECT_FALSE(JpegDecoder::imageSize(QByteArray()).isValid());
    // A picture cut short still shows what was read.
    const QImage cut = JpegDecoder::decode(jpeg.left(jpeg.size() / 2));
    EXPECT_EQ(cut.size(), QSize(800, 600));
    EXPECT_TRUE(near(cut.pixel(100, 50), qRgb(220, 0, 0)));
}

TEST(JpegDecoder, EveryColourModelOfAScanIsShownInRgb)
{
    struct Case
    {
        const char *name;
        QByteArray jpeg;
        // Expected colours, in the same order as the probe points in at[].
        QRgb quarters[4]; // upper left, upper right, lower left, lower right
    };
    // The CMYK case expects the original RGB quarters back, so the decoder has to undo the
    // inverted inks. The grey levels come back with red, green and blue all equal.
    const Case cases[] = {
        {"CMYK",
         cmykQuarters(800, 600),
         {qRgb(220, 0, 0), qRgb(0, 200, 0), qRgb(255, 255, 255), qRgb(0, 0, 255)}},
        {"grayscale",
         grayQuarters(800, 600),
         {qRgb(60, 60, 60), qRgb(120, 120, 120), qRgb(255, 255, 255), qRgb(20, 20, 20)}},
    };
    for (const Case &c : cases) {
        // Both cases run in one loop, so each failure is tagged with the case name.
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.jpeg.isEmpty());
        const QImage small = JpegDecoder::decodeCovering(c.jpeg, QSize(190, 140));
        ASSERT_EQ(small.size(), QSize(200, 150));
        const QPoint at[4] = {{50, 40}, {150, 40}, {50, 110}, {150, 110}};
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(near(small.pixel(at[i]), c.quarters[i]))
                << i << ": " << std::hex << small.pixel(at[i]) << " for " << c.quarters[i];
    }
}

} // namespace
