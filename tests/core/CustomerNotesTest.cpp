// The customer notes' statements and memo writes on the embedded engine
// through the translator: the notes a save finds no row for, the memo codes
// of a day (also when another connection adds a memo at the same moment),
// the move of an older memo to today and the customer search by part of a
// name, with the pattern characters of LIKE standing for themselves.
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/host/CustomerNotes.h"
#include "support/HostDriveTest.h"
#include "support/PrescriptionRows.h"
#include "support/QueryTexts.h"
#include "support/QStringPrinter.h"
#include "support/SqliteFile.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using Notes = CustomerNotes;
using Write = CustomerNotes::Write;

// The day the memo writes use as today; it is also the first prescription's date.
const QString kToday = QStringLiteral("20260315");

class CustomerNotesTest : public HostDriveTest
{
protected:
    void SetUp() override
    {
        // The base fixture supplies the database and its connection string, which the query is
        // bound to before any row is seeded.
        HostDriveTest::SetUp();
        query.setConnectionString(connectionString());
        rows().customers();
        // Two prescriptions for C1, dated 20260315 and 20260301 from the first eight characters of
        // each serial, so the search has a latest visit to show.
        for (const char *serial : {"20260315000001", "20260301000002"}) {
            PrescriptionRows::Prescription p;
            p.serial = QString::fromLatin1(serial);
            p.cuscode = QStringLiteral("C1");
            p.date = p.serial.left(8);
            rows().prescription(p);
        }
        // The dispensing memo of the first prescription's sub row, which the notes test reads
        // back.
        exec("UPDATE RT_PRES.PS_SUB_BOJO SET CAN_MEMO = '분할 조제', EDI_MEMO = '' WHERE PRESERIAL = '20260315000001'");
        exec("UPDATE RT_BASE.CD_PERSON SET CUSETC = '페니실린 알레르기' WHERE CUSCODE = 'C1'");
        // Active customers whose names hold %, a doubled quote, _, or brackets, and one (C6) with
        // a 12-digit resident number, for the search test.
        exec("INSERT INTO RT_BASE.CD_PERSON (CUSCODE, CUSACT, PANAME, PANUM, INSNAME) VALUES"
             " ('C2', '1', '김%수', '7505051234567', '김%수'), ('C3', '1', 'O''Neil', '6001011234567', ''),"
             " ('C4', '1', '박_하', '0102034123456', '박철수'), ('C5', '1', '김[1]', '9912312123456', ''),"
             " ('C6', '1', '하나김', '880808212345', '')");
    }

    PrescriptionRows rows() { return PrescriptionRows(database()); }
    void exec(const char *sql) { rows().exec(QString::fromUtf8(sql)); }
    void memo(const char *cuscode, const char *date, const char *code, const char *title)
    {
        // Values are bound, not spliced, so titles with quotes need no escaping; this bypasses
        // CustomerNotes so that tests can place any code.
        rows().exec(QStringLiteral("INSERT INTO RT_BASE.CD_PERSON_MEMO (CUSCODE, MEMO_DATE, MEMO_CODE, PHARMA_ID,"
                                   " MEMO_TITLE, MEMO_ITEM) VALUES (?, ?, ?, '', ?, '')"),
                    {QString::fromUtf8(cuscode), QString::fromLatin1(date), QString::fromLatin1(code),
                     QString::fromUtf8(title)});
    }
    // The customer's memos as "DATE_CODE title", newest first.
    QStringList memos(const char *cuscode = "C1")
    {
        QStringList list;
        query.clearBindings();
        query.bindValue(Notes::customerParameter(), QString::fromUtf8(cuscode));
        // A failed open gives an empty list, which any expected list will fail against.
        if (!QueryOpen(&query, Notes::memoList()))
            return list;
        QSqlQuery titles(database());
        for (int r = 0; r < query.recordCount(); ++r) {
            const QString date = query.value(r, query.columnIndex(QStringLiteral("MEMO_DATE"))).toString();
            const QString code = query.value(r, query.columnIndex(QStringLiteral("MEMO_CODE"))).toString();
            // The title is fetched with a second query keyed by customer, date and code for each
            // listed memo.
            titles.prepare(QStringLiteral("SELECT MEMO_TITLE FROM RT_BASE.CD_PERSON_MEMO WHERE CUSCODE = ?"
                                          " AND MEMO_DATE = ? AND MEMO_CODE = ?"));
            titles.addBindValue(QString::fromUtf8(cuscode));
            titles.addBindValue(date);
            titles.addBindValue(code);
            titles.exec();
            // A missing title leaves an empty text after the space.
            list << Notes::memoEntry(date, code) + QLatin1Char(' ') + (titles.next() ? titles.value(0).toString() : QString());
        }
        return list;
    }
    // The rows of a search, as "PANAME|CUSCODE|INSNAME|PANUM|PANUM_CRYPT|INDATE".
    QStringList search(const QString &text)
    {
        // containsPattern escapes the text and wraps it in %, and the result is bound to the
        // pattern parameter.
        return queryRowTexts(query, Notes::findCustomers(),
                             {{Notes::patternParameter(), Notes::containsPattern(text)}});
    }
    qint64 save(Notes::Note note, const char *key, const QString &text)
    {
        query.clearBindings();
        query.bindValue(Notes::textParameter(), text);
        // Customer notes are keyed by customer code and prescription notes by serial, so the key
        // is bound to the parameter the note kind needs.
        query.bindValue(Notes::isCustomerNote(note) ? Notes::customerParameter() : Notes::serialParameter(),
                        QString::fromUtf8(key));
        EXPECT_TRUE(QueryExec(&query, Notes::saveNote(note))) << query.lastError().toStdString();
        // The rows affected: 0 when no row matched the key.
        return query.rowsAffected();
    }

    AdoQuery query;
};

} // namespace

TEST_F(CustomerNotesTest, NotesLoadAndSaveOnlyWhereTheirRowIs)
{
    query.bindValue(Notes::serialParameter(), QStringLiteral("20260315000001"));
    ASSERT_TRUE(QueryOpen(&query, Notes::prescriptionNotes()));
    EXPECT_EQ(query.fieldByName(QStringLiteral("CAN_MEMO")).asString(), QStringLiteral("분할 조제"));
    query.bindValue(Notes::customerParameter(), QStringLiteral("C1"));
    ASSERT_TRUE(QueryOpen(&query, Notes::customerNotes()));
    EXPECT_EQ(query.fieldByName(QStringLiteral("CUSETC")).asString(), QStringLiteral("페니실린 알레르기"));
    EXPECT_EQ(query.fieldByName(QStringLiteral("PHONE")).asString(), QStringLiteral("010-1234-5678"));
    // A customer who is no longer active has no notes to show.
    query.bindValue(Notes::customerParameter(), QStringLiteral("C9"));
    EXPECT_FALSE(QueryOpen(&query, Notes::customerNotes()));

    const struct
    {
        Notes::Note note;
        const char *key;
        qint64 changed;
    } saves[] = {
        {Notes::Note::Special, "C1", 1},          {Notes::Note::Phone, "O'1", 1},
        {Notes::Note::Special, "C9", 0},          // not active
        {Notes::Note::Phone, "NONE", 0},          // no such customer
        {Notes::Note::Dispensing, "20260315000001", 1}, {Notes::Note::Claim, "20260301000002", 1},
        {Notes::Note::Claim, "20260315000099", 0}, // no sub row
    };
    for (const auto &s : saves)
        EXPECT_EQ(save(s.note, s.key, QStringLiteral("새 메모 'x'")), s.changed) << s.key;
    QSqlQuery check(database());
    check.exec(QStringLiteral("SELECT PHONE FROM RT_BASE.CD_PERSON WHERE CUSCODE = 'O''1'"));
    ASSERT_TRUE(check.next());
    EXPECT_EQ(check.value(0).toString(), QStringLiteral("새 메모 'x'"));
}

TEST_F(CustomerNotesTest, TheNextCodeFollowsTheLargestNumberOfTheDay)
{
    const struct
    {
        QStringList codes;
        const char *next;
    } cases[] = {
        {{}, "00001"},
        {{"00001", "00002"}, "00003"},
        {{"00009", " 12", "x1"}, "00013"},
        {{"abc"}, "00001"},
    };
    // nextMemoCode takes the largest number plus one, padded to five digits: " 12" counts as 12,
    // so the largest is 12 and the next is "00013", while "abc" alone has no number and gives
    // "00001".
    for (const auto &c : cases)
        EXPECT_EQ(Notes::nextMemoCode(c.codes), QString::fromLatin1(c.next)) << c.codes.join(u',').toStdString();

    memo("C1", "20260315", "00001", "첫째");
    memo("C1", "20260315", "00002", "둘째");
    // Another day's 00007 and another customer's 00004 do not count: C1's largest code today is
    // 00002, so the next is 00003.
    memo("C1", "20260314", "00007", "어제");
    memo("O'1", "20260315", "00004", "다른 고객");
    QString code;
    EXPECT_EQ(Notes::addMemo(&query, QStringLiteral("C1"), kToday, QStringLiteral("셋째"), QString(), &code),
              Write::Done);
    EXPECT_EQ(code, QStringLiteral("00003"));
    // C8 has no memos, so its first code is 00001.
    EXPECT_EQ(Notes::addMemo(&query, QStringLiteral("C8"), kToday, QStringLiteral("첫 메모"), QString(), &code),
              Write::Done);
    EXPECT_EQ(code, QStringLiteral("00001"));
    EXPECT_EQ(memos(), (QStringList{"20260315_00003 셋째", "20260315_00002 둘째", "20260315_00001 첫째",
                                    "20260314_00007 어제"}));
    // An emptied content is stored as the empty text.
    EXPECT_EQ(sqliteScalar(dataFolder() + QStringLiteral("/RT_BASE.sqlite"),
                           QStringLiteral("SELECT typeof(MEMO_ITEM) FROM CD_PERSON_MEMO WHERE MEMO_TITLE = '셋째'")),
              QStringLiteral("text"));
}

TEST_F(CustomerNotesTest, AChangedOlderMemoMovesToTodayUnderTheNextFreeCode)
{
    memo("C1", "20260301", "00001", "지난달");
    memo("C1", "20260315", "00001", "오늘");
    // Today's memo keeps its code.
    EXPECT_EQ(Notes::changeMemo(&query, QStringLiteral("C1"), kToday, QStringLiteral("00001"), kToday,
                                QStringLiteral("오늘 고침"), QStringLiteral("내용")),
              Write::Done);
    // The older memo with the same code would meet today's: it takes the next.
    EXPECT_EQ(Notes::changeMemo(&query, QStringLiteral("C1"), QStringLiteral("20260301"), QStringLiteral("00001"),
                                kToday, QStringLiteral("지난달 고침"), QStringLiteral("줄1\n줄2")),
              Write::Done);
    // The list runs newest first, by date then by code: the moved memo took 00002 because today's
    // 00001 exists.
    EXPECT_EQ(memos(), (QStringList{"20260315_00002 지난달 고침", "20260315_00001 오늘 고침"}));
    // A memo that is gone: nothing changes.
    EXPECT_EQ(Notes::changeMemo(&query, QStringLiteral("C1"), QStringLiteral("20260301"), QStringLiteral("00001"),
                                kToday, QStringLiteral("없음"), QString()),
              Write::NoMemo);
    EXPECT_EQ(memos().size(), 2);

    // These bindings stay set, so deleteMemo below removes the same memo.
    query.bindValue(Notes::customerParameter(), QStringLiteral("C1"));
    query.bindValue(Notes::dateParameter(), kToday);
    query.bindValue(Notes::codeParameter(), QStringLiteral("00002"));
    ASSERT_TRUE(QueryOpen(&query, Notes::memo()));
    EXPECT_EQ(query.fieldByName(QStringLiteral("MEMO_ITEM")).asString(), QStringLiteral("줄1\n줄2"));
    ASSERT_TRUE(QueryExec(&query, Notes::deleteMemo()));
    EXPECT_EQ(memos(), QStringList{"20260315_00001 오늘 고침"});
}

TEST_F(CustomerNotesTest, TwoMemosAddedAtOnceGetTwoCodes)
{
    // Another counter adds a memo of today for the customer and holds its
    // transaction open while this one adds its own.
    std::atomic<bool> holding{false};
    // -1 until the thread finishes.
    std::atomic<int> otherResult{-1};
    const QByteArray file = (dataFolder() + QStringLiteral("/RT_BASE.sqlite")).toUtf8();
    // A second SQLite connection on the same file: BEGIN IMMEDIATE takes the write lock, adds code
    // 00001, signals, holds the lock for 400 ms and then commits.
    std::thread other([&] {
        sqlite3 *db = nullptr;
        // On a failed open it still signals, so the main loop does not wait forever, and a nonzero
        // result fails the check.
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            otherResult = 1;
            holding = true;
            return;
        }
        sqlite3_busy_timeout(db, 5000);
        int rc = sqlite3_exec(db,
                              "BEGIN IMMEDIATE; INSERT INTO CD_PERSON_MEMO (CUSCODE, MEMO_DATE, MEMO_CODE, PHARMA_ID,"
                              " MEMO_TITLE, MEMO_ITEM) VALUES ('C1', '20260315', '00001', '', 'other', '')",
                              nullptr, nullptr, nullptr);
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        otherResult = rc;
        sqlite3_close(db);
    });
    // addMemo must start only once the other transaction holds the lock.
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    QString code;
    // Worked: addMemo has to wait for the other commit and then see 00001, giving 00002; if it ran
    // first, both memos would take 00001.
    const Write mine = Notes::addMemo(&query, QStringLiteral("C1"), kToday, QStringLiteral("mine"), QString(), &code);
    other.join();
    EXPECT_EQ(otherResult.load(), SQLITE_OK);
    EXPECT_EQ(mine, Write::Done);
    EXPECT_EQ(code, QStringLiteral("00002"));
    EXPECT_EQ(memos(), (QStringList{"20260315_00002 mine", "20260315_00001 other"}));
}

// The resident number is masked to six digits, a dash, two digits, four stars and the last digit
// (9001012345678 gives 900101-23****8), and the last visit 20260315 is shown as 2026/03/15.
TEST_F(CustomerNotesTest, TheSearchFindsPartsOfNamesWithPatternCharactersTakenLiterally)
{
    // C1 has two prescriptions: the latest date is shown.
    EXPECT_EQ(search(QStringLiteral("하나")),
              (QStringList{"김하나|C1|김하나|9001012345678|900101-23****8|2026/03/15"}));
    const struct
    {
        const char *text;
        QStringList found; // CUSCODEs, by resident number
    } cases[] = {
        {"김", {"C2", "C1", "C5"}}, // the 12-digit number of 하나김 is not listed
        {"%", {"C2"}},
        {"_", {"C4"}},
        {"[1]", {"C5"}},
        {"[", {"C5"}},
        {"O'N", {"C3"}},
        {"o'n", {"C3"}}, // as SQL Server's default collation, without regard to case
        {"삭제된", {}},   // not active
        {"없는이름", {}},
    };
    for (const auto &c : cases) {
        QStringList codes;
        for (const QString &row : search(QString::fromUtf8(c.text)))
            codes << row.section(u'|', 1, 1);
        EXPECT_EQ(codes, c.found) << c.text;
    }
    // Without a prescription the last visit is empty.
    EXPECT_EQ(search(QStringLiteral("박")), (QStringList{"박_하|C4|박철수|0102034123456|010203-41****6|"}));
    // Worked: each of %, _ and [ is put in brackets, ] is left alone, and the whole is wrapped in
    // %: "a%b_c[d]" gives "%a[%]b[_]c[[]d]%".
    EXPECT_EQ(Notes::containsPattern(QStringLiteral("a%b_c[d]")), QStringLiteral("%a[%]b[_]c[[]d]%"));
}
