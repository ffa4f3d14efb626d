/*
 * Builds and styles the widgets that the payment windows share. Small factories create labels,
 * line edits, hidden track boxes, group boxes, glow buttons and check boxes, giving each its
 * parent, object name, accessible name and, where set, a fixed geometry. makeCardGroup and
 * makeCashGroup both build their common layout through makeNumberGroup, then hand every widget
 * back through the caller's pointer-to-pointer fields. Other helpers set text colour and bold
 * fonts, while setGridColumns and itemCell set up a ColumnGrid and look up a cell by serial and
 * date.
 */
#include "payment/PaymentControls.h"

#include "core/FormatFloat.h"
#include "core/Unit_Common.h"
#include "core/widgets/ColumnGrid.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/GridLabel.h"
#include "core/widgets/WordingPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

namespace PaymentControls {

// Works on a copy of the palette and changes only the Text role, so the box keeps its other
// colours.
void setInk(QLineEdit *box, const QColor &color)
{
    QPalette look = box->palette();
    look.setColor(QPalette::Text, color);
    box->setPalette(look);
}

// Sets point size and bold together on a copy of the font, leaving family and other attributes as
// they were.
void setBoldPoints(QWidget *widget, int points)
{
    QFont font = widget->font();
    font.setPointSize(points);
    font.setBold(true);
    widget->setFont(font);
}

namespace {

void setBold(QLineEdit *box)
{
    QFont font = box->font();
    font.setBold(true);
    box->setFont(font);
}

struct ButtonLook
{
    QColor ground;
    QColor mirror;
};

// Each kind maps to a ground and a mirror colour. Plain breaks out of the switch to the grey pair
// returned after it.
ButtonLook lookOf(ButtonKind kind)
{
    switch (kind) {
    case ButtonKind::Approve: return {QColor(178, 214, 245), QColor(150, 195, 238)};
    case ButtonKind::Cancel: return {QColor(246, 190, 190), QColor(238, 160, 160)};
    case ButtonKind::Read: return {QColor(239, 233, 148), QColor(233, 223, 103)};
    case ButtonKind::Plain: break;
    }
    return {QColor(232, 236, 240), QColor(214, 220, 228)};
}

} // namespace

// Sets the text first, then the red ink and bold.
void showReadPrompt(QLineEdit *box)
{
    box->setText(ReadPrompt);
    setInk(box, Red);
    setBold(box);
}

void setReadLook(QLineEdit *box)
{
    setInk(box, Blue);
    setBold(box);
}

// Parses whatever the box holds with NumberStrToFloat and writes it back in the "#,###" pattern.
void formatAmountBox(QLineEdit *box)
{
    box->setText(FormatFloat(QStringLiteral("#,###"), NumberStrToFloat(box->text())));
}

// setAutoFillBackground is needed for the Window colour set below to be painted behind the
// caption.
GridLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, const QColor &ground,
                     const QColor &ink)
{
    auto *label = new GridLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette look = label->palette();
    look.setColor(QPalette::Window, ground);
    look.setColor(QPalette::WindowText, ink);
    label->setPalette(look);
    return label;
}

// The accessible name lets a screen reader name a box that has no caption of its own.
QLineEdit *makeBox(QWidget *parent, const char *name, const QString &readAs)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setAlignment(Qt::AlignCenter);
    box->setAccessibleName(readAs);
    return box;
}

// NoEcho together with hide keeps the track text out of sight, even while focus could place input
// in it.
QLineEdit *makeTrackBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setEchoMode(QLineEdit::NoEcho);
    box->hide();
    return box;
}

QGroupBox *makeGroupBox(QWidget *parent, const char *name, const QString &title)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

// The wording is drawn as a picture, so the readable wording is given separately through the
// accessible name.
GlowButton *makeButton(QWidget *parent, const char *name, const QString &wording, const QRect &place,
                       int pixelSize, ButtonKind kind)
{
    auto *button = new GlowButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    setWordingPictures(button, wording, pixelSize);
    // A wording on two lines reads as one.
    button->setAccessibleName(QString(wording).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    setButtonLook(button, kind);
    return button;
}

// Normal takes the kind's ground twice and its mirror twice. Disabled uses the same greys for
// every kind.
void setButtonLook(GlowButton *button, ButtonKind kind)
{
    const ButtonLook look = lookOf(kind);
    button->setColors(GlowButton::State::Normal, {look.ground, look.ground, look.mirror, look.mirror});
    button->setColors(
        GlowButton::State::Disabled,
        {QColor(238, 238, 238), QColor(238, 238, 238), QColor(226, 226, 226), QColor(226, 226, 226)});
}

// Each row is 22 pixels tall and the next starts 23 below, leaving a 1-pixel gap: with three rows,
// the third sits at y = 19 + 2×23 = 65. The label is at x 8 (width 79) and the box at x 89 (width
// 152). The caption is both the label's text and the box's accessible name.
void makeAmountRows(QWidget *group, std::initializer_list<AmountRow> rows)
{
    int y = 19;
    for (const AmountRow &row : rows) {
        const QString caption = QString::fromUtf8(row.caption);
        *row.label = makeLabel(group, row.labelName, caption, LabelGround, row.ink);
        (*row.label)->setGeometry(8, y, 79, 22);
        *row.box = makeBox(group, row.boxName, caption);
        (*row.box)->setGeometry(89, y, 152, 22);
        y += 23;
    }
}

namespace {

// What both number groups hold: the group, the number's label and box, the
// read and approve buttons and the hidden track box.
struct NumberPart
{
    // Object names of the five controls, in the order makeNumberGroup creates them.
    const char *label, *box, *read, *approve, *track;
    // UTF-8 texts, converted with QString::fromUtf8 when the controls are made.
    const char *caption, *readAs, *readWording, *approveWording;
};

// Places the label at y 22 above the box at y 47, both at x 8. The approve button takes x 191, y
// 11 to 65, and the read button sits below it from y 67. The group is returned so each caller can
// add its own controls under the box.
QGroupBox *makeNumberGroup(QWidget *parent, const char *name, const char *title, const QRect &place,
                           const NumberPart &part, GridLabel **label, QLineEdit **box, GlowButton **read,
                           GlowButton **approve, QLineEdit **track)
{
    QGroupBox *group = makeGroupBox(parent, name, QString::fromUtf8(title));
    group->setGeometry(place);
    *label = makeLabel(group, part.label, QString::fromUtf8(part.caption), NumberGround, Qt::white);
    (*label)->setGeometry(8, 22, 180, 24);
    *box = makeBox(group, part.box, QString::fromUtf8(part.readAs));
    (*box)->setGeometry(8, 47, 180, 24);
    *read = makeButton(group, part.read, QString::fromUtf8(part.readWording), {191, 67, 100, 30}, 13,
                       ButtonKind::Read);
    *approve = makeButton(group, part.approve, QString::fromUtf8(part.approveWording), {191, 11, 100, 54}, 16,
                          ButtonKind::Approve);
    *track = makeTrackBox(group, part.track);
    return group;
}

QCheckBox *makeCheckBox(QWidget *parent, const char *name, const QString &wording, const QRect &place)
{
    auto *box = new QCheckBox(wording, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    return box;
}

} // namespace

void makeCardGroup(QWidget *parent, const char *name, const QRect &place, const CardGroup &into)
{
    // The names are those of the form's members, so object names match the fields they fill.
    const NumberPart part{"wlbl1",       "edt_CardNum", "btn_read2", "btn_Card", "edt_Card_Track_2",
                          "카 드 번 호", "카드번호",    "카드읽기",  "카드승인"};
    // Stored in the caller's pointer and kept locally, because the instalment controls go into
    // this group.
    QGroupBox *group = *into.group =
        makeNumberGroup(parent, name, " 카드승인 ", place, part, into.wlbl1, into.edt_CardNum, into.btn_read2,
                        into.btn_Card, into.edt_Card_Track_2);
    GridLabel *label = *into.wlbl5 =
        makeLabel(group, "wlbl5", QStringLiteral("할부기간"), LabelGround, Qt::black);
    label->setGeometry(8, 72, 73, 24);
    // Item 0 is AtOnce, followed by "2개월" to "12개월", twelve items in all. setMaxVisibleItems(13)
    // shows all of them without scrolling. instalmentAllowed treats index 0 as paying at once.
    auto *instalment = *into.cbb1 = new QComboBox(group);
    instalment->setObjectName(QStringLiteral("cbb1"));
    instalment->setAccessibleName(QStringLiteral("할부기간"));
    label->setBuddy(instalment);
    instalment->setGeometry(83, 72, 106, 25);
    instalment->setMaxVisibleItems(13);
    instalment->addItem(AtOnce);
    for (int months = 2; months <= 12; ++months)
        instalment->addItem(QStringLiteral("%1개월").arg(months));
}

void makeCashGroup(QWidget *parent, const char *name, const QRect &place, const CashGroup &into)
{
    // Same layout as the card group; chk1 and chk2 then fill the row below the number box.
    const NumberPart part{"wlbl11",       "edt_CashNum",      "btn_read1",
                          "btn_Cash",     "edt_Cash_Track_2", "개 인 인 식 번 호",
                          "개인인식번호", "번호읽기",         "현금승인"};
    QGroupBox *group = *into.group =
        makeNumberGroup(parent, name, " 현금영수증 ", place, part, into.wlbl11, into.edt_CashNum,
                        into.btn_read1, into.btn_Cash, into.edt_Cash_Track_2);
    *into.chk1 = makeCheckBox(group, "chk1", QStringLiteral("지출증빙"), {9, 74, 84, 17});
    *into.chk2 = makeCheckBox(group, "chk2", QStringLiteral("영수증"), {103, 74, 74, 17});
}

// The column count is set first, so every column index used below exists. Row 0 receives the
// titles.
void setGridColumns(ColumnGrid *grid, std::initializer_list<GridColumn> columns)
{
    grid->setColumnCount(int(columns.size()));
    int c = 0;
    for (const GridColumn &column : columns) {
        grid->setCells(c, 0, QString::fromUtf8(column.title));
        grid->setColumnAlignment(c, column.alignment);
        // A width of 0 or less hides the column instead of sizing it, so a hidden column can still
        // hold keys that itemCell searches.
        if (column.width > 0)
            grid->setColumnWidth(c, column.width);
        else
            grid->setColumnHidden(c, true);
        ++c;
    }
}

QString itemCell(const ColumnGrid *grid, int serialColumn, int dateColumn, const QString &serial,
                 const QString &date, int column)
{
    // Starts at row 1 to skip the title row. Both cells must equal serial and date exactly,
    // without trimming, and the first match wins.
    for (int row = 1; row < grid->gridRowCount(); ++row) {
        if (grid->cells(serialColumn, row) == serial && grid->cells(dateColumn, row) == date)
            return grid->cells(column, row);
    }
    return QString();
}

} // namespace PaymentControls
