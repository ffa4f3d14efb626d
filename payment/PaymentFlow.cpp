/*
 * Runs the steps of a card or cash-receipt payment: reading a card, building approval and
 * cancellation requests, sending them through the payment module, counting approvals and
 * refreshing the windows. PaymentStep counts running steps in one shared WaitDepth. Each
 * InputGate, installed on the whole application, drops user input aimed at its form, and
 * settlePayments ends every gate's step once a send returns. sendApproval re-checks that no item
 * was paid meanwhile, loads the module, cancels live automatic receipts, and only then sends.
 * closeHasBegun is consulted before each read and send, so nothing goes out once the program's
 * close has begun.
 */
#include "payment/PaymentFlow.h"

#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/Unit_Module.h"
#include "core/Unit_MsgBox.h"
#include "core/db/AdoQuery.h"
#include "core/host/AnsiText.h"
#include "core/host/PrescriptionListStatement.h"
#include "core/platform/CardNumberMask.h"
#include "core/ui/ProgramClose.h"
#include "core/ui/UserInput.h"
#include "core/ui/WaitDepth.h"
#include "panels/Unit_Main_List.h"
#include "payment/CardCash_Record.h"
#include "payment/PaymentControls.h"
#include "payment/Unit_Approval.h"
#include "payment/Unit_CardCash.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QScopeGuard>
#include <QThread>
#include <QWidget>

#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcPayment, "tolvane.payment")

std::function<void(int)> CardReadPause = [](int milliseconds) {
    QThread::msleep(static_cast<unsigned long>(milliseconds));
};

// Empty until assigned; countApproval calls it only when it is set.
std::function<void()> StoreDayCountersNow;

namespace {

// A function-local static, created on first use and shared by every PaymentStep.
WaitDepth &steps()
{
    static WaitDepth depth;
    return depth;
}

QList<InputGate *> g_gates;

} // namespace

PaymentStep::PaymentStep()
{
    // Each step raises the shared depth for as long as it runs.
    steps().begin();
}

PaymentStep::~PaymentStep()
{
    end();
}

void PaymentStep::end()
{
    // Guards the depth against a double decrement, since the destructor calls end() again after
    // settlePayments or an explicit end.
    if (!m_running)
        return;
    m_running = false;
    steps().end();
}

bool PaymentStep::running()
{
    return steps().active();
}

void PaymentStep::whenNoneRuns(QObject *context, std::function<void()> work)
{
    steps().runWhenIdle(context, std::move(work));
}

void settlePayments()
{
    // Ends the step of every gate still registered. Because of the guard in end, a gate's later
    // destruction does not lower the depth a second time.
    for (InputGate *gate : std::as_const(g_gates))
        gate->m_step.end();
}

RunningHandlers::Scope::Scope(RunningHandlers &handlers) : m_handlers(handlers)
{
    ++m_handlers.m_depth;
}

RunningHandlers::Scope::~Scope()
{
    // Only the outermost scope acts, and only when a re-open is held. std::exchange empties
    // m_reopen, so each held re-open is queued once.
    if (--m_handlers.m_depth > 0 || !m_handlers.m_reopen)
        return;
    // From the event loop, once the handler that ends here has returned; a
    // re-open held when the program's close begins opens nothing.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [reopen = std::exchange(m_handlers.m_reopen, {})] {
            // Checked when the queued call runs, not when it is queued, so a close that begins in
            // between still stops it.
            if (!ProgramClose::begun())
                reopen();
        },
        Qt::QueuedConnection);
}

InputGate::InputGate(QWidget *form) : m_form(form)
{
    // Installing on the application lets the filter see events for every widget, including
    // children created later.
    g_gates.append(this);
    QCoreApplication::instance()->installEventFilter(this);
}

InputGate::~InputGate()
{
    g_gates.removeOne(this);
    // Posted events are flushed and processed while the filter is still installed, so input queued
    // during the step is dropped rather than reaching the form after the gate is gone.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(this);
}

bool InputGate::eventFilter(QObject *watched, QEvent *event)
{
    // Events other than user input always pass, so the form still paints and handles timers.
    if (!isUserInput(event->type()))
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // Input is dropped only for the form and its descendants; other windows keep taking input.
    return widget && (widget == m_form || m_form->isAncestorOf(widget));
}

TCardData splitCardData(const QString &text)
{
    // Text without '=' gives an empty TCardData, so a failed or empty read looks the same as no
    // card.
    const qsizetype separator = text.indexOf(QLatin1Char('='));
    if (separator < 0)
        return {};
    const QString number = text.left(separator);
    // The part before '=' must contain at least one digit.
    if (!std::any_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); }))
        return {};
    // The Track keeps the '=' itself: "1234=5678" gives Number "1234" and Track "=5678".
    return {number, text.mid(separator)};
}

QString TNumberRead::value() const
{
    // A number from a card read takes precedence over whatever the box shows, which after a read
    // is the masked form.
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
    // The box is cleared and given the read look even when nothing was read. The track box
    // receives the Track, which is empty then.
    box->clear();
    PaymentControls::setReadLook(box);
    trackBox->setText(data.Track);
    if (!data.isEmpty()) {
        box->setText(maskedCardNumber(data.Number));
        // Repaints so the masked number shows before the steps that follow a successful read.
        processNonInput();
    }
    return data;
}

QString readCardText()
{
    // No result from callCardRead becomes an empty text, which splitCardData turns into an empty
    // read.
    return AnsiText::toAnsi(callCardRead().value_or(QString()));
}

TCardData readCardInto(TNumberRead &read)
{
    const UserWait wait;
    // Clears the last read first, so a failed read cannot leave an old number or track behind.
    read.forget();
    PaymentControls::showReadPrompt(read.Box);
    // The prompt is painted; a close that came meanwhile reads no card.
    QString text;
    if (!closeHasBegun("no card is read"))
        text = readCardText();
    // The module holds the thread until the card is read: a terminate signal
    // that came meanwhile begins the close now, and the card read then goes
    // nowhere.
    if (!text.isEmpty() && closeHasBegun("the card read is dropped, nothing is sent"))
        text.clear();
    const TCardData data = showCardData(text, read.Box, read.TrackBox);
    read.Number = data.Number;
    return data;
}

PaymentRequestText::CardApproval cardApproval(const TNumberRead &read, int instalmentChoice,
                                              const QString &approvalNum, const QString &auDate)
{
    // Only the digits of the number are kept, and the instalment comes from the combo index.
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
    // The fourth field is "1" when the track box is empty (the number was typed or kept) and "0"
    // after a card read filled it.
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
    // User input is excluded so nothing can be clicked mid-step, while painting and queued calls
    // still run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool closeHasBegun(const char *notDone)
{
    // Pending events are processed first, so a close requested while the thread was busy is seen
    // here.
    processNonInput();
    if (!ProgramClose::begun())
        return false;
    qCInfo(lcPayment).noquote() << "the program closes:" << notDone;
    return true;
}

void pauseAfterCardRead()
{
    processNonInput();
    // Nothing follows a read once the close has begun: the close does not
    // wait for the pause.
    if (CardReadPause && !ProgramClose::begun())
        CardReadPause(1000);
}

bool instalmentAllowed(qint64 total, QComboBox *choice)
{
    // Below 50,000, only index 0 is allowed: 49,000 with "3개월" shows the message, returns focus to
    // the choice and returns false, while 50,000 passes.
    if (total >= 50000 || choice->currentIndex() == 0)
        return true;
    ShowUserMsg(QStringLiteral("할부개월 확인"),
                QStringLiteral("50,000원 미만은 할부 거래가 지원되지 않습니다."), QString(), 3);
    choice->setFocus();
    return false;
}

namespace {

// The line of a message that stops an approval after automatic receipts
// were cancelled: those receipts are gone.
QString cancelledBefore(int cancelled)
{
    // The count is inserted so the message tells how many automatic receipts were already
    // cancelled.
    return cancelled > 0 ? QStringLiteral("자진발급된 현금영수증 %1건은 취소되었습니다.|").arg(cancelled)
                         : QString();
}

// The message of rows that could not be read, with the automatic receipts
// cancelled before.
void unreadable(int cancelled = 0)
{
    ShowUserMsg(QStringLiteral("결제내역 확인"),
                QStringLiteral("결제내역을 읽지 못했습니다.|") + cancelledBefore(cancelled)
                    + QStringLiteral("결제를 진행하지 않습니다."),
                QString(), 3);
}

// Whether a row that counts as paid exists for the item: by its keys, as
// the list and the approval record read it, or by its daily serial, as the
// payment windows offer items. None when the statement did not run.
std::optional<bool> isPaid(const TApprovalKeys &item)
{
    AdoQuery query;
    query.setConnectionString(DbConnString);
    query.bindValue(QStringLiteral("cuscode"), item.CUSCODE);
    query.bindValue(QStringLiteral("indate"), item.INDATE);
    query.bindValue(QStringLiteral("preserial"), item.PRESERIAL);
    query.bindValue(QStringLiteral("dayserial"), int(item.DAY_SERIAL));
    // Matches either PRESERIAL or DAY_SERIAL on the customer and date, so an item counts as paid
    // whichever key its payment row was written under.
    query.setSql(QStringLiteral(" SELECT COUNT(*) AS PAID FROM RT_PRES..CD_SUNAB "
                                "  WHERE CUSCODE = :cuscode AND INDATE = :indate "
                                "    AND (PRESERIAL = :preserial OR DAY_SERIAL = :dayserial) "
                                "    AND ")
                 + PrescriptionListStatement::countedApprovals());
    // A statement that did not run is none, not false, so the caller stops instead of paying
    // twice.
    if (!query.open() || query.recordCount() == 0)
        return std::nullopt;
    return query.fieldByName(QStringLiteral("PAID")).asInteger() > 0;
}

// Why the approval of the items must not go on (after its message): an
// item paid since its window was filled, or rows that could not be read;
// none when every item is unpaid.
std::optional<ApprovalResult> paidMeanwhile(const QList<TApprovalKeys> &items)
{
    // Items are checked in order, and the first one not clearly unpaid ends the check with its own
    // message.
    for (const TApprovalKeys &item : items) {
        const std::optional<bool> paid = isPaid(item);
        if (!paid) {
            unreadable();
            return ApprovalResult::Unread;
        }
        if (*paid) {
            ShowUserMsg(
                QStringLiteral("결제내역 확인"),
                QStringLiteral("이미 결제된 항목이 있습니다.|%1|결제하지 않고 목록을 다시 불러옵니다.")
                    .arg(item.Name.trimmed()),
                QString(), 3);
            return ApprovalResult::AlreadyPaid;
        }
    }
    return std::nullopt;
}

// Cancels the item's live automatic receipt; false (after its message) when
// its row could not be read or the module did not cancel it.
bool cancelAutomaticReceipt(const TApprovalKeys &item, int &cancelled)
{
    TCardCash_Record receipt;
    const CardCashRead read = readCardCashRecord(item.CUSCODE, item.INDATE, item.PRESERIAL, receipt);
    // Only Failed stops the payment here. A missing row or a row that is not a live automatic
    // receipt needs no cancel.
    if (read == CardCashRead::Failed) {
        unreadable(cancelled);
        return false;
    }
    if (read == CardCashRead::Missing || !isLiveAutomaticReceipt(receipt))
        return true;
    const QString text = PaymentRequestText::join(PaymentRequestText::automaticReceiptCancel(
        receipt, item.Owner, item.CUSCODE, item.INDATE, item.PRESERIAL, TPharmSetting.COMCODE));
    if (PayModule.Func_KiccCashWork(0, reinterpret_cast<const char16_t *>(text.utf16()))) {
        // Counted only on success, so later messages report the receipts cancelled before the
        // failure.
        ++cancelled;
        return true;
    }
    ShowUserMsg(QStringLiteral("자진발급 취소 오류"),
                QStringLiteral("자진발급된 현금영수증을 취소하지 못했습니다.|") + cancelledBefore(cancelled)
                    + QStringLiteral("결제를 진행하지 않습니다."),
                QString(), 3);
    return false;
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
    // Stored at once: a crash or a power cut loses none of the day's count.
    if (StoreDayCountersNow)
        StoreDayCountersNow();
}

} // namespace

ApprovalResult sendApproval(bool card, const QString &request, const QList<TApprovalKeys> &items,
                            qint64 total)
{
    const UserWait wait;
    // settlePayments runs on every return, including the early ones below.
    const auto settled = qScopeGuard([] { settlePayments(); });
    const char *kind = card ? "card approval" : "cash receipt";
    if (closeHasBegun(card ? "the card approval is not sent" : "the cash receipt is not sent"))
        return ApprovalResult::CloseBegun;
    // Checked before the module loads, so a stop here loads nothing and cancels nothing.
    if (const std::optional<ApprovalResult> stop = paidMeanwhile(items))
        return *stop;
    if (!LoadPayModule())
        return ApprovalResult::NotLoaded;
    int cancelled = 0;
    bool approved = false;
    {
        // The block scope frees the module before logging and counting, and on the Stopped return
        // as well.
        const auto freed = qScopeGuard([] { FreePayModule(); });
        for (const TApprovalKeys &item : items) {
            // Every item's automatic receipt is cancelled before the request is sent. A failure at
            // any item stops the whole approval, and the receipts already cancelled stay
            // cancelled.
            if (!cancelAutomaticReceipt(item, cancelled))
                return ApprovalResult::Stopped;
        }
        const char16_t *text = reinterpret_cast<const char16_t *>(request.utf16());
        approved = card ? PayModule.Func_KiccCardWork(1, text) : PayModule.Func_KiccCashWork(1, text);
    }
    // Also what no message tells once the close has begun.
    qCInfo(lcPayment).noquote() << kind << "of" << items.value(0).PRESERIAL
                                << (approved ? "approved" : "not approved");
    if (approved) {
        // Only approved payments are counted, with the total of all items.
        countApproval(card, total);
        return ApprovalResult::Approved;
    }
    // The extra message appears only when receipts were cancelled, since the user must pay again
    // for them.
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
    const auto settled = qScopeGuard([] { settlePayments(); });
    if (closeHasBegun(card ? "the card cancellation is not sent"
                           : "the cash receipt's cancellation is not sent"))
        return false;
    const QString comCode = TPharmSetting.COMCODE;
    const QString request = PaymentRequestText::join(
        card ? PaymentRequestText::cancelCard(approval, cardRead.value(), cardRead.TrackBox->text(), comCode)
             : PaymentRequestText::cancelCash(approval, comCode));
    // No result means the module could not be called: nothing is logged and the cancellation
    // reports false.
    const std::optional<bool> cancelled = card ? callCardWork(0, request) : callCashWork(0, request);
    if (cancelled)
        qCInfo(lcPayment).noquote() << (card ? "card cancellation of" : "cash receipt's cancellation of")
                                    << approval.PRESERIAL.trimmed()
                                    << (*cancelled ? "cancelled" : "not cancelled");
    return cancelled.value_or(false);
}

void showApproved()
{
    // Pending repaints run before the modal message appears.
    processNonInput();
    ShowUserMsg(QStringLiteral("승인성공"), QStringLiteral("정상 승인되었습니다."), QString(), 5);
}

void RefreshPaymentWindows(bool reloadCardPanel)
{
    // Hidden windows are skipped. The card panel reloads only when the caller asks for it.
    if (frm_Main_List && frm_Main_List->isVisible())
        frm_Main_List->RefreshList(QStringLiteral("PREVIOUS"), QString());
    if (reloadCardPanel && frm_CardCash && frm_CardCash->isVisible())
        frm_CardCash->LoadPayment(QStringLiteral("Y"));
    RefreshShownApprovals();
}
