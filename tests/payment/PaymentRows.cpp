/*
 * Builds host database rows for the payment tests on one connection held by reference. Customers
 * and base prescription rows come from PrescriptionRows on that same connection, and this class
 * then patches or inserts the payment columns with bound values. rows() runs a prepared query and
 * flattens each result row into one tab-joined string, so a test can compare whole rows as plain
 * text. In rows(), prepare and exec failures are reported through gtest expectations together with
 * the SQL error text.
 */
#include "PaymentRows.h"

#include "support/PrescriptionRows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

// Delegates to PrescriptionRows so that both helpers run statements the same way on m_db.
void PaymentRows::exec(const QString &sql, const QVariantList &values)
{
    PrescriptionRows(m_db).exec(sql, values);
}

QStringList PaymentRows::rows(const QString &sql, const QVariantList &values)
{
    QStringList out;
    QSqlQuery q(m_db);
    // EXPECT rather than ASSERT, so the method still returns a list after a failure and the
    // database error text goes into the failure message.
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    // Values bind by position, in list order, to the ? placeholders of sql.
    for (const QVariant &value : values)
        q.addBindValue(value);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    while (q.next()) {
        QStringList cells;
        for (int c = 0; c < q.record().count(); ++c)
            cells << (q.value(c).isNull() ? QStringLiteral("<null>") : q.value(c).toString());
        out << cells.join(QLatin1Char('\t'));
    }
    return out;
}

void PaymentRows::customers()
{
    PrescriptionRows(m_db).customers();
}

void PaymentRows::prescription(const QString &serial, const QString &cuscode, int priceN, const QString &date)
{
    PrescriptionRows::Prescription p;
    p.serial = serial;
    p.cuscode = cuscode;
    p.date = date;
    PrescriptionRows(m_db).prescription(p);
    // The customer's name and number as the host program copies them.
    exec(QStringLiteral("UPDATE RT_PRES.PS_MAIN SET PRICE_N = ?,"
                        " PANAME = COALESCE((SELECT PANAME FROM RT_BASE.CD_PERSON WHERE CUSCODE = ?), ''),"
                        " PANUM = COALESCE((SELECT PANUM FROM RT_BASE.CD_PERSON WHERE CUSCODE = ?), '')"
                        " WHERE PRESERIAL = ?"),
         {priceN, cuscode, cuscode, serial});
}

void PaymentRows::sale(const QString &number, const QString &cuscode, int daySerial, int amount,
                       const QString &date)
{
    // COALESCE turns a NULL customer code into the empty code. The sale number is also stored as
    // PRESERIAL, and the amount goes into both the total and the sale columns.
    exec(QStringLiteral("INSERT INTO RT_PRES.SALE_MAIN (SL_NO_ORDER, SL_DT_APPL, SL_DAY_SERIAL, SL_CD_CUSTOM,"
                        " SL_NM_CUSTOM, SL_MY_TOTAL, SL_MY_SALE, PRESERIAL, PANUM) VALUES (?, ?, ?, "
                        "COALESCE(?, ''), ?, ?, ?, ?, '')"),
         {number, date, daySerial, cuscode, QStringLiteral("일반고객"), amount, amount, number});
}

void PaymentRows::approval(const QString &cuscode, const QString &indate, int daySerial,
                           const QString &preserial, const QVariantHash &columns)
{
    QStringList names{QStringLiteral("CUSCODE"), QStringLiteral("INDATE"), QStringLiteral("DAY_SERIAL"),
                      QStringLiteral("PRESERIAL")};
    QVariantList values{cuscode, indate, daySerial, preserial};
    // QVariantHash has no fixed order, but each name and its value are appended in the same pass,
    // so every column stays paired with its value.
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        names << it.key();
        values << it.value();
    }
    // A customer code not given is the empty code of a sale without a customer.
    QStringList holders(names.size(), QStringLiteral("?"));
    // Only the first placeholder is wrapped, and it belongs to CUSCODE only because CUSCODE is the
    // first name in the list. Reordering names would wrap a different column.
    holders.first() = QStringLiteral("COALESCE(?, '')");
    // Column names from the caller go into the SQL text, while the values are bound. A single
    // two-argument arg() fills %1 and %2 together.
    exec(QStringLiteral("INSERT INTO RT_PRES.CD_SUNAB (%1) VALUES (%2)")
             .arg(names.join(QStringLiteral(", ")), holders.join(QStringLiteral(", "))),
         values);
}
