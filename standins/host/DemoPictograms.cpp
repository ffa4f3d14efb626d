/*
 * Draws the demo pictograms into white 118 × 200 images and returns them JPEG-encoded. jpeg paints
 * a rounded frame and a caption bar in the shape's colour from kFrames, then calls the shape's
 * picture from kDrawings, which draws inside the square kField. The two arrays are indexed
 * together by shape, so they must keep the same length and order.
 */
#include "standins/host/DemoPictograms.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace DemoPictograms {

namespace {

constexpr int kWidth = 118;
constexpr int kHeight = 200;
// Square from (14,44) to (104,134) with its centre at (59,89); the pictures and the forbid stroke
// are laid out around it.
const QRectF kField(14, 44, 90, 90);

QPen pen(const QColor &colour, qreal width)
{
    // Round caps and joins for every stroke, so thick line ends and corners are rounded.
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void tablet(QPainter &p, const QPointF &centre, qreal size)
{
    p.setPen(pen(QColor(60, 60, 60), 3));
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(centre, size, size * 0.6);
    p.drawLine(QPointF(centre.x() - size * 0.6, centre.y()),
               QPointF(centre.x() + size * 0.6, centre.y()));
}

// The red "do not" stroke across the field.
void forbid(QPainter &p)
{
    // No brush, so the picture beneath stays visible. The circle lies 4 units outside kField, from
    // (10,40) to (108,138), and the slash runs from (92,56) to (26,122).
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(210, 30, 30), 7));
    p.drawEllipse(kField.adjusted(-4, -4, 4, 4));
    p.drawLine(kField.topRight() + QPointF(-12, 12), kField.bottomLeft() + QPointF(12, -12));
}

void afterMeal(QPainter &p)
{
    p.setPen(pen(QColor(90, 90, 90), 3));
    p.setBrush(QColor(235, 235, 235));
    p.drawEllipse(QRectF(20, 78, 78, 40));
    tablet(p, QPointF(59, 62), 14);
}

void bedtime(QPainter &p)
{
    QPainterPath moon;
    // The crescent is this disc minus a second disc offset 20 right and 10 up.
    moon.addEllipse(QRectF(24, 52, 64, 64));
    QPainterPath bite;
    bite.addEllipse(QRectF(44, 42, 62, 62));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 190, 40));
    p.drawPath(moon.subtracted(bite));
    p.setBrush(QColor(70, 90, 160));
    for (const QPointF &star : {QPointF(86, 60), QPointF(96, 92), QPointF(78, 116)})
        p.drawEllipse(star, 4, 4);
}

void drowsy(QPainter &p)
{
    p.setPen(pen(QColor(60, 60, 60), 4));
    p.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree. Start 180° with span 180° draws the lower half of each
    // ellipse, giving two closed eyes.
    p.drawArc(QRectF(24, 80, 28, 18), 180 * 16, 180 * 16);
    p.drawArc(QRectF(66, 80, 28, 18), 180 * 16, 180 * 16);
    p.setPen(pen(QColor(70, 90, 160), 3));
    const QPointF zs[] = {QPointF(70, 50), QPointF(86, 36)};
    for (const QPointF &z : zs) {
        // Top edge, diagonal and bottom edge of a Z, 12 units square.
        const QPolygonF letter({z, z + QPointF(12, 0), z + QPointF(0, 12), z + QPointF(12, 12)});
        p.drawPolyline(letter);
    }
}

void refrigerate(QPainter &p)
{
    p.setPen(pen(QColor(40, 120, 200), 5));
    const QPointF c = kField.center();
    // Three strokes at 0°, 60° and 120°, each 72 long through the centre, make six arms. At 0.65
    // of each arm, two short branches splay 9 units to either side.
    for (int i = 0; i < 3; ++i) {
        const qreal a = M_PI * i / 3.0;
        const QPointF d(std::cos(a) * 36, std::sin(a) * 36);
        p.drawLine(c - d, c + d);
        for (int s : {-1, 1}) {
            const QPointF tip = c + d * s * 0.65;
            const QPointF side(std::cos(a + M_PI / 2) * 9, std::sin(a + M_PI / 2) * 9);
            p.drawLine(tip, tip + d * s * 0.25 + side);
            p.drawLine(tip, tip + d * s * 0.25 - side);
        }
    }
}

void noSunlight(QPainter &p)
{
    const QPointF c = kField.center();
    p.setPen(pen(QColor(240, 150, 20), 4));
    // Eight rays every 45°, from radius 24 to 36, around a disc of radius 18.
    for (int i = 0; i < 8; ++i) {
        const qreal a = M_PI * i / 4.0;
        p.drawLine(c + QPointF(std::cos(a) * 24, std::sin(a) * 24),
                   c + QPointF(std::cos(a) * 36, std::sin(a) * 36));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 190, 40));
    p.drawEllipse(c, 18, 18);
    forbid(p);
}

void withWater(QPainter &p)
{
    const QPolygonF glass({QPointF(34, 52), QPointF(84, 52), QPointF(76, 124), QPointF(42, 124)});
    // The water shares the glass's bottom edge and is filled before the outline, so the outline
    // stays on top.
    const QPolygonF water({QPointF(37, 78), QPointF(81, 78), QPointF(76, 124), QPointF(42, 124)});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 180, 235));
    p.drawPolygon(water);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(QColor(60, 60, 60), 3));
    p.drawPolygon(glass);
}

void doNotChew(QPainter &p)
{
    tablet(p, kField.center(), 26);
    forbid(p);
}

void noDriving(QPainter &p)
{
    p.setPen(pen(QColor(60, 60, 60), 3));
    p.setBrush(QColor(90, 140, 200));
    p.drawRoundedRect(QRectF(24, 80, 70, 24), 6, 6);
    p.drawRoundedRect(QRectF(38, 64, 42, 20), 6, 6);
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(40, 106), 8, 8);
    p.drawEllipse(QPointF(78, 106), 8, 8);
    forbid(p);
}

void pregnancy(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 90, 130));
    p.drawEllipse(QPointF(56, 58), 10, 10);
    p.drawRoundedRect(QRectF(46, 70, 20, 48), 8, 8);
    p.drawEllipse(QPointF(68, 92), 14, 14);
    forbid(p);
}

void noAlcohol(QPainter &p)
{
    p.setPen(pen(QColor(60, 60, 60), 3));
    p.setBrush(QColor(90, 160, 90));
    p.drawRect(QRectF(52, 50, 14, 18));
    p.drawRoundedRect(QRectF(42, 66, 34, 58), 8, 8);
    forbid(p);
}

using Drawing = void (*)(QPainter &);
// Indexed by the shape number of kPictograms. Each drawing that calls forbid has a red frame in
// the same colour as its stroke.
const Drawing kDrawings[] = {afterMeal, bedtime,  drowsy,    refrigerate, noSunlight,
                             withWater, doNotChew, noDriving, pregnancy,  noAlcohol};
const QColor kFrames[] = {QColor(40, 140, 80),  QColor(70, 90, 160),  QColor(70, 90, 160),
                          QColor(40, 120, 200), QColor(210, 30, 30),  QColor(40, 120, 200),
                          QColor(210, 30, 30),  QColor(210, 30, 30),  QColor(210, 30, 30),
                          QColor(210, 30, 30)};

} // namespace

int count()
{
    return int(std::size(kDrawings));
}

QByteArray jpeg(int shape)
{
    // A shape out of range gives an empty array, as does a failed encode below.
    if (shape < 0 || shape >= count())
        return {};
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(pen(kFrames[shape], 6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(5, 5, kWidth - 10, kHeight - 10), 12, 12);
        // The caption band of a printed pictogram, as a coloured bar.
        p.setPen(Qt::NoPen);
        p.setBrush(kFrames[shape]);
        p.drawRoundedRect(QRectF(16, 150, kWidth - 32, 30), 6, 6);
        kDrawings[shape](p);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Quality 90. save needs Qt's JPEG image plugin; without it the call fails and the result is
    // empty.
    if (!image.save(&buffer, "JPG", 90))
        return {};
    return bytes;
}

} // namespace DemoPictograms
