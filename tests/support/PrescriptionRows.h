#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

// Host rows of prescriptions for the list's tests, written on a test's own
// connection: a prescription with its sub-header, note and monitor row, and
// approvals. Every failure fails the test.
class PrescriptionRows
{
public:
    struct Prescription
    {
        QString serial;          // its last three digits are the daily serial
        QString cuscode;
        QString date = QStringLiteral("20260315");
        const char *pregubun = "0";
        const char *gita = "";   // GITA_GUBUN of the note
        const char *cflag = "1"; // nullptr: no monitor row
        bool withSub = true;     // the sub-header row
        QString insertTime;      // 'HH:MM:SS' of INSERTTIME; empty: 09:0N:00
        const char *elechk = "1";
    };
    struct Approval
    {
        const char *kind;      // APPR_GUBUN
        const char *daeRi;     // DaeRiSunab
        const char *autoGubun; // AutoGuBun; nullptr for NULL
        int card = 0;          // pTRADEAMT
        int cash = 0;          // nSUPAMT
        int otcCard = 0;
        int otcCash = 0;
    };

    explicit PrescriptionRows(QSqlDatabase &db) : m_db(db) {}

    // Customers C1 (a woman born 1990), O'1, C9 (not active), C8 (no
    // resident number).
    void customers();
    void prescription(const Prescription &p);
    void approval(const QString &serial, const QString &cuscode, const Approval &a,
                  const QString &date = QStringLiteral("20260315"));
    void exec(const QString &sql, const QVariantList &values = {});

private:
    QSqlDatabase &m_db;
};
