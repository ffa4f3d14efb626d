/*
 * Builds the field lists of the payment module's request texts, and join turns a list into the one
 * text argument. Both approve layouts concatenate the seven shared head fields, their own fields
 * and the item part. The cancel layouts take every text from a CD_SUNAB row and trim it. The
 * cash-receipt cancel and the automatic-receipt cancel share one builder and differ only in the
 * keys and amounts they pass to it.
 */
#include "payment/PaymentRequestText.h"

#include "payment/CardCash_Record.h"

namespace PaymentRequestText {

namespace {

// Amounts go as plain decimal integers with no grouping: 15000 gives "15000".
QString amount(qint64 value)
{
    return QString::number(value);
}

QStringList headFields(const ApproveHead &head)
{
    return {head.CUSCODE,   head.INDATE,      head.PRESERIAL, head.OtcAmount,
            head.EtcAmount, head.TotalAmount, head.OtcVat};
}

} // namespace

QString join(const QStringList &fields)
{
    // The last field gets the separator too, so {"A","B"} gives "A‡B‡" and an empty list gives an
    // empty text.
    QString text;
    for (const QString &field : fields)
        text += field + Separator;
    return text;
}

QStringList itemPart(const QList<Item> &items)
{
    // The count comes first, then six fields per item in Item order, so a payment with no further
    // items adds the single field "0".
    QStringList fields{QString::number(items.size())};
    for (const Item &item : items)
        fields << item.PRESERIAL << item.CUSCODE << item.INDATE << item.DAY_SERIAL << item.Amount
               << item.CATE;
    return fields;
}

QString instalment(int choice)
{
    // Index 0 or any negative index gives "00". Otherwise the months are the index plus one: index
    // 1 gives "02" and index 11 gives "12".
    return choice <= 0 ? QStringLiteral("00")
                       : QString::number(choice + 1).rightJustified(2, QLatin1Char('0'));
}

QStringList approveCard(const ApproveHead &head, const CardApproval &card, const QList<Item> &items)
{
    return headFields(head) + QStringList{card.CardNumber, card.Track,       card.Instalment,
                                          card.COMCODE,    card.ApprovalNum, card.AuDate}
    + itemPart(items);
}

QStringList approveCash(const ApproveHead &head, const CashApproval &cash, const QList<Item> &items)
{
    return headFields(head)
        + QStringList{cash.IdentityNumber, cash.Track,       cash.ExpenseProof, cash.InputKind,
                      cash.COMCODE,        cash.ApprovalNum, cash.AuDate}
    + itemPart(items);
}

QStringList cancelCard(const TCardCash_Record &a, const QString &cardNumber, const QString &track,
                       const QString &comCode)
{
    // The total is pTRADEAMT plus pTAXAMT, added as qint64. The instalment is the row's stored
    // pMONTH, not a new choice.
    return {a.CUSCODE.trimmed(), a.INDATE.trimmed(),   a.PRESERIAL.trimmed(),
            amount(a.OTC_CARD),  amount(a.ETC_CARD),   amount(qint64(a.pTRADEAMT) + a.pTAXAMT),
            amount(a.pTAXAMT),   cardNumber.trimmed(), track.trimmed(),
            a.pMONTH.trimmed(),  comCode.trimmed(),    a.pAPPROVAL_NUM.trimmed(),
            a.pAUDATE.trimmed()};
}

namespace {

QStringList cashCancelFields(const TCardCash_Record &a, const QString &cuscode, const QString &indate,
                             const QString &preserial, const QStringList &amounts, const QString &comCode)
{
    // The field after the identity number, the track, is always empty. The keys come as parameters
    // so that an automatic receipt can be cancelled under the keys of the item being paid.
    return QStringList{cuscode.trimmed(), indate.trimmed(), preserial.trimmed()} + amounts
        + QStringList{a.nCHKNOGBN.trimmed(), QString(),         a.nTRADER.trimmed(),
                      a.nPINGBN.trimmed(),   comCode.trimmed(), a.nAPPROVAL_NUM.trimmed(),
                      a.nAUDATE.trimmed()};
}

} // namespace

QStringList cancelCash(const TCardCash_Record &a, const QString &comCode)
{
    return cashCancelFields(
        a, a.CUSCODE, a.INDATE, a.PRESERIAL,
        {amount(a.OTC_CASH), amount(a.ETC_CASH), amount(qint64(a.nSUPAMT) + a.nVATAMT), amount(a.nVATAMT)},
        comCode);
}

QStringList automaticReceiptCancel(const TCardCash_Record &receipt, ReceiptOwner owner,
                                   const QString &cuscode, const QString &indate, const QString &preserial,
                                   const QString &comCode)
{
    // The four amounts, traced with supply 9091 and VAT 909: ShownPrescription gives 0, 9091,
    // 9091, 0; Prescription gives 0, 10000, 9091, 909; Sale gives 10000, 0, 9091, 909.
    const qint64 supply = receipt.nSUPAMT;
    const qint64 whole = supply + receipt.nVATAMT;
    QStringList amounts;
    switch (owner) {
    case ReceiptOwner::ShownPrescription:
        amounts = {amount(0), amount(supply), amount(supply), amount(0)};
        break;
    case ReceiptOwner::Prescription:
        amounts = {amount(0), amount(whole), amount(supply), amount(receipt.nVATAMT)};
        break;
    case ReceiptOwner::Sale:
        amounts = {amount(whole), amount(0), amount(supply), amount(receipt.nVATAMT)};
        break;
    }
    return cashCancelFields(receipt, cuscode, indate, preserial, amounts, comCode);
}

} // namespace PaymentRequestText
