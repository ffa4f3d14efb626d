/*
 * Draws a button's wording into a transparent pixmap, optionally over a gradient button face, in
 * one of three inks, and gives a glow button its normal, hot and disabled pictures from the same
 * wording.
 */
#include "core/widgets/WordingPicture.h"

#include "core/widgets/GlowButton.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

// A raised face: a light gradient inside a one-pixel frame with rounded
// corners, warmer while the mouse is over it, greyed while disabled.
void drawButtonFace(QPainter &painter, const QSize &size, WordingInk ink)
{
    QColor top(255, 255, 255);
    QColor bottom(221, 228, 236);
    QColor frame(122, 138, 153);
    if (ink == WordingInk::Hot) {
        top = QColor(255, 246, 222);
        bottom = QColor(255, 222, 160);
        frame = QColor(190, 120, 40);
    } else if (ink == WordingInk::Disabled) {
        top = bottom = QColor(240, 240, 240);
        frame = QColor(190, 190, 190);
    }
    // The half-pixel inset puts the 1-pixel frame on pixel centres, so antialiasing draws it sharp
    // rather than as two faint lines.
    const QRectF face = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(frame, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(face, 3, 3);
}

} // namespace

QPixmap wordingPicture(const QString &wording, const QSize &size, int pixelSize, WordingInk ink,
                       WordingGround ground)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    // An empty size yields an empty pixmap with no painting.
    if (size.isEmpty())
        return picture;
    QPainter painter(&picture);
    if (ground == WordingGround::Button)
        drawButtonFace(painter, size, ink);
    // With no wording, only the face, if any, is drawn.
    if (wording.isEmpty())
        return picture;
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    painter.setFont(font);
    // The pen follows the ink, as the face colours did above, so both parts of a look match.
    switch (ink) {
    case WordingInk::Normal: painter.setPen(QColor(38, 58, 40)); break;
    case WordingInk::Hot: painter.setPen(QColor(150, 40, 0)); break;
    case WordingInk::Disabled: painter.setPen(QColor(160, 160, 160)); break;
    }
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, wording);
    return picture;
}

void setWordingPictures(GlowButton *button, const QString &wording, int pixelSize, WordingGround ground)
{
    const QSize size = button->size();
    // The pictures are drawn at the button's size at the time of this call, and the wording
    // becomes the accessible name because it appears nowhere else as text.
    button->setPicture(wordingPicture(wording, size, pixelSize, WordingInk::Normal, ground));
    button->setHotPicture(wordingPicture(wording, size, pixelSize, WordingInk::Hot, ground));
    button->setDisabledPicture(wordingPicture(wording, size, pixelSize, WordingInk::Disabled, ground));
    button->setAccessibleName(wording);
}
