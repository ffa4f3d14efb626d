#pragma once

#include <QString>

#include <cstdint>

// One row of RT_PRES..CD_SUNAB in memory: a card approval and a cash receipt
// of one prescription or sale, as the payment module records them. Fields 0
// to 3 are the keys the form sets before it loads; fields 4 to 49 bear the
// names of the columns they are loaded from ("p" the card half of a row, "n"
// the cash-receipt half). Texts are the code page's single-byte texts
// (characters it lacks read as '?').
struct TCardCash_Record
{
    QString CUSCODE;                          // 0
    QString INDATE;                           // 1 YYYYMMDD
    int32_t DAY_SERIAL = 0;                   // 2 set by the card panel only, sent nowhere
    QString PRESERIAL;                        // 3
    int32_t ETC_CARD = 0;                     // 4 card part of the dispensing amount
    int32_t ETC_CASH = 0;                     // 5 cash-receipt part of the dispensing amount
    int32_t ETC_PAPER = 0;                    // 6
    int32_t OTC_CARD = 0;                     // 7 card part of the over-the-counter amount
    int32_t OTC_CASH = 0;                     // 8 cash-receipt part of the over-the-counter amount
    int32_t OTC_PAPER = 0;                    // 9
    QString pTRDTYPE;                         // 10
    QString pTERMID;                          // 11
    QString pMCHDATA;                         // 12
    QString PCardName;                        // 13
    QString pTRACKDATA;                       // 14
    QString pSWIPE;                           // 15
    QString pMONTH;                           // 16 instalment of the card approval
    int32_t pTRADEAMT = 0;                    // 17 card amount without VAT
    int32_t pSVCAMT = 0;                      // 18
    int32_t pTAXAMT = 0;                      // 19 card VAT
    QString pAUDATE;                          // 20 card approval date, begins YYYYMMDD
    int32_t pCRYPFLAG = 0;                    // 21
    QString pCARDINMODE;                      // 22
    QString pAPPROVAL_NUM;                    // 23
    QString pCANCEL_NUM;                      // 24
    QString APPR_POSITION;                    // 25 "1" .. "4": where the payment was made
    QString pCHK_GUBUN;                       // 26 card company code
    QString nAUDATE;                          // 27 cash-receipt date, begins YYYYMMDD
    QString nTRDNO;                           // 28
    int32_t nSUPAMT = 0;                      // 29 cash-receipt amount without VAT
    int32_t nVATAMT = 0;                      // 30 cash-receipt VAT
    QString nTRADER;                          // 31 expense-proof flag of the receipt
    QString nCHKNOGBN;                        // 32 identity number the receipt went to
    QString nPINGBN;                          // 33 input kind of that number
    QString nCASHINMODE;                      // 34
    QString nAPPROVAL_NUM;                    // 35
    QString nCANCEL_NUM;                      // 36
    QString sAUTHNUM;                         // 37
    QString nCHK_GUBUN;                       // 38 cash-receipt company; "KCJ" automatic receipt
    QString AutoGuBun;                        // 39 "1": issued automatically
    QString DaeRiSunab;                       // 40 "1" single, "2" part of a combined payment
    QString APPR_DATE;                        // 41
    QString CANCEL_DATE;                      // 42
    QString APPR_GUBUN = QStringLiteral("0"); // 43 kind of the row; "0" nothing paid
    QString YOHUDATE;                         // 44
    QString pCardInputGubun;                  // 45
    QString pCardInName;                      // 46
    QString sMchNo;                           // 47
    int32_t TEMP_4 = 0;                       // 48 > 0: part of a combined payment
    int32_t TEMP_5 = 0;                       // 49
};

// Loads the CD_SUNAB row of the three keys into Record (fields 3 to 49) on
// a query of its own with the login's connection string. A prescription or
// sale may have several rows; the one loaded is the row that counts as paid
// (PrescriptionListStatement::countedApprovals), else a live one (an automatic receipt), else a cancelled
// one, the newest of them first. No row, or a failed statement: fields 4 to
// 49 cleared as ClearCardCashRecord clears them, the keys kept, false. Shows
// no message.
bool LoadCardCashRecord(const QString &CUSCODE, const QString &INDATE, const QString &PRESERIAL,
                        TCardCash_Record &Record);

// LoadCardCashRecord that tells a missing row from a statement that failed,
// for the callers that must not go on when they cannot tell whether a row is
// there.
// Paid, when given, tells whether the row loaded counts as paid
// (PrescriptionListStatement::countedApprovals); false without a row.
enum class CardCashRead { Found, Missing, Failed };
CardCashRead readCardCashRecord(const QString &CUSCODE, const QString &INDATE, const QString &PRESERIAL,
                                TCardCash_Record &Record, bool *Paid = nullptr);

// Every text empty, every integer 0, then APPR_GUBUN "0".
void ClearCardCashRecord(TCardCash_Record &Record);

// Whether the record is a live automatic cash receipt that a payment must
// cancel first: a cash receipt (APPR_GUBUN "2") issued automatically
// (AutoGuBun not empty) through "KCJ".
bool isLiveAutomaticReceipt(const TCardCash_Record &Record);
