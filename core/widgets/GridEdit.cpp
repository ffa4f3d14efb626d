/*
 * Sets the left and right text margins, keeping the top and bottom.
 */
#include "core/widgets/GridEdit.h"

GridEdit::GridEdit(QWidget *parent)
    : QLineEdit(parent)
{
}

void GridEdit::setMargins(int left, int right)
{
    const QMargins now = textMargins();
    setTextMargins(left, now.top(), right, now.bottom());
}
