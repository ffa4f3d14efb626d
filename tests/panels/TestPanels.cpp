/*
 * Builds the bar and panels that the panel tests open. TestBar lays out a title label that drags
 * it and three glow buttons, and is MainBarWindow while it lives. It registers with the snapping
 * on its non-spontaneous shows. TestPanel reads its table entry to create the named group boxes,
 * grids and pane, and box and grid find them again in the entry's order.
 */
#include "TestPanels.h"

#include "core/platform/Tag.h"
#include "core/widgets/GlowButton.h"

#include <QGroupBox>
#include <QShowEvent>
#include <QTableWidget>

TestBar::TestBar()
{
    setObjectName(QStringLiteral("frm_TolvanePlusMain"));
    m_title = new QLabel(QStringLiteral("톨베인플러스"), this);
    m_title->setObjectName(QStringLiteral("img1"));
    m_title->setGeometry(5, 5, 338, 58);
    addDragHandle(m_title, DragRule::Always);
    int left = 400;
    for (const char *name : {"btn_Main_Detail", "btn_Main_List", "btn_SaleHistory"}) {
        auto *button = new GlowButton(this);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(left, 9, 40, 40);
        button->setPicture(picture(Qt::gray));
        button->setHotPicture(picture(Qt::red));
        button->setDisabledPicture(picture(Qt::blue));
        // Each button starts 43 pixels right of the last, at 400, 443 and 486, which leaves 3
        // pixels between 40-pixel buttons.
        left += 43;
    }
    setGeometry(0, 0, 1024, 98);
    MainBarWindow = this;
}

QPixmap TestBar::picture(Qt::GlobalColor color)
{
    QPixmap pixmap(8, 8);
    pixmap.fill(color);
    return pixmap;
}

TestBar::~TestBar()
{
    // The global is cleared only while it still points here, so a bar set up later stays the main
    // bar.
    if (MainBarWindow == this)
        MainBarWindow = nullptr;
}

void TestBar::showEvent(QShowEvent *event)
{
    SnapWindow::showEvent(event);
    if (event->spontaneous() || !MagneticInstance)
        return;
    MagneticInstance->setSnapWidth(15);
    registerSnapping(0);
}

TestPanel::TestPanel(const QString &formName)
    : DockedPanel(formName)
{
    const QStringList boxes = entry().dragBoxes;
    int top = 3;
    const int height = 200;
    for (const QString &name : boxes) {
        auto *box = new QGroupBox(name, this);
        box->setObjectName(name);
        setComponentTag(box, 9);
        box->setGeometry(3, top, 300, height);
        // The boxes stack without gaps: with two names their tops are 3 and 203.
        top += height;
    }
    QWidget *first = box(0);
    int gridTop = 20;
    for (const DockedPanelEntry::KeptGrid &kept : entry().grids) {
        // The grids go inside the first box, 65 pixels apart; with no drag boxes, first is null.
        auto *table = new QTableWidget(2, 4, first);
        table->setObjectName(kept.name);
        table->setGeometry(5, gridTop, 280, 60);
        gridTop += 65;
    }
    if (entry().pane) {
        auto *pane = new QWidget(first);
        pane->setObjectName(entry().pane->widget);
        pane->setGeometry(5, 150, 100, 40);
    }
}

QGroupBox *TestPanel::box(int index) const
{
    const QStringList boxes = entry().dragBoxes;
    return index < boxes.size() ? findChild<QGroupBox *>(boxes[index]) : nullptr;
}

QTableWidget *TestPanel::grid(int index) const
{
    const auto &grids = entry().grids;
    return index < grids.size() ? findChild<QTableWidget *>(grids[index].name) : nullptr;
}
