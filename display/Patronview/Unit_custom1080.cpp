/*
 * Builds the 1920x1080 design of the shared customer display, made once and passed to
 * PatronviewForm. The window writes its place whenever it is asked to close: closeEvent calls
 * FormClose before the base class handles the event.
 */
#include "display/Patronview/Unit_custom1080.h"

#include <QCloseEvent>

// Set by the program start; QPointer turns it null once the window is deleted.
QPointer<Tfrm_custom1080> frm_custom1080;

namespace {

const QColor kLightBlue(0x99, 0xC1, 0xEE);
const QColor kGrey(0xAF, 0xAF, 0xAF);

PatronviewLayout makeLayout()
{
    using L = PatronviewLayout;
    PatronviewLayout l;
    l.formName = QStringLiteral("frm_custom1080");
    l.clientSize = QSize(1920, 1080);
    l.caption = QStringLiteral("고객화면");
    // Both flags are true here, so the constructor adds drag handles for the background and the
    // pharmacy name and turns snapping on.
    l.snapsToScreenEdges = true;
    l.backgroundAndNameDrag = true;

    l.clock = L::text("wlbl1", {28, 20, 1037, 85}, 60, kLightBlue, Qt::AlignLeft);
    l.pharmacy =
        L::text("wlbl18", {1236, 20, 617, 85}, 60, kLightBlue, Qt::AlignRight, QStringLiteral("○○□□약국"));

    l.completionBox = {QStringLiteral("advsmthxpndrgrp2"), {28, 137, 1271, 668}};
    // Places are relative to the parent; for example, the big name sits at 19, 8 inside this
    // panel, which sits at 24, 24 inside the box placed at 28, 137.
    l.completionPanel = {QStringLiteral("pnl2"), {24, 24, 1229, 629}};
    l.bigName = L::text("wlblwait0", {19, 8, 1026, 497}, 267, Qt::yellow);
    l.honorific = L::text("wlbl4", {1033, 8, 196, 497}, 160, Qt::white, Qt::AlignLeft);
    l.message = L::text("wlbl3", {19, 475, 1169, 106}, 67, Qt::white);

    l.listBox = {QStringLiteral("advsmthxpndrgrp1"), {1296, 137, 593, 918}};
    l.completedPanel = {QStringLiteral("pnl4"), {20, 24, 553, 325}};
    l.completedHeader =
        L::text("wlbl7", {3, 1, 548, 65}, 60, Qt::white, Qt::AlignHCenter, QStringLiteral("조 제 완 료"));
    // Rows start 80 pixels apart and are 71 high, which leaves 9-pixel gaps.
    l.completedRows.tops = {81, 161, 241};
    l.completedRows.height = 71;
    l.completedRows.color = Qt::yellow;
    // The columns run 14 to 99, 100 to 411 and 412 to 540, so they touch each other inside the
    // 553-wide panel.
    l.completedRows.numbers = L::column({"wlbl19", "wlbl20", "wlbl21"}, 14, 86, 67);
    l.completedRows.names = L::column({"wlblcomp1", "wlblcomp2", "wlblcomp3"}, 100, 312, 67);
    l.completedRows.statuses = L::column({"wlblcomp4", "wlblcomp5", "wlblcomp6"}, 412, 129, 40);

    l.waitingPanel = {QStringLiteral("pnl1"), {20, 384, 553, 485}};
    l.waitingCount = L::text("wlbl5", {3, 1, 548, 65}, 60, Qt::white);
    l.waitingRows.tops = {81, 161, 241, 321, 401};
    l.waitingRows.height = 71;
    l.waitingRows.color = Qt::white;
    l.waitingRows.numbers = L::column({"wlbl11", "wlbl13", "wlbl14", "wlbl16", "wlbl15"}, 14, 86, 67);
    l.waitingRows.names =
        L::column({"wlblwait1", "wlblwait2", "wlblwait3", "wlblwait4", "wlblwait5"}, 100, 312, 67);
    // The status of waiting row n is wlblwait(n + 6).
    l.waitingRows.statuses =
        L::column({"wlblwait7", "wlblwait8", "wlblwait9", "wlblwait10", "wlblwait11"}, 412, 129, 40);

    l.noticeBox = {QStringLiteral("advsmthxpndrgrp3"), {28, 803, 1271, 252}};
    l.noticePanel = {QStringLiteral("pnl3"), {5, 5, 1261, 242}};
    l.notice1 = L::text("wlbl6", {0, 24, 1261, 100}, 53, kGrey, Qt::AlignHCenter,
                        QStringLiteral("처방전의 약품갯수, 투약일수, 조제난이도 등에 따라"));
    l.notice2 = L::text("wlbl2", {0, 116, 1261, 100}, 53, kGrey, Qt::AlignHCenter,
                        QStringLiteral("조제 완료 순서가 접수 순서와 달라 질 수 있습니다."));
    return l;
}

} // namespace

Tfrm_custom1080::Tfrm_custom1080(QWidget *parent) : PatronviewForm(Layout(), parent) { }

const PatronviewLayout &Tfrm_custom1080::Layout()
{
    // Built on the first call, then shared by every window of this type.
    static const PatronviewLayout layout = makeLayout();
    return layout;
}

void Tfrm_custom1080::FormClose()
{
    savePosition();
}

void Tfrm_custom1080::closeEvent(QCloseEvent *event)
{
    // The place is written before the base class handles the close, on every close request,
    // including the pharmacy name's double-click.
    FormClose();
    PatronviewForm::closeEvent(event);
}
