#pragma once

#include <QString>

// The statements of the card and cash-receipt panel, in T-SQL as the host's
// server runs them; values enter as the bound parameters named.
namespace CardCashStatements {

// The customer's kept identity number for cash receipts (CASH_NUM).
// Parameter :cuscode.
QString identityNumber();

// Keeps the identity number a cash receipt was issued to as the
// customer's. Parameters :cashnum, :cuscode.
QString keepIdentityNumber();

// The other unpaid items of the selection's day that a payment may combine:
// at most 30 prescriptions ('P') and at most 30 over-the-counter sales
// ('S'), each without a CD_SUNAB row that counts as paid
// (PrescriptionListStatement::countedApprovals) for its customer, daily
// serial and date, with an amount of their own above 0, not the selection
// itself; newest serial first. Columns CATE, PRESERIAL, PANAME, PANUM,
// DAY_SERIAL, PRICE_N, CUSCODE, INDATE, PANUM_CRYPT (a sale's columns under
// the prescription's names). Parameters :indate, :preserial.
QString combinedItems();

// The unpaid items of a period the simple payment may pay together: at most
// 30 prescriptions of a dispensing date and at most 30 over-the-counter
// sales of a sale date between :d1 and :d2 (YYYYMMDD), each with an amount
// above 0 and no CD_SUNAB row that counts as paid for its customer, daily
// serial and date (an automatic receipt leaves it payable); newest serial
// first. Columns GUBUN ('처방조제' or '일반판매'), CATE ('P' or 'S'),
// PRESERIAL, PANAME, PANUM, DAY_SERIAL, PRICE_N, CUSCODE, INDATE, CASH_NUM
// (the customer's kept identity number) and PANUM_CRYPT (the masked
// resident number, for a sale the customer's or empty).
QString payCandidates();

} // namespace CardCashStatements
