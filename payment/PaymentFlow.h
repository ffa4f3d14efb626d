#pragma once

#include "core/ui/UserWait.h"
#include "payment/PaymentRequestText.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

struct TCardCash_Record;
class QComboBox;
class QLineEdit;
class QWidget;

// The steps every payment window takes the same way: the input gate of a
// running operation, the card read, the module step of an approval with the
// cancellation of automatic receipts first, the day's counters and the
// windows that show payments brought up to date.

// Drops the user's input to a form while an operation runs: clicks and keys
// that arrive meanwhile are eaten, so that the second click of a double
// click can never start another payment, nor press a button that takes the
// pressed one's place. On its end the input held meanwhile is delivered to
// the gate (and dropped) before the gate goes. An operation is a wait: the
// background refreshes are held back while it runs (UserWait).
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
    QWidget *m_form;
    UserWait m_wait;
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
TCardData readCardInto(TNumberRead &read);
// The pause after a card read, in which nothing is processed; tests replace
// it. The default sleeps.
extern std::function<void(int Milliseconds)> CardReadPause;
// The end of a card read in a payment window: what the read changed is
// painted, then the one-second pause.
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

// What an approval is sent for: a prescription or sale whose live automatic
// receipt must be cancelled before it.
struct TReceiptKeys
{
    QString CUSCODE;
    QString INDATE;
    QString PRESERIAL;
    PaymentRequestText::ReceiptOwner Owner = PaymentRequestText::ReceiptOwner::Prescription;
};

enum class ApprovalResult {
    NotLoaded, // the module did not load (after its message): nothing was called
    Stopped,   // an automatic receipt stood in the way (after a message)
    Declined,  // the module refused the approval
    Approved
};

// The module step of an approval: loads the payment module for this one use,
// reads each item's CD_SUNAB row in order and cancels its live automatic
// receipt (a cancel-cash text, mode 0), then sends the request (mode 1) as
// card or cash-receipt work, and frees the module, also when a call raises.
// A row that cannot be read or a receipt that is not cancelled stops the
// approval with a message before the request is sent: a payment beside a
// live receipt would give the sale two. A refused approval after receipts
// were cancelled says so, as those receipts are gone.
ApprovalResult sendApproval(bool card, const QString &request, const QList<TReceiptKeys> &items);

// Sends the cancellation of an approval through the payment module (loaded
// for this one use), mode 0: a card approval's with the card read, a cash
// receipt's with its stored identity number. True when the module cancelled
// it; false also when the module did not load (after its message).
bool sendCancellation(bool card, const TCardCash_Record &approval, const TNumberRead &cardRead);

// After an approval went through: the day's card or cash counters grow by
// one and the total, then the success message shows.
void countApproval(bool card, qint64 total);

// After an approval or cancellation went through: the prescription list is
// refreshed with its selection kept when it is shown (which reloads the
// card panel for its row), the card panel reloads when it is shown and
// reloadCardPanel asks for it, and the approval history is refreshed when
// it is shown.
void RefreshPaymentWindows(bool reloadCardPanel);
