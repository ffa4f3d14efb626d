/*
 * Shows a small modal print-choice dialog and turns the pressed button, the "봉투값" tick and the
 * typed bag price into a receipt kind, then closes it as accepted or rejected. FormShow runs on
 * each show the program makes: it fills the edit from the bag price held in VxBaseINI and the tick
 * from the setting file. ButtonClick reads both back, stores a changed price in the database and
 * in VxBaseINI through storeBagPrice, and writes the tick to the setting file on every button
 * click, cancel included. FormOpen_Receipt deletes the previous dialog, builds a new one, runs it
 * and returns its kind.
 */
#include "panels/frm_Receipt.h"

#include "core/Unit_Const.h"
#include "core/Unit_Setting.h"
#include "core/VxBaseINI.h"
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/platform/IniFile.h"
#include "core/ui/DialogPresenter.h"
#include "panels/DockedPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>

Q_LOGGING_CATEGORY(lcReceipt, "tolvane.panels.receipt")

QPointer<Tfrm_Receipt> frm_Receipt;

namespace {

// The setting-file key, under kFormSettingSection, that holds "1" when the bag box was ticked at
// the last button click.
const QString kBagPriceUse = QStringLiteral("BAG_PRICE_USE");
// At most nine digits: every price the edit takes is a 32-bit integer.
constexpr int kMaxPriceDigits = 9;

// The bag price in the pricing options; 0 without them or when it is no
// whole number.
int bagPriceInMemory()
{
    // No pricing options loaded gives 0; a stored text of " 500 " gives 500, while "500원" or an
    // empty text gives 0.
    return VxBaseINI ? Tfrm_Receipt::BagPriceOf(VxBaseINI->BAG_PRICE).value_or(0) : 0;
}

// The dialog's picture: a receipt slip.
QPixmap receiptPicture()
{
    QPixmap picture(52, 52);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(70, 100, 140), 1.5));
    painter.setBrush(QColor(250, 252, 255));
    QPolygonF slip;
    slip << QPointF(12, 4) << QPointF(40, 4) << QPointF(40, 46);
    // Four teeth along the bottom edge: each pair of points steps 7 pixels left, from x 40 down to
    // x 12, with the tip dipping to y 49 between them; drawPolygon then closes the shape back to
    // (12, 4).
    for (int i = 0; i < 4; ++i)
        slip << QPointF(40 - 3.5 - 7 * i, 49) << QPointF(40 - 7 - 7 * i, 46);
    painter.drawPolygon(slip);
    painter.setPen(QPen(QColor(120, 140, 170), 1.5));
    // Five lines at y 13, 19, 25, 31 and 37; the last one ends at x 27 instead of 35.
    for (int y = 13; y <= 37; y += 6)
        painter.drawLine(QPointF(17, y), QPointF(y == 37 ? 27 : 35, y));
    return picture;
}

} // namespace

Tfrm_Receipt::Tfrm_Receipt(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frm_Receipt"));
    setWindowTitle(QStringLiteral("출력선택"));
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::white);
    setPalette(look);
    QFont face(QStringLiteral("굴림"));
    face.setPixelSize(13);
    setFont(face);
    setFixedSize(428, 81);
    createControls();
}

void Tfrm_Receipt::createControls()
{
    img1 = new QLabel(this);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setGeometry(10, 14, 52, 52);
    img1->setPixmap(receiptPicture());

    lbl1 = new QLabel(QStringLiteral("영수증에 약품을 인쇄하시겠습니까?"), this);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setGeometry(74, 12, 340, 20);

    chk1 = new QCheckBox(QStringLiteral("봉투값"), this);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk1->setGeometry(74, 46, 64, 22);

    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt1->setAccessibleName(QStringLiteral("봉투값"));
    edt1->setAlignment(Qt::AlignCenter);
    edt1->setGeometry(140, 46, 56, 22);
    edt1->setMaxLength(kMaxPriceDigits);
    // Only a whole number of won: the kind and the stored price are read
    // from the same digits.
    edt1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(kMaxPriceDigits)), edt1));

    lbl2 = new QLabel(QStringLiteral("원"), this);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    lbl2->setGeometry(200, 46, 16, 22);

    const struct
    {
        QPushButton **button;
        const char *name;
        const char *caption;
        int left;
    } buttons[] = {
        {&btn1, "btn1", "약품포함", 226},
        {&btn2, "btn2", "영수액만", 292},
        {&btn3, "btn3", "취소", 358},
    };
    for (const auto &entry : buttons) {
        auto *button = new QPushButton(QString::fromUtf8(entry.caption), this);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setGeometry(entry.left, 44, 62, 26);
        // Each button passes itself, so ButtonClick tells them apart by pointer; any button other
        // than btn1 and btn2 gives kind 0.
        connect(button, &QAbstractButton::clicked, this, [this, button] { ButtonClick(button); });
        *entry.button = button;
    }
}

// Checks the digits one by one instead of relying on toInt, so a sign, a decimal point or a blank
// inside is refused; with at most nine digits even "999999999" fits an int.
std::optional<int> Tfrm_Receipt::BagPriceOf(const QString &Text)
{
    const QString digits = Text.trimmed();
    if (digits.isEmpty() || digits.size() > kMaxPriceDigits)
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return digits.toInt();
}

void Tfrm_Receipt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only a show the program makes runs FormShow; a spontaneous show from the window system
    // leaves the edit and the tick as the user left them.
    if (!event->spontaneous())
        FormShow();
}

void Tfrm_Receipt::FormShow()
{
    const int price = bagPriceInMemory();
    edt1->setText(price >= 1 ? QString::number(price) : QStringLiteral("0"));
    // The tick is the one of the last choice, whatever the price.
    chk1->setChecked(IniFile(SettingIniPath()).readString(kFormSettingSection, kBagPriceUse, QStringLiteral("0"))
                     == QLatin1String("1"));
    btn1->setFocus();
}

void Tfrm_Receipt::ButtonClick(QPushButton *Sender)
{
    // An empty edit is no price.
    const int price = BagPriceOf(edt1->text()).value_or(0);
    // A tick with a price of 0 or an empty edit still prints without the bag price: ticked with
    // "0" on btn1 gives kind 3, ticked with "300" gives kind 2.
    const bool withBag = chk1->isChecked() && price > 0;
    if (Sender == btn1)
        FKind = withBag ? 2 : 3;
    else if (Sender == btn2)
        FKind = withBag ? 4 : 5;
    else
        FKind = 0;
    // Only a chosen receipt stores the price, and only when it differs from the one in memory;
    // cancelling keeps the old price even after a new one was typed. The click goes on whether or
    // not the store succeeds.
    if (FKind > 0 && price != bagPriceInMemory())
        storeBagPrice(price);
    IniFile(SettingIniPath())
        .writeString(kFormSettingSection, kBagPriceUse, chk1->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // Kinds 2 to 5 close the dialog as accepted, kind 0 as rejected.
    done(FKind > 0 ? QDialog::Accepted : QDialog::Rejected);
}

// The price is bound as its decimal text. A statement that updates no row also counts as not
// stored, and then VxBaseINI is left unchanged.
bool Tfrm_Receipt::storeBagPrice(int price)
{
    AdoQuery query;
    query.setConnectionString(DbConnString);
    const QString text = QString::number(price);
    query.bindValue(QStringLiteral("bag_price"), text);
    // The pricing options are one row.
    if (!QueryExec(&query, QStringLiteral(" UPDATE RT_BASE..APT_BASE SET BAG_PRICE = :bag_price "))
        || query.rowsAffected() < 1) {
        qCWarning(lcReceipt) << "the bag price was not stored";
        return false;
    }
    // The next print choice starts from the price now stored.
    if (VxBaseINI)
        VxBaseINI->BAG_PRICE = text;
    return true;
}

int FormOpen_Receipt()
{
    // The previous dialog is deleted only here, so frm_Receipt points at the dialog of the latest
    // call and that dialog stays after closing, which lets kind() be read.
    delete frm_Receipt.data();
    frm_Receipt = new Tfrm_Receipt(MainBarWindow.data());
    frm_Receipt->move(mainBarTopLeft() + QPoint(300, 300));
    // The local QPointer becomes null if the dialog is deleted while execDialog runs; the call
    // then returns 0, no print.
    const QPointer<Tfrm_Receipt> dialog = frm_Receipt;
    execDialog(dialog);
    return dialog ? dialog->kind() : 0;
}
