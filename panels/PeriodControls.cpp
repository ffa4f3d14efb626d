/*
 * Builds the shared pieces of a period panel: white tool rows, date pickers, a search button with
 * drawn pictures, the list grid, and the date binding of its statement. makePeriodRow creates the
 * pickers and the button inside the row it is given and lays them out there. It fixes the button's
 * size before setSearchButtonPictures, so the pictures are drawn at 85 x 24. hostDateText and
 * bindPeriod turn the pickers' dates into the eight-digit text that the statements receive as :d1
 * and :d2.
 */
#include "panels/PeriodControls.h"

#include "core/db/AdoQuery.h"
#include "core/platform/Tag.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/Panel.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

QPixmap searchButtonPicture(const QSize &size, bool hot, bool enabled)
{
    // The pixmap starts transparent, so the corners outside the rounded rectangle stay see-through
    // on any background.
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border(140, 180, 216), top(255, 255, 255), bottom(222, 236, 249), ink(28, 62, 112);
    // Disabled takes precedence over hot: a picture asked for with hot true and enabled false
    // still gets the grey colours.
    if (!enabled) {
        border = QColor(214, 214, 214);
        top = QColor(247, 247, 247);
        bottom = QColor(236, 236, 236);
        ink = QColor(178, 178, 178);
    } else if (hot) {
        border = QColor(30, 84, 150);
        top = QColor(84, 150, 222);
        bottom = QColor(38, 98, 170);
        ink = Qt::white;
    }
    QLinearGradient gradient(0, 0, 0, size.height());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    painter.setPen(border);
    painter.setBrush(gradient);
    // The half-pixel inset keeps the one-pixel antialiased border inside the pixmap instead of
    // clipping it at the edges.
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);

    QFont font(QStringLiteral("NanumGothic"));
    // The text is at most 12 pixels high and at most 6 less than the picture: 12 for the 24-pixel
    // search button, 9 for a button 15 high.
    font.setPixelSize(qMin(12, size.height() - 6));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, QStringLiteral("조  회"));
    return pixmap;
}

void setSearchButtonPictures(GlowButton *button)
{
    // The size is read once, so a button resized afterwards keeps pictures of its old size.
    const QSize size = button->size();
    button->setPicture(searchButtonPicture(size, false));
    button->setHotPicture(searchButtonPicture(size, true));
    button->setDisabledPicture(searchButtonPicture(size, false, false));
    button->setAccessibleName(QStringLiteral("조회"));
    button->setCursor(Qt::PointingHandCursor);
}

Panel *makeToolRow(QWidget *parent, const char *name, int height)
{
    auto *row = new Panel(parent);
    row->setObjectName(QLatin1String(name));
    row->setColor(Qt::white);
    row->setFixedHeight(height);
    return row;
}

QDateEdit *makeDatePicker(QWidget *parent, const char *name, const QString &wording, const QSize &size)
{
    auto *picker = new QDateEdit(parent);
    picker->setObjectName(QLatin1String(name));
    picker->setCalendarPopup(true);
    // Shows the day as "yyyy-MM-dd", while hostDateText gives the same day to the statements
    // without separators.
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setFixedSize(size);
    picker->setAccessibleName(wording);
    return picker;
}

PeriodRow makePeriodRow(QWidget *row, const char *tildeName, const QString &fromWording, const QString &toWording,
                        const QSize &pickerSize)
{
    PeriodRow period;
    // The layout is installed on `row` itself, so the row must not already have a layout.
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    // Every period row names its pickers "dtp1" and "dtp2" and its button "btn2"; only the tilde's
    // name comes from the caller.
    period.from = makeDatePicker(row, "dtp1", fromWording, pickerSize);
    period.tilde = new QLabel(QStringLiteral("~"), row);
    period.tilde->setObjectName(QLatin1String(tildeName));
    period.to = makeDatePicker(row, "dtp2", toWording, pickerSize);
    period.search = new GlowButton(row);
    period.search->setObjectName(QStringLiteral("btn2"));
    // The size is fixed before the pictures are set, because setSearchButtonPictures draws at the
    // button's current size.
    period.search->setFixedSize(85, 24);
    setSearchButtonPictures(period.search);
    layout->addWidget(period.from);
    layout->addWidget(period.tilde);
    layout->addWidget(period.to);
    layout->addWidget(period.search);
    // The trailing stretch keeps the four controls packed at the left when the row is wider.
    layout->addStretch();
    return period;
}

DataGrid *makeListGrid(QWidget *parent, const char *name, int tag, const QString &wording,
                       const QList<DataGridColumn> &columns)
{
    auto *grid = new DataGrid(parent);
    grid->setObjectName(QLatin1String(name));
    setComponentTag(grid, tag);
    grid->setAccessibleName(wording);
    // Rows are selected whole and one at a time.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setFixedHeight(21);
    grid->verticalHeader()->setDefaultSectionSize(18);
    grid->setColumns(columns);
    return grid;
}

QString hostDateText(const QDate &date)
{
    // An invalid date gives empty text.
    return date.toString(QStringLiteral("yyyyMMdd"));
}

void bindPeriod(AdoQuery *query, const QDate &from, const QDate &to)
{
    // The names are bound without the colon that the statements write before them.
    query->bindValue(QStringLiteral("d1"), hostDateText(from));
    query->bindValue(QStringLiteral("d2"), hostDateText(to));
}
