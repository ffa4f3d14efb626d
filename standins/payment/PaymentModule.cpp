// The payment module's stand-in, Tessbar_TolvanePlus.so in the program
// folder, with the maker's four entry points. It records every call in the
// demo drive's standins/payment.log (StandinRecord), one line each:
//
//   TIME  Func_KiccCardWork  MODE  ANSWER  FIELD1 ... FIELDn
//   TIME  Func_KiccCashWork  MODE  ANSWER  FIELD1 ... FIELDn
//   TIME  Func_KiccCardRead  NUMBER
//   TIME  Func_KiccPresPrint KIND  PRESERIAL  TITLE
//
// FIELDk are the request's fields (each closed by "‡" in the request). The
// card number (field 8 of a card request) and the identity number of a cash
// receipt (field 8 of a cash request) are masked; the track (field 9) is
// never written: a track given shows as "(track)". NUMBER is the masked card
// number of the card read, empty when no card was read.
//
// ANSWER, true for the first two only:
//   approved   mode 1: the approval's rows are written
//   cancelled  mode 0: the approval and its part rows are cancelled
//   declined   the control file asks to decline; nothing is written
//   malformed  the request does not have its layout: too few or too many
//              fields, an item part that does not add up, a total of 0 or
//              less, or an empty card or identity number
//   not found  mode 0: no live approval of the request's keys and number
//   refused    the site is no embedded one (SQL Server, or no host INI):
//              this stand-in writes only the embedded engine
//   failed     the database could not be read or written; nothing changed
//
// What an approval writes into RT_PRES..CD_SUNAB, in one transaction (BEGIN
// IMMEDIATE), answering true only after the commit: the main row of the
// request's keys, with its daily serial and place of payment from the
// prescription (PS_MAIN, '1', or '2' for a direct sale) or the sale
// (SALE_MAIN, '3'; '4' neither), the total split into its dispensing and
// over-the-counter parts, the VAT, a new approval number and the time, the
// masked card number (pTRACKDATA) or the identity number (nCHKNOGBN, masked
// when read from a card), the request's instalment or receipt flags, kind
// '1' card or '2' cash receipt, DaeRiSunab '1', TEMP_4 1 when combined; then
// one part row per further item with its own keys and amount (a
// prescription's as dispensing, a sale's as over-the-counter with its VAT),
// DaeRiSunab '2', TEMP_4 1 and the main row's approval number and times. A
// cancellation finds the live row ('1', '3', '4' card; '2' receipt) by the
// request's keys and approval number and turns it and its part rows into
// '5' (card) or '6' (receipt): the card or cash amounts move to ETC_PAPER and
// OTC_PAPER, a new cancellation number and the time are written.
//
// Control file Tessbar_TolvanePlus.standin.ini beside the module, [Standin]:
//   Result=    approve (default) or decline: decline answers every approval
//              and cancellation false and writes nothing
//   CardRead=  the text Func_KiccCardRead answers, card number, "=" and the
//              rest of the track; when the key is missing a fixed test card,
//              when it is empty no card read (the empty text)
//   CardReadDelay= milliseconds the card read takes (default 0): the call
//              returns that much later, as the maker's module does while it
//              waits for the card at the terminal. Like every call of the
//              module it holds the caller's thread meanwhile (the program's
//              user-interface thread): nothing of the program runs until it
//              returns, and a signal that arrives meanwhile (a terminate
//              signal) is handled by the program only once it has returned
//   Company=   the company code of new rows' pCHK_GUBUN or nCHK_GUBUN
//              (default "KIC")
//   AutoGuBun= the AutoGuBun of new rows (default empty; "0" as a module
//              writes it that marks a normal receipt so)
#include "standins/record/StandinControl.h"
#include "standins/record/StandinRecord.h"

#include "core/db/AdoConnection.h"
#include "core/db/DbSite.h"
#include "core/platform/CardNumberMask.h"
#include "core/platform/CodePage.h"
#include "core/platform/HostPath.h"
#include "core/platform/IniFile.h"
#include "core/platform/SystemInfo.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <thread>

namespace {

const QString kRecord = QStringLiteral("payment");
const QChar kSeparator(0x2021); // "‡"
// The test card of the demo: a card number that no card company issues.
const QString kTestCard = QStringLiteral("9410123456781234=2912101123456789");
const QString kHostIni = QStringLiteral("C:\\RT4400V6\\RT4400V6.INI");
constexpr int kCardFields = 13;
constexpr int kCashFields = 14;

// The card read's text stays in the module's memory until the caller has
// copied it; the module is freed after the call.
char16_t g_cardRead[512];

QStringList requestFields(const char16_t *request)
{
    if (!request)
        return {};
    QString text = QString::fromUtf16(request, qsizetype(std::char_traits<char16_t>::length(request)));
    QStringList fields = text.split(kSeparator);
    // Every field is closed by the separator: what follows the last one is
    // no field (empty in a well-formed text).
    const QString rest = fields.takeLast();
    if (!rest.isEmpty())
        fields << rest + QStringLiteral("(unclosed)");
    return fields;
}

bool readNumber(const QString &field, long long &value)
{
    bool ok = false;
    value = field.toLongLong(&ok);
    return ok;
}

// Whether the fields have the layout of their request: approvals (mode 1)
// `fixed` fields and the item part (a count, then six fields per item),
// cancellations (mode 0) exactly `fixed` fields; a total above 0 and a
// number to charge.
bool wellFormed(const QStringList &fields, int mode, int fixed)
{
    if (fields.size() < fixed)
        return false;
    if (mode == 1) {
        long long items = 0;
        if (fields.size() <= fixed || !readNumber(fields.at(fixed), items) || items < 0
            || fields.size() != fixed + 1 + 6 * items)
            return false;
        for (long long i = 0; i < items; ++i) {
            long long amount = 0;
            long long serial = 0;
            const qsizetype at = fixed + 1 + 6 * i;
            if (!readNumber(fields.at(at + 3), serial) || !readNumber(fields.at(at + 4), amount)
                || amount <= 0
                || (fields.at(at + 5) != QLatin1String("P") && fields.at(at + 5) != QLatin1String("S")))
                return false;
        }
    } else if (mode != 0 || fields.size() != fixed) {
        return false;
    }
    long long total = 0;
    if (!readNumber(fields.at(5), total) || total <= 0)
        return false;
    for (int amount : {3, 4, 6}) {
        long long value = 0;
        if (!readNumber(fields.at(amount), value) || value < 0)
            return false;
    }
    return !fields.at(7).trimmed().isEmpty();
}

// The VAT contained in an over-the-counter amount: the amount minus the
// floor of amount / 1.1 + 0.9, in whole numbers ((100 x + 99) / 110).
qint64 vatOf(qint64 amount)
{
    return amount > 0 ? amount - (100 * amount + 99) / 110 : 0;
}

QString digits(int count)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += QLatin1Char(char('0' + QRandomGenerator::global()->bounded(10)));
    return text;
}

// The site's embedded data folder as the login finds it: this PC's own
// when it is the server, the server's share otherwise. Empty (with why) when
// the site is none the stand-in can write.
QString embeddedConnectionString(QString *why)
{
    const IniFile ini(HostPath::toLocal(kHostIni));
    if (!ini.exists()) {
        *why = QStringLiteral("no host INI");
        return {};
    }
    const QString section = QStringLiteral("DATAPATH");
    if (!DbSite::providerIsEmbedded(
            ini.readString(section, QStringLiteral("DBCONTYPE"), QString()).trimmed())) {
        *why = QStringLiteral("a SQL Server site");
        return {};
    }
    const QString server = ini.readString(section, QStringLiteral("PATH"), QString()).trimmed();
    const QString folder =
        server.isEmpty() || server.compare(SystemInfo::computerName(), Qt::CaseInsensitive) == 0
        ? QStringLiteral("C:\\RT4400V6\\DATA")
        : QStringLiteral("\\\\") + server + QStringLiteral("\\RT4400V6\\DATA");
    return QStringLiteral("Provider=SQLite;Data Folder=") + folder;
}

// One use of the database: its own connection and transaction, gone when
// the call returns; the first failure is kept and ends the work.
class Work
{
public:
    explicit Work(const QString &connectionString) { m_db.setConnectionString(connectionString); }
    ~Work()
    {
        if (m_db.inTransaction())
            m_db.rollbackTrans();
        m_db.close();
    }
    Work(const Work &) = delete;
    Work &operator=(const Work &) = delete;

    bool begin() { return m_db.open() && m_db.beginTrans(); }
    bool commit() { return m_db.commitTrans(); }
    bool failed() const { return m_failed; }

    QueryResult run(const QString &sql, const QueryBindings &bindings)
    {
        QueryResult result =
            m_failed ? QueryResult::failure(QStringLiteral("after a failure")) : m_db.run(sql, bindings);
        if (!result.ok)
            m_failed = true;
        return result;
    }

private:
    AdoConnection m_db;
    bool m_failed = false;
};

struct Place
{
    int daySerial = 0;
    QString position = QStringLiteral("4");
};

// The daily serial and place of payment of a prescription or sale.
Place placeOf(Work &work, const QString &cuscode, const QString &preserial)
{
    Place place;
    const QueryResult prescription = work.run(
        QStringLiteral(
            "SELECT DAY_SERIAL, PREGUBUN FROM RT_PRES..PS_MAIN WHERE PRESERIAL = :s AND CUSCODE = :c"),
        {{QStringLiteral("s"), preserial}, {QStringLiteral("c"), cuscode}});
    if (!prescription.rows.isEmpty()) {
        place.daySerial = prescription.rows.value(0, 0).toInt();
        place.position = prescription.rows.value(0, 1).toString() == QLatin1String("6")
            ? QStringLiteral("2")
            : QStringLiteral("1");
        return place;
    }
    const QueryResult sale =
        work.run(QStringLiteral("SELECT SL_DAY_SERIAL FROM RT_PRES..SALE_MAIN WHERE SL_NO_ORDER = :s"),
                 {{QStringLiteral("s"), preserial}});
    if (!sale.rows.isEmpty()) {
        place.daySerial = sale.rows.value(0, 0).toInt();
        place.position = QStringLiteral("3");
    }
    return place;
}

QString insertStatement(const QueryBindings &row)
{
    QStringList columns = row.keys();
    columns.sort();
    QStringList values;
    for (const QString &column : columns)
        values << QLatin1Char(':') + column;
    return QStringLiteral("INSERT INTO RT_PRES..CD_SUNAB (") + columns.join(QStringLiteral(", "))
        + QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// What the control file sets in the rows an approval writes.
struct RowMarks
{
    QString company;
    QString autoGuBun;
};

// The columns every row of one approval shares, and each row's own.
QueryBindings approvalRow(bool card, const QStringList &f, const RowMarks &marks, const QDateTime &now,
                          const QString &approvalNumber)
{
    const QString &company = marks.company;
    const QString stamp = now.toString(QStringLiteral("yyyyMMddHHmmss"));
    QueryBindings row{{QStringLiteral("APPR_DATE"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                      {QStringLiteral("AutoGuBun"), marks.autoGuBun},
                      {QStringLiteral("sMchNo"), QStringLiteral("00987654")}};
    if (card) {
        row.insert({{QStringLiteral("APPR_GUBUN"), QStringLiteral("1")},
                    {QStringLiteral("pTRDTYPE"), QStringLiteral("D1")},
                    {QStringLiteral("pTERMID"), QStringLiteral("1002384756")},
                    {QStringLiteral("PCardName"), QStringLiteral("테스트카드")},
                    {QStringLiteral("pTRACKDATA"), maskedCardNumber(f.at(7))},
                    {QStringLiteral("pSWIPE"), QStringLiteral("1")},
                    {QStringLiteral("pMONTH"), f.at(9)},
                    {QStringLiteral("pAUDATE"), stamp},
                    {QStringLiteral("pCRYPFLAG"), 1},
                    {QStringLiteral("pCARDINMODE"), QStringLiteral("S")},
                    {QStringLiteral("pAPPROVAL_NUM"), approvalNumber},
                    {QStringLiteral("pCHK_GUBUN"), company},
                    {QStringLiteral("pCardInputGubun"), QStringLiteral("S")}});
    } else {
        const bool keyed = f.at(10) != QLatin1String("0");
        row.insert({{QStringLiteral("APPR_GUBUN"), QStringLiteral("2")},
                    {QStringLiteral("nAUDATE"), stamp},
                    {QStringLiteral("nTRDNO"), digits(6)},
                    {QStringLiteral("nTRADER"), f.at(9)},
                    // A number read from a card is card data: kept masked.
                    {QStringLiteral("nCHKNOGBN"), keyed ? f.at(7) : maskedCardNumber(f.at(7))},
                    {QStringLiteral("nPINGBN"), f.at(10)},
                    {QStringLiteral("nCASHINMODE"), keyed ? QStringLiteral("K") : QStringLiteral("S")},
                    {QStringLiteral("nAPPROVAL_NUM"), approvalNumber},
                    {QStringLiteral("nCHK_GUBUN"), company}});
    }
    return row;
}

// The amounts of one row: its dispensing and over-the-counter parts and its
// VAT, in the columns of its half.
void setAmounts(QueryBindings &row, bool card, qint64 etc, qint64 otc, qint64 vat)
{
    const QString half = card ? QStringLiteral("CARD") : QStringLiteral("CASH");
    row.insert(QStringLiteral("ETC_") + half, etc);
    row.insert(QStringLiteral("OTC_") + half, otc);
    row.insert(card ? QStringLiteral("pTRADEAMT") : QStringLiteral("nSUPAMT"), etc + otc - vat);
    row.insert(card ? QStringLiteral("pTAXAMT") : QStringLiteral("nVATAMT"), vat);
}

QString approve(Work &work, bool card, const QStringList &f, const RowMarks &marks)
{
    const int fixed = card ? kCardFields : kCashFields;
    const qint64 otc = f.at(3).toLongLong();
    const qint64 total = f.at(5).toLongLong();
    const qint64 vat = f.at(6).toLongLong();
    // What is recorded is what is charged: a total below the two parts (an
    // amount left on credit) comes off the dispensing part.
    const qint64 otcPart = qMin(otc, total);
    const qint64 etcPart = total - otcPart;
    const qint64 items = f.at(fixed).toLongLong();
    const QDateTime now = QDateTime::currentDateTime();
    const QString number = digits(card ? 8 : 9);

    QueryBindings main = approvalRow(card, f, marks, now, number);
    const Place place = placeOf(work, f.at(0), f.at(2));
    main.insert({{QStringLiteral("CUSCODE"), f.at(0)},
                 {QStringLiteral("INDATE"), f.at(1)},
                 {QStringLiteral("DAY_SERIAL"), place.daySerial},
                 {QStringLiteral("PRESERIAL"), f.at(2)},
                 {QStringLiteral("APPR_POSITION"), place.position},
                 {QStringLiteral("DaeRiSunab"), QStringLiteral("1")},
                 {QStringLiteral("TEMP_4"), items > 0 ? 1 : 0}});
    setAmounts(main, card, etcPart, otcPart, qMin(vat, total));
    work.run(insertStatement(main), main);

    for (qint64 i = 0; i < items; ++i) {
        const qsizetype at = fixed + 1 + 6 * i;
        const qint64 amount = f.at(at + 4).toLongLong();
        const bool sale = f.at(at + 5) == QLatin1String("S");
        QueryBindings part = approvalRow(card, f, marks, now, number);
        part.insert({{QStringLiteral("PRESERIAL"), f.at(at)},
                     {QStringLiteral("CUSCODE"), f.at(at + 1)},
                     {QStringLiteral("INDATE"), f.at(at + 2)},
                     {QStringLiteral("DAY_SERIAL"), f.at(at + 3).toInt()},
                     {QStringLiteral("APPR_POSITION"), sale ? QStringLiteral("3") : QStringLiteral("1")},
                     {QStringLiteral("DaeRiSunab"), QStringLiteral("2")},
                     {QStringLiteral("TEMP_4"), 1}});
        setAmounts(part, card, sale ? 0 : amount, sale ? amount : 0, sale ? vatOf(amount) : 0);
        work.run(insertStatement(part), part);
    }
    if (work.failed() || !work.commit())
        return QStringLiteral("failed");
    return QStringLiteral("approved");
}

QString cancel(Work &work, bool card, const QStringList &f)
{
    const QString live =
        card ? QStringLiteral(" APPR_GUBUN IN ('1','3','4') ") : QStringLiteral(" APPR_GUBUN = '2' ");
    const QString numberColumn = card ? QStringLiteral("pAPPROVAL_NUM") : QStringLiteral("nAPPROVAL_NUM");
    const QString dateColumn = card ? QStringLiteral("pAUDATE") : QStringLiteral("nAUDATE");
    const QString half = card ? QStringLiteral("CARD") : QStringLiteral("CASH");
    const QString number = f.at(card ? 11 : 12).trimmed();
    const QString date = f.at(card ? 12 : 13).trimmed();
    const QDateTime now = QDateTime::currentDateTime();
    const QueryBindings bindings{
        {QStringLiteral("c"), f.at(0).trimmed()},
        {QStringLiteral("d"), f.at(1).trimmed()},
        {QStringLiteral("s"), f.at(2).trimmed()},
        {QStringLiteral("num"), number},
        {QStringLiteral("audate"), date},
        {QStringLiteral("cancel"), digits(card ? 8 : 9)},
        {QStringLiteral("cdate"), now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}};
    const QString set = QStringLiteral(" UPDATE RT_PRES..CD_SUNAB SET APPR_GUBUN = '%1', "
                                       " ETC_PAPER = ETC_%2, OTC_PAPER = OTC_%2, ETC_%2 = 0, OTC_%2 = 0, "
                                       " %3 = :cancel, CANCEL_DATE = :cdate ")
                            .arg(card ? QStringLiteral("5") : QStringLiteral("6"), half,
                                 card ? QStringLiteral("pCANCEL_NUM") : QStringLiteral("nCANCEL_NUM"));
    const QueryResult main = work.run(
        set
            + QStringLiteral(" WHERE CUSCODE = :c AND INDATE = :d AND PRESERIAL = :s "
                             "   AND ")
            + live
            + QStringLiteral(" AND %1 = :num AND %2 = :audate AND %1 <> '' ").arg(numberColumn, dateColumn),
        bindings);
    if (work.failed())
        return QStringLiteral("failed");
    if (main.rowsAffected == 0)
        return QStringLiteral("not found");
    // The part rows of a combined payment share its number and time.
    work.run(set + QStringLiteral(" WHERE DaeRiSunab = '2' AND ") + live
                 + QStringLiteral(" AND %1 = :num AND %2 = :audate ").arg(numberColumn, dateColumn),
             bindings);
    if (work.failed() || !work.commit())
        return QStringLiteral("failed");
    return QStringLiteral("cancelled");
}

bool work(const void *inModule, const char *entry, int32_t mode, const char16_t *request, bool card)
{
    QStringList fields = requestFields(request);
    const int fixed = card ? kCardFields : kCashFields;
    QString answer;
    if (!wellFormed(fields, mode, fixed)) {
        answer = QStringLiteral("malformed");
    } else {
        const StandinControl control(inModule);
        QString why;
        const QString connection = embeddedConnectionString(&why);
        if (control.value(QStringLiteral("Result"), QStringLiteral("approve")).trimmed()
            == QLatin1String("decline")) {
            answer = QStringLiteral("declined");
        } else if (connection.isEmpty()) {
            answer = QStringLiteral("refused");
        } else {
            Work db(connection);
            if (!db.begin())
                answer = QStringLiteral("failed");
            else if (mode == 1)
                answer = approve(db, card, fields,
                                 {control.value(QStringLiteral("Company"), QStringLiteral("KIC")).trimmed(),
                                  control.value(QStringLiteral("AutoGuBun"), QString()).trimmed()});
            else
                answer = cancel(db, card, fields);
        }
    }
    if (fields.size() > 7)
        fields[7] = maskedCardNumber(fields.at(7));
    if (fields.size() > 8 && !fields.at(8).isEmpty())
        fields[8] = QStringLiteral("(track)");
    StandinRecord::append(kRecord,
                          QStringList{QString::fromLatin1(entry), QString::number(mode), answer} + fields);
    return answer == QLatin1String("approved") || answer == QLatin1String("cancelled");
}

QString ansi(const char *text)
{
    return text ? CodePage::fromWindows949(QByteArray(text)) : QString();
}

} // namespace

extern "C" {

bool Func_KiccCardWork(int32_t mode, const char16_t *request) noexcept
{
    try {
        return work(reinterpret_cast<const void *>(&Func_KiccCardWork), "Func_KiccCardWork", mode, request,
                    true);
    } catch (...) {
        return false;
    }
}

bool Func_KiccCashWork(int32_t mode, const char16_t *request) noexcept
{
    try {
        return work(reinterpret_cast<const void *>(&Func_KiccCashWork), "Func_KiccCashWork", mode, request,
                    false);
    } catch (...) {
        return false;
    }
}

const char16_t *Func_KiccCardRead() noexcept
{
    g_cardRead[0] = 0;
    try {
        const StandinControl control(reinterpret_cast<const void *>(&Func_KiccCardRead));
        // The card is awaited: the whole time, whatever signal interrupts
        // the sleep.
        const int delay = control.integer(QStringLiteral("CardReadDelay"), 0);
        if (delay > 0)
            std::this_thread::sleep_until(std::chrono::steady_clock::now()
                                          + std::chrono::milliseconds(delay));
        const QString text = control.hasKey(QStringLiteral("CardRead")) ? control.value(QStringLiteral("CardRead"))
                                                                        : kTestCard;
        const qsizetype length = qMin<qsizetype>(text.size(), qsizetype(std::size(g_cardRead)) - 1);
        std::memcpy(g_cardRead, text.utf16(), size_t(length) * sizeof(char16_t));
        g_cardRead[length] = 0;
        StandinRecord::append(
            kRecord,
            {QStringLiteral("Func_KiccCardRead"), maskedCardNumber(text.section(QLatin1Char('='), 0, 0))});
    } catch (...) {
    }
    return g_cardRead;
}

void Func_KiccPresPrint(int32_t kind, const char *serial, const char *title) noexcept
{
    try {
        StandinRecord::append(kRecord, {QStringLiteral("Func_KiccPresPrint"), QString::number(kind), ansi(serial),
                                        ansi(title)});
    } catch (...) {
    }
}

} // extern "C"
