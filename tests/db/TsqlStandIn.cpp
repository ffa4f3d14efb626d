// Stand-in for the T-SQL translator while the core has none: the statement
// text, with "DATABASE..TABLE" written "DATABASE.TABLE", is taken as SQLite
// text, as one statement step. The tests keep to statements that are SQLite
// but for that. Remove this file when the translator is in the core.
#include "core/db/TsqlBatch.h"

#include <QHash>

namespace tsql {

std::shared_ptr<const Batch> translate(const QString &tsqlText, QString *error)
{
    if (tsqlText.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("empty statement");
        return nullptr;
    }
    auto batch = std::make_shared<Batch>();
    Step step;
    step.sql = tsqlText;
    step.sql.replace(QStringLiteral(".."), QStringLiteral("."));
    step.returnsRows = true;
    batch->steps.append(step);
    return batch;
}

std::shared_ptr<const Batch> translateCached(const QString &tsqlText, QString *error)
{
    static QHash<QString, std::shared_ptr<const Batch>> cache;
    const auto it = cache.constFind(tsqlText);
    if (it != cache.constEnd())
        return it.value();
    std::shared_ptr<const Batch> batch = translate(tsqlText, error);
    if (batch)
        cache.insert(tsqlText, batch);
    return batch;
}

bool registerFunctions(sqlite3 *)
{
    return true;
}

} // namespace tsql
