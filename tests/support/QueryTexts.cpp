/*
 * Binds named values on an AdoQuery, opens the statement and flattens each row into one text for
 * comparisons in tests.
 */
#include "support/QueryTexts.h"

#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"

#include <gtest/gtest.h>

QStringList queryRowTexts(AdoQuery &query, const QString &sql, const QVariantHash &values, const QString &nullText)
{
    // Bindings from an earlier call are cleared first, so a reused query carries no stale values.
    query.clearBindings();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        query.bindValue(it.key(), it.value());
    QStringList texts;
    if (!QueryOpen(&query, sql)) {
        // The test fails here only when the query reports an error text; in either case no rows
        // come back.
        EXPECT_TRUE(query.lastError().isEmpty()) << query.lastError().toStdString();
        return texts;
    }
    // Records are numbered from 1, and setRecNo moves to each one before its fields are read.
    for (int r = 1; r <= query.recordCount(); ++r) {
        query.setRecNo(r);
        QStringList fields;
        for (int c = 0; c < query.fieldCount(); ++c)
            fields << (query.field(c).isNull() ? nullText : query.field(c).asString());
        texts << fields.join(u'|');
    }
    return texts;
}
