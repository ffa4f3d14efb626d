/*
 * Gives each test a fresh in-memory SQLite connection through Qt's QSQLITE driver. Three more
 * in-memory databases are attached under the host database names, the host tables are created from
 * the column lists above with text columns COLLATE RTRIM, and the T-SQL functions are registered
 * on the raw sqlite3 handle. SetUp must finish before any helper runs: sqlite() seeds rows in
 * plain SQLite, run() sends T-SQL through a TsqlRunner over the same connection, and value() reads
 * back one plain-SQLite value. TearDown releases the uniquely named connection so nothing carries
 * into the next test.
 */
#include "TsqlFixture.h"

#include "core/db/TsqlBatch.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

#include <sqlite3.h>

namespace {

// database, table, columns: a bare name is a text column.
const char *const tables[][3] = {
    {"RT_BASE", "PHARM_OPTION", "OP_NAME, OP_RESULT"},
    {"RT_BASE", "CD_BASE", "CD_DT_APPL PRIMARY KEY, CD_SE_BASE INTEGER, CD_SE_SERIAL INTEGER, OPENTIME"},
    {"RT_BASE", "CD_PRG_VERSION", "CD_NAME"},
    {"RT_BASE", "APT_PHARM", "NAME, ISCODE, TEL"},
    {"RT_BASE", "APT_BASE", "BAG_PRICE, RANGE_VALUE"},
    {"RT_BASE", "CD_PERSON", "CUSCODE, CUSACT, PANAME, PANUM, PHONE, INSNAME, INSCODE, RELATION, CUSETC, CASH_NUM"},
    {"RT_BASE", "CD_CUSTOM", "CD_CD_CUSTOM, CD_NM_CUSTOM, CD_NO_BUSINESS"},
    {"RT_PRES", "PS_MAIN",
     "PRESERIAL, INDATE, CUSCODE, DAY_SERIAL INTEGER, PANAME, PANUM, PREGUBUN, REPPASSNO, INSERTTIME, ST1, "
     "EDU_CODE, PREPASS, DRLICENSE, ORDERNAME, DRNAME, ELECHK, S_PREP NUMERIC, DRUG_T4 NUMERIC, PRICE_C NUMERIC, "
     "PRICE_N NUMERIC, PRICE_T NUMERIC, PRICE_P NUMERIC, S_FASTMON NUMERIC"},
    {"RT_PRES", "PS_MAIN_SUB", "PRESERIAL, CDAYS NUMERIC, SAMENUM NUMERIC"},
    {"RT_PRES", "PS_SUB_BOJO", "PRESERIAL, GITA_GUBUN, CAN_MEMO, EDI_MEMO"},
    {"RT_PRES", "PS_SUB_PHARM",
     "PRESERIAL, SUB_SERIAL INTEGER, DRUGCODE, UNITCODE, QUAN NUMERIC, QUAN_TIME NUMERIC, DAYS NUMERIC, "
     "USERPRICE NUMERIC, DRUPRICE NUMERIC, TAKE_MEDI, INOUT_GUBUN"},
    {"RT_PRES", "TEMP_ETCGOODS", "DRUGCODE, ETCNAME, PGT_GUBUN"},
    {"RT_PRES", "CD_MONITOR", "INDATE, PRESERIAL, PANAME, CFLAG, STATE_TIME, FORMNAME"},
    {"RT_PRES", "CD_SUNAB",
     "CUSCODE, INDATE, DAY_SERIAL INTEGER, PRESERIAL, ETC_CARD INTEGER, ETC_CASH INTEGER, ETC_PAPER INTEGER, "
     "OTC_CARD INTEGER, OTC_CASH INTEGER, OTC_PAPER INTEGER, pTRACKDATA, pTRADEAMT INTEGER, pTAXAMT INTEGER, "
     "pAUDATE, pAPPROVAL_NUM, pCANCEL_NUM, APPR_POSITION, pCHK_GUBUN, nAUDATE, nSUPAMT INTEGER, nVATAMT INTEGER, "
     "nCHKNOGBN, nCASHINMODE, nAPPROVAL_NUM, nCANCEL_NUM, nCHK_GUBUN, AutoGuBun, DaeRiSunab, APPR_GUBUN, "
     "TEMP_4 INTEGER"},
    {"RT_PRES", "SALE_MAIN",
     "SL_NO_ORDER, SL_DT_APPL, SL_DAY_SERIAL INTEGER, SL_CD_CUSTOM, SL_NM_CUSTOM, SL_MY_TOTAL NUMERIC, "
     "SL_MY_DISCOUNT NUMERIC, SL_MY_SALE NUMERIC, PRESERIAL, PANUM"},
    {"RT_PRES", "SALE_SUB",
     "SL_NO_ORDER, DRUGCODE, SL_UN_ITEM, SL_NM_UNIT NUMERIC, SL_NM_ITEM NUMERIC, SL_NM_COST_A NUMERIC, "
     "SL_MY_AMOUNT_A NUMERIC, SL_MY_IN_COST NUMERIC"},
    {"RT_PRES", "INS_COMPOS", "INDATE, PRICE_T NUMERIC"},
    {"RT_DRUG", "CD_ETCGOODS", "DRUGCODE, ETCNAME, PGT_GUBUN, SUNG_CODE, EFFCTNAME, EFFCTUNIT, MZR_CODE, ISREQ, NEWDRUGCODE"},
    {"RT_DRUG", "CD_ITEM_POSITION", "DRUGCODE, CD_NM_SALE"},
    {"RT_DRUG", "CD_MC", "DRUGCODE, INDIC_MEDI, GEN_MEDI, SAVE_MEDI"},
    {"RT_DRUG", "CD_LABEL", "LB_DRUGCODE PRIMARY KEY, LB_DRUG, LB_DAN, LB_SAVE, LB_EFFCT, LB_PRINT_OP, LB_INPUT_OP"},
    {"RT_DRUG", "CD_GOODS", "DRUGCODE, GOODSNAME, SPLNAME, PRICE NUMERIC, GOODSSELCODE, SALEPRICE NUMERIC"},
    {"RT_DRUG", "CD_ITEM_UNIT", "CD_CD_UNIT, CD_NM_UNIT"},
    {"RT_DRUG", "CD_ITEM_UNIT_MEMBER", "DRUGCODE, CD_NM_UNIT NUMERIC, SN INTEGER, CD_IN_UNIT NUMERIC, CD_MY_UNIT NUMERIC"},
    {"RT_DRUG", "CD_GOODS_PRICE", "DRUGCODE, CHANGE_DATE, ISPRICE NUMERIC"},
    {"RT_DRUG", "IM_TOTAL", "DRUGCODE, IM_QT_SALE_DEBIT NUMERIC"},
    {"RT_DRUG", "WH_SUB",
     "WH_DT_APPL, WH_CD_CUST_SALE, DRUGCODE, WH_NM_ITEM_A NUMERIC, WH_NM_UNIT NUMERIC, WH_MY_AMOUNT_A NUMERIC, "
     "WH_MY_VAT_A NUMERIC, WH_SR_STOCK INTEGER"},
};

// Each comma-separated column becomes one definition. A piece with a space is kept as written
// ("DAY_SERIAL INTEGER"). A piece ending in PRIMARY KEY keeps only its first word and becomes an
// RTRIM text key. A bare name becomes an RTRIM text column. For example, RT_DRUG, CD_LABEL,
// "LB_DRUGCODE PRIMARY KEY, LB_DRUG" gives CREATE TABLE RT_DRUG.CD_LABEL (LB_DRUGCODE VARCHAR
// COLLATE RTRIM PRIMARY KEY, LB_DRUG VARCHAR COLLATE RTRIM).
QString createStatement(const char *database, const char *table, const char *columns)
{
    QStringList definitions;
    for (const QString &column : QString::fromLatin1(columns).split(u',')) {
        const QString c = column.trimmed();
        // A key piece also contains a space, so it must be excluded here or it would be copied
        // without its collation.
        if (c.contains(u' ') && !c.endsWith(QLatin1String("PRIMARY KEY")))
            definitions.append(c);
        else if (c.endsWith(QLatin1String("PRIMARY KEY")))
            definitions.append(c.section(u' ', 0, 0) + QStringLiteral(" VARCHAR COLLATE RTRIM PRIMARY KEY"));
        else
            definitions.append(c + QStringLiteral(" VARCHAR COLLATE RTRIM"));
    }
    return QStringLiteral("CREATE TABLE %1.%2 (%3)")
        .arg(QLatin1String(database), QLatin1String(table), definitions.join(QStringLiteral(", ")));
}

} // namespace

// QSQLITE exposes its connection as a QVariant holding a sqlite3 pointer. The type-name check
// makes any other driver, or a connection without a handle, give nullptr instead of a misread
// pointer.
sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.data());
}

void TsqlDatabaseTest::SetUp()
{
    // A fresh UUID-based name keeps each test's connection apart in Qt's process-wide registry of
    // named connections, and ':memory:' gives every test an empty database.
    m_connection = QStringLiteral("tsql-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_db.setDatabaseName(QStringLiteral(":memory:"));
    ASSERT_TRUE(m_db.open()) << m_db.lastError().text().toStdString();
    // Each ATTACH of ':memory:' creates a separate empty database reachable as RT_BASE.X and so
    // on. The tests' plain-SQLite rows use these one-dot names, while their T-SQL uses RT_BASE..X.
    // Attaching must come before the CREATE TABLE statements below, which name these schemas.
    for (const char *database : {"RT_BASE", "RT_PRES", "RT_DRUG"})
        sqlite(QStringLiteral("ATTACH DATABASE ':memory:' AS %1").arg(QLatin1String(database)));
    for (const auto &table : tables)
        sqlite(createStatement(table[0], table[1], table[2]));
    // Registration needs the open handle, so it comes last; a false result fails the test before
    // any T-SQL runs.
    ASSERT_TRUE(tsql::registerFunctions(sqliteHandle(m_db)));
}

void TsqlDatabaseTest::TearDown()
{
    // The connection is closed and the member copy dropped before removeDatabase, because Qt warns
    // and keeps the connection while a QSqlDatabase copy of it is still alive.
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

void TsqlDatabaseTest::sqlite(const QString &sql)
{
    QSqlQuery query(m_db);
    // An ASSERT in a helper ends only this helper, so a failed fixture statement marks the test
    // failed while the calling test body carries on.
    ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString() << " in " << sql.toStdString();
}

TsqlRunner::Outcome TsqlDatabaseTest::run(const QString &tsql, const QVariantMap &parameters)
{
    // A new runner is made for each call, so nothing is kept between batches except what the
    // database itself holds.
    return TsqlRunner(m_db).run(tsql, parameters);
}

QVariant TsqlDatabaseTest::value(const QString &sql)
{
    QSqlQuery query(m_db);
    // A failed query and an empty result both give an invalid QVariant, which reads as 0 through
    // toInt and as an empty string through toString.
    if (!query.exec(sql) || !query.next())
        return {};
    return query.value(0);
}
