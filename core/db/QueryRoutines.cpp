/*
 * Thin wrappers that reuse one AdoQuery for a new statement, closing it first, plus T-SQL quoting
 * of text values.
 */
#include "core/db/QueryRoutines.h"

#include "core/db/AdoQuery.h"

bool QueryOpen(AdoQuery *Query, const QString &Sql)
{
    if (!Query)
        return false;
    Query->close();
    Query->setSql(Sql);
    // recordCount is asked only after open succeeds.
    return Query->open() && Query->recordCount() > 0;
}

bool QueryExec(AdoQuery *Query, const QString &Sql)
{
    if (!Query)
        return false;
    Query->close();
    Query->setSql(Sql);
    return Query->execute();
}

QString QuotedStr(const QString &S)
{
    QString quoted = S;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}
