#pragma once

#include "payment/CardCash_Record.h"
#include "payment/PaymentFlow.h"

#include <QDialog>
#include <QPoint>

class GlowButton;
class GridLabel;
class QLineEdit;

// The cancellation of one card approval or cash receipt chosen in the
// approval history: shows the customer, the approval date and the amount,
// reads the card for a card approval and sends the cancellation through the
// payment module. Only a card approval ("1") or a cash receipt ("2") can be
// cancelled; for any other row both cancel buttons stay disabled. One press
// makes one call: while a read or a cancellation runs the buttons are
// disabled and user input is not processed. A card number read is shown
// masked and kept only in memory for the request.
class Tfrm_ApprCancel : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_ApprCancel(QWidget *parent = nullptr);
    ~Tfrm_ApprCancel() override;

    void LoadApproval();
    void btn3Click();
    void btn_CardClick(GlowButton *Sender);

    QString FPreSerial, FInDate, FCusCode, FPaName;
    TCardCash_Record FApproval;
    bool FFirstShow = false;

    GridLabel *wlbl7 = nullptr, *wlbl2 = nullptr, *wlbl10 = nullptr, *wlbl1 = nullptr;
    QLineEdit *edt_name = nullptr, *edt_date = nullptr, *edt_Total = nullptr, *edt_CardNum = nullptr,
              *edt_Track2 = nullptr;
    GlowButton *btn3 = nullptr, *btn_Card = nullptr, *btn_cash = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void readCard();
    void cancel(GlowButton *Sender);
    void setBusy(bool busy);

    bool m_busy = false;
    bool m_cancelled = false;
    // The last card read into the number box.
    TNumberRead m_read{edt_CardNum, edt_Track2, {}};
};

// Opens a new dialog at Origin + (100, 170) for the row's keys, runs it
// modally and frees it when it has closed.
void FormOpen_ApprCancel(const QPoint &Origin, const QString &PRESERIAL, const QString &INDATE,
                         const QString &CUSCODE, const QString &PANAME);
