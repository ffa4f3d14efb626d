#pragma once

#include "display/Patronview/PatronviewForm.h"

#include <QPointer>

// The 1920x1080 layout of the shared customer display ([FormSetting]
// ScreenSize 1). Its bare background, the clock and the pharmacy name drag
// it, it snaps to the screen's edges, and it writes its place when it closes.
class Tfrm_custom1080 : public PatronviewForm
{
    Q_OBJECT

public:
    explicit Tfrm_custom1080(QWidget *parent = nullptr);

    static const PatronviewLayout &Layout();

    // The close: writes Left and Top as after a drag.
    void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;
};

extern QPointer<Tfrm_custom1080> frm_custom1080;
