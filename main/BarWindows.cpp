/*
 * Looks up bar links by form name; instance and isShown give null and false when a window is
 * unlinked, has no instance getter, or has no instance.
 */
#include "main/BarWindows.h"

TMainBarLinks MainBarLinks;

const TBarWindowLink *TMainBarLinks::find(const QString &formName) const
{
    const auto it = windows.constFind(formName);
    return it == windows.constEnd() ? nullptr : &it.value();
}

QWidget *TMainBarLinks::instance(const QString &formName) const
{
    const TBarWindowLink *link = find(formName);
    return link && link->instance ? link->instance() : nullptr;
}

bool TMainBarLinks::isShown(const QString &formName) const
{
    const QWidget *window = instance(formName);
    return window && window->isVisible();
}
