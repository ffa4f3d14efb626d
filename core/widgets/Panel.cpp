/*
 * A frame whose background is its palette's Window colour, painted because autofill is on.
 */
#include "core/widgets/Panel.h"

Panel::Panel(QWidget *parent)
    : QFrame(parent)
{
    setAutoFillBackground(true);
}

QColor Panel::color() const
{
    return palette().color(QPalette::Window);
}

void Panel::setColor(const QColor &color)
{
    QPalette own = palette();
    own.setColor(QPalette::Window, color);
    setPalette(own);
}
