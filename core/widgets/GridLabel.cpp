/*
 * Gives a QLabel settable left and right content margins while keeping its top and bottom ones.
 */
#include "core/widgets/GridLabel.h"

GridLabel::GridLabel(QWidget *parent)
    : QLabel(parent)
{
}

GridLabel::GridLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{
}

void GridLabel::setMargins(int left, int right)
{
    const QMargins now = contentsMargins();
    setContentsMargins(left, now.top(), right, now.bottom());
}
