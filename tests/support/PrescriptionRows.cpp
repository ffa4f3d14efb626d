/*
 * Writes test rows through exec, which prepares each statement on the held connection, binds the
 * values positionally in list order and fails the test on a prepare or exec error. prescription
 * always writes the PS_MAIN header and the PS_SUB_BOJO note, and adds the sub-header and monitor
 * rows only when asked. approval writes one CD_SUNAB row.
 */
#include "support/PrescriptionRows.h"

#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

void PrescriptionRows::exec(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(m_db);
    // ASSERT_TRUE returns only from exec, so the calling helper goes on to its next statement
    // after a failure, though the test is already marked failed.
    ASSERT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant &value : values)
        q.addBindValue(value);
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString() << " in " << sql.toStdString();
}

void PrescriptionRows::customers()
{
    exec(QStringLiteral(
        "INSERT INTO RT_BASE.CD_PERSON (CUSCODE, CUSACT, PANAME, PANUM, PHONE, INSNAME, INSCODE, RELATION)"
        " VALUES ('C1', '1', '김하나', '9001012345678', '010-1234-5678', '김하나', '51234567890', '본인'),"
        " ('O''1', '1', '오영수', '8505051234567', '', '오영수', '', '본인'),"
        " ('C9', '0', '삭제된', '7001011234567', '', '', '', ''),"
        " ('C8', '1', '번호없음', '', '', '', '', '')"));
}

void PrescriptionRows::prescription(const Prescription &p)
{
    // The daily serial is the last three characters read as a number: a serial ending in 012 gives
    // 12.
    const int daySerial = p.serial.right(3).toInt();
    // Without an insert time the minute is the daily serial's last digit: serial 12 gives
    // 09:02:00, so serials 2 and 12 share a time.
    const QString time = p.insertTime.isEmpty() ? QStringLiteral("09:0%1:00").arg(daySerial % 10) : p.insertTime;
    const QString date = p.date;
    // The date is taken as YYYYMMDD: 20260315 with time 09:05:00 gives 2026-03-15T09:05:00.000.
    const QString iso = date.left(4) + QLatin1Char('-') + date.mid(4, 2) + QLatin1Char('-') + date.mid(6, 2)
                        + QLatin1Char('T') + time + QStringLiteral(".000");
    exec(QStringLiteral("INSERT INTO RT_PRES.PS_MAIN (PRESERIAL, INDATE, CUSCODE, DAY_SERIAL, PANAME, PANUM,"
                        " PREGUBUN, REPPASSNO, INSERTTIME, ST1, EDU_CODE, PREPASS, DRLICENSE, ORDERNAME, DRNAME,"
                        " ELECHK, S_PREP, DRUG_T4, PRICE_C, PRICE_N, PRICE_T, PRICE_P, S_FASTMON)"
                        " VALUES (?, ?, ?, ?, '', '', ?, '2026031500123', ?, '1', '', '', '12345', '새솔의원',"
                        " '이도윤', ?, 3000, 500, 7000, 3500, 10000, 3000, 0)"),
         {p.serial, date, p.cuscode, daySerial, QString::fromLatin1(p.pregubun), iso,
          QString::fromLatin1(p.elechk)});
    if (p.withSub)
        exec(QStringLiteral("INSERT INTO RT_PRES.PS_MAIN_SUB (PRESERIAL, CDAYS, SAMENUM) VALUES (?, 3, 5)"),
             {p.serial});
    exec(QStringLiteral("INSERT INTO RT_PRES.PS_SUB_BOJO (PRESERIAL, GITA_GUBUN) VALUES (?, ?)"),
         {p.serial, QString::fromLatin1(p.gita)});
    if (p.cflag)
        exec(QStringLiteral("INSERT INTO RT_PRES.CD_MONITOR (INDATE, PRESERIAL, PANAME, CFLAG, STATE_TIME,"
                            " FORMNAME) VALUES (?, ?, '', ?, '09:00:00', 'FrmPrescriptionEdit')"),
             {date, p.serial, QString::fromLatin1(p.cflag)});
}

void PrescriptionRows::approval(const QString &serial, const QString &cuscode, const Approval &a,
                                const QString &date)
{
    exec(QStringLiteral("INSERT INTO RT_PRES.CD_SUNAB (CUSCODE, INDATE, PRESERIAL, APPR_GUBUN, DaeRiSunab,"
                        " AutoGuBun, pTRADEAMT, nSUPAMT, OTC_CARD, OTC_CASH) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
         {cuscode, date, serial, QString::fromLatin1(a.kind), QString::fromLatin1(a.daeRi),
          a.autoGubun ? QVariant(QString::fromLatin1(a.autoGubun)) : QVariant(QMetaType(QMetaType::QString)),
          a.card, a.cash, a.otcCard, a.otcCash});
}
