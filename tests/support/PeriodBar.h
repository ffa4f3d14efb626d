#pragma once

#include "core/ui/SnapWindow.h"

#include <QDate>
#include <QDateEdit>

// The part of the main bar the list reads, its two date boxes, as the main
// bar of the process while it lives.
class PeriodBar : public SnapWindow
{
public:
    explicit PeriodBar(const QDate &day)
    {
        setObjectName(QStringLiteral("frm_TolvanePlusMain"));
        dtp1 = new QDateEdit(day, this);
        dtp1->setObjectName(QStringLiteral("dtp1"));
        dtp2 = new QDateEdit(day, this);
        dtp2->setObjectName(QStringLiteral("dtp2"));
        MainBarWindow = this;
    }
    ~PeriodBar() override
    {
        if (MainBarWindow == this)
            MainBarWindow = nullptr;
    }
    QDateEdit *dtp1;
    QDateEdit *dtp2;
};
