#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TCardCash_Record;

// The one text argument of the payment module's card and cash-receipt work
// (Func_KiccCardWork, Func_KiccCashWork): fields in the fixed order of its
// layout, each followed by "‡" (U+2021), the last one too, with no other
// framing, escaping or length. Amounts are decimal integers in won ("0" for
// none).
//
// Each layout gives its fields in order; PaymentRequestText joins them. The
// approve layouts take their fields as the caller hands them (each form
// trims as it must); the layouts filled from a CD_SUNAB row trim every text
// they take from it.
namespace PaymentRequestText {

inline constexpr QChar Separator = QChar(0x2021);

// Every field followed by the separator.
QString join(const QStringList &fields);

// The fields 1 to 7 both approve layouts share: the keys of the main
// prescription or sale and the amounts.
struct ApproveHead
{
    QString CUSCODE;
    QString INDATE;
    QString PRESERIAL;
    QString OtcAmount;   // over-the-counter (sales) amount
    QString EtcAmount;   // dispensing amount
    QString TotalAmount; // the total to approve
    QString OtcVat;      // VAT contained in the over-the-counter amount
};

// One further item of a combined payment, six fields in this order.
struct Item
{
    QString PRESERIAL; // a sale's order number for kind "S"
    QString CUSCODE;
    QString INDATE;
    QString DAY_SERIAL;
    QString Amount;
    QString CATE; // "P" prescription, "S" over-the-counter sale
};

// The item part: the number of further items, then six fields for each.
QStringList itemPart(const QList<Item> &items);

struct CardApproval
{
    QString CardNumber;  // digits, "-" and "."
    QString Track;       // from the first "=" of the read
    QString Instalment;  // "00" at once, else "02" .. "12"
    QString COMCODE;     // the pharmacy's business registration number
    QString ApprovalNum; // of the main item's loaded record, or empty
    QString AuDate;      // the same record's approval date, or empty
};

// The instalment field of the choice's index in "일시불", "2개월" ..
// "12개월": "00" at once, else the months in two digits.
QString instalment(int choice);

struct CashApproval
{
    QString IdentityNumber;
    QString Track;        // when the number was read from a card, else empty
    QString ExpenseProof; // "1" proof of expenses, else "0"
    QString InputKind;    // "1" keyed in, "0" read from a card
    QString COMCODE;
    QString ApprovalNum;
    QString AuDate;
};

// Approve card: 13 fixed fields, then the item part.
QStringList approveCard(const ApproveHead &head, const CardApproval &card, const QList<Item> &items);
// Approve cash receipt: 14 fixed fields, then the item part.
QStringList approveCash(const ApproveHead &head, const CashApproval &cash, const QList<Item> &items);

// Cancel card: 13 fields from the approval's row but the card number and
// track as read and the pharmacy's number.
QStringList cancelCard(const TCardCash_Record &approval, const QString &cardNumber, const QString &track,
                       const QString &comCode);
// Cancel cash receipt: 14 fields from the approval's row (the stored identity
// number) but the empty track and the pharmacy's number.
QStringList cancelCash(const TCardCash_Record &approval, const QString &comCode);

// What an automatic receipt to be cancelled belongs to: its amount fields
// differ.
enum class ReceiptOwner {
    ShownPrescription, // the prescription the card panel shows
    Prescription,      // a further item (or the simple payment's main item) of kind "P"
    Sale               // ... of kind "S"
};
// The automatic-receipt cancel: the cancel-cash layout filled from the
// receipt's row as read just before, the keys given.
QStringList automaticReceiptCancel(const TCardCash_Record &receipt, ReceiptOwner owner,
                                   const QString &cuscode, const QString &indate, const QString &preserial,
                                   const QString &comCode);

} // namespace PaymentRequestText
