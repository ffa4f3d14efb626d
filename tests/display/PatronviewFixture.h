#pragma once

#include "DisplayFixture.h"

class GridLabel;
class PatronviewForm;

// Patronview's window on the display fixture's drive.
class PatronviewFixture : public DisplayFixture
{
protected:
    // Opens the window of the layout (1 the 1920x1080 one, 2 the 1280x720
    // one) as the program does and waits for its first activation.
    PatronviewForm *open(int screenSize);

    // The waiting rows' names and states, "name state" each, empty rows left out.
    QStringList waitingRows() const;
    QStringList completedRows() const;

    QPointer<PatronviewForm> form;
};

// "name state" of each row whose texts are not both empty.
QStringList shownRows(const QList<GridLabel *> &names, const QList<GridLabel *> &statuses);
