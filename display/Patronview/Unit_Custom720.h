#pragma once

#include "display/Patronview/PatronviewForm.h"

#include <QPointer>

// The 1280x720 layout of the shared customer display ([FormSetting]
// ScreenSize 2). Only the clock drags it; it does not snap, and it writes
// nothing when it closes.
class Tfrm_custom720 : public PatronviewForm
{
    Q_OBJECT

public:
    explicit Tfrm_custom720(QWidget *parent = nullptr);

    static const PatronviewLayout &Layout();
};

extern QPointer<Tfrm_custom720> frm_custom720;
