#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantHash>

// Host rows for the payment tests, on a test's own connection: the list's
// customers, prescriptions and sales of a day with the amounts to pay, and
// approval rows as the payment module writes them. Every failure fails the
// test.
class PaymentRows
{
public:
    explicit PaymentRows(QSqlDatabase &db) : m_db(db) { }

    // The list's customers C1, O'1, C9 (not active), C8 (no resident number).
    void customers();
    // A prescription with its sub-header, note and monitor row; its last
    // three digits are its daily serial, PRICE_N its own amount to pay.
    void prescription(const QString &serial, const QString &cuscode, int priceN,
                      const QString &date = QStringLiteral("20260315"));
    // An over-the-counter sale of the amount received.
    void sale(const QString &number, const QString &cuscode, int daySerial, int amount,
              const QString &date = QStringLiteral("20260315"));
    // A CD_SUNAB row: the keys, the daily serial and the given columns (a
    // null QVariant for NULL).
    void approval(const QString &cuscode, const QString &indate, int daySerial, const QString &preserial,
                  const QVariantHash &columns);

    void exec(const QString &sql, const QVariantList &values = {});
    // The rows of a query as tab-joined texts (NULL as "<null>").
    QStringList rows(const QString &sql, const QVariantList &values = {});

private:
    QSqlDatabase &m_db;
};
