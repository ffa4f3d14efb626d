#include "payment/PaymentFlow.h"

#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/Unit_Module.h"
#include "core/Unit_MsgBox.h"
#include "core/host/AnsiText.h"
#include "core/platform/CardNumberMask.h"
#include "panels/Unit_Main_List.h"
#include "payment/CardCash_Record.h"
#include "payment/PaymentControls.h"
#include "payment/Unit_Approval.h"
#include "payment/Unit_CardCash.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QThread>
#include <QWidget>

std::function<void(int)> CardReadPause = [](int milliseconds) {
    QThread::msleep(static_cast<unsigned long>(milliseconds));
};

InputGate::InputGate(QWidget *form) : m_form(form)
{
    QCoreApplication::instance()->installEventFilter(this);
}

InputGate::~InputGate()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputGate::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == m_form || m_form->isAncestorOf(widget)))
            return true;
        break;
    }
    default: break;
    }
    return false;
}

TCardData splitCardData(const QString &text)
{
    const qsizetype separator = text.indexOf(QLatin1Char('='));
    if (separator < 0)
        return {};
    const QString number = text.left(separator);
    if (!std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); }))
        return {};
    return {number, text.mid(separator)};
}

QString TNumberRead::value() const
{
    return Number.isEmpty() ? Box->text() : Number;
}

void TNumberRead::forget()
{
    Number.clear();
    TrackBox->clear();
}

TCardData showCardData(const QString &text, QLineEdit *box, QLineEdit *trackBox)
{
    const TCardData data = splitCardData(text);
    box->clear();
    PaymentControls::setReadLook(box);
    trackBox->setText(data.Track);
    if (!data.isEmpty()) {
        box->setText(maskedCardNumber(data.Number));
        processNonInput();
    }
    return data;
}

QString readCardText()
{
    return AnsiText::toAnsi(callCardRead().value_or(QString()));
}

TCardData readCardInto(TNumberRead &read)
{
    const UserWait wait;
    read.forget();
    PaymentControls::showReadPrompt(read.Box);
    processNonInput();
    const TCardData data = showCardData(readCardText(), read.Box, read.TrackBox);
    read.Number = data.Number;
    return data;
}

PaymentRequestText::CardApproval cardApproval(const TNumberRead &read, int instalmentChoice,
                                              const QString &approvalNum, const QString &auDate)
{
    return {OnlyNumberStr(read.value()),
            read.TrackBox->text().trimmed(),
            PaymentRequestText::instalment(instalmentChoice),
            TPharmSetting.COMCODE.trimmed(),
            approvalNum.trimmed(),
            auDate.trimmed()};
}

PaymentRequestText::CashApproval cashApproval(const TNumberRead &read, bool expenseProof,
                                              const QString &approvalNum, const QString &auDate)
{
    const QString track = read.TrackBox->text();
    return {OnlyNumberStr(read.value()),
            track.trimmed(),
            expenseProof ? QStringLiteral("1") : QStringLiteral("0"),
            track.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"),
            TPharmSetting.COMCODE.trimmed(),
            approvalNum.trimmed(),
            auDate.trimmed()};
}

void processNonInput()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void pauseAfterCardRead()
{
    processNonInput();
    if (CardReadPause)
        CardReadPause(1000);
}

bool instalmentAllowed(qint64 total, QComboBox *choice)
{
    if (total >= 50000 || choice->currentIndex() == 0)
        return true;
    ShowUserMsg(QStringLiteral("할부개월 확인"),
                QStringLiteral("50,000원 미만은 할부 거래가 지원되지 않습니다."), QString(), 3);
    choice->setFocus();
    return false;
}

namespace {

bool unreadable()
{
    ShowUserMsg(QStringLiteral("결제내역 확인"),
                QStringLiteral("결제내역을 읽지 못했습니다.|결제를 진행하지 않습니다."), QString(), 3);
    return false;
}

// Cancels the item's live automatic receipt; false (after its message) when
// its row could not be read or the module did not cancel it.
bool cancelAutomaticReceipt(const TReceiptKeys &item, int &cancelled)
{
    TCardCash_Record receipt;
    const CardCashRead read = readCardCashRecord(item.CUSCODE, item.INDATE, item.PRESERIAL, receipt);
    if (read == CardCashRead::Failed)
        return unreadable();
    if (read == CardCashRead::Missing || !isLiveAutomaticReceipt(receipt))
        return true;
    const QString text = PaymentRequestText::join(PaymentRequestText::automaticReceiptCancel(
        receipt, item.Owner, item.CUSCODE, item.INDATE, item.PRESERIAL, TPharmSetting.COMCODE));
    if (PayModule.Func_KiccCashWork(0, reinterpret_cast<const char16_t *>(text.utf16()))) {
        ++cancelled;
        return true;
    }
    ShowUserMsg(QStringLiteral("자진발급 취소 오류"),
                QStringLiteral("자진발급된 현금영수증을 취소하지 못했습니다.|결제를 진행하지 않습니다."),
                QString(), 3);
    return false;
}

} // namespace

ApprovalResult sendApproval(bool card, const QString &request, const QList<TReceiptKeys> &items)
{
    const UserWait wait;
    if (!LoadPayModule())
        return ApprovalResult::NotLoaded;
    int cancelled = 0;
    bool approved = false;
    {
        const auto freed = qScopeGuard([] { FreePayModule(); });
        for (const TReceiptKeys &item : items) {
            if (!cancelAutomaticReceipt(item, cancelled))
                return ApprovalResult::Stopped;
        }
        const char16_t *text = reinterpret_cast<const char16_t *>(request.utf16());
        approved = card ? PayModule.Func_KiccCardWork(1, text) : PayModule.Func_KiccCashWork(1, text);
    }
    if (approved)
        return ApprovalResult::Approved;
    if (cancelled > 0)
        ShowUserMsg(QStringLiteral("결제 미승인"),
                    QStringLiteral("자진발급된 현금영수증은 취소되었으나 결제는 승인되지 않았습니다.|"
                                   "결제를 다시 진행해 주세요."),
                    QString(), 3);
    return ApprovalResult::Declined;
}

bool sendCancellation(bool card, const TCardCash_Record &approval, const TNumberRead &cardRead)
{
    const UserWait wait;
    const QString comCode = TPharmSetting.COMCODE;
    const QString request = PaymentRequestText::join(
        card ? PaymentRequestText::cancelCard(approval, cardRead.value(), cardRead.TrackBox->text(), comCode)
             : PaymentRequestText::cancelCash(approval, comCode));
    return (card ? callCardWork(0, request) : callCashWork(0, request)).value_or(false);
}

void countApproval(bool card, qint64 total)
{
    if (card) {
        TReportRecord.ChartCardCnt += 1;
        TReportRecord.ChartCardAmt += double(total);
    } else {
        TReportRecord.ChartCashCnt += 1;
        TReportRecord.ChartCashAmt += double(total);
    }
    processNonInput();
    ShowUserMsg(QStringLiteral("승인성공"), QStringLiteral("정상 승인되었습니다."), QString(), 5);
}

void RefreshPaymentWindows(bool reloadCardPanel)
{
    if (frm_Main_List && frm_Main_List->isVisible())
        frm_Main_List->RefreshList(QStringLiteral("PREVIOUS"), QString());
    if (reloadCardPanel && frm_CardCash && frm_CardCash->isVisible())
        frm_CardCash->LoadPayment(QStringLiteral("Y"));
    RefreshShownApprovals();
}
