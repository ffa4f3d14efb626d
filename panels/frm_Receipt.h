#pragma once

#include <QDialog>
#include <QPointer>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The print choice of the receipt ("출력선택"): with the drugs or the amount
// only, with or without the medicine bag's price, or no print. It also keeps
// the bag price: a new price typed in is stored in the pricing options when
// a receipt is chosen.
//
// Its result is the receipt kind:
//   0 no print ("취소", or the dialog closed otherwise)
//   2 with the drugs and the bag price ("약품포함", "봉투값" ticked, a price above 0)
//   3 with the drugs ("약품포함" otherwise)
//   4 the amount only with the bag price ("영수액만", ticked, a price above 0)
//   5 the amount only ("영수액만" otherwise)
class Tfrm_Receipt : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_Receipt(QWidget *parent = nullptr);

    int kind() const { return FKind; }

    // The buttons' handler: btn1 "약품포함", btn2 "영수액만", btn3 "취소".
    void ButtonClick(QPushButton *Sender);

    // The bag price of an edit text: a whole number of 0 or more (blanks
    // around it allowed, nothing else); no value for any other text.
    static std::optional<int> BagPriceOf(const QString &Text);

    QLabel *lbl1 = nullptr;
    QLabel *img1 = nullptr;
    QCheckBox *chk1 = nullptr;
    QLineEdit *edt1 = nullptr;
    QLabel *lbl2 = nullptr;
    QPushButton *btn1 = nullptr;
    QPushButton *btn2 = nullptr;
    QPushButton *btn3 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    void FormShow();
    // Stores a new bag price: true when it was stored.
    bool storeBagPrice(int price);

    int FKind = 0;
};

// The dialog of the last print choice; it stays until the next one.
extern QPointer<Tfrm_Receipt> frm_Receipt;

// Runs the print choice modally beside the main bar and returns the kind.
int FormOpen_Receipt();
