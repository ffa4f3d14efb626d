// Compiles only where the layer sees Qt Widgets and the core's own forms.
#include <QWidget>

#include "core/Unit_MsgBox.h"

QWidget *layerProbe()
{
    return nullptr;
}
