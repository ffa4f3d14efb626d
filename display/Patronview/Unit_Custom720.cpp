/*
 * Builds the 1280x720 design of the shared customer display as a table of names, places, font
 * sizes and colours. The table is made once and passed to PatronviewForm by the constructor.
 */
#include "display/Patronview/Unit_Custom720.h"

// Set by the program start; QPointer turns it null once the window is deleted.
QPointer<Tfrm_custom720> frm_custom720;

namespace {

const QColor kLightBlue(0x99, 0xC1, 0xEE);
const QColor kGrey(0xAF, 0xAF, 0xAF);

PatronviewLayout makeLayout()
{
    using L = PatronviewLayout;
    // Places are relative to the parent control; for example, the completion panel sits at 12, 24
    // inside the box placed at 9, 96.
    PatronviewLayout l;
    l.formName = QStringLiteral("frm_custom720");
    l.clientSize = QSize(1280, 720);
    l.caption = QStringLiteral("frm_custom720");
    l.snapsToScreenEdges = false;
    l.backgroundAndNameDrag = false;

    l.clock = L::text("wlbl1", {28, 20, 761, 58}, 40, kLightBlue, Qt::AlignLeft);
    l.pharmacy =
        L::text("wlbl18", {896, 20, 364, 58}, 40, kLightBlue, Qt::AlignRight, QStringLiteral("○○□□약국"));

    l.completionBox = {QStringLiteral("advsmthxpndrgrp2"), {9, 96, 792, 429}};
    l.completionPanel = {QStringLiteral("pnl2"), {12, 24, 757, 381}};
    l.bigName = L::text("wlblwait0", {19, 15, 590, 266}, 160, Qt::yellow);
    l.honorific = L::text("wlbl4", {629, 15, 108, 305}, 93, Qt::white, Qt::AlignLeft);
    l.message = L::text("wlbl3", {19, 291, 711, 70}, 53, Qt::white);

    l.listBox = {QStringLiteral("advsmthxpndrgrp1"), {800, 96, 468, 609}};
    l.completedPanel = {QStringLiteral("pnl3"), {24, 21, 417, 205}};
    l.completedHeader =
        L::text("wlblcomp0", {1, 1, 415, 45}, 40, Qt::white, Qt::AlignHCenter, QStringLiteral("조 제 완 료"));
    // Rows start 52 pixels apart and are 50 high, which leaves a 2-pixel gap between rows.
    l.completedRows.tops = {50, 102, 154};
    l.completedRows.height = 50;
    l.completedRows.color = Qt::yellow;
    // The three columns run 1 to 73, 74 to 308 and 310 to 416, inside the 417-wide panel.
    l.completedRows.numbers = L::column({"wlbl19", "wlbl20", "wlbl21"}, 1, 72, 47);
    l.completedRows.names = L::column({"wlblcomp1", "wlblcomp2", "wlblcomp3"}, 74, 234, 47);
    l.completedRows.statuses = L::column({"wlblcomp4", "wlblcomp5", "wlblcomp6"}, 310, 106, 33);

    l.waitingPanel = {QStringLiteral("pnl1"), {24, 262, 417, 311}};
    l.waitingCount = L::text("wlbl5", {1, 1, 415, 45}, 40, Qt::white);
    l.waitingRows.tops = {52, 104, 156, 208, 260};
    l.waitingRows.height = 50;
    l.waitingRows.color = Qt::white;
    // The list's order, not the digits in the names, decides the row: row 4 is wlbl16 and row 5 is
    // wlbl15.
    l.waitingRows.numbers = L::column({"wlbl11", "wlbl13", "wlbl14", "wlbl16", "wlbl15"}, 1, 72, 47);
    l.waitingRows.names =
        L::column({"wlblwait1", "wlblwait2", "wlblwait3", "wlblwait4", "wlblwait5"}, 74, 234, 47);
    // The status of waiting row n is wlblwait(n + 5).
    l.waitingRows.statuses =
        L::column({"wlblwait6", "wlblwait7", "wlblwait8", "wlblwait9", "wlblwait10"}, 310, 106, 33);

    l.noticeBox = {QStringLiteral("advsmthxpndrgrp3"), {8, 524, 792, 181}};
    l.noticePanel = {QStringLiteral("pnl4"), {5, 5, 782, 171}};
    l.notice1 = L::text("wlbl10", {-1, 19, 782, 70}, 33, kGrey, Qt::AlignHCenter,
                        QStringLiteral("처방전의 약품갯수, 투약일수, 조제난이도 등에 따라"), true);
    l.notice2 = L::text("wlbl9", {0, 79, 782, 70}, 33, kGrey, Qt::AlignHCenter,
                        QStringLiteral("조제 완료 순서가 접수 순서와 달라 질 수 있습니다."), true);
    return l;
}

} // namespace

Tfrm_custom720::Tfrm_custom720(QWidget *parent) : PatronviewForm(Layout(), parent) { }

const PatronviewLayout &Tfrm_custom720::Layout()
{
    // Built on the first call, then shared by every window of this type.
    static const PatronviewLayout layout = makeLayout();
    return layout;
}
