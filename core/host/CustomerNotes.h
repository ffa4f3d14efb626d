#pragma once

#include <QString>
#include <QStringList>

class AdoQuery;

// The customer notes of the notes panel and the customer search: the
// customer's special note and mobile number (RT_BASE..CD_PERSON), the
// prescription's dispensing and claim notes (RT_PRES..PS_SUB_BOJO) and the
// customer's memo pad (RT_BASE..CD_PERSON_MEMO: one memo per customer, date
// 'YYYYMMDD' and code, five digits "00001" upwards per customer and day).
//
// The statements are T-SQL, as the host's server runs them; values enter as
// bound parameters (the names below), never as text of the statement.
class CustomerNotes
{
public:
    // Parameter names, as AdoQuery::bindValue takes them.
    static QString serialParameter() { return QStringLiteral("preserial"); }
    static QString customerParameter() { return QStringLiteral("cuscode"); }
    static QString textParameter() { return QStringLiteral("note"); }
    static QString dateParameter() { return QStringLiteral("memo_date"); }
    static QString codeParameter() { return QStringLiteral("memo_code"); }
    static QString titleParameter() { return QStringLiteral("memo_title"); }
    static QString itemParameter() { return QStringLiteral("memo_item"); }
    static QString patternParameter() { return QStringLiteral("pattern"); }

    // The notes a save button writes.
    enum class Note {
        Special,     // CD_PERSON.CUSETC
        Phone,       // CD_PERSON.PHONE
        Dispensing,  // PS_SUB_BOJO.CAN_MEMO
        Claim,       // PS_SUB_BOJO.EDI_MEMO
    };

    // The prescription's notes: CAN_MEMO, EDI_MEMO of its first sub row.
    static QString prescriptionNotes();
    // The active customer's CUSETC and PHONE.
    static QString customerNotes();
    // Writes the note: the customer's (":cuscode", active rows only) or the
    // prescription's (":preserial"), the text in ":note".
    static QString saveNote(Note note);
    // Whether the note belongs to the customer (else to the prescription).
    static bool isCustomerNote(Note note) { return note == Note::Special || note == Note::Phone; }

    // The customer's memos, newest first: PHARMA_ID, MEMO_DATE, MEMO_CODE.
    static QString memoList();
    // One memo's MEMO_TITLE and MEMO_ITEM.
    static QString memo();
    // Deletes one memo.
    static QString deleteMemo();

    // A memo pad entry is the memo's date, "_" and its code.
    static QString memoEntry(const QString &date, const QString &code);
    static QString entryDate(const QString &entry) { return entry.left(8); }
    static QString entryCode(const QString &entry) { return entry.mid(9, 5); }

    // The code after the largest of the given codes read as numbers, with
    // five digits; "00001" when none of them is a number.
    static QString nextMemoCode(const QStringList &codes);

    // How a memo write ended.
    enum class Write {
        Done,
        NoMemo, // the memo to change is not there (any more)
        Failed, // a statement or the transaction failed; nothing was written
    };
    // Adds a memo of the day for the customer with the next free code of the
    // day, read and inserted in one transaction; the code in *code.
    static Write addMemo(AdoQuery *query, const QString &cuscode, const QString &today, const QString &title,
                         const QString &item, QString *code = nullptr);
    // Writes the title and content of a memo and dates it today. A memo of
    // an earlier day moves to today with the next free code of today (in one
    // transaction), so it never meets a memo of today under its old code.
    static Write changeMemo(AdoQuery *query, const QString &cuscode, const QString &date, const QString &code,
                            const QString &today, const QString &title, const QString &item);

    // The customer search: the active customers with a 13-character resident
    // number whose name matches ":pattern", by resident number: PANAME,
    // CUSCODE, INSNAME, PANUM, PANUM_CRYPT (YYMMDD-NN****N) and INDATE (the
    // latest prescription date, 'YYYY/MM/DD'; '' without one).
    static QString findCustomers();
    // The LIKE pattern of "name contains Text": the text with its pattern
    // characters ('%', '_', '[') standing for themselves, between '%'s.
    static QString containsPattern(const QString &text);
};
