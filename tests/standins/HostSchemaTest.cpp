// The embedded host schema: every table and column the system uses, text
// that compares as SQL Server compares it, the host's keys, WAL files.
#include "SqlRows.h"

#include "standins/host/HostDatabases.h"
#include "support/HostDriveTest.h"

#include <QDir>
#include <QFile>
#include <QSqlDriver>

#include <sqlite3.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// One host table, with the columns the system expects to find in it.
struct InventoryTable
{
    // The name the database is attached under; it becomes the "DB." prefix of the map keys.
    const char *database;
    const char *table;
    // Compared as a set, so the order of the columns does not matter.
    std::vector<const char *> columns;
};

// The inventory of the host tables and columns the system reads and writes.
const InventoryTable kInventory[] = {
    {"RT_BASE", "APT_PHARM", {"NAME", "ISCODE", "TEL", "POSTNO", "ADDR1", "ADDR2", "AUTHNAME", "AUTHID", "PARTID", "SERIAL", "COMCODE", "COMNAME", "LICENCE", "PHONE_NUM", "E_MAIL", "KHYDDI_GUBUN", "B_PARTID", "JIBU_CODE"}},
    {"RT_BASE", "APT_BASE", {"PROFIT", "COMP_DIV_DAY", "INVENTORY", "SALE_COMM_0", "SALE_COMM_1", "SALE_POWER_0", "SALE_POWER_1", "COMP_INSU_0", "COMP_INSU_1", "COMP_COMM_0", "COMP_COMM_1", "PERSON_0", "PERSON_1", "WONCASE", "BAG_PRICE", "CAR_RATIO", "COM_RATIO", "TRANS", "TRANS_TIME", "RATIO_1", "RATIO_2", "RATIO_3", "PRO_PRICE", "PRO_DAYNOR", "PRO_DAYINS", "PRO_NOR1", "PRO_INS1", "PRO_NOR2", "PRO_INS2", "PRO_NOR3", "PRO_INS3", "PRO_NOR4", "PRO_INS4", "PRO_NOR5", "PRO_INS5", "PRO_NOR6", "PRO_INS6", "PRO_NOR7", "PRO_INS7", "RANGE_VALUE", "HiraDurChkMode"}},
    {"RT_BASE", "PHARM_OPTION", {"OP_NAME", "OP_RESULT"}},
    {"RT_BASE", "CD_PERSON", {"CUSCODE", "CUSACT", "PANAME", "PANUM", "PHONE", "INSNAME", "INSCODE", "RELATION", "CUSETC", "CASH_NUM"}},
    {"RT_BASE", "CD_PERSON_MEMO", {"CUSCODE", "MEMO_DATE", "MEMO_CODE", "PHARMA_ID", "MEMO_TITLE", "MEMO_ITEM"}},
    {"RT_BASE", "CD_CUSTOM", {"CD_CD_CUSTOM", "CD_NM_CUSTOM", "CD_NO_BUSINESS"}},
    {"RT_BASE", "CD_BASE", {"CD_DT_APPL", "CD_SE_BASE", "CD_SE_SERIAL", "OPENTIME"}},
    {"RT_BASE", "CD_PRG_VERSION", {"CD_NAME"}},
    {"RT_PRES", "PS_MAIN", {"PRESERIAL", "INDATE", "CUSCODE", "DAY_SERIAL", "PANAME", "PANUM", "PREGUBUN", "REPPASSNO", "INSERTTIME", "ST1", "EDU_CODE", "PREPASS", "DRLICENSE", "ORDERNAME", "DRNAME", "ELECHK", "S_PREP", "DRUG_T4", "PRICE_C", "PRICE_N", "PRICE_T", "PRICE_P", "S_FASTMON"}},
    {"RT_PRES", "PS_MAIN_SUB", {"PRESERIAL", "CDAYS", "SAMENUM"}},
    {"RT_PRES", "PS_SUB_BOJO", {"PRESERIAL", "GITA_GUBUN", "CAN_MEMO", "EDI_MEMO"}},
    {"RT_PRES", "PS_SUB_PHARM", {"PRESERIAL", "SUB_SERIAL", "DRUGCODE", "UNITCODE", "QUAN", "QUAN_TIME", "DAYS", "USERPRICE", "DRUPRICE", "TAKE_MEDI", "INOUT_GUBUN"}},
    {"RT_PRES", "TEMP_ETCGOODS", {"DRUGCODE", "ETCNAME", "PGT_GUBUN"}},
    {"RT_PRES", "CD_MONITOR", {"INDATE", "PRESERIAL", "PANAME", "CFLAG", "STATE_TIME", "FORMNAME"}},
    {"RT_PRES", "CD_SUNAB", {"CUSCODE", "INDATE", "DAY_SERIAL", "PRESERIAL", "ETC_CARD", "ETC_CASH", "ETC_PAPER", "OTC_CARD", "OTC_CASH", "OTC_PAPER", "pTRDTYPE", "pTERMID", "pMCHDATA", "PCardName", "pTRACKDATA", "pSWIPE", "pMONTH", "pTRADEAMT", "pSVCAMT", "pTAXAMT", "pAUDATE", "pCRYPFLAG", "pCARDINMODE", "pAPPROVAL_NUM", "pCANCEL_NUM", "APPR_POSITION", "pCHK_GUBUN", "nAUDATE", "nTRDNO", "nSUPAMT", "nVATAMT", "nTRADER", "nCHKNOGBN", "nPINGBN", "nCASHINMODE", "nAPPROVAL_NUM", "nCANCEL_NUM", "sAUTHNUM", "nCHK_GUBUN", "AutoGuBun", "DaeRiSunab", "APPR_DATE", "CANCEL_DATE", "APPR_GUBUN", "YOHUDATE", "pCardInputGubun", "pCardInName", "sMchNo", "TEMP_4", "TEMP_5"}},
    {"RT_PRES", "SALE_MAIN", {"SL_NO_ORDER", "SL_DT_APPL", "SL_DAY_SERIAL", "SL_CD_CUSTOM", "SL_NM_CUSTOM", "SL_MY_TOTAL", "SL_MY_DISCOUNT", "SL_MY_SALE", "PRESERIAL", "PANUM"}},
    {"RT_PRES", "SALE_SUB", {"SL_NO_ORDER", "DRUGCODE", "SL_UN_ITEM", "SL_NM_UNIT", "SL_NM_ITEM", "SL_NM_COST_A", "SL_MY_AMOUNT_A", "SL_MY_IN_COST"}},
    {"RT_PRES", "INS_COMPOS", {"INDATE", "PRICE_T"}},
    {"RT_DRUG", "CD_ETCGOODS", {"DRUGCODE", "ETCNAME", "PGT_GUBUN", "SUNG_CODE", "EFFCTNAME", "EFFCTUNIT", "MZR_CODE", "ISREQ", "NEWDRUGCODE"}},
    {"RT_DRUG", "CD_ITEM_POSITION", {"DRUGCODE", "CD_NM_SALE"}},
    {"RT_DRUG", "CD_MC", {"DRUGCODE", "INDIC_MEDI", "GEN_MEDI", "SAVE_MEDI"}},
    {"RT_DRUG", "CD_LABEL", {"LB_DRUGCODE", "LB_DRUG", "LB_DAN", "LB_SAVE", "LB_EFFCT", "LB_PRINT_OP", "LB_INPUT_OP"}},
    {"RT_DRUG", "CD_PICTOGRAM_SUB", {"MZR_CODE", "PIC_CODE", "SEQ"}},
    {"RT_DRUG", "CD_PICTOGRAM", {"PIC_CODE", "PIC_IMG"}},
    {"RT_DRUG", "CD_GOODS", {"DRUGCODE", "GOODSNAME", "SPLNAME", "PRICE", "GOODSSELCODE", "SALEPRICE"}},
    {"RT_DRUG", "CD_GOODS_PRICE", {"DRUGCODE", "CHANGE_DATE", "ISPRICE"}},
    {"RT_DRUG", "CD_ITEM_UNIT_MEMBER", {"DRUGCODE", "CD_NM_UNIT", "SN", "CD_IN_UNIT", "CD_MY_UNIT"}},
    {"RT_DRUG", "CD_ITEM_UNIT", {"CD_CD_UNIT", "CD_NM_UNIT"}},
    {"RT_DRUG", "IM_TOTAL", {"DRUGCODE", "IM_QT_SALE_DEBIT"}},
    {"RT_DRUG", "WH_SUB", {"WH_DT_APPL", "WH_CD_CUST_SALE", "DRUGCODE", "WH_NM_ITEM_A", "WH_NM_UNIT", "WH_MY_AMOUNT_A", "WH_MY_VAT_A", "WH_SR_STOCK"}},
    {"RT_DRUG", "WH_MAIN", {"WH_CD_SEQ", "WH_NO_STOCK", "WH_NO_ORDER"}},
};

using Columns = std::map<std::string, std::set<std::string>>; // "DB.TABLE" -> columns

struct ColumnInfo
{
    std::string table;
    std::string column;
    // The type text as the schema declares it, taken from column 2 of table_info.
    std::string declaredType;
};

class HostSchemaTest : public HostDriveTest
{
protected:
    // The Qt SQLite driver's handle() holds a sqlite3 pointer in the QVariant; constData() points
    // at that pointer, hence the cast and dereference. The result is valid only while the
    // connection stays open.
    sqlite3 *handle()
    {
        const QVariant h = database().driver()->handle();
        return *static_cast<sqlite3 *const *>(h.constData());
    }

    // Every column of every table of the attached core databases.
    std::vector<ColumnInfo> schemaColumns()
    {
        std::vector<ColumnInfo> result;
        for (const QString &db : HostDatabases::coreDatabaseNames()) {
            // Each core database is attached under its own name, so its catalogue is queried as
            // <name>.sqlite_master.
            const auto tables = sqlRows(database(), QStringLiteral(
                "SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(db));
            for (const QVariantList &table : tables) {
                const QString name = table.first().toString();
                // table_info rows are (cid, name, type, notnull, dflt_value, pk), so index 1 is
                // the column name and index 2 its declared type.
                for (const QVariantList &c : sqlRows(database(), QStringLiteral(
                         "PRAGMA %1.table_info(%2)").arg(db, name))) {
                    result.push_back({(db + QLatin1Char('.') + name).toStdString(),
                                      c.at(1).toString().toStdString(),
                                      c.at(2).toString().toStdString()});
                }
            }
        }
        return result;
    }
};

// Both sides are built as maps of sets, so order is ignored, but an extra or a missing table or
// column on either side fails the comparison.
TEST_F(HostSchemaTest, HoldsExactlyTheInventorysTablesAndColumns)
{
    Columns expected;
    for (const InventoryTable &t : kInventory)
        for (const char *c : t.columns)
            expected[std::string(t.database) + "." + t.table].insert(c);
    Columns actual;
    for (const ColumnInfo &c : schemaColumns())
        actual[c.table].insert(c.column);
    EXPECT_EQ(actual, expected);
}

TEST_F(HostSchemaTest, TextColumnsAreRtrimAndNumbersKeepTheirAffinity)
{
    for (const ColumnInfo &c : schemaColumns()) {
        // The key has the form "DB.TABLE"; it is split at its first dot, for example
        // "RT_PRES.PS_MAIN" gives "RT_PRES" and "PS_MAIN".
        const std::string db = c.table.substr(0, c.table.find('.'));
        const std::string table = c.table.substr(c.table.find('.') + 1);
        const char *type = nullptr;
        const char *collation = nullptr;
        // The call returns the column's declared type and the name of its collation sequence,
        // which are the two values checked below.
        ASSERT_EQ(sqlite3_table_column_metadata(handle(), db.c_str(), table.c_str(),
                                                c.column.c_str(), &type, &collation, nullptr,
                                                nullptr, nullptr),
                  SQLITE_OK);
        const QString declared = QString::fromUtf8(type).toUpper();
        SCOPED_TRACE(c.table + "." + c.column + " " + declared.toStdString());
        // Any declared type containing CHAR, such as "NVARCHAR(20)", must compare with RTRIM;
        // every other column must be NUMERIC…, INT, DATETIME or BLOB.
        if (declared.contains(QLatin1String("CHAR")))
            EXPECT_STREQ(collation, "RTRIM");
        else
            EXPECT_TRUE(declared.startsWith(QLatin1String("NUMERIC")) || declared == "INT"
                        || declared == "DATETIME" || declared == "BLOB");
    }

    // Whole amounts are kept as integers (CAST gives '3', not '3.0'), a dose
    // keeps its fraction, a number given to a text column becomes text.
    QSqlDatabase &db = database();
    // QUAN receives 0.5, DAYS receives 3.0, and the text column DRUGCODE receives the bare number
    // 641100010.
    ASSERT_TRUE(sqlExec(db, "INSERT INTO RT_PRES.PS_SUB_PHARM (PRESERIAL, SUB_SERIAL, QUAN, DAYS, "
                            "DRUGCODE) VALUES ('P1', 1, 0.5, 3.0, 641100010)"));
    // Under SQLite's affinity rules, NUMERIC stores 3.0 as the integer 3 because no value is lost,
    // keeps 0.5 as a real, and text affinity turns 641100010 into the text '641100010'.
    EXPECT_EQ(sqlRows(db, "SELECT typeof(QUAN), typeof(DAYS), CAST(DAYS AS TEXT), "
                          "typeof(DRUGCODE) FROM RT_PRES.PS_SUB_PHARM"),
              QList<QVariantList>({{"real", "integer", "3", "text"}}));
}

TEST_F(HostSchemaTest, TextComparisonsIgnoreTrailingBlanks)
{
    QSqlDatabase &db = database();
    // The values are stored with trailing blanks; with RTRIM collation '0001001  ' equals
    // '0001001' and '1 ' equals '1', so the row is found.
    ASSERT_TRUE(sqlExec(db, "INSERT INTO RT_BASE.CD_PERSON (CUSCODE, PANAME, CUSACT) "
                            "VALUES ('0001001  ', 'A', '1 ')"));
    EXPECT_EQ(sqlValue(db, "SELECT PANAME FROM RT_BASE.CD_PERSON WHERE CUSCODE = '0001001' "
                           "AND CUSACT = '1'"),
              QVariant("A"));
    // Keys too: 'X' and 'X ' are one key, as in SQL Server.
    EXPECT_FALSE(sqlExec(db, "INSERT INTO RT_BASE.CD_PERSON (CUSCODE) VALUES ('0001001')"));
    ASSERT_TRUE(sqlExec(db, "INSERT INTO RT_BASE.CD_CUSTOM (CD_CD_CUSTOM, CD_NO_BUSINESS) "
                            "VALUES ('W1', '1068112345  '), ('W2', '1068112345')"));
    // DISTINCT applies the column's RTRIM collation, so the two numbers count as one value, while
    // the equality test matches both rows.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(DISTINCT CD_NO_BUSINESS) FROM RT_BASE.CD_CUSTOM"),
              QVariant(1));
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM RT_BASE.CD_CUSTOM WHERE CD_NO_BUSINESS "
                           "= '1068112345'"),
              QVariant(2));
}

// The host's keys: one monitor row per prescription, one serial row per date,
// one label per drug; approvals, options and notes may repeat.
TEST_F(HostSchemaTest, KeysOfTheHostTables)
{
    // Each insert is run twice; secondAccepted says whether the identical second insert must
    // succeed, that is, whether the table has no unique key over those columns.
    struct Case
    {
        const char *insert;
        bool secondAccepted;
    };
    const Case cases[] = {
        {"INSERT INTO RT_PRES.CD_MONITOR (INDATE, PRESERIAL, CFLAG) VALUES ('20260101', 'P1', '1')", false},
        {"INSERT INTO RT_BASE.CD_BASE (CD_DT_APPL, CD_SE_SERIAL) VALUES ('20260101', 1)", false},
        {"INSERT INTO RT_DRUG.CD_LABEL (LB_DRUGCODE) VALUES ('641100010')", false},
        {"INSERT INTO RT_PRES.PS_MAIN (PRESERIAL) VALUES ('20260101000001')", false},
        {"INSERT INTO RT_PRES.PS_SUB_PHARM (PRESERIAL, SUB_SERIAL) VALUES ('P1', 1)", false},
        {"INSERT INTO RT_BASE.CD_PERSON_MEMO (CUSCODE, MEMO_DATE, MEMO_CODE) VALUES ('C', '20260101', '00001')", false},
        {"INSERT INTO RT_PRES.CD_SUNAB (CUSCODE, INDATE, PRESERIAL) VALUES ('C', '20260101', 'P1')", true},
        {"INSERT INTO RT_BASE.PHARM_OPTION (OP_NAME, OP_RESULT) VALUES ('DUR_USE', '1')", true},
        {"INSERT INTO RT_PRES.PS_SUB_BOJO (PRESERIAL) VALUES ('P1')", true},
        {"INSERT INTO RT_DRUG.CD_MC (DRUGCODE) VALUES ('641100010')", true},
        {"INSERT INTO RT_BASE.APT_PHARM (NAME) VALUES ('A')", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.insert);
        // The first insert must always succeed; only the outcome of the repeat tells keyed tables
        // from unkeyed ones.
        EXPECT_TRUE(sqlExec(database(), c.insert));
        EXPECT_EQ(sqlExec(database(), c.insert), c.secondAccepted);
    }

    // A row the payment module writes with its keys alone: amounts 0, texts
    // empty, the automatic-receipt mark NULL.
    EXPECT_EQ(sqlRows(database(), "SELECT ETC_CARD, pAPPROVAL_NUM, APPR_GUBUN, AutoGuBun IS NULL "
                                  "FROM RT_PRES.CD_SUNAB LIMIT 1"),
              QList<QVariantList>({{0, "", "", 1}}));
    // The repeated CD_BASE insert was refused, so exactly one row remains, with defaults of 0 and
    // ''.
    EXPECT_EQ(sqlRows(database(), "SELECT CD_SE_BASE, OPENTIME FROM RT_BASE.CD_BASE"),
              QList<QVariantList>({{0, ""}}));
}

TEST_F(HostSchemaTest, EveryFileIsThereWalJournalledAndCreateRefusesToReplaceThem)
{
    // The last two names are the yearly files for the two years before the layout date; laid out
    // in 2026, they are YEAR_RT_2024 and YEAR_RT_2025.
    const QStringList names = HostDatabases::fileNames(laidOutAt.date());
    ASSERT_EQ(names.size(), 7);
    const int year = laidOutAt.date().year();
    EXPECT_EQ(names.mid(5), QStringList({QStringLiteral("YEAR_RT_%1.sqlite").arg(year - 2),
                                         QStringLiteral("YEAR_RT_%1.sqlite").arg(year - 1)}));
    for (const QString &name : names) {
        QFile file(QDir(dataFolder()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // Twenty bytes cover the header string plus the two version bytes at offsets 18 and 19.
        const QByteArray header = file.read(20);
        EXPECT_TRUE(header.startsWith("SQLite format 3")) << name.toStdString();
        // Bytes 18 and 19 are 2 in a WAL database.
        EXPECT_EQ(header.mid(18, 2), QByteArray("\x02\x02", 2)) << name.toStdString();
    }

    // A marker row makes it visible that the refused create below leaves the existing data
    // untouched.
    ASSERT_TRUE(sqlExec(database(), "INSERT INTO RT_BASE.APT_PHARM (NAME) VALUES ('kept')"));
    QString error;
    EXPECT_FALSE(HostDatabases::create(dataFolder(), true, &error));
    EXPECT_TRUE(error.contains(QLatin1String("exists already"))) << error.toStdString();
    EXPECT_EQ(sqlValue(database(), "SELECT NAME FROM RT_BASE.APT_PHARM"), QVariant("kept"));
    // Attaching a name that has no file must fail without creating an empty file for it.
    EXPECT_FALSE(HostDatabases::attach(database(), dataFolder(), {QStringLiteral("RT_NONE")},
                                       &error));
    EXPECT_FALSE(QFile::exists(QDir(dataFolder()).filePath(QStringLiteral("RT_NONE.sqlite"))));
}

TEST(HostSchema, TheProjectsSchemaTextIsItsOwn)
{
    // One yearly name is added to the core names; each must have non-empty schema text that lacks
    // the word "Part", and a name the project does not define gets empty text.
    for (const QString &name : HostDatabases::coreDatabaseNames() + QStringList{"YEAR_RT_2025"}) {
        const QString text = HostDatabases::schema(name);
        EXPECT_FALSE(text.isEmpty()) << name.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("Part"))) << name.toStdString();
    }
    EXPECT_TRUE(HostDatabases::schema(QStringLiteral("MASTER")).isEmpty());
}

} // namespace
