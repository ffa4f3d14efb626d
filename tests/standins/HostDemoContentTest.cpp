// The demo pharmacy's day: alive today, whole in its history, the same for
// the same moment.
#include "SqlRows.h"

#include "core/platform/CodePage.h"
#include "standins/host/HostDatabases.h"
#include "standins/host/ResidentNumber.h"
#include "standins/host/ScopedConnection.h"
#include "support/HostDriveTest.h"

#include <QDir>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>

namespace {

class HostDemoContentTest : public DemoHostDriveTest
{
protected:
    QString today() const { return laidOutAt.date().toString(QStringLiteral("yyyyMMdd")); }
    // Time of day as HH:mm:ss, the form STATE_TIME uses, e.g. 14:30:00.
    QString nowTime() const { return laidOutAt.time().toString(QStringLiteral("HH:mm:ss")); }
};

TEST_F(HostDemoContentTest, TodayHasPrescriptionsWithTheirLinesAndDailySerials)
{
    QSqlDatabase &db = database();
    // For each of today's prescriptions: the drug lines that join both drug tables, the
    // PS_MAIN_SUB rows, and the active customers whose code, number and name all match.
    const QList<QVariantList> today = sqlRows(db,
        "SELECT A.PRESERIAL, A.DAY_SERIAL, "
        "(SELECT COUNT(*) FROM RT_PRES.PS_SUB_PHARM L JOIN RT_DRUG.CD_ETCGOODS G "
        "   ON G.DRUGCODE = L.DRUGCODE JOIN RT_PRES.TEMP_ETCGOODS T ON T.DRUGCODE = L.DRUGCODE "
        "   WHERE L.PRESERIAL = A.PRESERIAL), "
        "(SELECT COUNT(*) FROM RT_PRES.PS_MAIN_SUB D WHERE D.PRESERIAL = A.PRESERIAL), "
        "(SELECT COUNT(*) FROM RT_BASE.CD_PERSON B WHERE B.CUSCODE = A.CUSCODE AND B.CUSACT = '1' "
        "   AND B.PANUM = A.PANUM AND B.PANAME = A.PANAME) "
        "FROM RT_PRES.PS_MAIN A WHERE A.INDATE = ?", {this->today()});
    // At least 10 prescriptions fall on the demo day.
    ASSERT_GE(today.size(), 10);
    for (const QVariantList &row : today) {
        SCOPED_TRACE(row.first().toString().toStdString());
        // Serials begin with their date, which the string ordering elsewhere relies on.
        EXPECT_TRUE(row.at(0).toString().startsWith(this->today()));
        EXPECT_GT(row.at(2).toInt(), 0);
        // Exactly one PS_MAIN_SUB row, and exactly one matching active customer, per prescription.
        EXPECT_EQ(row.at(3).toInt(), 1);
        EXPECT_EQ(row.at(4).toInt(), 1);
    }

    // Prescriptions and sales share the day's serials; the serial row of
    // every date holds the last one given out.
    EXPECT_EQ(sqlValue(db,
                  "SELECT COUNT(*) FROM RT_BASE.CD_BASE C WHERE C.CD_SE_SERIAL <> "
                  "(SELECT MAX(S) FROM (SELECT DAY_SERIAL S, INDATE D FROM RT_PRES.PS_MAIN "
                  " UNION ALL SELECT SL_DAY_SERIAL, SL_DT_APPL FROM RT_PRES.SALE_MAIN) "
                  " WHERE D = C.CD_DT_APPL)"),
              QVariant(0));
    // Any date and serial pair that appears twice across prescriptions and sales is counted here,
    // so the count must be 0.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM (SELECT D, S FROM (SELECT DAY_SERIAL S, INDATE D "
                           "FROM RT_PRES.PS_MAIN UNION ALL SELECT SL_DAY_SERIAL, SL_DT_APPL "
                           "FROM RT_PRES.SALE_MAIN) GROUP BY D, S HAVING COUNT(*) > 1)"),
              QVariant(0));
    // Every date with a prescription also has its CD_BASE row.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(DISTINCT INDATE) FROM RT_PRES.PS_MAIN WHERE INDATE NOT IN "
                           "(SELECT CD_DT_APPL FROM RT_BASE.CD_BASE)"),
              QVariant(0));
    // OPENTIME and the current time are both HHmm text, e.g. "0900" <= "1430"; the comparison
    // yields 1 when the pharmacy is already open.
    EXPECT_EQ(sqlValue(db, "SELECT OPENTIME <= ? FROM RT_BASE.CD_BASE WHERE CD_DT_APPL = ?",
                       {laidOutAt.time().toString(QStringLiteral("HHmm")), this->today()}),
              QVariant(1));
    // Customers come back: history for the detail panel.
    EXPECT_GE(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.PS_MAIN A WHERE A.INDATE = ? AND EXISTS "
                           "(SELECT 1 FROM RT_PRES.PS_MAIN B WHERE B.CUSCODE = A.CUSCODE "
                           " AND B.PRESERIAL < A.PRESERIAL)", {this->today()}).toInt(), 5);
    // The scanner entered some, today too.
    EXPECT_GE(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.PS_MAIN WHERE ELECHK = '3' AND INDATE = ?",
                       {this->today()}).toInt(), 1);
}

// The detail compares a prescription with the customer's last one before
// it: on the demo day one of them shows a drug given again at the same dose,
// one at a changed dose and a new one side by side.
TEST_F(HostDemoContentTest, ARegularVisitOfTodayShowsEveryColourOfTheComparison)
{
    // last is the serial of the customer's previous prescription; QString::arg replaces every %1,
    // so all three subqueries compare against it.
    QSqlDatabase &db = database();
    const char *last = "(SELECT MAX(B.PRESERIAL) FROM RT_PRES.PS_MAIN B WHERE B.CUSCODE = A.CUSCODE "
                       " AND B.PRESERIAL < A.PRESERIAL)";
    const QString sql = QStringLiteral(
        "SELECT COUNT(*) FROM RT_PRES.PS_MAIN A WHERE A.INDATE = ? "
        " AND EXISTS (SELECT 1 FROM RT_PRES.PS_SUB_PHARM N JOIN RT_PRES.PS_SUB_PHARM P ON P.DRUGCODE = N.DRUGCODE "
        "   WHERE N.PRESERIAL = A.PRESERIAL AND P.PRESERIAL = %1 "
        "   AND N.QUAN = P.QUAN AND N.QUAN_TIME = P.QUAN_TIME AND N.DAYS = P.DAYS) "
        " AND EXISTS (SELECT 1 FROM RT_PRES.PS_SUB_PHARM N JOIN RT_PRES.PS_SUB_PHARM P ON P.DRUGCODE = N.DRUGCODE "
        "   WHERE N.PRESERIAL = A.PRESERIAL AND P.PRESERIAL = %1 AND N.QUAN <> P.QUAN) "
        " AND EXISTS (SELECT 1 FROM RT_PRES.PS_SUB_PHARM N WHERE N.PRESERIAL = A.PRESERIAL "
        "   AND N.DRUGCODE NOT IN (SELECT P.DRUGCODE FROM RT_PRES.PS_SUB_PHARM P WHERE P.PRESERIAL = %1))")
                            .arg(QLatin1String(last));
    // At least one of today's prescriptions has an unchanged drug, a drug with a changed QUAN, and
    // a drug absent from the previous visit.
    EXPECT_GE(sqlValue(db, sql, {today()}).toInt(), 1);
    // A woman gets a drug to avoid in pregnancy again: the detail marks it
    // in both grids when the list asks about pregnancy for her age.
    EXPECT_GE(sqlValue(db, QStringLiteral(
                  "SELECT COUNT(*) FROM RT_PRES.PS_MAIN A JOIN RT_PRES.PS_SUB_PHARM N ON N.PRESERIAL = A.PRESERIAL "
                  " JOIN RT_DRUG.CD_ETCGOODS G ON G.DRUGCODE = N.DRUGCODE "
                  " JOIN RT_PRES.PS_SUB_PHARM P ON P.DRUGCODE = N.DRUGCODE AND P.PRESERIAL = %1 "
                  " WHERE A.INDATE = ? AND G.PGT_GUBUN = '1' AND substr(A.PANUM, 7, 1) IN ('2', '4', '6', '8')")
                  .arg(QLatin1String(last)), {today()}).toInt(), 1);
}

TEST_F(HostDemoContentTest, MonitorHasEveryStateAndNothingAfterNow)
{
    QSqlDatabase &db = database();
    QSet<QString> states;
    // Today's monitor rows must show all four states, 0 to 3.
    for (const QVariantList &row : sqlRows(db, "SELECT DISTINCT CFLAG FROM RT_PRES.CD_MONITOR "
                                               "WHERE INDATE = ?", {today()}))
        states << row.first().toString();
    EXPECT_EQ(states, QSet<QString>({"0", "1", "2", "3"}));
    // Every prescription, whatever its date, has its FrmPrescriptionEdit monitor row of the same
    // date.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.PS_MAIN A WHERE NOT EXISTS (SELECT 1 FROM "
                           "RT_PRES.CD_MONITOR F WHERE F.PRESERIAL = A.PRESERIAL AND F.INDATE = "
                           "A.INDATE AND F.FORMNAME = 'FrmPrescriptionEdit')"),
              QVariant(0));
    // A later time would hide every real change of the day from the pollers.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.CD_MONITOR WHERE INDATE = ? AND "
                           "(STATE_TIME > ? OR length(STATE_TIME) <> 8)", {today(), nowTime()}),
              QVariant(0));
    // INSERTTIME is ISO text with milliseconds, e.g. 2031-02-03T14:30:00.000, so a string
    // comparison orders it correctly.
    const QString nowIso = laidOutAt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.PS_MAIN WHERE INSERTTIME > ?", {nowIso}),
              QVariant(0));
    // pAUDATE is read as yyyyMMdd followed by the time; today's approvals must not lie after now
    // in HHmmss.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.CD_SUNAB WHERE substr(pAUDATE, 1, 8) = ? "
                           "AND substr(pAUDATE, 9) > ?",
                       {today(), laidOutAt.time().toString(QStringLiteral("HHmmss"))}),
              QVariant(0));
    // Only the past's rows are all done.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.CD_MONITOR WHERE INDATE < ? AND CFLAG <> '0'",
                       {today()}),
              QVariant(0));
}

TEST_F(HostDemoContentTest, CustomersOfBothSexesAndAllAgesHaveValidResidentNumbers)
{
    const QList<QVariantList> customers = sqlRows(database(), "SELECT PANUM, CUSACT FROM "
                                                              "RT_BASE.CD_PERSON");
    // Between 38 and 45 customers in total.
    ASSERT_GE(customers.size(), 38);
    ASSERT_LE(customers.size(), 45);
    // The set of seventh digits, which the ResidentNumber cases tie to sex, century and foreign
    // status.
    QSet<QChar> seventh;
    int youngest = 200;
    int oldest = 0;
    for (const QVariantList &row : customers) {
        const QString panum = row.at(0).toString();
        SCOPED_TRACE(panum.toStdString());
        ASSERT_TRUE(ResidentNumber::isValid(panum));
        EXPECT_EQ(row.at(1).toString(), QStringLiteral("1"));
        const QDate birth = ResidentNumber::birthDate(panum);
        EXPECT_LE(birth, laidOutAt.date());
        seventh << panum.at(6);
        // youngest is kept in days and oldest in whole years of 365 days, e.g. 33000 days / 365 =
        // 90.
        const int days = int(birth.daysTo(laidOutAt.date()));
        youngest = std::min(youngest, days);
        oldest = std::max(oldest, days / 365);
    }
    // Men and women of both centuries, and foreigners.
    for (QChar digit : {'1', '2', '3', '4'})
        EXPECT_TRUE(seventh.contains(digit)) << digit.toLatin1();
    // At least one foreigner born in the 1900s (5 or 6) and one born in the 2000s (7 or 8).
    EXPECT_TRUE(seventh.contains(QLatin1Char('6')) || seventh.contains(QLatin1Char('5')));
    EXPECT_TRUE(seventh.contains(QLatin1Char('7')) || seventh.contains(QLatin1Char('8')));
    // Fewer than 31 days old, so the age reads in weeks.
    EXPECT_LT(youngest, 31); // a baby whose age reads in weeks
    EXPECT_GE(oldest, 90);
}

TEST_F(HostDemoContentTest, ApprovalsCoverEveryKindAndMatchWhatTheyPaid)
{
    QSqlDatabase &db = database();
    QSet<QString> kinds;
    // Builds the kind from three fields: APPR_GUBUN '2', DaeRiSunab '1' and AutoGuBun '1' give
    // "211", while a NULL AutoGuBun adds '-'.
    for (const QVariantList &row : sqlRows(db, "SELECT DISTINCT APPR_GUBUN || DaeRiSunab || "
                                               "COALESCE(AutoGuBun, '-') FROM RT_PRES.CD_SUNAB"))
        kinds << row.first().toString();
    for (const char *kind : {"11", "12", "21", "211", "51", "61", "91", "D1"})
        EXPECT_TRUE(kinds.contains(QLatin1String(kind))) << kind;

    // Every approval belongs to a prescription or sale of its customer, date
    // and daily serial, and an approval pays the amount due.
    EXPECT_EQ(sqlValue(db,
                  "SELECT COUNT(*) FROM RT_PRES.CD_SUNAB S WHERE NOT EXISTS (SELECT 1 FROM "
                  "RT_PRES.PS_MAIN A WHERE A.PRESERIAL = S.PRESERIAL AND A.CUSCODE = S.CUSCODE "
                  "AND A.INDATE = S.INDATE AND A.DAY_SERIAL = S.DAY_SERIAL) AND NOT EXISTS "
                  "(SELECT 1 FROM RT_PRES.SALE_MAIN M WHERE M.SL_NO_ORDER = S.PRESERIAL AND "
                  "M.SL_CD_CUSTOM = S.CUSCODE AND M.SL_DT_APPL = S.INDATE AND M.SL_DAY_SERIAL = "
                  "S.DAY_SERIAL)"),
              QVariant(0));
    // For proxy approvals with TEMP_4 = 0, the ETC card, cash and paper amounts must add up to the
    // prescription's PRICE_N.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.CD_SUNAB S JOIN RT_PRES.PS_MAIN A ON "
                           "A.PRESERIAL = S.PRESERIAL WHERE S.DaeRiSunab = '1' AND S.TEMP_4 = 0 "
                           "AND S.ETC_CARD + S.ETC_CASH + S.ETC_PAPER <> A.PRICE_N"),
              QVariant(0));
    // Cancellations carry their number and amount.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.CD_SUNAB WHERE APPR_GUBUN IN ('5','6') AND "
                           "(pCANCEL_NUM || nCANCEL_NUM = '' OR ETC_PAPER + OTC_PAPER <= 0)"),
              QVariant(0));

    // Today the counter has work: paid and unpaid prescriptions and sales.
    const QString unpaid =
        "NOT EXISTS (SELECT 1 FROM RT_PRES.CD_SUNAB S WHERE S.CUSCODE = %1 AND S.DAY_SERIAL = %2 "
        "AND S.INDATE = %3 AND (S.APPR_GUBUN IN ('1','3','4','9','A') OR (S.APPR_GUBUN = '2' AND "
        "S.AutoGuBun <> '1')))";
    // The arg() call fills %1, %2 and %3 with the row's customer, serial and date columns. At
    // least three of today's prescriptions have a price but no paying approval.
    EXPECT_GE(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.PS_MAIN T1 WHERE T1.INDATE = ? AND "
                           "T1.PRICE_N > 0 AND "
                               + unpaid.arg("T1.CUSCODE", "T1.DAY_SERIAL", "T1.INDATE"),
                       {today()}).toInt(), 3);
    // At least five of today's prescriptions are paid.
    EXPECT_GE(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.PS_MAIN T1 WHERE T1.INDATE = ? AND NOT "
                               + unpaid.arg("T1.CUSCODE", "T1.DAY_SERIAL", "T1.INDATE"),
                       {today()}).toInt(), 5);
    // At least one of today's sales has a positive amount and is still unpaid.
    EXPECT_GE(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.SALE_MAIN T1 WHERE T1.SL_DT_APPL = ? AND "
                           "T1.SL_MY_SALE > 0 AND "
                               + unpaid.arg("T1.SL_CD_CUSTOM", "T1.SL_DAY_SERIAL", "T1.SL_DT_APPL"),
                       {today()}).toInt(), 1);
}

TEST_F(HostDemoContentTest, SalesStockDrugsAndPictogramsAreThere)
{
    QSqlDatabase &db = database();
    // Each sale's total equals the sum of its lines, and its sale amount equals the total minus
    // the discount.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.SALE_MAIN M WHERE SL_MY_TOTAL <> (SELECT "
                           "SUM(SL_MY_AMOUNT_A) FROM RT_PRES.SALE_SUB S WHERE S.SL_NO_ORDER = "
                           "M.SL_NO_ORDER) OR SL_MY_SALE <> SL_MY_TOTAL - SL_MY_DISCOUNT"),
              QVariant(0));
    // At least one sale with a negative amount.
    EXPECT_GE(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.SALE_MAIN WHERE SL_MY_SALE < 0").toInt(), 1);
    // A card sale cancelled and approved again: two approval rows of one sale.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.SALE_MAIN M WHERE EXISTS (SELECT 1 FROM "
                           "RT_PRES.CD_SUNAB S WHERE S.PRESERIAL = M.SL_NO_ORDER AND S.APPR_GUBUN = '5' "
                           "AND S.OTC_CARD = 0) AND EXISTS (SELECT 1 FROM RT_PRES.CD_SUNAB S WHERE "
                           "S.PRESERIAL = M.SL_NO_ORDER AND S.APPR_GUBUN = '1' AND S.OTC_CARD = M.SL_MY_SALE)"),
              QVariant(1));
    // The LEFT JOINs leave NULLs where a sale line has no goods row or no unit row; no line may
    // have either.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM RT_PRES.SALE_SUB S LEFT JOIN RT_DRUG.CD_GOODS G ON "
                           "G.DRUGCODE = S.DRUGCODE LEFT JOIN RT_DRUG.CD_ITEM_UNIT U ON "
                           "U.CD_CD_UNIT = S.SL_UN_ITEM WHERE G.DRUGCODE IS NULL OR U.CD_CD_UNIT "
                           "IS NULL"),
              QVariant(0));
    // At least 20 receipts in the last 30 days join both a goods row and a supplier row.
    EXPECT_GE(sqlValue(db, "SELECT COUNT(*) FROM RT_DRUG.WH_SUB W JOIN RT_DRUG.CD_GOODS G ON "
                           "G.DRUGCODE = W.DRUGCODE JOIN RT_BASE.CD_CUSTOM C ON C.CD_CD_CUSTOM = "
                           "W.WH_CD_CUST_SALE WHERE W.WH_DT_APPL >= ?",
                       {laidOutAt.date().addDays(-30).toString("yyyyMMdd")}).toInt(), 20);
    // At least one WH_MAIN row has an empty WH_NO_STOCK.
    EXPECT_GE(sqlValue(db, "SELECT COUNT(*) FROM RT_DRUG.WH_MAIN WHERE WH_NO_STOCK = ''").toInt(), 1);
    EXPECT_GE(sqlValue(db, "SELECT COUNT(*) FROM RT_DRUG.CD_ETCGOODS WHERE NEWDRUGCODE <> ''").toInt(),
              1);
    // Every drug has a CD_MC row with all three texts non-empty.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM RT_DRUG.CD_ETCGOODS E WHERE NOT EXISTS (SELECT 1 "
                           "FROM RT_DRUG.CD_MC M WHERE M.DRUGCODE = E.DRUGCODE AND "
                           "M.INDIC_MEDI <> '' AND M.GEN_MEDI <> '' AND M.SAVE_MEDI <> '')"),
              QVariant(0));

    // Every drug's pictogram group exists, every picture is a JPEG; one group
    // has more than three codes and one code has no picture.
    EXPECT_EQ(sqlValue(db, "SELECT COUNT(*) FROM RT_DRUG.CD_ETCGOODS E WHERE trim(MZR_CODE) <> '' "
                           "AND NOT EXISTS (SELECT 1 FROM RT_DRUG.CD_PICTOGRAM_SUB S WHERE "
                           "S.MZR_CODE = trim(E.MZR_CODE))"),
              QVariant(0));
    EXPECT_GE(sqlValue(db, "SELECT MAX(N) FROM (SELECT COUNT(*) N FROM RT_DRUG.CD_PICTOGRAM_SUB "
                           "GROUP BY MZR_CODE)").toInt(), 4);
    // At least one pictogram code has no CD_PICTOGRAM picture.
    EXPECT_GE(sqlValue(db, "SELECT COUNT(*) FROM RT_DRUG.CD_PICTOGRAM_SUB S WHERE NOT EXISTS "
                           "(SELECT 1 FROM RT_DRUG.CD_PICTOGRAM P WHERE P.PIC_CODE = S.PIC_CODE)")
                  .toInt(), 1);
    const QList<QVariantList> pictures = sqlRows(db, "SELECT PIC_IMG FROM RT_DRUG.CD_PICTOGRAM");
    ASSERT_GE(pictures.size(), 5);
    for (const QVariantList &row : pictures) {
        const QByteArray bytes = row.first().toByteArray();
        // Every JPEG begins with the FF D8 start-of-image marker; the picture must also decode.
        EXPECT_TRUE(bytes.startsWith("\xFF\xD8"));
        EXPECT_FALSE(QImage::fromData(bytes, "JPG").isNull());
    }
}

// The host's texts are single-byte Korean Windows text: nothing of the demo
// may fall outside the code page.
TEST_F(HostDemoContentTest, EveryTextFitsTheHostCodePage)
{
    QSqlDatabase &db = database();
    int texts = 0;
    // Walks every table of every core database and checks each string value.
    for (const QString &name : HostDatabases::coreDatabaseNames()) {
        for (const QVariantList &table : sqlRows(db, QStringLiteral(
                 "SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(name))) {
            for (const QVariantList &row : sqlRows(db, QStringLiteral("SELECT * FROM %1.%2")
                                                           .arg(name, table.first().toString()))) {
                for (const QVariant &value : row) {
                    if (value.typeId() != QMetaType::QString)
                        continue;
                    const QString text = value.toString();
                    ++texts;
                    // A text survives only if encoding it to Windows-949 and decoding it back
                    // gives the same string.
                    EXPECT_EQ(CodePage::fromWindows949(CodePage::toWindows949(text)), text)
                        << table.first().toString().toStdString() << ": " << text.toStdString();
                }
            }
        }
    }
    // More than 1000 texts, so the check is not passing on nearly empty tables.
    EXPECT_GT(texts, 1000);
}

// Lays a demo out in a folder of its own and dumps every row of it.
QStringList demoDump(const QString &folder, const QDateTime &now)
{
    QString error;
    // Builds the demo databases in the folder for the given moment; the call is passed true.
    EXPECT_TRUE(HostDatabases::create(folder, true, now, &error)) << error.toStdString();
    // An in-memory connection to which the built files are attached, so the dump reads only them.
    ScopedConnection connection(QStringLiteral(":memory:"));
    EXPECT_TRUE(HostDatabases::attach(connection.database(), folder,
                                      HostDatabases::coreDatabaseNames(), &error));
    QStringList dump;
    for (const QString &name : HostDatabases::coreDatabaseNames()) {
        // Tables are taken in name order, so two dumps list them in the same order.
        for (const QVariantList &table : sqlRows(connection.database(), QStringLiteral(
                 "SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY name").arg(name))) {
            for (const QVariantList &row : sqlRows(connection.database(),
                     QStringLiteral("SELECT * FROM %1.%2").arg(name, table.first().toString()))) {
                QStringList fields;
                for (const QVariant &value : row)
                    fields << value.toString();
                // One line per row, e.g. "CD_MONITOR:20310203|...", with the fields joined by '|'.
                dump << table.first().toString() + QLatin1Char(':') + fields.join(QLatin1Char('|'));
            }
        }
    }
    return dump;
}

// Any moment gets its own living day; one moment always the same content.
TEST(HostDemoContent, EachMomentHasItsOwnDayAndTheSameMomentTheSameContent)
{
    // Four moments, including a leap day and exact midnight.
    const QDateTime moments[] = {
        QDateTime(QDate(2031, 2, 3), QTime(14, 30)),  // a Monday afternoon
        QDateTime(QDate(2030, 6, 9), QTime(9, 12)),   // a Sunday morning
        QDateTime(QDate(2029, 1, 1), QTime(0, 4, 30)), // just after midnight
        QDateTime(QDate(2028, 2, 29), QTime(0, 0)),    // midnight itself
    };
    for (const QDateTime &now : moments) {
        SCOPED_TRACE(now.toString(Qt::ISODate).toStdString());
        QTemporaryDir dir;
        const QStringList first = demoDump(dir.filePath(QStringLiteral("a")), now);
        // The same moment laid out twice, in separate folders, must give identical dumps.
        EXPECT_EQ(demoDump(dir.filePath(QStringLiteral("b")), now), first);

        const QString day = now.date().toString(QStringLiteral("yyyyMMdd"));
        const QString time = now.time().toString(QStringLiteral("HH:mm:ss"));
        int today = 0;
        int later = 0;
        for (const QString &line : first) {
            if (!line.startsWith(QLatin1String("CD_MONITOR:")))
                continue;
            // mid(11) drops the 11 characters of "CD_MONITOR:"; field 0 is compared with the day
            // and field 4 with the time.
            const QStringList fields = line.mid(11).split(QLatin1Char('|'));
            if (fields.at(0) != day)
                continue;
            ++today;
            // Times compare as HH:mm:ss text; at 00:00:00, any of today's rows with a time after
            // midnight would count here.
            later += fields.at(4) > time ? 1 : 0;
        }
        // Each moment has exactly 14 monitor rows of its own day, none of them later than the
        // moment.
        EXPECT_EQ(today, 14);
        EXPECT_EQ(later, 0);
    }
}

TEST(ResidentNumber, CenturyDigitAndCheckDigit)
{
    struct Case
    {
        QDate birth;
        bool male;
        bool foreigner;
        QChar seventh;
    };
    // Each case pairs a birth date, sex and foreign status with the seventh digit it must produce:
    // 1-4 for citizens by century and sex, 5-8 for foreigners, 9 for 1899.
    const Case cases[] = {
        {QDate(1961, 9, 7), false, false, QLatin1Char('2')},
        {QDate(1999, 12, 31), true, false, QLatin1Char('1')},
        {QDate(2000, 1, 1), true, false, QLatin1Char('3')},
        {QDate(2024, 2, 29), false, false, QLatin1Char('4')},
        {QDate(1990, 5, 5), false, true, QLatin1Char('6')},
        {QDate(2015, 8, 15), true, true, QLatin1Char('7')},
        {QDate(1899, 3, 1), true, false, QLatin1Char('9')},
    };
    for (const Case &c : cases) {
        const QString number = ResidentNumber::make(c.birth, c.male, c.foreigner,
                                                    QStringLiteral("12345"));
        SCOPED_TRACE(number.toStdString());
        EXPECT_EQ(number.size(), 13);
        EXPECT_EQ(number.at(6), c.seventh);
        EXPECT_TRUE(ResidentNumber::isValid(number));
        EXPECT_EQ(ResidentNumber::birthDate(number), c.birth);
        QString wrong = number;
        // Raises the last digit by one, wrapping 9 to 0, so the check digit must reject it.
        wrong[12] = QLatin1Char(char('0' + (number.at(12).unicode() - '0' + 1) % 10));
        EXPECT_FALSE(ResidentNumber::isValid(wrong));
    }
    // A known number: the weights 2..9, 2..5 give the last digit.
    EXPECT_EQ(ResidentNumber::checkDigit(QStringLiteral("800101123456")), 0);
    // Too long, missing its check digit, 30 February, and a letter among the digits: each must be
    // rejected.
    for (const char *bad : {"8001011234560x", "800101123456", "800230123456", "80010112345a0"})
        EXPECT_FALSE(ResidentNumber::isValid(QLatin1String(bad))) << bad;
}

} // namespace
