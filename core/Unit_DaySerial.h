#pragma once

#include <QString>

// The host suite's daily serial numbers, one counter per date in
// RT_BASE..CD_BASE (CD_DT_APPL the date, CD_SE_SERIAL the last serial given
// out, OPENTIME the day's opening time "hhnn"), which the host program and
// every workstation share.

// The next daily serial of Date (the text as the caller gives it, the key of
// the row), six digits with leading zeros ("000001" for the first), in
// Serial. The counter is read and raised inside one transaction of a
// connection of its own that holds the table's write lock from the read on
// (BEGIN IMMEDIATE on the embedded engine, the update lock on SQL Server),
// so two workstations never get the same serial and the second one waits
// for the first.
// The first serial of a date creates the row: before 09:00 with the current
// time as OPENTIME; at or after 09:00 without it, and then, after the
// transaction has ended, the message "개문시간확인" asks for a restart of the
// host program and the result is false (the serial stands all the same).
// A database failure rolls back, shows its text in a plain message box after
// the rollback and returns false with Serial unchanged. No message is shown
// while the transaction is open.
bool AllocDaySerial(const QString &Date, QString &Serial);

// Date followed by the serial AllocDaySerial gives out; empty when it gave
// none (never the date alone).
QString MakeDaySerialNo(const QString &Date);
