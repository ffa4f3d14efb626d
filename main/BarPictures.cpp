/*
 * Paints the main bar's pictures into new transparent pixmaps with QPainter on each call, with no
 * caching. strip fills a vertical two-colour gradient. title paints over a strip with a two-tone
 * capsule and the program's name. button draws a rounded gradient face whose colours come from its
 * Look. minimise and close share one flat rounded picture, marked with a white bar or a cross.
 */
#include "main/BarPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace BarPictures {

namespace {

// The title gradient's top and bottom colours, and the dark ink shared by the title text and the
// unlit button wording.
const QColor kTitleTop(236, 246, 253);
const QColor kTitleBottom(196, 226, 247);
const QColor kInk(28, 62, 112);

QPixmap blank(const QSize &size)
{
    // Filling with transparent first leaves see-through pixels outside rounded corners and
    // antialiased edges.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

void paintGradient(QPainter &painter, const QSize &size)
{
    // The gradient runs from y 0 to the height, so it shades top to bottom whatever the width.
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, kTitleTop);
    gradient.setColorAt(1, kTitleBottom);
    painter.fillRect(QRect(QPoint(0, 0), size), gradient);
}

QFont boldFont(int pixelSize)
{
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

} // namespace

QPixmap strip(const QSize &size)
{
    QPixmap pixmap = blank(size);
    QPainter painter(&pixmap);
    paintGradient(painter, size);
    return pixmap;
}

QPixmap title(const QSize &size)
{
    QPixmap pixmap = strip(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // A capsule, the pharmacy's sign.
    const QRectF capsule(10, size.height() / 2.0 - 9, 30, 18);
    QPainterPath left;
    left.addRoundedRect(capsule, 9, 9);
    // The same rounded path is filled twice under two clip rectangles, left half blue and right
    // half white. Clipping is then switched off so the outline covers the whole capsule.
    painter.setClipRect(QRectF(capsule.left(), capsule.top(), capsule.width() / 2, capsule.height()));
    painter.fillPath(left, QColor(47, 111, 179));
    painter.setClipRect(QRectF(capsule.center().x(), capsule.top(), capsule.width() / 2, capsule.height()));
    painter.fillPath(left, QColor(255, 255, 255));
    painter.setClipping(false);
    painter.setPen(QPen(QColor(47, 111, 179), 1.5));
    painter.drawPath(left);

    painter.setPen(kInk);
    painter.setFont(boldFont(17));
    painter.drawText(QRect(46, 0, 92, size.height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("톨베인PLUS"));
    return pixmap;
}

QPixmap button(const QString &wording, const QSize &size, Look look)
{
    QPixmap pixmap = blank(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel border inside the pixmap, so its edges are not cut
    // off.
    const QRectF face = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor border, top, bottom, ink;
    switch (look) {
    case Look::Lit:
        border = QColor(30, 84, 150);
        top = QColor(84, 150, 222);
        bottom = QColor(38, 98, 170);
        ink = Qt::white;
        break;
    case Look::Unlit:
        border = QColor(140, 180, 216);
        top = QColor(255, 255, 255);
        bottom = QColor(222, 236, 249);
        ink = kInk;
        break;
    case Look::Faded:
        border = QColor(214, 214, 214);
        top = QColor(247, 247, 247);
        bottom = QColor(236, 236, 236);
        ink = QColor(178, 178, 178);
        break;
    }
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setPen(border);
    painter.setBrush(gradient);
    painter.drawRoundedRect(face, 4, 4);

    painter.setPen(ink);
    // The text size shrinks with the line count. At height 30 with two lines, (30-4)/2 is 13,
    // capped at 12; at height 20 with two lines it is 8.
    const int lines = int(wording.count(QLatin1Char('\n'))) + 1;
    const int pixelSize = qMin(12, (size.height() - 4) / lines);
    painter.setFont(boldFont(pixelSize));
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, wording);
    return pixmap;
}

namespace {

QPixmap systemButton(const QSize &size, bool hot, bool cross)
{
    QPixmap pixmap = blank(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Only the hot close picture is red; hot minimise is a lighter blue, and any picture that is
    // not hot is the same muted blue.
    painter.setBrush(hot ? (cross ? QColor(214, 60, 60) : QColor(84, 150, 222)) : QColor(122, 160, 200));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.setPen(QPen(Qt::white, 1.6));
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    if (cross) {
        painter.drawLine(c + QPointF(-4, -4), c + QPointF(4, 4));
        painter.drawLine(c + QPointF(-4, 4), c + QPointF(4, -4));
    } else {
        // The minimise mark is a 10-pixel bar 3 pixels below the centre.
        painter.drawLine(c + QPointF(-5, 3), c + QPointF(5, 3));
    }
    return pixmap;
}

} // namespace

QPixmap minimise(const QSize &size, bool hot)
{
    return systemButton(size, hot, false);
}

QPixmap close(const QSize &size, bool hot)
{
    return systemButton(size, hot, true);
}

} // namespace BarPictures
