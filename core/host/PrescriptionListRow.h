#pragma once

#include <QString>

#include <cstdint>

class AdoQuery;

// The current row of the prescription list's query, as the other panels
// read it: the selection's keys, the scanner mark, the payment state and the
// amounts the card and cash-receipt panel starts from. A query without a
// current row gives empty texts and zeros.
struct PrescriptionListRow
{
    QString PRESERIAL;
    QString CUSCODE;
    QString INDATE;     // 'YYYY/MM/DD', as the list shows it
    QString PANAME;
    QString PANUM;      // 'YYMMDD-NNNNNNN'; empty without a customer
    int32_t DAY_SERIAL = 0;
    QString OCR;        // entry kind: "3" entered by the scanner
    QString PAYCHK;     // payment state text, empty when unpaid
    QString JSTATUS;    // "접수", "조제", "완료"
    qint64 OwnAmount = 0; // 입금: the prescription's own amount to pay
    qint64 PAY_TOTAL = 0; // paid by card, cash receipt and over the counter
    qint64 PRICE_OTC = 0; // the over-the-counter part of it

    static PrescriptionListRow current(const AdoQuery &query);
};
