/*
 * Builds each cell's style option in layers: the base delegate's option, then the column's own
 * font, then the form's styler, which gets a GridCellStyle filled from the look so far and whose
 * changes are written back into the option. drawnStyle runs the same path outside painting to
 * report how a cell looks. The free function gives a table view and its delegate the shared font,
 * heights, frame and colours.
 */
#include "core/widgets/GridCellDelegate.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>

namespace {

// The frame colour of the forms (red 32, green 87, blue 128).
const QColor kSelectionColor(32, 87, 128);

QFont withFace(QFont font, const QString &fontName, int fontSize)
{
    font.setFamily(fontName);
    if (fontSize > 0)
        font.setPointSize(fontSize);
    return font;
}

} // namespace

GridCellDelegate::GridCellDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void GridCellDelegate::initStyleOption(QStyleOptionViewItem *option,
                                       const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto font = m_columnFonts.constFind(index.column());
    // A column without its own font keeps the font the view already set in the option.
    if (font != m_columnFonts.constEnd())
        option->font = *font;
    if (!m_styler)
        return;

    GridCellStyle style;
    // Colours from the model come first; without them the palette's Base and Text stand in, so the
    // styler starts from the colours actually drawn.
    const QVariant background = index.data(Qt::BackgroundRole);
    style.background = background.isValid() ? background.value<QBrush>().color()
                                            : option->palette.color(QPalette::Base);
    const QVariant foreground = index.data(Qt::ForegroundRole);
    style.textColor = foreground.isValid() ? foreground.value<QBrush>().color()
                                           : option->palette.color(QPalette::Text);
    style.bold = option->font.bold();
    style.text = option->text;
    style.alignment = option->displayAlignment;
    m_styler(index.column(), index.row(), style);

    // With a styler set, the background brush is always written back, even when the styler left it
    // unchanged.
    option->backgroundBrush = style.background;
    option->palette.setColor(QPalette::Text, style.textColor);
    option->font.setBold(style.bold);
    option->text = style.text;
    option->displayAlignment = style.alignment;
}

GridCellStyle GridCellDelegate::drawnStyle(const QAbstractItemView *view, const QModelIndex &index) const
{
    QStyleOptionViewItem option;
    // Palette, font and state come from the viewport as in painting, so the styler sees the same
    // values.
    option.initFrom(view->viewport());
    option.font = view->font();
    option.widget = view;
    initStyleOption(&option, index);
    GridCellStyle style;
    // Without a styler the option may carry no background brush; the palette's Base colour is
    // reported then.
    style.background = option.backgroundBrush.style() == Qt::NoBrush ? option.palette.color(QPalette::Base)
                                                                     : option.backgroundBrush.color();
    style.textColor = option.palette.color(QPalette::Text);
    style.bold = option.font.bold();
    style.text = option.text;
    style.alignment = option.displayAlignment;
    return style;
}

void applyRealGridLook(QTableView *grid, GridCellDelegate *delegate, const QString &fontName,
                       int fontSize, int headerHeight, int rowHeight)
{
    QFont own = withFace(grid->font(), fontName, fontSize);
    own.setBold(false);
    // Marks every font property as set, so the grid's font is taken as given rather than resolved
    // against its parent's.
    own.setResolveMask(QFont::AllPropertiesResolved);
    grid->setFont(own);

    QHeaderView *header = grid->horizontalHeader();
    header->setFont(withFace(header->font(), fontName, fontSize));
    header->setFixedHeight(headerHeight);

    QHeaderView *rows = grid->verticalHeader();
    // A minimum of 1 lets a small rowHeight take effect instead of being raised to the style's
    // minimum section size.
    rows->setMinimumSectionSize(1);
    rows->setDefaultSectionSize(rowHeight);
    rows->setSectionResizeMode(QHeaderView::Fixed);

    grid->setFrameShape(QFrame::Box);
    grid->setFrameShadow(QFrame::Plain);

    QPalette palette = grid->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Highlight, kSelectionColor);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    grid->setPalette(palette);

    // Column fonts keep their own weight and style but take the same family, and the size when it
    // is above 0, so they match the grid.
    for (int column : delegate->columnsWithFont())
        delegate->setColumnFont(column,
                                withFace(delegate->columnFont(column), fontName, fontSize));
}
