// Where the panels are placed at creation, and the keys their places and
// column widths are kept under, on a real Setting.ini.
#include "core/Unit_Const.h"
#include "core/platform/IniFile.h"
#include "panels/DockedPanelPlacement.h"
#include "support/TempDrive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTableWidget>

namespace {

// Path of the settings file on the temporary drive. The tests expect `ProgramDir + "Setting.ini"`
// to name this same file, since they write here and read through `ProgramDir`.
const QString SettingFile = QStringLiteral("RT4400V6/Contents/TolvanePlus/Setting.ini");
// The bar's top-left. Built-in places and stored keys are offsets from it. For example, the list's
// mode 1 place (0, 459) lands at (100, 509), and stored L=10, T=20 land at (110, 70).
const QPoint Bar(100, 50);

// Runs each test on a temporary drive with the program folder already made, so `writeFile` and
// `IniFile` have a folder to write into.
class DockedPanelPlacementTest : public TempDriveTest
{
protected:
    DockedPanelPlacementTest() { QDir().mkpath(drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus"))); }

    // Places one panel from a given Setting.ini. A null `setting` means no file at all. `form`
    // must be known to `dockedPanelEntry`, because its result is dereferenced without a check.
    DockedPanelGeometry place(const char *form, const QByteArray &setting)
    {
        // The cases run one after another in a single test, so without this removal the keys of
        // one case would still be in the file for the next.
        QFile::remove(drive.path(SettingFile));
        if (!setting.isNull())
            drive.writeFile(SettingFile, setting);
        return placeDockedPanel(*dockedPanelEntry(QString::fromLatin1(form)),
                                IniFile(ProgramDir + QStringLiteral("Setting.ini")), Bar);
    }
};

TEST_F(DockedPanelPlacementTest, PlacesByReloadScreenModeAndStoredKeys)
{
    // The list's stored place. These keys are only read when Reload is 0.
    const QByteArray stored = "frm_Main_List_L=10\r\nfrm_Main_List_T=20\r\n"
                              "frm_Main_List_W=300\r\nfrm_Main_List_H=200\r\n";
    struct Case
    {
        const char *what;
        const char *form;
        QByteArray setting; // null: no Setting.ini at all
        QRect rect;
        // -1 for a panel without a second measure. For the detail it is the right pane's width
        // (245 by default). For the sales history it is the stored Align value.
        int pane;
    } cases[] = {
        // The list: mode 1 (0, 459) 657 x 290 from the bar, mode 2 (454, 405) 570 x 363.
        {"no file: built-in mode 1", "frm_Main_List", QByteArray(), {100, 509, 657, 290}, -1},
        {"no [FormSetting]", "frm_Main_List", "[GridSetting]\r\n1011010=5\r\n", {100, 509, 657, 290}, -1},
        {"Reload 1, mode 2, keys ignored", "frm_Main_List",
         "[FormSetting]\r\nReload=1\r\nScreenMode=2\r\n" + stored, {454, 405, 570, 363}, -1},
        {"Reload missing, mode 2", "frm_Main_List", "[FormSetting]\r\nScreenMode=2\r\n",
         {454, 405, 570, 363}, -1},
        {"Reload not a number", "frm_Main_List", "[FormSetting]\r\nReload=yes\r\nScreenMode=2\r\n",
         {454, 405, 570, 363}, -1},
        {"Reload 1, mode 3", "frm_Main_List", "[FormSetting]\r\nReload=1\r\nScreenMode=3\r\n" + stored,
         {100, 509, 657, 290}, -1},
        {"Reload 0: stored, relative to the bar", "frm_Main_List",
         "[FormSetting]\r\nReload=0\r\nScreenMode=2\r\n" + stored, {110, 70, 300, 200}, -1},
        {"Reload 0, no keys", "frm_Main_List", "[FormSetting]\r\nReload=0\r\n", {100, 509, 657, 290}, -1},
        {"Reload 0, negative left, zero width", "frm_Main_List",
         "[FormSetting]\r\nReload=0\r\nfrm_Main_List_L=-30\r\nfrm_Main_List_W=0\r\n", {100, 509, 0, 290}, -1},
        {"Reload 2", "frm_Main_List", "[FormSetting]\r\nReload=2\r\n" + stored, {100, 509, 657, 290}, -1},
        // The card panel has no mode 2 place of its own.
        {"card panel in mode 2", "frm_CardCash", "[FormSetting]\r\nReload=1\r\nScreenMode=2\r\n",
         {812, 148, 312, 361}, -1},
        // The detail's right pane.
        {"detail mode 1", "frm_Main_Detail", QByteArray(), {100, 148, 584, 361}, 245},
        {"detail mode 2", "frm_Main_Detail", "[FormSetting]\r\nScreenMode=2\r\n", {0, 98, 454, 670}, 1},
        {"detail stored pane", "frm_Main_Detail",
         "[FormSetting]\r\nReload=0\r\nfrm_Main_Detail_A=300\r\nfrm_Main_Detail_H=400\r\n",
         {100, 148, 584, 400}, 300},
        {"detail negative pane", "frm_Main_Detail", "[FormSetting]\r\nReload=0\r\nfrm_Main_Detail_A=-1\r\n",
         {100, 148, 584, 361}, 245},
        // Panels that ignore Reload: defaults on the screen, else their keys.
        {"sales defaults", "frm_SaleHistory", QByteArray(), {200, 200, 516, 581}, 257},
        {"sales keys in mode 2", "frm_SaleHistory",
         "[FormSetting]\r\nReload=1\r\nScreenMode=2\r\nfrm_SaleHistory_L=10\r\nfrm_SaleHistory_T=-5\r\n"
         "frm_SaleHistory_W=0\r\nfrm_SaleHistory_H=100\r\nfrm_SaleHistory_Align=0\r\n",
         {110, 200, 0, 100}, 0},
        {"guidance left of the bar", "frm_TakeMedi", "[FormSetting]\r\nfrm_TakeMedi_L=-30\r\nfrm_TakeMedi_T=0\r\n",
         {200, 50, 457, 627}, -1},
        {"stock receipts defaults", "frm_Order", "[FormSetting]\r\nReload=0\r\n", {200, 200, 441, 638}, -1},
    };
    // Every case goes through `place`. `what` names the failing case in the report, since the loop
    // does not stop at the first mismatch.
    for (const Case &c : cases) {
        const DockedPanelGeometry g = place(c.form, c.setting);
        EXPECT_EQ(g.rect, c.rect) << c.what;
        EXPECT_EQ(g.pane, c.pane) << c.what;
    }
}

// A place is saved as offsets from the bar. (70, 300) with the bar at (100, 50) gives L=-30 and
// T=250. Reading it back, the negative L falls back to the default x 200, while T gives 250 + 50 =
// 300.
TEST_F(DockedPanelPlacementTest, StoresThePlaceRelativeToTheBar)
{
    IniFile settings(ProgramDir + QStringLiteral("Setting.ini"));
    saveDockedPanelGeometry(*dockedPanelEntry(QStringLiteral("frm_SaleHistory")), settings,
                            QRect(70, 300, 516, 581), 240, Bar);
    // Exact bytes: the section header, CRLF line ends, and the order L, T, W, H, Align.
    EXPECT_EQ(drive.readFile(SettingFile), "[FormSetting]\r\nfrm_SaleHistory_L=-30\r\nfrm_SaleHistory_T=250\r\n"
                                           "frm_SaleHistory_W=516\r\nfrm_SaleHistory_H=581\r\n"
                                           "frm_SaleHistory_Align=240\r\n");
    // A place left of the bar comes back as a missing key: the default.
    EXPECT_EQ(placeDockedPanel(*dockedPanelEntry(QStringLiteral("frm_SaleHistory")), settings, Bar).rect,
              QRect(200, 300, 516, 581));
}

TEST_F(DockedPanelPlacementTest, ColumnWidthsKeepHiddenColumnsAndNeverCollide)
{
    // The key joins the two numbers and the column index as text: 101, 101, 3 gives "1011013".
    EXPECT_EQ(gridColumnKey(101, 101, 3), QStringLiteral("1011013"));
    // (102, 101, 0) gives "1021010" and (102, 102, 0) gives "1021020", so swapping the numbers
    // cannot land two grids on one key.
    EXPECT_NE(gridColumnKey(102, 101, 0), gridColumnKey(102, 102, 0));

    QTableWidget grid(1, 4);
    grid.setColumnWidth(0, 50);
    grid.setColumnWidth(1, 60);
    grid.setColumnWidth(2, 80);
    grid.setColumnWidth(3, 90);
    // Hidden after its width is set, so the 80 must survive the hiding.
    grid.setColumnHidden(2, true);
    IniFile settings(ProgramDir + QStringLiteral("Setting.ini"));
    saveGridColumnWidths(&grid, 102, 101, settings);
    EXPECT_EQ(settings.readInteger(QStringLiteral("GridSetting"), QStringLiteral("1021012"), -1), 80);
    // Qt reports 0 as the width of a hidden column; `gridColumnWidth` gives the 80 the column
    // keeps.
    EXPECT_EQ(gridColumnWidth(&grid, 2), 80);
    EXPECT_TRUE(grid.isColumnHidden(2));

    // Column 0 stored as 0 and column 3 as -1, to show that 0 is applied and a negative width is
    // skipped.
    settings.writeInteger(QStringLiteral("GridSetting"), QStringLiteral("1021010"), 0);
    settings.writeInteger(QStringLiteral("GridSetting"), QStringLiteral("1021013"), -1);
    QTableWidget again(1, 4);
    again.setColumnWidth(3, 33);
    again.setColumnHidden(2, true);
    // Applied to a grid whose column 2 is already hidden. The stored 80 still reaches it, and
    // shows once the column is unhidden.
    restoreGridColumnWidths(&again, 102, 101, settings);
    EXPECT_EQ(again.columnWidth(0), 0) << "a stored 0 counts";
    EXPECT_EQ(again.columnWidth(1), 60);
    EXPECT_EQ(again.columnWidth(3), 33) << "a negative one does not";
    again.setColumnHidden(2, false);
    EXPECT_EQ(again.columnWidth(2), 80);

    // The other grid of the same form has keys of its own.
    QTableWidget other(1, 4);
    other.setColumnWidth(1, 44);
    // Keys 102, 102 were never written, so the width 44 set before the restore stays.
    restoreGridColumnWidths(&other, 102, 102, settings);
    EXPECT_EQ(other.columnWidth(1), 44);
}

} // namespace
