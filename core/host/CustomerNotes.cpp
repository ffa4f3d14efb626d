/*
 * Supplies the T-SQL texts of the customer notes, the memo pad and the customer search, and
 * performs the two memo writes itself. The statement functions only return text with named
 * parameters; the caller binds the values and runs them. addMemo and changeMemo run their work
 * through inTransaction. todaysCodes reads the day's codes under an update lock, nextMemoCode
 * picks the following code, and the insert or update then runs on the same query in the same
 * transaction.
 */
#include "core/host/CustomerNotes.h"

#include "core/db/AdoConnection.h"
#include "core/db/AdoQuery.h"
#include "core/db/DbConnectionPool.h"
#include "core/db/QueryRoutines.h"

#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcCustomerNotes, "tolvane.notes")

namespace {

// Minimum width of a memo code; nextMemoCode pads with zeros up to it.
constexpr int kCodeDigits = 5;

// A text value, never the null QString (which a driver may bind as NULL):
// an emptied note or memo is the empty text.
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// Today's codes of the customer's memos, read under an update lock so that
// no other writer takes the same next code before this transaction ends (the
// embedded engine holds its write lock from the transaction's start).
bool todaysCodes(AdoQuery *query, const QString &cuscode, const QString &today, QStringList *codes)
{
    // The query may still hold an earlier result and bindings; clearing them first leaves only
    // this statement's two values bound.
    query->close();
    query->clearBindings();
    query->bindValue(CustomerNotes::customerParameter(), cuscode);
    query->bindValue(CustomerNotes::dateParameter(), today);
    query->setSql(QStringLiteral(" SELECT MEMO_CODE FROM RT_BASE..CD_PERSON_MEMO WITH (UPDLOCK, HOLDLOCK) "
                                 "  WHERE CUSCODE = :cuscode AND MEMO_DATE = :memo_date "));
    if (!query->open())
        return false;
    for (int r = 0; r < query->recordCount(); ++r)
        codes->append(AdoField(QString(), query->value(r, 0)).asString());
    // Closed again so the caller can rebind the same query for its insert or update.
    query->close();
    return true;
}

// The work of a memo write inside one transaction on the query's connection
// (the caller's when it has one open): committed when it is Done, rolled
// back otherwise.
template <typename Work>
CustomerNotes::Write inTransaction(AdoQuery *query, Work work)
{
    using Write = CustomerNotes::Write;
    if (!query)
        return Write::Failed;
    // The query's own connection comes first, so a transaction the caller already opened on it is
    // joined. Only without one is a connection taken from the pool for the query's connection
    // string.
    AdoConnection *connection = query->connection();
    QString error;
    if (!connection)
        connection = DbConnectionPool::connectionFor(query->connectionString(), &error);
    if (!connection) {
        qCWarning(lcCustomerNotes).noquote() << "no connection for the memo pad:" << error;
        return Write::Failed;
    }
    // When the connection is already in a transaction, this call neither begins, commits nor rolls
    // back: the work's result is returned as is, and the caller's transaction decides.
    const bool own = !connection->inTransaction();
    if (own && !connection->beginTrans()) {
        qCWarning(lcCustomerNotes).noquote() << "the memo pad's transaction did not start:"
                                             << connection->lastError();
        return Write::Failed;
    }
    const Write result = work();
    if (!own)
        return result;
    // Only Done is committed, and a failed commit is rolled back and reported as Failed. NoMemo or
    // Failed from the work are rolled back and returned unchanged.
    if (result == Write::Done && connection->commitTrans())
        return Write::Done;
    connection->rollbackTrans();
    return result == Write::Done ? Write::Failed : result;
}

} // namespace

QString CustomerNotes::prescriptionNotes()
{
    return QStringLiteral(" SELECT TOP 1 CAN_MEMO, EDI_MEMO FROM RT_PRES..PS_SUB_BOJO "
                          "  WHERE PRESERIAL = :preserial ");
}

QString CustomerNotes::customerNotes()
{
    return QStringLiteral(" SELECT CUSETC, PHONE FROM RT_BASE..CD_PERSON "
                          "  WHERE CUSACT = '1' AND CUSCODE = :cuscode ");
}

QString CustomerNotes::saveNote(Note note)
{
    switch (note) {
    case Note::Special:
        return QStringLiteral(" UPDATE RT_BASE..CD_PERSON SET CUSETC = :note "
                              "  WHERE CUSACT = '1' AND CUSCODE = :cuscode ");
    case Note::Phone:
        return QStringLiteral(" UPDATE RT_BASE..CD_PERSON SET PHONE = :note "
                              "  WHERE CUSACT = '1' AND CUSCODE = :cuscode ");
    case Note::Dispensing:
        return QStringLiteral(" UPDATE RT_PRES..PS_SUB_BOJO SET CAN_MEMO = :note "
                              "  WHERE PRESERIAL = :preserial ");
    case Note::Claim:
        return QStringLiteral(" UPDATE RT_PRES..PS_SUB_BOJO SET EDI_MEMO = :note "
                              "  WHERE PRESERIAL = :preserial ");
    }
    return QString();
}

QString CustomerNotes::memoList()
{
    return QStringLiteral(" SELECT PHARMA_ID, MEMO_DATE, MEMO_CODE FROM RT_BASE..CD_PERSON_MEMO "
                          "  WHERE CUSCODE = :cuscode ORDER BY MEMO_DATE DESC, MEMO_CODE DESC ");
}

QString CustomerNotes::memo()
{
    return QStringLiteral(" SELECT TOP 1 MEMO_TITLE, MEMO_ITEM FROM RT_BASE..CD_PERSON_MEMO "
                          "  WHERE CUSCODE = :cuscode AND MEMO_DATE = :memo_date "
                          "    AND MEMO_CODE = :memo_code ");
}

QString CustomerNotes::deleteMemo()
{
    return QStringLiteral(" DELETE FROM RT_BASE..CD_PERSON_MEMO "
                          "  WHERE CUSCODE = :cuscode AND MEMO_DATE = :memo_date "
                          "    AND MEMO_CODE = :memo_code ");
}

QString CustomerNotes::memoEntry(const QString &date, const QString &code)
{
    // For a date in YYYYMMDD form and code "00003" this gives "YYYYMMDD_00003", which entryDate
    // and entryCode split at offsets 8 and 9.
    return date + QLatin1Char('_') + code;
}

QString CustomerNotes::nextMemoCode(const QStringList &codes)
{
    // The codes "00003", " 00012" and "x" give 12 as the largest, since trimmed padding still
    // parses and "x" is skipped, and "00013" as the result. The width is a minimum, so after 99999
    // the code grows to six digits.
    int largest = 0;
    for (const QString &code : codes) {
        bool isNumber = false;
        const int value = code.trimmed().toInt(&isNumber);
        if (isNumber)
            largest = std::max(largest, value);
    }
    return QStringLiteral("%1").arg(largest + 1, kCodeDigits, 10, QLatin1Char('0'));
}

CustomerNotes::Write CustomerNotes::addMemo(AdoQuery *query, const QString &cuscode, const QString &today,
                                            const QString &title, const QString &item, QString *code)
{
    // The lambda captures by reference and runs only once inTransaction has a connection and a
    // transaction; any Failed returned inside ends in a rollback there.
    return inTransaction(query, [&] {
        QStringList codes;
        if (!todaysCodes(query, cuscode, today, &codes))
            return Write::Failed;
        const QString next = nextMemoCode(codes);
        query->clearBindings();
        query->bindValue(customerParameter(), cuscode);
        query->bindValue(codeParameter(), next);
        query->bindValue(dateParameter(), today);
        query->bindValue(titleParameter(), text(title));
        query->bindValue(itemParameter(), text(item));
        const QString insert = QStringLiteral(
            " INSERT INTO RT_BASE..CD_PERSON_MEMO "
            "        (CUSCODE, MEMO_CODE, PHARMA_ID, MEMO_DATE, MEMO_TITLE, MEMO_ITEM) "
            " VALUES (:cuscode, :memo_code, '', :memo_date, :memo_title, :memo_item) ");
        // Anything but exactly one inserted row counts as failure, and the transaction is rolled
        // back.
        if (!QueryExec(query, insert) || query->rowsAffected() != 1)
            return Write::Failed;
        if (code)
            *code = next;
        return Write::Done;
    });
}

CustomerNotes::Write CustomerNotes::changeMemo(AdoQuery *query, const QString &cuscode, const QString &date,
                                               const QString &code, const QString &today, const QString &title,
                                               const QString &item)
{
    return inTransaction(query, [&] {
        QString newCode = code;
        // A memo already dated today keeps its code. One of an earlier day needs a free code of
        // today, read under the same update lock as in addMemo.
        if (date != today) {
            QStringList codes;
            if (!todaysCodes(query, cuscode, today, &codes))
                return Write::Failed;
            newCode = nextMemoCode(codes);
        }
        query->clearBindings();
        query->bindValue(customerParameter(), cuscode);
        query->bindValue(dateParameter(), date);
        query->bindValue(codeParameter(), code);
        // today and new_code are bound beside the memo's current date and code, which the WHERE
        // clause still uses to find the row.
        query->bindValue(QStringLiteral("today"), today);
        query->bindValue(QStringLiteral("new_code"), newCode);
        query->bindValue(titleParameter(), text(title));
        query->bindValue(itemParameter(), text(item));
        const QString update = QStringLiteral(
            " UPDATE RT_BASE..CD_PERSON_MEMO "
            "    SET MEMO_TITLE = :memo_title, MEMO_ITEM = :memo_item, "
            "        MEMO_DATE = :today, MEMO_CODE = :new_code "
            "  WHERE CUSCODE = :cuscode AND MEMO_DATE = :memo_date AND MEMO_CODE = :memo_code ");
        if (!QueryExec(query, update))
            return Write::Failed;
        // No row matched the old date and code, so nothing changed, and the rollback leaves the
        // data as it was.
        return query->rowsAffected() == 0 ? Write::NoMemo : Write::Done;
    });
}

QString CustomerNotes::findCustomers()
{
    // PANUM_CRYPT keeps the first six characters, a '-', characters 7 and 8, four '*' and the last
    // character, so "1234561234567" becomes "123456-12****7". LASTDATE is the largest
    // PS_MAIN.INDATE of the customer, cut into 'YYYY/MM/DD' from its first eight characters.
    return QStringLiteral(
        " SELECT X.PANAME, X.CUSCODE, X.INSNAME, X.PANUM, "
        "        LEFT(X.PANUM, 6) + '-' + SUBSTRING(X.PANUM, 7, 2) + '****' + RIGHT(X.PANUM, 1) "
        "          AS PANUM_CRYPT, "
        "        CASE WHEN X.LASTDATE IS NULL THEN '' "
        "             ELSE LEFT(X.LASTDATE, 4) + '/' + SUBSTRING(X.LASTDATE, 5, 2) + '/' "
        "                  + SUBSTRING(X.LASTDATE, 7, 2) "
        "        END AS INDATE "
        "   FROM (SELECT A.PANAME, A.CUSCODE, A.INSNAME, A.PANUM, "
        "                (SELECT MAX(P.INDATE) FROM RT_PRES..PS_MAIN AS P "
        "                  WHERE P.CUSCODE = A.CUSCODE) AS LASTDATE "
        "           FROM RT_BASE..CD_PERSON AS A "
        "          WHERE A.PANAME LIKE :pattern AND A.CUSACT = '1' AND LEN(A.PANUM) = 13) AS X "
        "  ORDER BY X.PANUM ");
}

QString CustomerNotes::containsPattern(const QString &text)
{
    // For "50%_a" the pattern is "%50[%][_]a%"; an empty text gives "%%", which matches every
    // name.
    QString pattern = QStringLiteral("%");
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'[')
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern + QLatin1Char('%');
}
