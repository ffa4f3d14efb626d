#pragma once

struct sqlite3;

// The run-time half of the T-SQL translation: SQL Server's semantics of the
// operators, functions and conversions the rewritten statements call, as
// SQLite functions named tsql_*. registerFunctions() (TsqlBatch.h) puts them
// on a connection.
namespace tsql {

// The CONVERT styles for dates and times that tsql_text formats.
bool isDateStyle(int style);

} // namespace tsql
