#include "core/widgets/WordingPicture.h"

#include "core/widgets/GlowButton.h"

#include <QPainter>

QPixmap wordingPicture(const QString &wording, const QSize &size, int pixelSize, WordingInk ink)
{
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    if (wording.isEmpty() || size.isEmpty())
        return picture;
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    painter.setFont(font);
    switch (ink) {
    case WordingInk::Normal: painter.setPen(QColor(38, 58, 40)); break;
    case WordingInk::Hot: painter.setPen(QColor(150, 40, 0)); break;
    case WordingInk::Disabled: painter.setPen(QColor(160, 160, 160)); break;
    }
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, wording);
    return picture;
}

void setWordingPictures(GlowButton *button, const QString &wording, int pixelSize)
{
    const QSize size = button->size();
    button->setPicture(wordingPicture(wording, size, pixelSize, WordingInk::Normal));
    button->setHotPicture(wordingPicture(wording, size, pixelSize, WordingInk::Hot));
    button->setDisabledPicture(wordingPicture(wording, size, pixelSize, WordingInk::Disabled));
    button->setAccessibleName(wording);
}
