#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include <initializer_list>

class ColumnGrid;
class GlowButton;
class GridLabel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QWidget;

// The controls the payment windows share: the labelled amount boxes, the
// card group and the cash-receipt group with their read and approve
// buttons, in one look.
namespace PaymentControls {

// The colours of the labels and boxes, as red, green, blue (15135487 and
// 8410912 in blue-green-red byte order for the grounds).
inline const QColor LabelGround(255, 242, 230);
inline const QColor NumberGround(32, 87, 128);
inline const QColor Red(255, 0, 0);
inline const QColor Blue(0, 0, 255);
inline const QColor Green(0, 128, 0);

// What a read's box shows while the card is awaited.
inline const QString ReadPrompt = QStringLiteral("카드를 읽어주세요");
// The first instalment choice: at once.
inline const QString AtOnce = QStringLiteral("일시불");

void setInk(QLineEdit *box, const QColor &color);
void setBoldPoints(QWidget *widget, int points);
// The read prompt in red bold.
void showReadPrompt(QLineEdit *box);
// The look of a box that shows a read: blue bold.
void setReadLook(QLineEdit *box);
// An amount box left: its number as "#,###" (0 leaves it empty).
void formatAmountBox(QLineEdit *box);

GridLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, const QColor &ground,
                     const QColor &ink);
// A centred box with its wording as accessible name.
QLineEdit *makeBox(QWidget *parent, const char *name, const QString &readAs);
// The hidden box of a read's track: it holds the track for the request
// only, and nothing shows it or reads it out.
QLineEdit *makeTrackBox(QWidget *parent, const char *name);
QGroupBox *makeGroupBox(QWidget *parent, const char *name, const QString &title);

enum class ButtonKind { Approve, Cancel, Read, Plain };
// Gives a glow button the face of its kind (a cancel's is light red) and
// the grey of a disabled one.
void setButtonLook(GlowButton *button, ButtonKind kind);
// A glow button whose wording is its picture, in the look of its kind.
GlowButton *makeButton(QWidget *parent, const char *name, const QString &wording, const QRect &place,
                       int pixelSize, ButtonKind kind);

// One labelled amount box of an amounts group.
struct AmountRow
{
    GridLabel **label;
    const char *labelName;
    const char *caption;
    QColor ink;
    QLineEdit **box;
    const char *boxName;
};
// The rows one under the other from the group's top, label left, box right.
void makeAmountRows(QWidget *group, std::initializer_list<AmountRow> rows);

// The card group " 카드승인 " of that name, each control into the form's
// member given: the card number (label wlbl1, box edt_CardNum), the
// instalment (wlbl5, cbb1: "일시불", "2개월" .. "12개월"), the read button
// btn_read2, the approve button btn_Card and the hidden track box
// edt_Card_Track_2.
struct CardGroup
{
    QGroupBox **group;
    GridLabel **wlbl1, **wlbl5;
    QLineEdit **edt_CardNum;
    QComboBox **cbb1;
    GlowButton **btn_read2, **btn_Card;
    QLineEdit **edt_Card_Track_2;
};
void makeCardGroup(QWidget *parent, const char *name, const QRect &place, const CardGroup &into);

// The cash-receipt group " 현금영수증 " of that name: the identity number
// (wlbl11, edt_CashNum), the proof-of-expenses and receipt-print boxes chk1
// and chk2, the read button btn_read1, the approve button btn_Cash and the
// hidden track box edt_Cash_Track_2.
struct CashGroup
{
    QGroupBox **group;
    GridLabel **wlbl11;
    QLineEdit **edt_CashNum;
    QCheckBox **chk1, **chk2;
    GlowButton **btn_read1, **btn_Cash;
    QLineEdit **edt_Cash_Track_2;
};
void makeCashGroup(QWidget *parent, const char *name, const QRect &place, const CashGroup &into);

// The titles, widths and alignments of a column grid's columns; a width of
// 0 hides the column.
struct GridColumn
{
    const char *title;
    int width;
    Qt::Alignment alignment;
};
void setGridColumns(ColumnGrid *grid, std::initializer_list<GridColumn> columns);

// The text in column of the first item row (from row 1) whose serial and
// date columns hold serial and date; empty when there is none.
QString itemCell(const ColumnGrid *grid, int serialColumn, int dateColumn, const QString &serial,
                 const QString &date, int column);

} // namespace PaymentControls
