/*
 * Paints a filled, outlined rectangle and, when aligned, keeps it stretched along one side of its
 * parent. It filters its parent's resize events so followParent reruns on each resize, and
 * setAlign and setShapeSize rerun it at once. Only a parent given at construction is watched.
 */
#include "core/widgets/FrameShape.h"

#include <QEvent>
#include <QPainter>

FrameShape::FrameShape(QWidget *parent)
    : QWidget(parent)
{
    if (parent)
        parent->installEventFilter(this);
}

void FrameShape::setBrushColor(const QColor &color)
{
    m_brush = color;
    update();
}

void FrameShape::setPenColor(const QColor &color)
{
    m_pen = color;
    update();
}

void FrameShape::setAlign(Align align)
{
    m_align = align;
    followParent();
}

void FrameShape::setShapeSize(int width, int height)
{
    resize(width, height);
    followParent();
}

bool FrameShape::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        followParent();
    return QWidget::eventFilter(watched, event);
}

void FrameShape::followParent()
{
    const QWidget *owner = parentWidget();
    if (!owner || m_align == Align::None)
        return;
    const QRect area = owner->contentsRect();
    switch (m_align) {
    case Align::Top:
        setGeometry(area.left(), area.top(), area.width(), height());
        break;
    case Align::Bottom:
        // bottom() is inclusive, so bottom()+1 is the first row below the area: a 3-pixel shape on
        // an area from 0 to 99 covers rows 97 to 99.
        setGeometry(area.left(), area.bottom() + 1 - height(), area.width(), height());
        break;
    case Align::Left:
        setGeometry(area.left(), area.top(), width(), area.height());
        break;
    case Align::Right:
        // right() is inclusive as well, so the shape's last column is the area's last one.
        setGeometry(area.right() + 1 - width(), area.top(), width(), area.height());
        break;
    case Align::None:
        break;
    }
}

void FrameShape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_brush);
    painter.setPen(m_pen);
    // Shrunk by one so the right and bottom pen lines land inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
