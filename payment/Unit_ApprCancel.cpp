/*
 * Implements a modal dialog that cancels one stored approval, either a card approval or a cash
 * receipt. FormOpen_ApprCancel sets the record's keys and the customer's name, then runs the
 * dialog. The first show styles the boxes and calls LoadApproval, which reads the CD_SUNAB row and
 * uses its APPR_GUBUN to choose the card or cash layout. A cancel press needs a card read for a
 * card approval and an identity number for a cash receipt. It then calls sendCancellation and, on
 * success, refreshes the payment windows and closes. m_busy, m_cancelled and an InputGate keep
 * presses from starting a second read or cancellation.
 */
#include "payment/Unit_ApprCancel.h"

#include "core/FormatFloat.h"
#include "core/Unit_Common.h"
#include "core/Unit_MsgBox.h"
#include "core/ui/DialogPresenter.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/GridLabel.h"
#include "payment/PaymentControls.h"
#include "payment/PaymentFlow.h"

#include <QLineEdit>
#include <QScopeGuard>

namespace {

GridLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QRect &place,
                     const QColor &ground, const QColor &ink)
{
    GridLabel *label = PaymentControls::makeLabel(parent, name, text, ground, ink);
    // The accessible name repeats the caption shown.
    label->setAccessibleName(text);
    label->setGeometry(place);
    return label;
}

QLineEdit *makeBox(QWidget *parent, const char *name, const QString &wording, const QRect &place)
{
    QLineEdit *box = PaymentControls::makeBox(parent, name, wording);
    box->setGeometry(place);
    // Every box starts read-only. LoadApproval opens only the identity-number box, and only for a
    // cash receipt.
    box->setReadOnly(true);
    return box;
}

GlowButton *makeButton(QWidget *parent, const char *name, const QString &wording, const QRect &place,
                       PaymentControls::ButtonKind kind)
{
    GlowButton *button =
        PaymentControls::makeButton(parent, name, wording, place, place.height() > 40 ? 16 : 13, kind);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QString slashed(const QString &ymd)
{
    // Turns an eight-digit YYYYMMDD text into YYYY/MM/DD. A shorter text gives shorter parts, and
    // an empty one gives "//".
    return ymd.mid(0, 4) + QLatin1Char('/') + ymd.mid(4, 2) + QLatin1Char('/') + ymd.mid(6, 2);
}

} // namespace

Tfrm_ApprCancel::Tfrm_ApprCancel(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_ApprCancel"));
    setWindowTitle(QStringLiteral("결제취소"));
    setFixedSize(363, 216);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    wlbl7 = makeLabel(this, "wlbl7", QStringLiteral("고 객 명"), {20, 17, 151, 24},
                      PaymentControls::LabelGround, Qt::black);
    edt_name = makeBox(this, "edt_name", QStringLiteral("고객명"), {20, 43, 151, 24});
    wlbl2 = makeLabel(this, "wlbl2", QStringLiteral("승인일자"), {177, 17, 151, 24},
                      PaymentControls::LabelGround, Qt::black);
    edt_date = makeBox(this, "edt_date", QStringLiteral("승인일자"), {177, 43, 151, 24});
    wlbl10 = makeLabel(this, "wlbl10", QStringLiteral("결 제 금 액"), {20, 81, 201, 24},
                       PaymentControls::NumberGround, Qt::white);
    edt_Total = makeBox(this, "edt_Total", QStringLiteral("결제금액"), {20, 106, 201, 24});
    wlbl1 = makeLabel(this, "wlbl1", QStringLiteral("카 드 번 호"), {20, 134, 201, 24},
                      PaymentControls::NumberGround, Qt::white);
    edt_CardNum = makeBox(this, "edt_CardNum", QStringLiteral("카 드 번 호"), {20, 159, 201, 24});
    using PaymentControls::ButtonKind;
    btn3 = makeButton(this, "btn3", QStringLiteral("카드읽기"), {227, 145, 100, 30}, ButtonKind::Read);
    // Both cancel buttons share one place; LoadApproval shows only the one matching the record's
    // kind.
    btn_Card =
        makeButton(this, "btn_Card", QStringLiteral("카드취소"), {227, 85, 100, 54}, ButtonKind::Cancel);
    btn_cash =
        makeButton(this, "btn_cash", QStringLiteral("현금취소"), {227, 85, 100, 54}, ButtonKind::Cancel);
    edt_Track2 = PaymentControls::makeTrackBox(this, "edt_Track2");
    PaymentControls::setReadLook(edt_CardNum);

    // A number typed by hand is no longer the read one.
    connect(edt_CardNum, &QLineEdit::textEdited, this, [this] { m_read.forget(); });
    connect(btn3, &QAbstractButton::clicked, this, &Tfrm_ApprCancel::btn3Click);
    connect(btn_Card, &QAbstractButton::clicked, this, [this] { btn_CardClick(btn_Card); });
    connect(btn_cash, &QAbstractButton::clicked, this, [this] { btn_CardClick(btn_cash); });
}

Tfrm_ApprCancel::~Tfrm_ApprCancel() = default;

void Tfrm_ApprCancel::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Styling and loading happen once, so later show events keep what was loaded.
    if (!FFirstShow)
        return;
    FFirstShow = false;
    ApplyControlStyleToComponents(this);
    for (QLineEdit *box : {edt_name, edt_date, edt_Total, edt_CardNum}) {
        QFont font = box->font();
        font.setBold(true);
        // The customer's name stands out at its designed 19 pixels.
        if (box == edt_name)
            font.setPixelSize(19);
        box->setFont(font);
    }
    LoadApproval();
}

void Tfrm_ApprCancel::LoadApproval()
{
    // The record is cleared and its keys set before the load, so a row that is not found leaves
    // APPR_GUBUN empty and neither cancel button is enabled.
    ClearCardCashRecord(FApproval);
    FApproval.PRESERIAL = FPreSerial;
    FApproval.INDATE = FInDate;
    FApproval.CUSCODE = FCusCode;
    m_read.forget();
    for (QLineEdit *box : {edt_Total, edt_CardNum, edt_name, edt_date})
        box->clear();
    LoadCardCashRecord(FCusCode, FInDate, FPreSerial, FApproval);

    const QString kind = FApproval.APPR_GUBUN.trimmed();
    if (kind == QLatin1String("1")) {
        wlbl1->setText(QStringLiteral("카 드 번 호"));
        btn_Card->show();
        btn_cash->hide();
        edt_CardNum->setReadOnly(true);
        edt_date->setText(FApproval.pAUDATE);
        // The amount shown is trade plus tax: 9091 and 909 show "10,000".
        edt_Total->setText(FormatFloat(QStringLiteral("#,##0"), double(FApproval.pTRADEAMT) + FApproval.pTAXAMT));
        btn_Card->setFocus();
    } else if (kind == QLatin1String("2")) {
        wlbl1->setText(QStringLiteral("개인인식번호"));
        btn_Card->hide();
        btn_cash->show();
        // The box shows the stored identity number and can be edited, but only the emptiness check
        // in cancel reads the box. cancelCash takes the number from the record.
        edt_CardNum->setText(FApproval.nCHKNOGBN);
        edt_CardNum->setReadOnly(false);
        edt_date->setText(FApproval.nAUDATE);
        edt_Total->setText(FormatFloat(QStringLiteral("#,##0"), double(FApproval.nSUPAMT) + FApproval.nVATAMT));
        btn_cash->setFocus();
    }
    wlbl1->setAccessibleName(wlbl1->text());
    edt_CardNum->setAccessibleName(wlbl1->text());
    // Only a live card approval or cash receipt has anything to cancel.
    const bool cancellable = kind == QLatin1String("1") || kind == QLatin1String("2");
    btn_Card->setEnabled(cancellable);
    btn_cash->setEnabled(cancellable);
    // Runs after either branch has set the date. For any other kind the box is empty and shows
    // "//".
    edt_date->setText(slashed(edt_date->text()));
    edt_name->setText(FPaName);
}

void Tfrm_ApprCancel::setBusy(bool busy)
{
    m_busy = busy;
    // Once m_cancelled is set, every button stays disabled after the busy state ends.
    btn3->setEnabled(!busy && !m_cancelled);
    const QString kind = FApproval.APPR_GUBUN.trimmed();
    const bool cancellable = !m_cancelled && (kind == QLatin1String("1") || kind == QLatin1String("2"));
    btn_Card->setEnabled(!busy && cancellable);
    btn_cash->setEnabled(!busy && cancellable);
}

void Tfrm_ApprCancel::btn3Click()
{
    if (m_busy || m_cancelled)
        return;
    // The input held while the read runs goes to the gate when it ends.
    const InputGate gate(this);
    setBusy(true);
    readCard();
    setBusy(false);
}

void Tfrm_ApprCancel::readCard()
{
    const TCardData read = readCardInto(m_read);
    // Focus moves to the card cancel only when the read gave card data and the card layout is
    // shown.
    if (!read.isEmpty() && btn_Card->isVisible())
        btn_Card->setFocus();
    processNonInput();
}

void Tfrm_ApprCancel::btn_CardClick(GlowButton *Sender)
{
    // A press that reaches the handler while another runs, or after the cancellation, does
    // nothing.
    if (m_busy || m_cancelled || (Sender != btn_Card && Sender != btn_cash))
        return;
    const QString kind = FApproval.APPR_GUBUN.trimmed();
    // The button must match the record's kind: btn_Card needs "1" and btn_cash needs "2".
    if (kind != QLatin1String(Sender == btn_Card ? "1" : "2"))
        return;
    // The input held while the cancellation runs goes to the gate when it
    // ends: a second press of a refused cancellation sends no second one.
    const InputGate gate(this);
    setBusy(true);
    // idle is destroyed before gate, so the buttons are enabled again on every return from cancel
    // while the gate still eats the held input.
    const auto idle = qScopeGuard([this] { setBusy(false); });
    cancel(Sender);
}

void Tfrm_ApprCancel::cancel(GlowButton *Sender)
{
    const bool card = Sender == btn_Card;
    if (card) {
        // A card cancellation needs both the number read and its track. A missing one triggers one
        // read here, and if the read still gives nothing the press ends silently.
        if (m_read.Number.isEmpty() || edt_Track2->text().isEmpty())
            readCard();
        if (m_read.Number.isEmpty() || edt_Track2->text().isEmpty())
            return;
    } else if (edt_CardNum->text().isEmpty()) {
        ShowUserMsg(QStringLiteral("개인인식번호 오류"), QStringLiteral("개인인식번호를 확인해 주세요."),
                    QString(), 3);
        return;
    }
    // False covers a refusal, a module that did not load and a close that has begun. The dialog
    // stays open and the cancel button stays enabled for another try.
    if (!sendCancellation(card, FApproval, m_read))
        return;
    // Cancelled: nothing more is sent from this dialog.
    m_cancelled = true;

    // Paints the windows before the message box appears.
    processNonInput();
    ShowUserMsg(QString(), QStringLiteral("정상 취소 되었습니다."), QString(), 5);
    // true also reloads the card panel when it is shown.
    RefreshPaymentWindows(true);
    accept();
}

void FormOpen_ApprCancel(const QPoint &Origin, const QString &PRESERIAL, const QString &INDATE,
                         const QString &CUSCODE, const QString &PANAME)
{
    // The dialog has no parent and is placed 100, 170 from Origin. Its fields are set before
    // execDialog so the first show loads them, and it is deleted once execDialog returns.
    auto *dialog = new Tfrm_ApprCancel();
    dialog->move(Origin + QPoint(100, 170));
    dialog->FPreSerial = PRESERIAL;
    dialog->FInDate = INDATE;
    dialog->FCusCode = CUSCODE;
    dialog->FPaName = PANAME;
    dialog->FFirstShow = true;
    execDialog(dialog);
    delete dialog;
}
