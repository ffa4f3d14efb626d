#pragma once

#include <QString>

class AdoQuery;

// The two routines through which the forms run their statements. Neither
// raises nor shows anything: a failure is the result false (the component
// keeps the error text and it is logged).

// Closes the query, replaces its statement by Sql and opens it. True when
// the result holds at least one row; false when it is empty, when the
// statement returns no result set (an UPDATE: it has run all the same) or
// when it fails. The query stays open on its result.
bool QueryOpen(AdoQuery *Query, const QString &Sql);

// Closes the query, replaces its statement by Sql and executes it. True
// when it ran.
bool QueryExec(AdoQuery *Query, const QString &Sql);

// The text as a T-SQL text literal: in single quotes, each single quote
// inside doubled ("O'Neil" gives 'O''Neil'). Every value that enters a
// statement's text goes through it (or is a bound parameter).
QString QuotedStr(const QString &S);
