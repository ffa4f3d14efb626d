#pragma once

#include "core/ui/SnapWindow.h"

#include <QPointer>

// The 1x1 auxiliary form. Shown and closed at once after a layout, it makes
// the window snapping recompute which panels are glued to the main bar.
class Tfrm_Dummy : public SnapWindow
{
    Q_OBJECT

public:
    explicit Tfrm_Dummy(QWidget *parent = nullptr);
    ~Tfrm_Dummy() override;

protected:
    void showEvent(QShowEvent *event) override;
};

// The latest instance; earlier ones are forgotten, not freed (the
// application frees them when it ends).
extern QPointer<Tfrm_Dummy> frm_Dummy;

// Creates a new instance and shows it.
void FormOpen_Dummy();
