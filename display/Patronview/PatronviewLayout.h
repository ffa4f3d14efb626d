#pragma once

#include "display/DisplayDesign.h"

#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <Qt>

#include <initializer_list>

// The design of one Patronview window (see DisplayDesign).
struct PatronviewLayout : DisplayDesign
{
    // One column of a list: the controls of rows 1, 2, ... from the top.
    struct Column
    {
        QStringList names;
        int left = 0;
        int width = 0;
        int pixelSize = 0;
    };
    // A list of rows of the same height: the number ("1 :"), the name and
    // the status of each row.
    struct Rows
    {
        QList<int> tops;
        int height = 0;
        QColor color;
        Column numbers;
        Column names;
        Column statuses;
    };

    // The shorthand of the layout tables' columns.
    static Column column(std::initializer_list<const char *> names, int left, int width, int pixelSize)
    {
        Column c{{}, left, width, pixelSize};
        for (const char *name : names)
            c.names.append(QString::fromLatin1(name));
        return c;
    }

    QString formName;
    QSize clientSize;
    QString caption;
    // Whether the window snaps to the screen's edges when dragged.
    bool snapsToScreenEdges = false;
    // Whether the window's bare background and the pharmacy name drag it
    // too (the clock always does).
    bool backgroundAndNameDrag = false;

    Text clock;
    Text pharmacy;

    Box completionBox;
    Panel completionPanel;
    Text bigName;
    Text honorific;
    Text message;

    Box listBox;
    Panel completedPanel;
    Text completedHeader;
    Rows completedRows;
    Panel waitingPanel;
    Text waitingCount;
    Rows waitingRows;

    Box noticeBox;
    Panel noticePanel;
    Text notice1;
    Text notice2;
};
