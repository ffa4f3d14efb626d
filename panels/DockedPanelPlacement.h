#pragma once

#include "panels/DockedPanelEntry.h"

#include <QLoggingCategory>
#include <QPoint>
#include <QRect>

class IniFile;
class QTableView;

Q_DECLARE_LOGGING_CATEGORY(lcPanelFrame)

// Where a docked panel is placed when it is created, and the Setting.ini
// keys its place, pane and grid column widths are kept under.

struct DockedPanelGeometry
{
    QRect rect;    // on the screen
    int pane = -1; // the extra pane's size; -1 when the panel has none
};

// The place of a panel at its creation, from [FormSetting] of the settings
// file, the main bar's top-left on the screen given.
//  - Panels that follow Reload start at their screen mode 1 place (relative
//    to the bar). Reload 1 (the default when the key is missing): ScreenMode
//    (default 1) 2 takes the screen mode 2 place where the panel has one; any
//    other mode keeps the mode 1 place. Reload 0: each stored key of 0 or
//    more replaces its part ("_L" and "_T" relative to the bar). Any other
//    Reload keeps the mode 1 place.
//  - The other panels start at their default screen place and take each
//    stored key of 0 or more, whatever Reload says.
DockedPanelGeometry placeDockedPanel(const DockedPanelEntry &entry, const IniFile &settings,
                                     const QPoint &barTopLeft);

// A form's stored place keys in [FormSetting]: "_L" and "_T" relative to the
// bar, "_W", "_H"; `missing` where a key is missing.
struct StoredFormPlace
{
    int left = -1;
    int top = -1;
    int width = -1;
    int height = -1;
};
StoredFormPlace readFormPlace(const IniFile &settings, const QString &formName, int missing = -1);
// Writes the four keys of a place on the screen, each of them even after a
// failed one; false when any write failed.
bool writeFormPlace(IniFile &settings, const QString &formName, const QRect &rect, const QPoint &barTopLeft);

// The built-in place of a panel that follows Reload in a screen mode: 2
// takes the screen mode 2 place (on the screen) where the panel has one,
// any other mode the screen mode 1 place relative to the bar's top-left.
DockedPanelGeometry builtInDockedPanelPlace(const DockedPanelEntry &entry, int screenMode,
                                            const QPoint &barTopLeft);

// Writes the place ("_L", "_T" relative to the bar, "_W", "_H") and the
// pane key when the panel has one, in that order.
void saveDockedPanelGeometry(const DockedPanelEntry &entry, IniFile &settings, const QRect &rect,
                             int pane, const QPoint &barTopLeft);

// [GridSetting] key of one column: form Tag, grid Tag and column index
// written one after the other (1011013 for column 3 of the list's grid).
QString gridColumnKey(int formTag, int gridTag, int column);

// A column's width, also of a hidden one (the width it shows with again).
int gridColumnWidth(const QTableView *grid, int column);
// Gives a column its width; a hidden column takes it when shown again.
void setGridColumnWidth(QTableView *grid, int column, int width);

// Each stored width of 0 or more replaces its column's width.
void restoreGridColumnWidths(QTableView *grid, int formTag, int gridTag, const IniFile &settings);
void saveGridColumnWidths(const QTableView *grid, int formTag, int gridTag, IniFile &settings);
