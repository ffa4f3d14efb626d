/*
 * Paints a rounded, bordered rectangle; each setter stores its value, with negatives turned into
 * 0, and repaints.
 */
#include "core/widgets/RoundedBox.h"

#include <QPainter>

RoundedBox::RoundedBox(QWidget *parent) : QWidget(parent) { }

void RoundedBox::setFillColor(const QColor &color)
{
    m_fill = color;
    update();
}

void RoundedBox::setBorderColor(const QColor &color)
{
    m_border = color;
    update();
}

void RoundedBox::setBorderWidth(int width)
{
    m_borderWidth = qMax(0, width);
    update();
}

void RoundedBox::setRounding(int rounding)
{
    m_rounding = qMax(0, rounding);
    update();
}

void RoundedBox::setInnerMargin(int margin)
{
    m_margin = qMax(0, margin);
    // The contents margins keep a layout's children inside by the same amount; nothing painted
    // changes, so no repaint is asked for.
    setContentsMargins(m_margin, m_margin, m_margin, m_margin);
}

void RoundedBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The border lies inside the box: a pen is centred on its path.
    const qreal half = m_borderWidth / 2.0;
    // Example: a 2-pixel border gives a 1-pixel inset, so the stroke covers exactly the outer 2
    // pixels.
    const QRectF frame = QRectF(rect()).adjusted(half, half, -half, -half);
    painter.setBrush(m_fill);
    if (m_borderWidth > 0)
        painter.setPen(QPen(m_border, m_borderWidth));
    else
        painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(frame, m_rounding, m_rounding);
}
