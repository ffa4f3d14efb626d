#pragma once

#include "panels/DockedPanel.h"
#include "payment/CardCash_Record.h"
#include "payment/PaymentFlow.h"
#include "payment/PaymentRequestText.h"

#include <QPointer>

#include <functional>

class AdoQuery;
class ColumnGrid;
class GlowButton;
class GridLabel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class Panel;

// The card and cash-receipt panel at the counter: a card approval or a cash
// receipt for the prescription selected in the list, alone or combined with
// other unpaid prescriptions and sales of its day, and the cancellation of
// its single approval. The list loads it with the row's payment state
// (LoadPayment): an empty state gives the approve mode, "카드결제" and
// "현금승인" the cancel mode, anything else the view mode.
//
// Every approval and cancellation goes to the payment module, which performs
// it and records it in RT_PRES..CD_SUNAB; the panel then reads the row back.
// One press makes one call: while a card read, an approval or a cancellation
// runs, its buttons are disabled, no user input reaches the panel (input
// that arrives meanwhile is dropped, not delivered afterwards) and the
// operation cannot start again; reloads the list asks for meanwhile wait
// until it has ended.
//
// A card number read from a card is shown masked ("9410-12**-****-1234")
// and held only in memory for the request; the track never shows.
class Tfrm_CardCash : public DockedPanel
{
    Q_OBJECT

public:
    Tfrm_CardCash();
    ~Tfrm_CardCash() override;

    // Loads the panel for TSelectedInfo, with the amounts of the list's row
    // that selection was loaded from, in the mode the payment state text
    // gives.
    void LoadPayment(const QString &Mode);

    // The handlers, callable as the controls call them.
    void edtChange();
    void edt_KeyDown(QWidget *Sender, int Key);
    void edtEnter(QWidget *Sender);
    void edtExit(QWidget *Sender);
    void btnNumClick(GlowButton *Sender);
    void btn10Click(GlowButton *Sender);
    void btn11Click();
    void btn12Click();
    void chk3Click();
    // btn_read2 reads a card for the card group, btn_read1 an identity card
    // for the cash-receipt group.
    void btn_readClick(GlowButton *Sender);
    // btn_Card approves a card payment, btn_Cash issues a cash receipt.
    void btn_ApprClick(GlowButton *Sender);
    // btn_CardCancel cancels the card approval, btn_CashCancel the receipt.
    void btn_CancelClick(GlowButton *Sender);

    // Whether a card read, an approval or a cancellation is running.
    bool isBusy() const { return m_busy; }
    // The items the take button took, sent with the next combined approval.
    const QList<PaymentRequestText::Item> &takenItems() const { return m_taken; }

    // The controls, by the names the other units know them by.
    Panel *pnl1 = nullptr;
    QGroupBox *grp3 = nullptr;
    GridLabel *wlbl7 = nullptr, *wlbl6 = nullptr, *wlbl8 = nullptr, *wlbl9 = nullptr, *wlbl10 = nullptr;
    QLineEdit *edt_etc = nullptr, *edt_otc = nullptr, *edt_cre = nullptr, *edt_tot = nullptr,
              *edt_app = nullptr;
    QLineEdit *edt_amt = nullptr, *edt_vat = nullptr;
    QLabel *wlbl2 = nullptr;
    GlowButton *btn11 = nullptr, *btn12 = nullptr;
    QGroupBox *grp1 = nullptr;
    GridLabel *wlbl1 = nullptr, *wlbl5 = nullptr;
    QLineEdit *edt_CardNum = nullptr;
    QComboBox *cbb1 = nullptr;
    GlowButton *btn_read2 = nullptr, *btn_Card = nullptr, *btn_CardCancel = nullptr;
    QGroupBox *grp2 = nullptr;
    GridLabel *wlbl11 = nullptr;
    QLineEdit *edt_CashNum = nullptr;
    QCheckBox *chk1 = nullptr, *chk2 = nullptr;
    GlowButton *btn_read1 = nullptr, *btn_Cash = nullptr, *btn_CashCancel = nullptr;
    QGroupBox *grp5 = nullptr;
    GlowButton *btn7 = nullptr, *btn8 = nullptr, *btn9 = nullptr, *btn4 = nullptr, *btn5 = nullptr,
               *btn6 = nullptr, *btn1 = nullptr, *btn2 = nullptr, *btn3 = nullptr, *btn00 = nullptr,
               *btn0 = nullptr, *btnclr = nullptr;
    QGroupBox *grp6 = nullptr;
    ColumnGrid *advclmngrd1 = nullptr;
    GlowButton *btn10 = nullptr, *btn13 = nullptr;
    QLineEdit *edt_Card_Track_2 = nullptr, *edt_Cash_Track_2 = nullptr;
    QCheckBox *chk3 = nullptr;
    AdoQuery *qry1 = nullptr, *qry2 = nullptr;

    // Taken from the list's loaded row by LoadPayment: the prescription's
    // own amount, what was paid of it and the paid over-the-counter part.
    qint64 FOwnAmount = 0;
    qint64 FPayTotal = 0;
    qint64 FPriceOtc = 0;
    // The box the keypad types into; null for none.
    QPointer<QLineEdit> FKeypadTarget;

protected:
    void FormFirstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Operation;

    void createControls();
    void createAmounts();
    void createCardGroup();
    void createCashGroup();
    void createKeypad();
    void createChooser();

    // LoadPayment without the wait for a running operation; true when the
    // CD_SUNAB row was read.
    bool loadPayment(const QString &Mode);
    void fillIdentityNumber();
    void fillCombinedItems();
    void showPaidAmounts();

    // The card read of btn_readClick without its guard. The read button's
    // own read of a card sets the instalment to "일시불" (setLumpSum); the
    // read an approval or cancellation runs itself keeps it as chosen.
    void readCard(GlowButton *Sender, bool setLumpSum);
    void approve(GlowButton *Sender);
    void cancel(GlowButton *Sender);
    // Reads the row of the keys sent back after the module's answer, then
    // reloads the panel; on failure shows its message.
    bool readBack(bool approval, bool card, const QString &cuscode, const QString &indate,
                  const QString &preserial);

    QList<GlowButton *> operationButtons() const;
    // Whether the button is one the panel's mode offers now.
    bool usable(const GlowButton *Sender) const;

    friend void FormOpen_CardCash();

    bool m_busy = false;
    RunningHandlers m_handlers;
    int m_reloads = 0;
    bool m_reloadWaiting = false;
    QString m_waitingMode;
    bool m_keypadShown = false;
    bool m_keypadToggled = false;
    // The last reads of the card box and of the identity box.
    TNumberRead m_cardRead{edt_CardNum, edt_Card_Track_2, {}};
    TNumberRead m_identityRead{edt_CashNum, edt_Cash_Track_2, {}};
    QList<PaymentRequestText::Item> m_taken;
};

// The panel of the program; null until it is first opened.
extern QPointer<Tfrm_CardCash> frm_CardCash;
// The approval record of the prescription the panel shows; one per process,
// kept when the panel is opened again.
extern TCardCash_Record CurrentApproval;

// The open routine: replaces any instance by a new one and shows it.
void FormOpen_CardCash();
