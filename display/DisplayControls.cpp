/*
 * Builds the display windows' controls from their design records. Each add function creates a
 * child of the given parent, gives it the design's name and place, and colours it. setColors sets
 * the palette used by texts and other widgets. Texts take their font, alignment, wrapping and
 * optional border from the design.
 */
#include "display/DisplayDesign.h"

#include "core/widgets/GridLabel.h"
#include "core/widgets/Panel.h"
#include "core/widgets/RoundedBox.h"
#include "display/DisplayFonts.h"

namespace DisplayControls {

void setColors(QWidget *widget, const QColor &background, const QColor &text)
{
    // The Window role is the fill. It shows only because auto-fill is switched on below. An
    // invalid text colour leaves the widget's text colour as it was.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    if (text.isValid())
        palette.setColor(QPalette::WindowText, text);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

GridLabel *addText(QWidget *parent, const DisplayDesign::Text &design, const QColor &background,
                   bool statusFont)
{
    auto *label = new GridLabel(design.text, parent);
    label->setObjectName(design.name);
    label->setGeometry(design.place);
    label->setFont(statusFont ? displayStatusFont(design.pixelSize) : displayTextFont(design.pixelSize));
    // Vertical centring is always added. A design of Qt::AlignHCenter becomes centred both ways,
    // and AlignLeft becomes left and vertically centred.
    label->setAlignment(design.alignment | Qt::AlignVCenter);
    label->setWordWrap(design.wordWrap);
    // The text's own background wins over the window's colour passed in.
    const QColor fill = design.background.isValid() ? design.background : background;
    if (design.border.isValid()) {
        // A style sheet draws the line in its own colour; it then paints the
        // background and the text too.
        label->setStyleSheet(QStringLiteral("QLabel { border: 1px solid %1; background-color: %2; color: %3; }")
                                 .arg(design.border.name(), fill.name(), design.color.name()));
    } else {
        label->setFrameShape(QFrame::NoFrame);
    }
    // The palette is set in both branches, so a bordered text gets it as well as its style sheet.
    setColors(label, fill, design.color);
    return label;
}

RoundedBox *addBox(QWidget *parent, const DisplayDesign::Box &design, const QColor &background)
{
    auto *box = new RoundedBox(parent);
    box->setObjectName(design.name);
    box->setGeometry(design.place);
    box->setFillColor(background);
    // Every box shares the same silver border, width, rounding and margin. Only its fill comes
    // from the caller.
    box->setBorderColor(QColor(0xC0, 0xC0, 0xC0));
    box->setBorderWidth(4);
    box->setRounding(5);
    box->setInnerMargin(8);
    return box;
}

Panel *addPanel(QWidget *parent, const DisplayDesign::Panel &design, const QColor &background)
{
    auto *panel = new Panel(parent);
    panel->setObjectName(design.name);
    panel->setGeometry(design.place);
    panel->setFrameShape(QFrame::NoFrame);
    panel->setColor(background);
    return panel;
}

} // namespace DisplayControls
