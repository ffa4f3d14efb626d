#pragma once

#include <QList>
#include <QPair>
#include <QString>

class AdoQuery;
class HttpClient;

// The day's approval counters (TReportRecord): loaded at the main bar's first
// show, stored and reported at its close. They are kept as the rows of
// RT_BASE..PHARM_OPTION whose OP_NAME is the field's name, the value as text.

// The five OP_NAMEs, in the order the counters are stored.
const QStringList &DayCounterNames();

// The batch that reads the five counters' rows (columns OP_NAME, the
// counter's name, and OP_RESULT; a name that more than one row carries gives
// each of them, and the later one counts), or the server's date as the one
// "ChartUseDate" row when there is none.
QString DayCounterLoadSql();
// The batch that creates each missing row with its initial value. On SQL
// Server its reads take an update lock kept to the end of the store's
// transaction, so that two PCs storing at once create each row once (the
// second waits and then finds the rows).
QString DayCounterInsertSql();
// The batch that writes the record's values into the five names' rows,
// every row of a name.
QString DayCounterUpdateSql();

// Loads TReportRecord with Query: the stored counters when they are of
// today, otherwise today's date with zero counters. True when the stored
// counters of today were taken. When the load fails (the statement, not
// another date) the day counts from zero, and the stored counters are read
// again at the next store.
bool LoadDayCounters(AdoQuery *Query);
// Stores TReportRecord with Query's connection string, in one transaction
// on a connection of its own: the insert batch, then, only when it
// succeeded, the update batch; all five rows or none. Counters that the
// load could not read are read first, and when they are of the record's
// date the counts since the start are added to them; when they cannot be
// read, nothing is stored (the log says why) and the next store tries
// again. True when the counters were stored.
bool StoreDayCounters(AdoQuery *Query);

// The report's form fields, in order: IsCode, BisCode, InDate, S_cnt, S_amt,
// P_cnt, P_amt.
QList<QPair<QString, QString>> DayCounterReportFields();
// Posts the report to the web ordering service's page on the configured
// service host. The answer is read and dropped; false when it did not go
// through (no host configured, no answer, an error status), which the
// caller ignores.
bool PostDayCounters(HttpClient &client);

// A counter in its shortest decimal text (3 gives "3", 12500 "12500").
QString CounterText(double value);
