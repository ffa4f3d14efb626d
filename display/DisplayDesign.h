#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <Qt>

class GridLabel;
class Panel;
class QWidget;
class RoundedBox;

// The design of the display windows' controls: where each box, panel and
// text lies, its size, font and colours. Places are in the parent's
// coordinates; font sizes are character heights in pixels.
struct DisplayDesign
{
    struct Text
    {
        QString name;
        QRect place;
        int pixelSize = 0;
        QColor color;
        Qt::Alignment alignment = Qt::AlignCenter;
        QString text; // the design text
        bool wordWrap = false;
        QColor background; // the window's text background when invalid
        QColor border;     // a 1-pixel line of this colour; none when invalid
    };
    // A plain borderless panel.
    struct Panel
    {
        QString name;
        QRect place;
    };
    // A rounded background box.
    struct Box
    {
        QString name;
        QRect place;
    };

    // The shorthand of the layout tables.
    static Text text(const char *name, const QRect &place, int pixelSize, const QColor &color,
                     Qt::Alignment alignment = Qt::AlignHCenter, const QString &designText = QString(),
                     bool wordWrap = false)
    {
        return {QString::fromLatin1(name), place, pixelSize, color, alignment, designText, wordWrap, {}, {}};
    }
};

// Makes the controls of a display window. `background` is the window's
// colour: the fill of boxes and panels and the background of texts that
// have none of their own. Every box has a 4-pixel silver border, corner
// rounding 5 and an inner margin of 8. Texts use the display fonts
// (DisplayFonts) and are vertically centred.
namespace DisplayControls {

void setColors(QWidget *widget, const QColor &background, const QColor &text = QColor());
GridLabel *addText(QWidget *parent, const DisplayDesign::Text &design, const QColor &background,
                   bool statusFont = false);
RoundedBox *addBox(QWidget *parent, const DisplayDesign::Box &design, const QColor &background);
Panel *addPanel(QWidget *parent, const DisplayDesign::Panel &design, const QColor &background);

} // namespace DisplayControls
