/*
 * Builds the table of docked panels once, on first use, and answers lookups by form name. A helper
 * fills the parts every panel shares, then each panel's entry adds its own screen mode 2 place,
 * pane, kept grids and flags before it is appended. The list is a function-local static, so the
 * references and pointers handed out stay valid for the rest of the run, and the table keeps the
 * order of the appends below.
 */
#include "panels/DockedPanelEntry.h"

namespace {

// ByReload panels take their places from the Reload and ScreenMode keys; ByKeys panels take a
// fixed screen place with their stored keys laid over it.
enum class Placing { ByReload, ByKeys };

// An entry with the parts every panel has: its drag group box holds its
// close picture `img1` (the action bar, without a main-bar button, has none).
DockedPanelEntry panel(const char *formName, int tag, const char *barButton, const char *dragBox,
                      Placing placing, const QRect &place)
{
    DockedPanelEntry entry;
    entry.formName = QString::fromLatin1(formName);
    entry.tag = tag;
    entry.barButton = QString::fromLatin1(barButton);
    entry.dragBoxes = {QString::fromLatin1(dragBox)};
    // fromLatin1 of "" gives an empty string, so this test is what leaves the action bar without a
    // close picture.
    if (!entry.barButton.isEmpty())
        entry.closePictures = {{entry.dragBoxes.first(), QStringLiteral("img1")}};
    entry.followsReload = placing == Placing::ByReload;
    entry.place = place;
    return entry;
}

QList<DockedPanelEntry> buildEntries()
{
    using Grid = DockedPanelEntry::KeptGrid;
    using Pane = DockedPanelEntry::Pane;
    // Any field a panel does not set keeps the struct's default: no mode 2 place, no pane, no kept
    // grids, a white background.
    QList<DockedPanelEntry> entries;

    // The panels of the screen modes' built-in layouts: places relative to
    // the bar in screen mode 1, on the screen in screen mode 2.
    DockedPanelEntry list = panel("frm_Main_List", 101, "btn_Main_List", "grp1", Placing::ByReload,
                                 {0, 459, 657, 290});
    list.modeTwoPlace = QRect(454, 405, 570, 363);
    list.grids = {Grid{QStringLiteral("rldbgrd1"), 101}};
    entries.append(list);

    DockedPanelEntry detail = panel("frm_Main_Detail", 102, "btn_Main_Detail", "grp1",
                                   Placing::ByReload, {0, 98, 584, 361});
    // The detail panel is dragged by a second group box, grp2, which gets its own close picture
    // img2, so it ends up with two.
    detail.dragBoxes.append(QStringLiteral("grp2"));
    detail.closePictures.append({QStringLiteral("grp2"), QStringLiteral("img2")});
    detail.modeTwoPlace = QRect(0, 98, 454, 670);
    // The key "_A" is appended to the form name, giving "frm_Main_Detail_A"; pnl2's width is kept
    // (height false), starting at 245 in mode 1 and at 1 in mode 2.
    detail.pane = Pane{QStringLiteral("_A"), QStringLiteral("pnl2"), false};
    detail.panePlace = 245;
    detail.paneModeTwoPlace = 1;
    // The grid tags feed the column keys: column 0 of rlgrd2 is stored under "1021020".
    detail.grids = {Grid{QStringLiteral("rlgrd1"), 101}, Grid{QStringLiteral("rlgrd2"), 102}};
    entries.append(detail);

    DockedPanelEntry notes = panel("frm_Main_Sub", 103, "btn_Main_Sub", "grp2", Placing::ByReload,
                                  {657, 459, 367, 290});
    notes.modeTwoPlace = QRect(582, 98, 442, 307);
    entries.append(notes);

    // No screen mode 2 place of its own: the mode 1 place stands.
    entries.append(panel("frm_CardCash", 104, "btn_CardCash", "grp3", Placing::ByReload,
                       {712, 98, 312, 361}));

    // With no bar button this panel gets no close picture, and setBarButtonLit returns without
    // looking for a button.
    DockedPanelEntry actionBar = panel("frm_Button", 108, "", "grp1", Placing::ByReload,
                                      {584, 98, 128, 361});
    actionBar.modeTwoPlace = QRect(454, 98, 128, 307);
    entries.append(actionBar);

    // The panels that place themselves from their keys alone: default places
    // on the screen.
    DockedPanelEntry guidance = panel("frm_TakeMedi", 105, "btn_TakeMedi", "grp1", Placing::ByKeys,
                                     {200, 200, 457, 627});
    guidance.passesWindowPosChanged = true;
    entries.append(guidance);

    DockedPanelEntry approval = panel("frm_Approval", 106, "btn_Approval", "grp1", Placing::ByKeys,
                                     {200, 200, 441, 638});
    approval.grids = {Grid{QStringLiteral("rldbgrd1"), 100}};
    approval.passesWindowPosChanged = true;
    // In this table only the approval panel takes the button-face background.
    approval.whiteBackground = false;
    entries.append(approval);

    DockedPanelEntry sales = panel("frm_SaleHistory", 109, "btn_SaleHistory", "grp1", Placing::ByKeys,
                                  {200, 200, 516, 581});
    // "_Align" keeps pnl4's height; with no stored key the pane starts at 257.
    sales.pane = Pane{QStringLiteral("_Align"), QStringLiteral("pnl4"), true};
    sales.panePlace = 257;
    sales.grids = {Grid{QStringLiteral("rldbgrd1"), 101}, Grid{QStringLiteral("rldbgrd2"), 100}};
    sales.passesWindowPosChanged = true;
    entries.append(sales);

    DockedPanelEntry receipts = panel("frm_Order", 110, "btn_Order", "grp1", Placing::ByKeys,
                                     {200, 200, 441, 638});
    receipts.grids = {Grid{QStringLiteral("advclmngrd1"), 100}};
    entries.append(receipts);

    return entries;
}

} // namespace

const QList<DockedPanelEntry> &dockedPanelEntries()
{
    // Built on the first call only; later calls return the same list.
    static const QList<DockedPanelEntry> entries = buildEntries();
    return entries;
}

const DockedPanelEntry *dockedPanelEntry(const QString &formName)
{
    // A linear, case-sensitive search; the first entry with the name wins.
    for (const DockedPanelEntry &entry : dockedPanelEntries()) {
        if (entry.formName == formName)
            return &entry;
    }
    // DockedPanel's constructor turns this null into an empty entry and logs a warning.
    return nullptr;
}
