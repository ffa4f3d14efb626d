#pragma once

#include <QObject>
#include <QVariant>

// A component's Tag: a number the form gives each of its components, which
// the common look and the grid settings read. Kept as the dynamic property
// "Tag"; a component without one has Tag 0.
inline int componentTag(const QObject *object)
{
    return object ? object->property("Tag").toInt() : 0;
}

inline void setComponentTag(QObject *object, int tag)
{
    if (object)
        object->setProperty("Tag", tag);
}
