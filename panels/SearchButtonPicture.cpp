/*
 * Draws a search button's normal, hot and disabled pictures at a given size and gives all three to
 * a glow button.
 */
#include "panels/SearchButtonPicture.h"

#include "core/widgets/GlowButton.h"

#include <QLinearGradient>
#include <QPainter>

QPixmap searchButtonPicture(const QSize &size, bool hot, bool enabled)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border(140, 180, 216), top(255, 255, 255), bottom(222, 236, 249), ink(28, 62, 112);
    // Disabled takes precedence over hot; otherwise hot gives the dark blue face with white text.
    if (!enabled) {
        border = QColor(214, 214, 214);
        top = QColor(247, 247, 247);
        bottom = QColor(236, 236, 236);
        ink = QColor(178, 178, 178);
    } else if (hot) {
        border = QColor(30, 84, 150);
        top = QColor(84, 150, 222);
        bottom = QColor(38, 98, 170);
        ink = Qt::white;
    }
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setPen(border);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    QFont font(QStringLiteral("NanumGothic"));
    // The text is at most 12 pixels and at most 6 less than the height: a button 24 high gets 12,
    // and one 16 high gets 10.
    font.setPixelSize(qMin(12, size.height() - 6));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("조  회"));
    return pixmap;
}

void setSearchButtonPictures(GlowButton *button)
{
    // The size is read once, so the button must have its final size before this call.
    const QSize size = button->size();
    button->setPicture(searchButtonPicture(size, false));
    button->setHotPicture(searchButtonPicture(size, true));
    button->setDisabledPicture(searchButtonPicture(size, false, false));
    button->setAccessibleName(QStringLiteral("조회"));
    button->setCursor(Qt::PointingHandCursor);
}
