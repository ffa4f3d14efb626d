// translate() and translateCached() of TsqlBatch.h: tokens, parse tree and
// SQLite text, with the batch's statements and IF branches as steps.
#include "core/db/TsqlBatch.h"

#include "core/db/TsqlError.h"
#include "core/db/TsqlParser.h"
#include "core/db/TsqlSqliteWriter.h"
#include "core/db/TsqlTokenizer.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace tsql {

namespace {

// Flattens the parse tree into steps in statement order. A Block adds no step of its own: its
// statements, held in thenBranch, join the enclosing list, so a BEGIN ... END inside an IF branch
// lands directly in that branch's steps.
void appendSteps(const QList<ast::StatementPtr> &statements, QList<Step> *steps, TsqlSqliteWriter &writer)
{
    for (const ast::StatementPtr &statement : statements) {
        if (statement->kind == ast::Statement::Kind::Block) {
            appendSteps(statement->thenBranch, steps, writer);
            continue;
        }
        Step step;
        if (statement->kind == ast::Statement::Kind::If) {
            step.kind = Step::Kind::If;
            step.sql = writer.condition(*statement->condition);
            step.parameters = writer.takeParameters();
            // The condition's parameters are taken before the branches are written, and each
            // branch step takes its own afterwards.
            appendSteps(statement->thenBranch, &step.thenSteps, writer);
            appendSteps(statement->elseBranch, &step.elseSteps, writer);
        } else {
            step.sql = writer.statement(*statement);
            step.parameters = writer.takeParameters();
            step.returnsRows = statement->kind == ast::Statement::Kind::Select;
        }
        steps->append(step);
    }
}

// "... at line 2, column 7 (near 'RIGHT JOIN ...')".
QString describeError(const TsqlError &error, const QString &text)
{
    if (error.position < 0 || error.position > text.size())
        return error.message;
    int line = 1;
    int column = 1;
    for (int i = 0; i < error.position; ++i) {
        if (text.at(i) == u'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    // Up to 30 characters from the error on, with runs of blanks and newlines folded to single
    // spaces; "..." marks that more text follows. At the very end of the text the snippet is empty
    // and the near part is left off.
    QString near = text.mid(error.position, 30).simplified();
    if (error.position + 30 < text.size())
        near += QStringLiteral("...");
    QString message = QStringLiteral("%1 at line %2, column %3")
                          .arg(error.message, QString::number(line), QString::number(column));
    if (!near.isEmpty())
        message += QStringLiteral(" (near '%1')").arg(near);
    return message;
}

struct CacheEntry
{
    std::shared_ptr<const Batch> batch;
    QString error;
};

// Whether the batch was written for these types: with types, and they tell
// of every column what they told then (no types tell nothing).
bool confirmed(const Batch *batch, const ColumnTypes *types)
{
    // A cached failure has no batch and is reused whatever the types.
    if (!batch)
        return true;
    // A batch written without types is not reused when types are given, nor the other way round;
    // with types, every column type the writer relied on must still read the same.
    if (batch->typed != (types != nullptr))
        return false;
    for (const ColumnFact &fact : batch->columnFacts) {
        const ValueType now =
            types ? types->columnType(fact.database, fact.table, fact.column) : ValueType::Unknown;
        if (now != fact.type)
            return false;
    }
    return true;
}

// Statement texts carry their literal values, so a long-running program
// meets new texts all day: past this many the cache starts again.
constexpr int MaxCachedStatements = 4000;

} // namespace

std::shared_ptr<const Batch> translate(const QString &tsql, QString *error, const ColumnTypes *types)
{
    try {
        TsqlParser parser(TsqlTokenizer::tokenize(tsql));
        const QList<ast::StatementPtr> statements = parser.parseBatch();
        auto batch = std::make_shared<Batch>();
        TsqlSqliteWriter writer(types);
        appendSteps(statements, &batch->steps, writer);
        batch->typed = types != nullptr;
        batch->columnFacts = writer.columnFacts();
        if (error)
            error->clear();
        return batch;
    } catch (const TsqlError &fault) {
        // Tokenizer and parser errors carry a position and get a line and column; any other
        // exception gives only its text. Either way the result is null.
        if (error)
            *error = describeError(fault, tsql);
    } catch (const std::exception &fault) {
        if (error)
            *error = QStringLiteral("translation failed: %1").arg(QString::fromLocal8Bit(fault.what()));
    }
    return nullptr;
}

std::shared_ptr<const Batch> translateCached(const QString &tsql, QString *error, const ColumnTypes *types)
{
    static QMutex mutex;
    static QHash<QString, CacheEntry> cache;
    {
        QMutexLocker lock(&mutex);
        const auto found = cache.constFind(tsql);
        if (found != cache.constEnd() && confirmed(found->batch.get(), types)) {
            if (error)
                *error = found->error;
            return found->batch;
        }
    }
    // Translation runs outside the lock, so two threads missing the same text may both translate
    // it, and the later insert replaces the earlier entry. An entry whose types no longer match is
    // translated again and overwritten.
    CacheEntry entry;
    entry.batch = translate(tsql, &entry.error, types);
    QMutexLocker lock(&mutex);
    // With 4000 entries cached, the next new text empties the whole cache and is left as its only
    // entry.
    if (cache.size() >= MaxCachedStatements)
        cache.clear();
    cache.insert(tsql, entry);
    if (error)
        *error = entry.error;
    return entry.batch;
}

} // namespace tsql
