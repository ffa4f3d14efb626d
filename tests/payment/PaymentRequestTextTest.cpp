// Every layout of the payment module's request text, field by field: the
// approvals of a card payment and a cash receipt alone and combined, their
// cancellations and the three automatic-receipt cancels.
#include "payment/PaymentRequestText.h"
#include "payment/CardCash_Record.h"

#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

namespace {

using namespace PaymentRequestText;

// A card approval of 10,000 plus 1,000 VAT and a cash receipt beside it, as
// the module wrote them.
TCardCash_Record approvalRow()
{
    TCardCash_Record r;
    r.CUSCODE = QStringLiteral(" C1 ");
    r.INDATE = QStringLiteral("20260315");
    r.PRESERIAL = QStringLiteral("20260315000001 ");
    r.ETC_CARD = 8000;
    r.OTC_CARD = 3000;
    r.pTRADEAMT = 10000;
    r.pTAXAMT = 1000;
    r.pMONTH = QStringLiteral("03");
    r.pAPPROVAL_NUM = QStringLiteral("12345678  ");
    r.pAUDATE = QStringLiteral("20260315101500");
    r.ETC_CASH = 4500;
    r.OTC_CASH = 1100;
    r.nSUPAMT = 5500;
    r.nVATAMT = 100;
    r.nCHKNOGBN = QStringLiteral("01012345678");
    r.nTRADER = QStringLiteral("0");
    r.nPINGBN = QStringLiteral("1");
    r.nAPPROVAL_NUM = QStringLiteral("123456789");
    r.nAUDATE = QStringLiteral("20260315101600");
    return r;
}

const ApproveHead kHead{"C1", "20260315", "20260315000001", "1100", "12500", "13600", "100"};
const QList<Item> kTwoItems{{"20260315000007", "C2", "20260315", "7", "3000", "P"},
                            {"S0001", "", "20260315", "12", "4500", "S"}};

} // namespace

TEST(PaymentRequestText, EveryLayoutHasItsFieldsInOrder)
{
    const CardApproval card{"9410123456781234", "=2912101", "00", "105-12-34567", "", ""};
    const CashApproval cash{"01012345678", "", "1", "1", "105-12-34567", "987654321", "20260314"};
    const TCardCash_Record row = approvalRow();
    const QStringList head{"C1", "20260315", "20260315000001", "1100", "12500", "13600", "100"};
    const QStringList cardFixed =
        head + QStringList{"9410123456781234", "=2912101", "00", "105-12-34567", "", ""};
    const QStringList cashFixed =
        head + QStringList{"01012345678", "", "1", "1", "105-12-34567", "987654321", "20260314"};
    const QStringList twoItems{"2", "20260315000007", "C2", "20260315", "7", "3000", "P", "S0001",
                               "",  "20260315",       "12", "4500",     "S"};
    const QStringList cancelKeys{"C1", "20260315", "20260315000001"};
    const QStringList cashCancelTail{"01012345678",   "", "0", "1", "105-12-34567", "123456789",
                                     "20260315101600"};

    const struct
    {
        const char *layout;
        QStringList fields;
        QStringList expected;
    } cases[] = {
        {"approve card alone", approveCard(kHead, card, {}), cardFixed + QStringList{"0"}},
        {"approve card combined", approveCard(kHead, card, kTwoItems), cardFixed + twoItems},
        {"approve cash alone", approveCash(kHead, cash, {}), cashFixed + QStringList{"0"}},
        {"approve cash combined", approveCash(kHead, cash, kTwoItems), cashFixed + twoItems},
        // From the row: keys and texts trimmed; the card as read.
        {"cancel card", cancelCard(row, " 9410-1234 ", "=2912 ", " 105-12-34567"),
         cancelKeys
             + QStringList{"3000", "8000", "11000", "1000", "9410-1234", "=2912", "03", "105-12-34567",
                           "12345678", "20260315101500"}},
        // The stored identity number, an empty track.
        {"cancel cash", cancelCash(row, "105-12-34567"),
         cancelKeys + QStringList{"1100", "4500", "5600", "100"} + cashCancelTail},
        {"automatic receipt of the shown prescription",
         automaticReceiptCancel(row, ReceiptOwner::ShownPrescription, " C1", "20260315", "20260315000001",
                                "105-12-34567"),
         cancelKeys + QStringList{"0", "5500", "5500", "0"} + cashCancelTail},
        {"automatic receipt of a further prescription",
         automaticReceiptCancel(row, ReceiptOwner::Prescription, "C1", "20260315", "20260315000001",
                                "105-12-34567"),
         cancelKeys + QStringList{"0", "5600", "5500", "100"} + cashCancelTail},
        {"automatic receipt of a sale",
         automaticReceiptCancel(row, ReceiptOwner::Sale, "C1", "20260315", "20260315000001", "105-12-34567"),
         cancelKeys + QStringList{"5600", "0", "5500", "100"} + cashCancelTail},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.fields, c.expected) << c.layout;

    // Sizes of the fixed parts: 13 card, 14 cash, each with "0" as its item
    // part when alone and 2 + 12 fields with two items.
    EXPECT_EQ(approveCard(kHead, card, {}).size(), 14);
    EXPECT_EQ(approveCash(kHead, cash, kTwoItems).size(), 14 + 13);
    EXPECT_EQ(cancelCard(row, "", "", "").size(), 13);
    EXPECT_EQ(automaticReceiptCancel(row, ReceiptOwner::Sale, "", "", "", "").size(), 14);
}

TEST(PaymentRequestText, EveryFieldIsClosedByTheSeparator)
{
    EXPECT_EQ(join({}), QString());
    // An empty field gives two separators in a row; the last field is closed too.
    EXPECT_EQ(join({"C1", "", "0"}), QStringLiteral("C1‡‡0‡"));
    const QString text = join(approveCard(kHead, {"1", "=2", "00", "9", "", ""}, kTwoItems));
    EXPECT_TRUE(
        text.endsWith(QStringLiteral("‡2‡20260315000007‡C2‡20260315‡7‡3000‡P‡S0001‡‡20260315‡12‡4500‡S‡")))
        << text.toStdString();
    EXPECT_EQ(text.count(Separator), 13 + 1 + 12);
    // The "0" of field 5 of a sale's automatic-receipt cancel has its own separator.
    EXPECT_TRUE(join(automaticReceiptCancel(approvalRow(), ReceiptOwner::Sale, "C1", "D", "S", "X"))
                    .startsWith(QStringLiteral("C1‡D‡S‡5600‡0‡5500‡100‡")));
}
