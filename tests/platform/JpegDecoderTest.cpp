#include "core/platform/JpegDecoder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// A picture of four coloured quarters, as a JPEG.
QByteArray quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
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
    EXPECT_TRUE(image.save(&buffer, "JPG", 90));
    return bytes;
}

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
    ASSERT_EQ(small.size(), QSize(200, 150));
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

} // namespace
