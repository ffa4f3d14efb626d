#pragma once

#include <QList>
#include <QRect>
#include <QString>

#include <optional>

// What the docked panels differ in: their names and Tags, their main-bar
// button, drag group boxes and close pictures, their built-in places, the
// extra pane key and the grids whose column widths are kept. One entry per
// panel; the frame reads everything else from here.
struct DockedPanelEntry
{
    struct ClosePicture
    {
        QString groupBox; // the group box it sits in, at the top-right corner
        QString name;
    };
    struct KeptGrid
    {
        QString name;
        int tag = 0;
    };
    // The pane whose size the extra key keeps.
    struct Pane
    {
        QString key;      // "_A", "_Align": appended to the form name
        QString widget;   // the pane's object name
        bool height = false; // its height is kept, else its width
    };

    QString formName; // the form object's name, also the Setting.ini key prefix
    int tag = 0;
    QString barButton; // empty: the panel has none
    QStringList dragBoxes;
    QList<ClosePicture> closePictures;

    // Panels that follow Reload: `place` is the screen mode 1 place relative
    // to the main bar, `modeTwoPlace` the screen mode 2 place on the screen
    // (none: the mode 1 place stands). The others place themselves from
    // their keys alone: `place` is then their default place on the screen.
    bool followsReload = false;
    QRect place;
    std::optional<QRect> modeTwoPlace;

    std::optional<Pane> pane;
    int panePlace = -1;        // with `place`
    int paneModeTwoPlace = -1; // with `modeTwoPlace`

    QList<KeptGrid> grids;
    bool passesWindowPosChanged = false;
    bool whiteBackground = true; // else the system's button face
};

// The entry of a panel by its form name; null for an unknown name.
const DockedPanelEntry *dockedPanelEntry(const QString &formName);
// Every panel's entry, in the order of the table.
const QList<DockedPanelEntry> &dockedPanelEntries();
