#pragma once

#include <QString>

#include <optional>

class AdoQuery;

// The customer card of a completed prescription, read from its header
// RT_PRES..PS_MAIN: the values as the card shows them.
struct CustomerCard
{
    QString PANAME;    // as stored
    QString birthLine; // the first two digits of PANUM + "년생 (" + "남" or "여" + ")"
    QString totalCost; // "총약제비", "#,##0"
    QString claim;     // "청구액"
    QString ownShare;  // "본인"

    // The header of the prescription; nothing when it has no header row or
    // the statement fails (DisplayPoll::failedOpen of the query tells which).
    // Without a dispensing fee part (S_PREP 0) the total and the own share
    // are S_FASTMON; otherwise PRICE_T + DRUG_T4 and PRICE_P + DRUG_T4. The
    // seventh digit of PANUM tells the sex: 1, 3, 5 or 7 a man, any other a
    // woman.
    static std::optional<CustomerCard> read(AdoQuery *query, const QString &preserial);

    // An amount with thousands separators and no decimals ("#,##0"); an
    // empty value reads as 0.
    static QString amountText(double value);
};
