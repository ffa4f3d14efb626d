#include "panels/DockedPanelSpec.h"

namespace {

QList<DockedPanelSpec> buildSpecs()
{
    using Close = DockedPanelSpec::ClosePicture;
    using Grid = DockedPanelSpec::KeptGrid;
    using Pane = DockedPanelSpec::Pane;
    QList<DockedPanelSpec> specs;

    // The panels of the screen modes' built-in layouts.
    DockedPanelSpec list;
    list.formName = QStringLiteral("frm_Main_List");
    list.tag = 101;
    list.barButton = QStringLiteral("btn_Main_List");
    list.dragBoxes = {QStringLiteral("grp1")};
    list.closePictures = {Close{QStringLiteral("grp1"), QStringLiteral("img1")}};
    list.followsReload = true;
    list.place = QRect(0, 459, 657, 290);
    list.modeTwoPlace = QRect(454, 405, 570, 363);
    list.grids = {Grid{QStringLiteral("rldbgrd1"), 101}};
    specs.append(list);

    DockedPanelSpec detail;
    detail.formName = QStringLiteral("frm_Main_Detail");
    detail.tag = 102;
    detail.barButton = QStringLiteral("btn_Main_Detail");
    detail.dragBoxes = {QStringLiteral("grp1"), QStringLiteral("grp2")};
    detail.closePictures = {Close{QStringLiteral("grp1"), QStringLiteral("img1")},
                            Close{QStringLiteral("grp2"), QStringLiteral("img2")}};
    detail.followsReload = true;
    detail.place = QRect(0, 98, 584, 361);
    detail.modeTwoPlace = QRect(0, 98, 454, 670);
    detail.pane = Pane{QStringLiteral("_A"), QStringLiteral("pnl2"), false};
    detail.panePlace = 245;
    detail.paneModeTwoPlace = 1;
    detail.grids = {Grid{QStringLiteral("rlgrd1"), 101}, Grid{QStringLiteral("rlgrd2"), 102}};
    specs.append(detail);

    DockedPanelSpec notes;
    notes.formName = QStringLiteral("frm_Main_Sub");
    notes.tag = 103;
    notes.barButton = QStringLiteral("btn_Main_Sub");
    notes.dragBoxes = {QStringLiteral("grp2")};
    notes.closePictures = {Close{QStringLiteral("grp2"), QStringLiteral("img1")}};
    notes.followsReload = true;
    notes.place = QRect(657, 459, 367, 290);
    notes.modeTwoPlace = QRect(582, 98, 442, 307);
    specs.append(notes);

    DockedPanelSpec cardCash;
    cardCash.formName = QStringLiteral("frm_CardCash");
    cardCash.tag = 104;
    cardCash.barButton = QStringLiteral("btn_CardCash");
    cardCash.dragBoxes = {QStringLiteral("grp3")};
    cardCash.closePictures = {Close{QStringLiteral("grp3"), QStringLiteral("img1")}};
    cardCash.followsReload = true;
    cardCash.place = QRect(712, 98, 312, 361);
    specs.append(cardCash);

    DockedPanelSpec actionBar;
    actionBar.formName = QStringLiteral("frm_Button");
    actionBar.tag = 108;
    actionBar.dragBoxes = {QStringLiteral("grp1")};
    actionBar.followsReload = true;
    actionBar.place = QRect(584, 98, 128, 361);
    actionBar.modeTwoPlace = QRect(454, 98, 128, 307);
    specs.append(actionBar);

    // The panels that place themselves from their keys alone.
    DockedPanelSpec guidance;
    guidance.formName = QStringLiteral("frm_TakeMedi");
    guidance.tag = 105;
    guidance.barButton = QStringLiteral("btn_TakeMedi");
    guidance.dragBoxes = {QStringLiteral("grp1")};
    guidance.closePictures = {Close{QStringLiteral("grp1"), QStringLiteral("img1")}};
    guidance.place = QRect(200, 200, 457, 627);
    guidance.passesWindowPosChanged = true;
    specs.append(guidance);

    DockedPanelSpec approval;
    approval.formName = QStringLiteral("frm_Approval");
    approval.tag = 106;
    approval.barButton = QStringLiteral("btn_Approval");
    approval.dragBoxes = {QStringLiteral("grp1")};
    approval.closePictures = {Close{QStringLiteral("grp1"), QStringLiteral("img1")}};
    approval.place = QRect(200, 200, 441, 638);
    approval.grids = {Grid{QStringLiteral("rldbgrd1"), 100}};
    approval.passesWindowPosChanged = true;
    approval.whiteBackground = false;
    specs.append(approval);

    DockedPanelSpec sales;
    sales.formName = QStringLiteral("frm_SaleHistory");
    sales.tag = 109;
    sales.barButton = QStringLiteral("btn_SaleHistory");
    sales.dragBoxes = {QStringLiteral("grp1")};
    sales.closePictures = {Close{QStringLiteral("grp1"), QStringLiteral("img1")}};
    sales.place = QRect(200, 200, 516, 581);
    sales.pane = Pane{QStringLiteral("_Align"), QStringLiteral("pnl4"), true};
    sales.panePlace = 257;
    sales.grids = {Grid{QStringLiteral("rldbgrd1"), 101}, Grid{QStringLiteral("rldbgrd2"), 100}};
    sales.passesWindowPosChanged = true;
    specs.append(sales);

    DockedPanelSpec receipts;
    receipts.formName = QStringLiteral("frm_Order");
    receipts.tag = 110;
    receipts.barButton = QStringLiteral("btn_Order");
    receipts.dragBoxes = {QStringLiteral("grp1")};
    receipts.closePictures = {Close{QStringLiteral("grp1"), QStringLiteral("img1")}};
    receipts.place = QRect(200, 200, 441, 638);
    receipts.grids = {Grid{QStringLiteral("advclmngrd1"), 100}};
    specs.append(receipts);

    return specs;
}

} // namespace

const QList<DockedPanelSpec> &dockedPanelSpecs()
{
    static const QList<DockedPanelSpec> specs = buildSpecs();
    return specs;
}

const DockedPanelSpec *dockedPanelSpec(const QString &formName)
{
    for (const DockedPanelSpec &spec : dockedPanelSpecs()) {
        if (spec.formName == formName)
            return &spec;
    }
    return nullptr;
}
