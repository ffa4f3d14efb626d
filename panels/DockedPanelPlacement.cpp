/*
 * Turns a panel's table entry and the [FormSetting] keys into its starting geometry, and writes
 * its place, pane and grid column widths back into [FormSetting] and [GridSetting]. Left and top
 * are kept relative to the main bar's top-left: reading adds the bar's position and writing
 * subtracts it, so a stored panel follows the bar. Warnings go to the lcPanelFrame category, which
 * the frame also logs to.
 */
#include "panels/DockedPanelPlacement.h"

#include "core/Unit_Const.h"
#include "core/platform/IniFile.h"

#include <QHeaderView>
#include <QLoggingCategory>
#include <QTableView>

Q_LOGGING_CATEGORY(lcPanelFrame, "tolvane.panels.frame")

namespace {

const QString FormSection = QStringLiteral("FormSetting");
const QString GridSection = QStringLiteral("GridSetting");

// Lays the stored keys over geometry one part at a time; a missing key reads as -1 and leaves its
// part as it was. With the bar at (100, 50) and only _L 30 stored, the left becomes 130 and width,
// top and height stay; moveLeft keeps the width, setWidth keeps the left.
void applyStoredKeys(const DockedPanelEntry &entry, const IniFile &settings, const QPoint &bar,
                     DockedPanelGeometry &geometry)
{
    const StoredFormPlace stored = readFormPlace(settings, entry.formName);
    if (stored.left >= 0)
        geometry.rect.moveLeft(bar.x() + stored.left);
    if (stored.top >= 0)
        geometry.rect.moveTop(bar.y() + stored.top);
    if (stored.width >= 0)
        geometry.rect.setWidth(stored.width);
    if (stored.height >= 0)
        geometry.rect.setHeight(stored.height);
    // The pane key is read only when the entry has a pane; a stored value of 0 or more replaces
    // the pane size.
    if (entry.pane) {
        const int pane = settings.readInteger(FormSection, entry.formName + entry.pane->key, -1);
        if (pane >= 0)
            geometry.pane = pane;
    }
}

} // namespace

StoredFormPlace readFormPlace(const IniFile &settings, const QString &formName, int missing)
{
    return {settings.readInteger(FormSection, formName + QStringLiteral("_L"), missing),
            settings.readInteger(FormSection, formName + QStringLiteral("_T"), missing),
            settings.readInteger(FormSection, formName + QStringLiteral("_W"), missing),
            settings.readInteger(FormSection, formName + QStringLiteral("_H"), missing)};
}

bool writeFormPlace(IniFile &settings, const QString &formName, const QRect &rect, const QPoint &barTopLeft)
{
    bool written =
        settings.writeInteger(FormSection, formName + QStringLiteral("_L"), rect.x() - barTopLeft.x());
    written &= settings.writeInteger(FormSection, formName + QStringLiteral("_T"), rect.y() - barTopLeft.y());
    written &= settings.writeInteger(FormSection, formName + QStringLiteral("_W"), rect.width());
    written &= settings.writeInteger(FormSection, formName + QStringLiteral("_H"), rect.height());
    return written;
}

DockedPanelGeometry placeDockedPanel(const DockedPanelEntry &entry, const IniFile &settings,
                                     const QPoint &barTopLeft)
{
    DockedPanelGeometry geometry;
    // For keyed panels entry.place is a screen place and is not moved by the bar before the keys
    // are laid over it.
    if (!entry.followsReload) {
        geometry = {entry.place, entry.pane ? entry.panePlace : -1};
        applyStoredKeys(entry, settings, barTopLeft, geometry);
        return geometry;
    }

    // The mode 1 place is the start for every Reload value, so a Reload other than 0 or 1 ends
    // here unchanged.
    geometry = builtInDockedPanelPlace(entry, 1, barTopLeft);
    const int reload = settings.readInteger(FormSection, QStringLiteral("Reload"), ReloadDefault);
    if (reload == 1) {
        // ScreenMode is read only under Reload 1; a mode other than 2, or a panel without a mode 2
        // place, gives the mode 1 place again.
        const int mode = settings.readInteger(FormSection, QStringLiteral("ScreenMode"), 1);
        geometry = builtInDockedPanelPlace(entry, mode, barTopLeft);
    } else if (reload == 0) {
        // Reload 0: a part with no stored key keeps its built-in mode 1 value.
        applyStoredKeys(entry, settings, barTopLeft, geometry);
    }
    return geometry;
}

DockedPanelGeometry builtInDockedPanelPlace(const DockedPanelEntry &entry, int screenMode,
                                            const QPoint &barTopLeft)
{
    // Mode 2 places are screen coordinates with no bar offset: the list panel sits at (454, 405,
    // 570, 363) wherever the bar is.
    if (screenMode == 2 && entry.modeTwoPlace)
        return {*entry.modeTwoPlace, entry.pane ? entry.paneModeTwoPlace : -1};
    // With the bar at (10, 20), the list's mode 1 place (0, 459, 657, 290) becomes (10, 479, 657,
    // 290).
    return {entry.place.translated(barTopLeft), entry.pane ? entry.panePlace : -1};
}

void saveDockedPanelGeometry(const DockedPanelEntry &entry, IniFile &settings, const QRect &rect,
                             int pane, const QPoint &barTopLeft)
{
    bool written = writeFormPlace(settings, entry.formName, rect, barTopLeft);
    // The pane size is written as passed, -1 included when the pane widget is missing; the reading
    // side ignores values below 0.
    if (entry.pane)
        written &= settings.writeInteger(FormSection, entry.formName + entry.pane->key, pane);
    if (!written)
        qCWarning(lcPanelFrame) << "cannot store the place of" << entry.formName << "in"
                                << settings.fileName();
}

QString gridColumnKey(int formTag, int gridTag, int column)
{
    // Plain concatenation with no separator: form 101, grid 101, column 12 gives "10110112".
    return QString::number(formTag) + QString::number(gridTag) + QString::number(column);
}

int gridColumnWidth(const QTableView *grid, int column)
{
    QHeaderView *header = grid->horizontalHeader();
    // A visible column's size is read directly; a hidden one is shown for a moment with signals
    // blocked, so no listener sees the change, then hidden again and the earlier blocking state
    // restored.
    if (!header->isSectionHidden(column))
        return header->sectionSize(column);
    // A hidden section answers 0 but keeps the size it shows with again.
    const bool blocked = header->blockSignals(true);
    header->showSection(column);
    const int width = header->sectionSize(column);
    header->hideSection(column);
    header->blockSignals(blocked);
    return width;
}

void setGridColumnWidth(QTableView *grid, int column, int width)
{
    grid->horizontalHeader()->resizeSection(column, width);
}

void restoreGridColumnWidths(QTableView *grid, int formTag, int gridTag, const IniFile &settings)
{
    // Only columns the header has now are read; a key stored for a column beyond this count is not
    // used.
    const int columns = grid->horizontalHeader()->count();
    for (int column = 0; column < columns; ++column) {
        const int width = settings.readInteger(GridSection, gridColumnKey(formTag, gridTag, column), -1);
        // A missing key reads as -1 and leaves the column at its designed width.
        if (width >= 0)
            setGridColumnWidth(grid, column, width);
    }
}

void saveGridColumnWidths(const QTableView *grid, int formTag, int gridTag, IniFile &settings)
{
    const int columns = grid->horizontalHeader()->count();
    for (int column = 0; column < columns; ++column) {
        // The first failed write logs once and stops, so the later columns keep whatever the file
        // already held.
        if (!settings.writeInteger(GridSection, gridColumnKey(formTag, gridTag, column),
                                   gridColumnWidth(grid, column))) {
            qCWarning(lcPanelFrame) << "cannot store the column widths of grid" << gridTag
                                    << "of form" << formTag << "in" << settings.fileName();
            return;
        }
    }
}
