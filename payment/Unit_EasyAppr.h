#pragma once

#include "payment/PaymentFlow.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

class AdoQuery;
class ColumnGrid;
class GlowButton;
class GridLabel;
class Panel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

// One item of a simple payment; item 0 is the main item.
struct TApprItem
{
    QString CUSCODE;
    QString PRESERIAL; // a sale's order number for kind "S"
    QString INDATE;    // YYYYMMDD
    int32_t DAY_SERIAL = 0;
    int32_t Amount = 0; // whole won
    int32_t Vat = 0;    // VAT contained in a sale's amount; 0 for a prescription
    QString CATE;       // "P" prescription, "S" over-the-counter sale
};

// The items of the last simple payment; one list per process, refilled at
// each approval.
extern QList<TApprItem> ApprItems;

// The simple payment: several unpaid prescriptions and over-the-counter
// sales of a period paid in one card approval or one cash receipt. The user
// ticks the items (a click on a row), checks the amounts, reads the card or
// gives the identity number and approves; the first ticked prescription, or
// the first ticked sale when none is, is the main item, the others travel
// in the request's item part. Live automatic receipts of the items are
// cancelled first. After the payment module was called the window closes.
//
// The total is always the dispensing and sales amounts less the amount left
// on credit, as the boxes hold them: recomputed at every change of those
// boxes, at every tick and once more before the request is built; it cannot
// be typed.
//
// One press makes one call: while a card read or an approval runs, the
// window's buttons are disabled and no user input reaches it. A card number
// (read, or handed over by the main bar's copy-data command) is shown masked
// and held only in memory for the request; the track never shows.
class Tfrm_EasyAppr : public QWidget
{
    Q_OBJECT

public:
    Tfrm_EasyAppr();
    ~Tfrm_EasyAppr() override;

    // The grid's columns.
    enum Column {
        ColKindName = 0, // "처방조제" or "일반판매"
        ColName = 1,
        ColResident = 2,
        ColAmount = 3,
        ColMark = 4, // "V" while ticked
        ColTick = 5,
        ColSerial = 6,
        ColDate = 7,
        ColDaySerial = 8,
        ColCustomer = 9,
        ColKind = 10, // "P" or "S"
        ColCashNum = 11,
        ColumnCount = 12
    };

    // Fills the grid with the unpaid items of the period dtp1 to dtp2.
    void LoadPayCandidates();
    // The sums of the ticked rows into the amount boxes, their count into
    // grp1's caption, the total recomputed.
    void SumSelectedItems();
    int CountSelectedItems() const;
    // The grid emptied to one empty row, cbb1 at "일시불", the amounts empty.
    void ResetPayWindow();
    // Takes card data from a copy-data command ("KWT" + number + "=" +
    // track): the number without its letters, the track from the "=". A text
    // without card data leaves the card boxes as they are.
    void takeCardData(const QString &Text);

    // The handlers, callable as the controls call them.
    void btn2Click();
    void dtp1KeyDown(int Key);
    // A click on row ARow (items from 1) ticks or unticks it.
    void advclmngrd1ClickCell(int ARow, int ACol);
    void edt_KeyDown(QWidget *Sender, int Key);
    void edt_Exit(QWidget *Sender);
    // btn_read2 reads a card for the card group, btn_read1 for the
    // identity number.
    void btn_readClick(GlowButton *Sender);
    // btn_Card approves by card, btn_Cash issues a cash receipt.
    void btn_ApprClick(GlowButton *Sender);
    void FormKeyDown(int Key);

    bool isBusy() const { return m_busy; }

    Panel *pnl3 = nullptr;
    QDateEdit *dtp1 = nullptr, *dtp2 = nullptr;
    QLabel *lbl27 = nullptr;
    GlowButton *btn2 = nullptr;
    QGroupBox *grp1 = nullptr;
    ColumnGrid *advclmngrd1 = nullptr;
    QGroupBox *grp4 = nullptr;
    GridLabel *wlbl7 = nullptr, *wlbl6 = nullptr, *wlbl8 = nullptr, *wlbl9 = nullptr;
    QLineEdit *edt_etc = nullptr, *edt_otc = nullptr, *edt_cre = nullptr, *edt_tot = nullptr;
    QGroupBox *grp3 = nullptr;
    GridLabel *wlbl1 = nullptr, *wlbl5 = nullptr;
    QLineEdit *edt_CardNum = nullptr;
    QComboBox *cbb1 = nullptr;
    GlowButton *btn_read2 = nullptr, *btn_Card = nullptr;
    QGroupBox *grp2 = nullptr;
    GridLabel *wlbl11 = nullptr;
    QLineEdit *edt_CashNum = nullptr;
    QCheckBox *chk1 = nullptr, *chk2 = nullptr;
    GlowButton *btn_read1 = nullptr, *btn_Cash = nullptr;
    QLineEdit *edt_Card_Track_2 = nullptr, *edt_Cash_Track_2 = nullptr;
    AdoQuery *qry1 = nullptr;

    // Set at creation; the first show clears it and loads the candidates.
    bool FFirstShow = true;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Operation;

    void createControls();
    void FormFirstShow();
    // edt_tot := edt_etc + edt_otc - edt_cre.
    void recalculateTotal();
    // Every cell of the current row bold, and the tick mark's column.
    void applyCellLook();
    // The card read; the read button's own read of a card sets the
    // instalment to "일시불" (setLumpSum), the approval's keeps it as chosen.
    void readCard(GlowButton *Sender, bool setLumpSum);
    // The approval without its guard; true when the payment module was
    // called.
    bool approve(GlowButton *Sender);
    // The ticked rows as items in grid order, the first prescription moved
    // to the front; false (after its message) for a row whose daily serial
    // is no whole number.
    bool collectItems(QList<TApprItem> &items, qint64 &vat) const;

    friend void FormOpen_EasyAppr(const QString &Text);

    bool m_busy = false;
    RunningHandlers m_handlers;
    // The last reads of the card box and of the identity box.
    TNumberRead m_cardRead{edt_CardNum, edt_Card_Track_2, {}};
    TNumberRead m_identityRead{edt_CashNum, edt_Cash_Track_2, {}};
};

// The window of the program; null until it is first opened.
extern QPointer<Tfrm_EasyAppr> frm_EasyAppr;

// Frees any window (without its close steps; a window whose first show,
// read or approval runs is brought to the front and replaced once it has
// returned),
// makes a new one with the period of today, takes the text's card data (a
// copy-data command; empty from the bar's button), lights the bar's button
// and shows the window in front.
void FormOpen_EasyAppr(const QString &Text);
