/*
 * Builds the table of DockedPanelSpec records once and finds one by form name. A helper sets the
 * name, Tag, bar button, first drag box, close picture and placing rule; each panel then adds its
 * screen mode 2 place, pane, kept grids and flags before it is appended. The list lives in a
 * function-local static, so references and pointers into it stay valid for the rest of the run, in
 * the order of the appends below.
 */
#include "panels/DockedPanelSpec.h"

namespace {

// ByReload specs take their places from the Reload and ScreenMode keys; ByKeys specs take a screen
// place with their stored keys over it.
enum class Placing { ByReload, ByKeys };

// An entry with the parts every panel has: its drag group box holds its
// close picture `img1` (the action bar, without a main-bar button, has none).
DockedPanelSpec panel(const char *formName, int tag, const char *barButton, const char *dragBox,
                      Placing placing, const QRect &place)
{
    DockedPanelSpec spec;
    spec.formName = QString::fromLatin1(formName);
    spec.tag = tag;
    spec.barButton = QString::fromLatin1(barButton);
    spec.dragBoxes = {QString::fromLatin1(dragBox)};
    // An empty bar button, as the action bar passes, gives an empty string here and so no close
    // picture.
    if (!spec.barButton.isEmpty())
        spec.closePictures = {{spec.dragBoxes.first(), QStringLiteral("img1")}};
    spec.followsReload = placing == Placing::ByReload;
    spec.place = place;
    return spec;
}

QList<DockedPanelSpec> buildSpecs()
{
    using Grid = DockedPanelSpec::KeptGrid;
    using Pane = DockedPanelSpec::Pane;
    // Fields a panel does not set keep the struct's defaults.
    QList<DockedPanelSpec> specs;

    // The panels of the screen modes' built-in layouts: places relative to
    // the bar in screen mode 1, on the screen in screen mode 2.
    DockedPanelSpec list = panel("frm_Main_List", 101, "btn_Main_List", "grp1", Placing::ByReload,
                                 {0, 459, 657, 290});
    list.modeTwoPlace = QRect(454, 405, 570, 363);
    list.grids = {Grid{QStringLiteral("rldbgrd1"), 101}};
    specs.append(list);

    DockedPanelSpec detail = panel("frm_Main_Detail", 102, "btn_Main_Detail", "grp1",
                                   Placing::ByReload, {0, 98, 584, 361});
    // A second drag box, grp2, with its own close picture img2: the detail panel has two close
    // pictures.
    detail.dragBoxes.append(QStringLiteral("grp2"));
    detail.closePictures.append({QStringLiteral("grp2"), QStringLiteral("img2")});
    detail.modeTwoPlace = QRect(0, 98, 454, 670);
    // The pane key "_A" follows the form name; pnl2's width is kept, starting at 245 in mode 1 and
    // 1 in mode 2.
    detail.pane = Pane{QStringLiteral("_A"), QStringLiteral("pnl2"), false};
    detail.panePlace = 245;
    detail.paneModeTwoPlace = 1;
    // Column 0 of rlgrd2 is keyed "1021020": form Tag, grid Tag, column.
    detail.grids = {Grid{QStringLiteral("rlgrd1"), 101}, Grid{QStringLiteral("rlgrd2"), 102}};
    specs.append(detail);

    DockedPanelSpec notes = panel("frm_Main_Sub", 103, "btn_Main_Sub", "grp2", Placing::ByReload,
                                  {657, 459, 367, 290});
    notes.modeTwoPlace = QRect(582, 98, 442, 307);
    specs.append(notes);

    // No screen mode 2 place of its own: the mode 1 place stands.
    specs.append(panel("frm_CardCash", 104, "btn_CardCash", "grp3", Placing::ByReload,
                       {712, 98, 312, 361}));

    // An empty bar button: no close picture and no main-bar button to light.
    DockedPanelSpec actionBar = panel("frm_Button", 108, "", "grp1", Placing::ByReload,
                                      {584, 98, 128, 361});
    actionBar.modeTwoPlace = QRect(454, 98, 128, 307);
    specs.append(actionBar);

    // The panels that place themselves from their keys alone: default places
    // on the screen.
    DockedPanelSpec guidance = panel("frm_TakeMedi", 105, "btn_TakeMedi", "grp1", Placing::ByKeys,
                                     {200, 200, 457, 627});
    guidance.passesWindowPosChanged = true;
    specs.append(guidance);

    DockedPanelSpec approval = panel("frm_Approval", 106, "btn_Approval", "grp1", Placing::ByKeys,
                                     {200, 200, 441, 638});
    approval.grids = {Grid{QStringLiteral("rldbgrd1"), 100}};
    approval.passesWindowPosChanged = true;
    // In this table only the approval panel turns the white background off.
    approval.whiteBackground = false;
    specs.append(approval);

    DockedPanelSpec sales = panel("frm_SaleHistory", 109, "btn_SaleHistory", "grp1", Placing::ByKeys,
                                  {200, 200, 516, 581});
    // "_Align" keeps pnl4's height, 257 until a key is stored.
    sales.pane = Pane{QStringLiteral("_Align"), QStringLiteral("pnl4"), true};
    sales.panePlace = 257;
    sales.grids = {Grid{QStringLiteral("rldbgrd1"), 101}, Grid{QStringLiteral("rldbgrd2"), 100}};
    sales.passesWindowPosChanged = true;
    specs.append(sales);

    DockedPanelSpec receipts = panel("frm_Order", 110, "btn_Order", "grp1", Placing::ByKeys,
                                     {200, 200, 441, 638});
    receipts.grids = {Grid{QStringLiteral("advclmngrd1"), 100}};
    specs.append(receipts);

    return specs;
}

} // namespace

const QList<DockedPanelSpec> &dockedPanelSpecs()
{
    // Built on the first call; every later call returns the same list.
    static const QList<DockedPanelSpec> specs = buildSpecs();
    return specs;
}

const DockedPanelSpec *dockedPanelSpec(const QString &formName)
{
    // Linear, case-sensitive comparison; the first matching spec is returned.
    for (const DockedPanelSpec &spec : dockedPanelSpecs()) {
        if (spec.formName == formName)
            return &spec;
    }
    // Null for a name not in the table.
    return nullptr;
}
