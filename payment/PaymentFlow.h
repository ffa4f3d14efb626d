#pragma once

#include "core/ui/UserWait.h"
#include "payment/PaymentRequestText.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

struct TCardCash_Record;
class QComboBox;
class QLineEdit;
class QWidget;

// The steps every payment window takes the same way: the input gate of a
// running operation, the card read, the module step of an approval with the
// cancellation of automatic receipts first, the day's counters and the
// windows that show payments brought up to date.

// A payment step: a card read, an approval or a cancellation, from the
// press that starts it until the money it moves is charged and counted (or
// nothing was). The main bar's close waits for it: a close that arrives
// meanwhile (a copy-data command, a terminate signal) would store and report
// the day's counters before the running approval adds its own.
class PaymentStep
{
public:
    PaymentStep();
    ~PaymentStep();
    PaymentStep(const PaymentStep &) = delete;
    PaymentStep &operator=(const PaymentStep &) = delete;

    // The step is over before its scope ends (what follows moves no money).
    void end();

    // Whether a payment step runs.
    static bool running();
    // Runs work at once when no step runs, else once from the event loop
    // after the last running step has ended. One held work per context (a
    // later call replaces it); dropped when the context is destroyed.
    static void whenNoneRuns(QObject *context, std::function<void()> work);

private:
    bool m_running = true;
};

// Drops the user's input to a form while an operation runs: clicks and keys
// that arrive meanwhile are eaten, so that the second click of a double
// click can never start another payment, nor press a button that takes the
// pressed one's place. On its end the input held meanwhile is delivered to
// the gate (and dropped) before the gate goes. An operation is a wait: the
// background refreshes are held back while it runs (UserWait). It is a
// payment step until settlePayments() or its end.
class InputGate : public QObject
{
public:
    explicit InputGate(QWidget *form);
    ~InputGate() override;
    InputGate(const InputGate &) = delete;
    InputGate &operator=(const InputGate &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend void settlePayments();
    QWidget *m_form;
    UserWait m_wait;
    PaymentStep m_step;
};

// The money of the running operations is settled (charged and counted, or
// not charged): their payment steps end, so that a close waiting for them
// goes on while they show their last messages.
void settlePayments();

// The handlers of a payment window that are running. While one runs the
// window is not freed: a re-open asked meanwhile (a copy-data command, the
// bar's button) waits until the last of them has returned, and opens
// nothing when the program's close has begun by then.
class RunningHandlers
{
public:
    // Held for the length of a handler.
    class Scope
    {
    public:
        explicit Scope(RunningHandlers &handlers);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        RunningHandlers &m_handlers;
    };

    bool running() const { return m_depth > 0; }
    // Keeps the re-open for when the last handler has returned (a later one
    // replaces it); it then runs from the event loop.
    void holdReopen(std::function<void()> reopen) { m_reopen = std::move(reopen); }

private:
    int m_depth = 0;
    std::function<void()> m_reopen;
};

// Card data: a card read's text, or a copy-data command's, split at its
// first "=".
struct TCardData
{
    QString Number; // the text before the "="
    QString Track;  // from the "=" (included) to the end
    bool isEmpty() const { return Track.isEmpty(); }
};
// The text's card data; empty (no card data) when it holds no "=" or no
// digit before it.
TCardData splitCardData(const QString &text);

// The last read of a number box: the box shows the number masked while the
// number read, held only here, is what is sent.
struct TNumberRead
{
    QLineEdit *const &Box;
    QLineEdit *const &TrackBox;
    QString Number; // empty when the box holds no read

    // The number to send: the one read while the box shows the read, else
    // what the box holds.
    QString value() const;
    // Forgets the read (its box was changed by hand or is read again).
    void forget();
};

// Shows a read's text in its box, emptied and in the read look: with card
// data the number masked and the track in the hidden track box (emptied
// without). The card data shown.
TCardData showCardData(const QString &text, QLineEdit *box, QLineEdit *trackBox);

// Reads a card through the payment module (loaded for this one use): the
// module's text through the code page, as its own texts go; empty when the
// module did not load (after its message) or no card was read.
QString readCardText();
// A card read into a read's box: the last read is forgotten, the box shows
// the read prompt while the card is awaited, then the read as showCardData
// shows it, and the number read is kept in the read. The card data read.
// Once the program's close has begun no card is read, and a read that
// returns after it began is dropped (the box shows no read): nothing is
// sent on its behalf.
TCardData readCardInto(TNumberRead &read);
// The pause after a card read, in which nothing is processed; tests replace
// it. The default sleeps.
extern std::function<void(int Milliseconds)> CardReadPause;
// The end of a card read in a payment window: what the read changed is
// painted, then the one-second pause (none once the program's close has
// begun).
void pauseAfterCardRead();

// Whether the instalment chosen may be used for the total: below 50,000 won
// only at once. When not, after its message, with the focus on the choice.
bool instalmentAllowed(qint64 total, QComboBox *choice);

// The card part of an approval request: the number read (or in the box),
// its track, the instalment of the choice's index, the pharmacy's company
// code and the approval number and date of the record it follows (empty for
// none).
PaymentRequestText::CardApproval cardApproval(const TNumberRead &read, int instalmentChoice,
                                              const QString &approvalNum, const QString &auDate);
// The cash-receipt part: the identity number read (or keyed in), its track,
// the proof-of-expenses flag, keyed in ("1") when no track was read, the
// company code and the record it follows, as for a card.
PaymentRequestText::CashApproval cashApproval(const TNumberRead &read, bool expenseProof,
                                              const QString &approvalNum, const QString &auDate);

// Runs the events that do not come from the user: what a form shows is
// painted and timers run, while no click or key reaches any window.
void processNonInput();

// Whether the program's close has begun, looked at once the events that
// came while the thread was held (a terminate signal during a card read or
// the pause after it) have run. When it has, the log says that `notDone`
// is not done: the caller sends nothing.
bool closeHasBegun(const char *notDone);

// An item an approval is sent for: a prescription or sale, tested once more
// for a payment made since its window was filled, and whose live automatic
// receipt is cancelled before the approval.
struct TApprovalKeys
{
    QString CUSCODE;
    QString INDATE;
    QString PRESERIAL;
    int32_t DAY_SERIAL = -1; // -1: none known
    QString Name;            // the customer's name, for the message
    PaymentRequestText::ReceiptOwner Owner = PaymentRequestText::ReceiptOwner::Prescription;
};

enum class ApprovalResult {
    CloseBegun,  // the program's close has begun (logged): nothing was called
    NotLoaded,   // the module did not load (after its message): nothing was called
    AlreadyPaid, // an item was paid meanwhile (after a message): nothing was called
    Unread,      // whether an item was paid meanwhile could not be read (after a
                 // message): nothing was called
    Stopped,     // an automatic receipt stood in the way (after a message)
    Declined,    // the module refused the approval
    Approved
};

// The module step of an approval. Nothing is sent once the program's close
// has begun (closeHasBegun). Then every item is read again: an item
// that was paid since its window was filled (a row that counts as paid,
// PrescriptionListStatement::countedApprovals, by its keys or its daily
// serial) stops the approval with a message that names its customer before
// anything is sent; the caller reads its list again. An item whose payments
// cannot be read stops it the same way, with the message of rows that could
// not be read (Unread: nothing was loaded or sent). Then it loads the
// payment module for this one use, reads each item's CD_SUNAB row in order
// and cancels its live automatic receipt (a cancel-cash text, mode 0), sends
// the request (mode 1) as card or cash-receipt work, and frees the module,
// also when a call raises. A row that cannot be read or a receipt that is
// not cancelled stops the approval with a message before the request is
// sent: a payment beside a live receipt would give the sale two. A stop or
// a refusal after receipts were cancelled says how many, as those receipts
// are gone. An approval is counted in the day's card or cash counters (one
// and the total), which are stored at once. The module's answer is logged:
// an approval that was under way when the close began shows no message.
ApprovalResult sendApproval(bool card, const QString &request, const QList<TApprovalKeys> &items,
                            qint64 total);

// Sends the cancellation of an approval through the payment module (loaded
// for this one use), mode 0: a card approval's with the card read, a cash
// receipt's with its stored identity number. True when the module cancelled
// it; false also when the module did not load (after its message) and when
// the program's close has begun (nothing sent, closeHasBegun). The module's
// answer is logged.
bool sendCancellation(bool card, const TCardCash_Record &approval, const TNumberRead &cardRead);

// Stores the day's counters at once; set when the program is put together
// (empty: not stored).
extern std::function<void()> StoreDayCountersNow;

// After an approval went through: what the windows show is painted, then
// the success message.
void showApproved();

// After an approval or cancellation went through: the prescription list is
// refreshed with its selection kept when it is shown (which reloads the
// card panel for its row), the card panel reloads when it is shown and
// reloadCardPanel asks for it, and the approval history is refreshed when
// it is shown.
void RefreshPaymentWindows(bool reloadCardPanel);
