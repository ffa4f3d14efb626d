/*
 * Fills the attached host databases with a demo pharmacy laid out around one moment: customers, a
 * fixed set of today's visits and sales, sixty days of generated history, the drug and goods
 * masters, stock receipts and payment approval rows. Generator works in two phases. The make
 * functions and numberAndPrice build people, prescriptions and sales in memory, assigning their
 * times, daily serials, amounts and payment kinds. The write functions then turn this material
 * into rows through one RowWriter, which stops writing after its first failure. All variety comes
 * from one DemoRandom with a fixed seed, drawn in a fixed order, so the same moment always yields
 * the same content; moving, adding or removing a draw changes everything drawn after it.
 */
#include "standins/host/HostDemoContent.h"

#include "standins/host/DemoCatalog.h"
#include "standins/host/DemoPictograms.h"
#include "standins/host/DemoRandom.h"
#include "standins/host/ResidentNumber.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

using namespace DemoCatalog;

namespace {

// How far back the history reaches.
constexpr int kHistoryDays = 60;
// 86399, the upper bound later() applies on past dates.
constexpr int kLastSecond = 24 * 3600 - 1;

// Text for a column: never a null QString, which Qt binds as NULL.
QString blank()
{
    return QStringLiteral("");
}

// An empty C string also maps to blank(), so "" is bound as empty text rather than NULL.
QString u(const char *text)
{
    return *text ? QString::fromUtf8(text) : blank();
}

// Host texts break lines the Windows way.
QString lines(const char *text)
{
    // For example "a\nb" becomes "a\r\nb".
    return u(text).replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString ymd(const QDate &date)
{
    // Eight digits, year then month then day, used for every date column and inside serial
    // numbers.
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString hms(int seconds)
{
    // Seconds since midnight as text: 3725 gives "01:02:05". QTime wraps at midnight, which is why
    // callers keep values at or below kLastSecond.
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
}

QString serialText(const QDate &date, int serial)
{
    // The date digits followed by a six-digit zero-padded serial; serial 7 gives the eight date
    // digits then "000007".
    return ymd(date) + QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'));
}

qint64 round10(double value)
{
    // Rounds to the nearest 10, with halves going away from zero: 2245 becomes 224.5, then 225,
    // then 2250.
    return qint64(std::llround(value / 10.0)) * 10;
}

qint64 floor100(double value)
{
    // Rounds down to a multiple of 100: 3456 gives 3400, and -50 gives -100.
    return qint64(std::floor(value / 100.0)) * 100;
}

// VAT contained in an over-the-counter amount: A minus RoundUpAt(0, A / 1.1).
qint64 vatOf(qint64 amount)
{
    if (amount <= 0)
        return 0;
    // Worked values: 11000 gives 11000 / 1.1 = 10000, plus 0.9 floors to 10000, so the VAT is
    // 1000. An amount of 1000 gives 909.09 + 0.9, which floors to 909, so the VAT is 91.
    return amount - qint64(std::floor(double(amount) / 1.1 + 0.9));
}

using Values = std::vector<std::pair<const char *, QVariant>>;

// Replaces the value of the first column with this name in place, keeping the column order; only
// an unknown name is appended at the end. The order matters, because RowWriter keys its prepared
// statements by the column list.
void assign(Values &values, const char *column, const QVariant &value)
{
    for (auto &[name, v] : values) {
        if (qstrcmp(name, column) == 0) {
            v = value;
            return;
        }
    }
    values.emplace_back(column, value);
}

// Inserts rows through one prepared statement per table and column list;
// keeps the first failure and does nothing after it.
class RowWriter
{
public:
    explicit RowWriter(QSqlDatabase &db) : m_db(db) {}

    // The statement text follows the column order of values, so rows for the same table with the
    // same columns in the same order share one prepared query; the same columns in a different
    // order get a second one.
    void insert(const char *table, const Values &values)
    {
        if (!m_error.isEmpty())
            return;
        QString columns;
        QString marks;
        for (const auto &[name, value] : values) {
            if (!columns.isEmpty()) {
                columns += QLatin1String(", ");
                marks += QLatin1String(", ");
            }
            columns += QLatin1String(name);
            marks += QLatin1Char('?');
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(QLatin1String(table), columns, marks);
        auto it = m_queries.find(sql);
        if (it == m_queries.end()) {
            QSqlQuery query(m_db);
            // Neither a failed prepare nor a failed exec is cached, and each one ends all later
            // inserts, because m_error is then set.
            if (!query.prepare(sql)) {
                m_error = QStringLiteral("%1: %2").arg(sql, query.lastError().text());
                return;
            }
            it = m_queries.emplace(sql, query).first;
        }
        QSqlQuery &query = it->second;
        // Values are bound by position, matching the order of the ? marks built above.
        for (size_t i = 0; i < values.size(); ++i)
            query.bindValue(int(i), values[i].second);
        if (!query.exec())
            m_error = QStringLiteral("%1: %2").arg(QLatin1String(table), query.lastError().text());
    }

    // Lets a generator step record its own failure through the same first-error-wins rule as
    // insert.
    void fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
    }

    const QString &error() const { return m_error; }

private:
    QSqlDatabase &m_db;
    // The key is the full INSERT text, so it covers both the table and the column list.
    std::map<QString, QSqlQuery> m_queries;
    QString m_error;
};

// A customer as laid out.
struct Person
{
    // Seven digits, zero-padded, counting from 1001 in catalogue order: the first customer is
    // "0001001".
    QString code;
    QString name;
    QString panum;
    QString phone;
    // The phone number without dashes for about 40 in 100 customers, empty for the rest;
    // identityOf() falls back to random digits when it is empty.
    QString cashNumber;
    QDate birth;
    // The catalogue's age; the birth date is derived so that this is the exact age today.
    int years = 0;
    Profile profile = Profile::Adult;
    char insurance = '0'; // PREGUBUN of the customer's prescriptions
};

// Chosen for each prescription and sale. writePayment() and writeSales() turn each kind into zero,
// one or two approval rows; None writes none.
enum class Pay {
    None,               // paid in cash without a receipt, or not yet paid
    Card,
    CashReceipt,
    AutoReceipt,        // the automatic receipt of a cash payment
    CardCancelled,
    CardCancelledAgain, // cancelled, then approved again
    CashCancelled,
    OtherCard,          // paid through another company's terminal
    OtherCash,          // a cash receipt through another company's terminal
    Proxy,              // proxy approval
    CombinedMain,       // one card approval for this and its partner
    CombinedPart,
    CombinedCashMain,   // one cash receipt for a sale and a prescription of its customer
    CombinedCashPart
};

// A copy of one regimen line that can be adjusted for each person; unitCode '2' and '3' send the
// amount to different parts of price().
struct Dose
{
    int drug;
    double quantity;
    double times;
    double days;
    char unitCode;
};

struct Prescription
{
    QDate date;
    int seconds = 0; // entry time of day
    int person = 0;
    int regimen = 0;
    char insurance = '0'; // PREGUBUN
    bool longTerm = false; // a '4' prescription of long-term care (note kind '9')
    std::vector<Dose> doses;
    bool scanner = false;
    Pay pay = Pay::None;
    char state = '0';
    // An index into m_prescriptions of the other item of a combined card payment, or -1 for none.
    int partner = -1;
    int serial = 0;
    QString number;
    // Set by price(). priceN is the amount that every payment row charges, and an item whose
    // priceN is not above zero gets no payment row.
    qint64 prep = 0, drugT4 = 0, priceC = 0, priceN = 0, priceT = 0, priceP = 0, fast = 0;
};

struct Sale
{
    QDate date;
    int seconds = 0;
    // items, total and received are all in packs and currency units; a negative pack count makes
    // total negative.
    int person = -1; // -1: a walk-in customer
    std::vector<std::pair<int, int>> items; // good, packs (negative for a return)
    qint64 discount = 0;
    Pay pay = Pay::None;
    int serial = 0;
    QString number;
    qint64 total = 0;
    qint64 received = 0;
};

// One of today's prescriptions, as it stands at the counter.
struct TodayVisit
{
    // person indexes customers(); regimen is a regimen name, resolved by regimenIndex().
    int person;
    const char *regimen;
    Pay pay;
    char state;
    bool scanner;
    int doubledLine; // a line whose dose changed since the last visit, or -1
    char insurance;  // the visit's own insurance kind; 0: the customer's
};

// Today, in order of arrival: done, completed and waiting to be announced,
// being dispensed, received. Between them the day's list shows every
// insurance kind and every payment state.
const TodayVisit kToday[] = {
    {25, "고혈압", Pay::Card, '0', false, -1, 0}, // 배순자
    {0, "소아 감기", Pay::CashReceipt, '0', false, -1, 'E'}, // 김하준
    {11, "근육통", Pay::OtherCard, '0', true, -1, '3'}, // 오예린, car accident
    {28, "당뇨", Pay::AutoReceipt, '0', false, 0, '8'}, // 남기철
    {16, "감기", Pay::CombinedCashPart, '0', false, -1, '5'}, // 안성호, with his sale
    {2, "소아 감기", Pay::None, '0', false, -1, '7'}, // 박도윤
    {39, "피부염", Pay::Proxy, '0', true, -1, '9'}, // 진수아
    {19, "위염·비타민", Pay::OtherCash, '0', false, -1, '1'}, // 홍정희
    {32, "심혈관 예방", Pay::Card, '3', false, -1, 0}, // 곽만수
    {12, "부비동염", Pay::None, '2', true, -1, '4'}, // 서준혁, national merit
    {36, "안구건조", Pay::None, '2', false, -1, '2'}, // 왕리나, industrial accident
    {33, "직접조제", Pay::None, '1', false, -1, 0}, // 성복순
    {8, "감기", Pay::CombinedMain, '1', false, -1, 0}, // 장민재
    {8, "피부염", Pay::CombinedPart, '1', false, -1, 'C'}, // 장민재, a kind the list calls "other"
};

// Drugs that some of today's regular visits get for the first time, after
// the lines of their regimen: the detail's comparison with the last visit
// then shows a drug given again, a changed dose and a new drug side by side.
struct TodayNewLine
{
    // The line is appended to every one of today's visits by that customer, after the regimen's
    // own lines; drug is resolved by name with drugIndex().
    int person;
    const char *drug;
    double quantity;
    double timesPerDay;
    double days;
    char unitCode;
};

// Each entry's person needs a visit in kToday, otherwise the line is never used.
const TodayNewLine kTodayNewLines[] = {
    {28, "아스펜장용정100mg", 1, 1, 30, '1'}, // 남기철, also the first line at a double dose
};

// Today's sales over the counter, each after the prescription of that index.
struct TodaySale
{
    // An index into kToday: the sale takes the time slot right after that visit.
    int after;
    int person;
    // A second item with 0 packs is dropped, so a sale may list one or two goods.
    std::pair<int, int> items[2]; // good, packs; packs 0 ends the list
    qint64 discount;
    Pay pay;
};

// A CombinedCashMain sale needs a customer and a CombinedCashPart prescription of that customer
// today; without both, writeCombinedCash() fails the whole run.
const TodaySale kTodaySales[] = {
    {2, -1, {{0, 1}, {8, 2}}, 0, Pay::Card}, // a walk-in customer
    {4, 16, {{4, 2}, {3, 1}}, 500, Pay::CombinedCashMain}, // 안성호, with his prescription
    {8, -1, {{1, 1}, {0, 0}}, 0, Pay::None}, // a walk-in customer
    {11, 11, {{2, 1}, {0, 0}}, 0, Pay::None}, // 오예린
};

// Insurance kinds other than '0' of some customers.
char insuranceOf(int person)
{
    // person is a catalogue index, and the result becomes the PREGUBUN of that customer's
    // prescriptions; '4' also makes them long-term in addPrescription().
    switch (person) {
    case 18: return '8'; // 류재원, rare disease
    case 24: return '2'; // 손영수, industrial accident
    case 29: return 'E'; // 심옥희
    case 32: return '4'; // 곽만수, national merit, long-term ('9' note)
    case 33: return '1'; // 성복순, medical aid
    case 35: return '7'; // 주금례
    default: return '0';
    }
}

struct Memo
{
    // person indexes customers(); daysAgo counts back from today, and code numbers a customer's
    // memos.
    int person;
    int daysAgo;
    const char *code;
    const char *title;
    const char *text;
};

const Memo kMemos[] = {
    {25, 28, "00001", "혈압약 복용 상담", "아침 복용을 자주 잊으심.\n휴대전화 알람을 맞춰 드림."},
    {11, 12, "00001", "임신 계획", "임신 계획 중이라고 하심.\n진통제 복용 전 약사 상담 안내."},
    {11, 12, "00002", "연락처 변경", "휴대전화 번호 변경 예정 - 다음 방문 때 확인."},
    {28, 28, "00001", "혈당 관리", "공복 혈당 140 내외.\n저혈당 증상과 대처법을 다시 설명함."},
    {0, 9, "00001", "시럽 용량", "체중 16kg.\n해열제 시럽 1회 5mL 확인."},
    {39, 14, "00001", "임신 중 복약",
     "임신 20주.\n스테로이드 연고는 처방대로 얇게 바르도록 안내."},
    {32, 30, "00001", "보훈 서류", "국가유공자 확인서 사본 보관."},
    {36, 3, "00001", "복약지도", "중국어 복약 안내문 요청.\n다음 방문 때 준비해 드리기로 함."},
    {16, 0, "00001", "감기약", "오후에 운전 예정 - 졸음이 오는 약 주의 안내."},
};

// One name is drawn for each card approval row.
const char *const kCardNames[] = {"새빛카드", "온누리카드", "바다카드", "하나로카드"};

// Holds all of the generated material, so it is meant to be used once: run() appends to its
// vectors, and a second run would duplicate every row.
class Generator
{
public:
    // The time of day is kept in whole seconds, and milliseconds are dropped.
    Generator(QSqlDatabase &db, const QDateTime &now)
        : m_rows(db), m_today(now.date()), m_nowSeconds(now.time().msecsSinceStartOfDay() / 1000)
    {
    }

    // The steps depend on this order. Doses need the people's ages, numbering needs every item of
    // each day, and the rows need numbers and amounts. A write failure does not stop the remaining
    // steps, but RowWriter ignores every insert after it, and error must be non-null.
    bool run(QString *error)
    {
        makePeople();
        makeToday();
        makeHistory();
        numberAndPrice();
        writeBase();
        writeDrugs();
        writePrescriptions();
        writeSales();
        writeStock();
        if (!m_rows.error().isEmpty()) {
            *error = m_rows.error();
            return false;
        }
        return true;
    }

private:
    // --- the material ----------------------------------------------------

    void makePeople()
    {
        // Random draws for each customer: four digits for the resident number, three and four
        // digits for the phone, then the cash-number chance.
        const auto all = customers();
        for (size_t i = 0; i < all.size(); ++i) {
            const Customer &c = all[i];
            Person p;
            p.code = QStringLiteral("%1").arg(1001 + int(i), 7, 10, QLatin1Char('0'));
            p.name = u(c.name);
            // Going back the full years and then the extra days makes the age come out as exactly
            // c.years.
            const QDate birth = m_today.addYears(-c.years).addDays(-c.extraDays);
            p.birth = birth;
            p.panum = ResidentNumber::make(birth, c.male, c.foreigner,
                                           QLatin1Char('1') + m_random.digits<QString>(4));
            p.phone = QStringLiteral("010-0%1-%2")
                          .arg(m_random.digits<QString>(3), m_random.digits<QString>(4));
            if (m_random.chance(40))
                p.cashNumber = QString(p.phone).remove(QLatin1Char('-'));
            p.years = c.years;
            // Under 13 is Child and 60 or over is Senior; price() uses its own age limits of 6 and
            // 65.
            p.profile = c.years < 13 ? Profile::Child
                                     : (c.years >= 60 ? Profile::Senior : Profile::Adult);
            p.insurance = insuranceOf(int(i));
            m_people.push_back(p);
        }
    }

    // Syrups are recognised by an ingredient code ending in "SY". Below 2 years the quantity is
    // 0.6 times, rounded to a half and at least 1.5: 4 becomes 2.4 then 2.5, and 2 becomes 1.2
    // then 1.5. From 6 years it is 1.5 times: 3 becomes 4.5. Ages 2 to 5 keep the regimen's
    // quantity.
    std::vector<Dose> dosesOf(int regimen, const Person &person)
    {
        std::vector<Dose> doses;
        const Drug *all = drugs().data();
        for (const Line &line : regimens()[size_t(regimen)].lines) {
            Dose dose{line.drug, line.quantity, line.timesPerDay, line.days, line.unitCode};
            const bool syrup = QByteArray(all[line.drug].ingredient).endsWith("SY");
            if (syrup && person.years < 2)
                dose.quantity = std::max(1.5, std::round(dose.quantity * 0.6 * 2) / 2);
            else if (syrup && person.years >= 6)
                dose.quantity = std::round(dose.quantity * 1.5 * 2) / 2;
            doses.push_back(dose);
        }
        return doses;
    }

    // The new item takes the customer's insurance and is long-term only for '4'. Its time stays 0
    // until numberAndPrice sets it, except today. References into m_prescriptions hold only until
    // the next call.
    int addPrescription(const QDate &date, int person, int regimen)
    {
        Prescription p;
        p.date = date;
        p.person = person;
        p.regimen = regimen;
        p.insurance = m_people[size_t(person)].insurance;
        p.longTerm = p.insurance == '4';
        p.doses = dosesOf(regimen, m_people[size_t(person)]);
        m_prescriptions.push_back(p);
        return int(m_prescriptions.size()) - 1;
    }

    // Today's visits, with their times spread from the opening to now.
    void makeToday()
    {
        // One slot for each visit and each sale, handed out in the order they are interleaved
        // below: 14 visits and 4 sales make 18 slots.
        const int count = int(std::size(kToday) + std::size(kTodaySales));
        int last = m_nowSeconds - 60;
        // From 11:00 on, the day opens at 9:00; earlier, it opens two hours before now but not
        // before midnight. At 10:00 this gives an opening at 8:00, a first slot at 8:05 and a last
        // one at 9:59.
        m_todayOpen = m_nowSeconds >= 11 * 3600 ? 9 * 3600 : std::max(0, m_nowSeconds - 2 * 3600);
        int first = m_todayOpen + 5 * 60;
        // Shortly after midnight there is no room. At 00:03 the last slot becomes 180 seconds, and
        // the first becomes max(0, 180 - 18 * 10) = 0, which is also the opening.
        if (last <= first) {
            last = m_nowSeconds;
            first = std::max(0, last - count * 10);
            m_todayOpen = first;
        }
        const std::vector<int> times = spread(first, last, count);
        size_t slot = 0;
        std::vector<int> indices;
        for (size_t i = 0; i < std::size(kToday); ++i) {
            const TodayVisit &visit = kToday[i];
            const int index = addPrescription(m_today, visit.person, regimenIndex(visit.regimen));
            Prescription &p = m_prescriptions[size_t(index)];
            p.seconds = times[slot++];
            p.pay = visit.pay;
            p.state = visit.state;
            p.scanner = visit.scanner;
            // A visit's own insurance replaces the customer's and always clears longTerm, even for
            // '4'.
            if (visit.insurance) {
                p.insurance = visit.insurance;
                p.longTerm = false;
            }
            // doubledLine is an index into the regimen's dose list and must lie within it.
            if (visit.doubledLine >= 0)
                p.doses[size_t(visit.doubledLine)].quantity *= 2;
            for (const TodayNewLine &added : kTodayNewLines) {
                if (added.person == visit.person)
                    p.doses.push_back({drugIndex(added.drug), added.quantity, added.timesPerDay,
                                       added.days, added.unitCode});
            }
            indices.push_back(index);
            // Sales with this visit's index take the following slots, so they come right after the
            // visit.
            for (const TodaySale &s : kTodaySales) {
                if (s.after != int(i))
                    continue;
                Sale sale;
                sale.date = m_today;
                sale.seconds = times[slot++];
                sale.person = s.person;
                for (const auto &item : s.items)
                    if (item.second != 0)
                        sale.items.push_back(item);
                sale.discount = s.discount;
                sale.pay = s.pay;
                m_sales.push_back(sale);
            }
        }
        // The combined payment covers the two prescriptions of one customer.
        for (size_t i = 0; i < std::size(kToday); ++i) {
            // Every CombinedMain is paired with every CombinedPart of the same customer; with more
            // than one part, the last one becomes the main's partner.
            if (kToday[i].pay != Pay::CombinedMain)
                continue;
            for (size_t j = 0; j < std::size(kToday); ++j) {
                if (kToday[j].pay == Pay::CombinedPart && kToday[j].person == kToday[i].person) {
                    m_prescriptions[size_t(indices[i])].partner = indices[j];
                    m_prescriptions[size_t(indices[j])].partner = indices[i];
                }
            }
        }
    }

    // Equal steps from first, each moved later by less than half a step when the step exceeds 2
    // seconds, and capped at last. For first 0, last 100 and count 4, the step is 25 and the
    // jitter is 0 to 11, giving 0..11, 25..36, 50..61 and 75..86. One draw is made per time only
    // when there is jitter; count 0 gives an empty list.
    std::vector<int> spread(int first, int last, int count)
    {
        std::vector<int> times;
        const double step = count > 0 ? double(last - first) / count : 0;
        for (int i = 0; i < count; ++i) {
            const int jitter = step > 2 ? m_random.below(int(step / 2)) : 0;
            times.push_back(std::min(last, first + int(step * i) + jitter));
        }
        return times;
    }

    // The day some days ago, or the Saturday before when that is a Sunday
    // (the pharmacy is closed on Sundays; today it is open whatever the day).
    QDate openDay(int daysAgo) const
    {
        // Today is never moved.
        const QDate date = m_today.addDays(-daysAgo);
        return date.dayOfWeek() == Qt::Sunday ? date.addDays(-1) : date;
    }

    // The weeks before today: regular prescriptions every four weeks,
    // unplanned visits, sales over the counter.
    void makeHistory()
    {
        // Customers with chronic below 0 have no regular prescriptions.
        const auto all = customers();
        for (size_t c = 0; c < all.size(); ++c) {
            if (all[c].chronic < 0)
                continue;
            bool visitsToday = false;
            for (const TodayVisit &visit : kToday)
                visitsToday = visitsToday || visit.person == int(c);
            // Today's regular visitors last came 28 days ago, so their regulars fall at 28 and 56
            // days. Others get a phase of 3 + (7 * c mod 25): customer 4 gets 6, then 34.
            const int phase = visitsToday ? 28 : 3 + int(c * 7) % 25;
            for (int ago = phase; ago <= kHistoryDays; ago += 28)
                addPrescription(openDay(ago), int(c), all[c].chronic);
        }
        // The newborn's first visit.
        addPrescription(openDay(5), 1, regimenIndex("소아 감기"));

        const int direct = regimenIndex("직접조제");
        // Every day but Sunday gets 2 to 5 unplanned visits and 0 to 2 sales.
        for (int ago = 1; ago <= kHistoryDays; ++ago) {
            const QDate date = m_today.addDays(-ago);
            if (date.dayOfWeek() == Qt::Sunday)
                continue;
            const int visits = m_random.between(2, 5);
            for (int v = 0; v < visits; ++v) {
                int person = m_random.below(int(all.size()));
                // The draw repeats until the customer is born by that date and, within the last 27
                // days, is not one of today's regulars. The loop ends only if some customer meets
                // both conditions.
                while (m_people[size_t(person)].birth > date || (ago < 28 && regularToday(person)))
                    person = m_random.below(int(all.size()));
                int regimen = direct;
                // About 4 in 100 visits are dispensed directly; the rest take a regimen that fits
                // the customer's profile.
                if (!m_random.chance(4)) {
                    const auto fit = regimensFor(m_people[size_t(person)].profile);
                    regimen = fit[size_t(m_random.below(int(fit.size())))];
                }
                const int index = addPrescription(date, person, regimen);
                m_prescriptions[size_t(index)].scanner = m_random.chance(10);
            }
            const int sales = m_random.below(3);
            for (int s = 0; s < sales; ++s) {
                Sale sale;
                sale.date = date;
                // Half of the sales go to walk-in customers, and a customer not yet born on that
                // day also becomes a walk-in.
                sale.person = m_random.chance(50) ? -1 : m_random.below(int(all.size()));
                if (sale.person >= 0 && m_people[size_t(sale.person)].birth > date)
                    sale.person = -1;
                const int items = m_random.between(1, 3);
                for (int i = 0; i < items; ++i)
                    sale.items.emplace_back(m_random.below(int(goods().size())),
                                            m_random.between(1, 2));
                const int roll = m_random.below(100);
                // 40 in 100 card, 20 cash receipt, 40 unpaid.
                sale.pay = roll < 40 ? Pay::Card : (roll < 60 ? Pay::CashReceipt : Pay::None);
                m_sales.push_back(sale);
            }
        }
        // A returned gargle.
        Sale refund;
        refund.date = openDay(6);
        // A walk-in sale of one pack back; its negative total means writeSales() writes no payment
        // for it.
        refund.items.emplace_back(6, -1);
        m_sales.push_back(refund);
    }

    // Whether the customer comes today for the regular prescription of four
    // weeks ago: no other visit lies between the two, so the last visit is
    // the one today's lines are compared with.
    static bool regularToday(int person)
    {
        // True only for a customer who has a regular regimen and appears in kToday; makeHistory()
        // uses it to keep the four-week visit as that customer's last one.
        if (customers()[size_t(person)].chronic < 0)
            return false;
        for (const TodayVisit &visit : kToday)
            if (visit.person == person)
                return true;
        return false;
    }

    // --- numbers, times, amounts -----------------------------------------

    void price(Prescription &p)
    {
        // Each line costs price times quantity times times-per-day times days, rounded. Unit '2'
        // goes to drugT4, unit '3' to full (charged to the customer in full) and every other unit
        // to insured. The days are those of the longest line that is not external.
        const Person &person = m_people[size_t(p.person)];
        qint64 insured = 0;
        qint64 full = 0;
        double days = 0;
        for (const Dose &d : p.doses) {
            const qint64 amount = std::llround(drugs()[size_t(d.drug)].price * d.quantity * d.times
                                               * d.days);
            if (d.unitCode == '2')
                p.drugT4 += amount;
            else if (d.unitCode == '3')
                full += amount;
            else
                insured += amount;
            if (!drugs()[size_t(d.drug)].external)
                days = std::max(days, d.days);
        }
        // The last clinic stands for direct dispensing. A sum of 3000 gives floor100(4800 + 1500)
        // = 6300. Only fast and priceN are set; the prep and claim fields stay 0.
        if (regimens()[size_t(p.regimen)].clinic == int(clinics().size()) - 1) {
            // Dispensed without a prescription: one amount, no claim.
            p.fast = floor100(double(insured + full + p.drugT4) * 1.6 + 1500);
            p.drugT4 = 0;
            p.priceN = p.fast;
            return;
        }
        // 2200 plus 95 per day, rounded to 10 and capped at 8000. Three days give 2485, which
        // rounds to 2490; 62 days would give 8090, which is capped to 8000.
        p.prep = std::min<qint64>(8000, round10(2200 + 95 * days));
        p.priceT = round10(double(insured + full + p.prep));
        const qint64 base = p.priceT - full;
        qint64 share = 0;
        // Kinds '1', '7' and 'E' pay a flat 500, '2' pays nothing, '4' and '8' pay 10 percent.
        // Everyone else pays 1000 at 65 or over when the total is at most 10000, 21 percent under
        // 6 years, and otherwise 30 percent, floored to 100.
        switch (p.insurance) {
        case '1':
        case '7':
        case 'E':
            share = 500;
            break;
        case '2':
            share = 0;
            break;
        case '4':
        case '8':
            share = floor100(double(base) * 0.1);
            break;
        default:
            if (person.years >= 65 && p.priceT <= 10000)
                share = 1000;
            else if (person.years < 6)
                share = floor100(double(base) * 0.21);
            else
                share = floor100(double(base) * 0.3);
        }
        // The share is capped at the insured base before the full-price part is added. Example:
        // insured 6000, full 0, prep 2490 give a priceT of 8490. The share is floor100(2547) =
        // 2500, so priceP is 2500 and priceC is 5990.
        p.priceP = std::min(base, share) + full;
        p.priceC = p.priceT - p.priceP;
        p.priceN = p.priceP + p.drugT4;
    }

    void priceSale(Sale &s)
    {
        // Each pack's price is rounded before it is multiplied, and returned packs subtract.
        // received may be 0 or below after the discount.
        for (const auto &[good, packs] : s.items)
            s.total += qint64(std::llround(packPrice(goods()[size_t(good)]))) * packs;
        s.received = s.total - s.discount;
    }

    static double packPrice(const Good &good)
    {
        // The sale price when one is set, otherwise the piece price times the pieces per pack.
        return good.salePrice > 0 ? good.salePrice : good.piecePrice * good.piecesPerPack;
    }

    // Daily serials in order of arrival, shared by prescriptions and sales;
    // the entry times of the past days; the amounts; how the past was paid.
    void numberAndPrice()
    {
        // The map orders the days by date; each day's entries start in the order they were
        // created.
        std::map<QDate, std::vector<std::pair<bool, int>>> days; // sale?, index
        for (size_t i = 0; i < m_prescriptions.size(); ++i)
            days[m_prescriptions[i].date].emplace_back(false, int(i));
        for (size_t i = 0; i < m_sales.size(); ++i)
            days[m_sales[i].date].emplace_back(true, int(i));

        for (auto &[date, events] : days) {
            // Past days spread their items over 9:05 to 18:40 in creation order. Today keeps the
            // times set in makeToday().
            if (date != m_today) {
                std::vector<int> times = spread(9 * 3600 + 5 * 60, 18 * 3600 + 40 * 60,
                                                int(events.size()));
                for (size_t k = 0; k < events.size(); ++k)
                    seconds(events[k]) = times[k];
            }
            // A stable sort keeps the creation order among equal times.
            std::stable_sort(events.begin(), events.end(), [this](const auto &a, const auto &b) {
                return secondsOf(a) < secondsOf(b);
            });
            // One serial sequence for each day, shared by prescriptions and sales and counting
            // from 1; its last value feeds CD_BASE.
            int serial = 0;
            for (const auto &event : events) {
                ++serial;
                if (event.first) {
                    Sale &s = m_sales[size_t(event.second)];
                    s.serial = serial;
                    s.number = serialText(date, serial);
                } else {
                    Prescription &p = m_prescriptions[size_t(event.second)];
                    p.serial = serial;
                    p.number = serialText(date, serial);
                }
            }
            m_lastSerial[date] = serial;
        }

        // No pricing step draws a random number, so where it happens in the order does not change
        // later draws.
        for (Prescription &p : m_prescriptions)
            price(p);
        for (Sale &s : m_sales)
            priceSale(s);

        // How the past was paid.
        for (Prescription &p : m_prescriptions) {
            // Today's items keep their fixed payment kinds, and items with nothing due stay None.
            if (p.date == m_today || p.priceN <= 0)
                continue;
            // 45 in 100 card, 20 cash receipt, 10 automatic receipt, 25 unpaid.
            const int roll = m_random.below(100);
            p.pay = roll < 45 ? Pay::Card
                              : roll < 65 ? Pay::CashReceipt
                                          : roll < 75 ? Pay::AutoReceipt : Pay::None;
        }
        // One of each of the rarer cases, on the first payable prescription
        // of a day of the last two weeks.
        const Pay rare[] = {Pay::OtherCard, Pay::CardCancelledAgain, Pay::CardCancelled,
                            Pay::CashCancelled, Pay::Proxy};
        // Rare kind k starts its search 2 + 2k days back and steps further back until it finds a
        // day with a payable item: the first kind starts at 2 days and the last at 10.
        for (size_t k = 0; k < std::size(rare); ++k) {
            Prescription *chosen = nullptr;
            for (int ago = 2 + 2 * int(k); !chosen && ago <= kHistoryDays; ++ago) {
                for (Prescription &p : m_prescriptions) {
                    if (p.date == m_today.addDays(-ago) && p.priceN > 0
                        && std::find(std::begin(rare), std::end(rare), p.pay) == std::end(rare)) {
                        chosen = &p;
                        break;
                    }
                }
            }
            if (chosen)
                chosen->pay = rare[k];
        }
        // A card sale of last week cancelled at the counter and approved again.
        for (Sale &s : m_sales) {
            // Only the first card sale with something received, dated 3 to 9 days ago, is changed.
            if (s.pay == Pay::Card && s.received > 0 && s.date <= m_today.addDays(-3)
                && s.date >= m_today.addDays(-9)) {
                s.pay = Pay::CardCancelledAgain;
                break;
            }
        }
    }

    // A writable reference to the time of the prescription or sale that an event names;
    // secondsOf() below is the read-only twin used by the sort.
    int &seconds(const std::pair<bool, int> &event)
    {
        return event.first ? m_sales[size_t(event.second)].seconds
                           : m_prescriptions[size_t(event.second)].seconds;
    }

    int secondsOf(const std::pair<bool, int> &event) const
    {
        return event.first ? m_sales[size_t(event.second)].seconds
                           : m_prescriptions[size_t(event.second)].seconds;
    }

    // A time some minutes after another on the same date, never after now
    // on today.
    int later(const QDate &date, int seconds, int minutes) const
    {
        // Today is capped at now and other days at 23:59:59. With now at 10:00, an entry at 9:55
        // plus 8 minutes gives 10:00.
        const int limit = date == m_today ? m_nowSeconds : kLastSecond;
        return std::min(limit, seconds + minutes * 60);
    }

    // A wall-clock moment, only ever written out as text; kept off the local
    // time zone so that a change of summer time cannot move it.
    QDateTime at(const QDate &date, int seconds) const
    {
        // UTC is used only as a fixed zone, and the moment is never converted.
        return QDateTime(date, QTime(0, 0).addSecs(seconds), QTimeZone::utc());
    }

    // --- RT_BASE ---------------------------------------------------------

    void writeBase()
    {
        m_rows.insert("RT_BASE.APT_PHARM",
                      {{"NAME", u("늘푸른약국")}, {"ISCODE", u("11012345")},
                       {"TEL", u("02-325-0147")}, {"POSTNO", u("04001")},
                       {"ADDR1", u("서울특별시 마포구 새솔로 27")}, {"ADDR2", u("늘푸른빌딩 1층")},
                       {"AUTHNAME", u("한서윤")}, {"AUTHID", u("RT0147")}, {"PARTID", u("01")},
                       {"SERIAL", u("RT44-0147-2291")}, {"COMCODE", u("105-12-34567")},
                       {"COMNAME", u("늘푸른약국")}, {"LICENCE", u("28417")},
                       {"PHONE_NUM", u("010-0417-0147")}, {"E_MAIL", u("nlpr0147@example.com")},
                       {"KHYDDI_GUBUN", u("1")}, {"B_PARTID", u("01")}, {"JIBU_CODE", u("02")}});

        // Each setting is a separate text column of a single APT_BASE row.
        const char *const base[][2] = {
            {"PROFIT", "30"},         {"COMP_DIV_DAY", "0"}, {"INVENTORY", "80"},
            {"SALE_COMM_0", "1000"},  {"SALE_COMM_1", "1"},  {"SALE_POWER_0", "500"},
            {"SALE_POWER_1", "1"},    {"COMP_INSU_0", "1000"}, {"COMP_INSU_1", "1"},
            {"COMP_COMM_0", "1000"},  {"COMP_COMM_1", "1"},  {"PERSON_0", "0"},
            {"PERSON_1", "100"},      {"WONCASE", "0"},      {"BAG_PRICE", " 100"},
            {"CAR_RATIO", "0"},       {"COM_RATIO", "0"},    {"TRANS", "0"},
            {"TRANS_TIME", "0"},      {"RATIO_1", "0"},      {"RATIO_2", "0"},
            {"RATIO_3", "0"},         {"PRO_PRICE", "0"},    {"PRO_DAYNOR", "2500"},
            {"PRO_DAYINS", "2000"},   {"PRO_NOR1", "2500"},  {"PRO_INS1", "2000"},
            {"PRO_NOR2", "5000"},     {"PRO_INS2", "4000"},  {"PRO_NOR3", "7500"},
            {"PRO_INS3", "6000"},     {"PRO_NOR4", "10000"}, {"PRO_INS4", "8000"},
            {"PRO_NOR5", "12500"},    {"PRO_INS5", "10000"}, {"PRO_NOR6", "15000"},
            {"PRO_INS6", "12000"},    {"PRO_NOR7", "17500"}, {"PRO_INS7", "14000"},
            {"RANGE_VALUE", "0.02"},  {"HiraDurChkMode", "1"}};
        Values row;
        for (const auto &pair : base)
            row.emplace_back(pair[0], u(pair[1]));
        m_rows.insert("RT_BASE.APT_BASE", row);

        // Options; no password of any service is kept in the demo. One name
        // carries a trailing blank, as the host sometimes writes it.
        const char *const options[][2] = {
            {"DUR_USE", "1"},          {"DUR_USE_OTC", "0"},       {"AutoCash", "1"},
            {"AutoCash_Co", "KCJ"},    {"AutoCash_Type", "1"},     {"AutoCash_PRN", "0"},
            {"AutoCash_define", "0"},  {"AutoCash_Approval", "1"}, {"AutoCash_SMS", "0"},
            {"AutoCash_Card", "0"},    {"VELMORYN", "0"},          {"VELMORSEND", "1"},
            {"RT4400V5_STOP", "1"},    {"CHUNGGU", "1"},           {"CUSTOM_ID", "nlpr0147"},
            {"SMS_TOTALSEND ", "1"},   {"SMS_NIGHTSEND", "0"},     {"SMS_NIGHTTIME", "21"},
            {"SMS_OLDSEND", "0"},      {"SMD_OLDMAXDAY", "180"},   {"SMD_OLDMINDAY", "30"},
            {"SMS_NEWSEND", "0"},      {"SMS_NEWGUBUN", "1"},      {"SMS_NEWTIME", "10"},
            {"SMS_USERID", "nlpr0147"}, {"SMS_TOTALGUBUN", "1"},   {"SMS_OLDTIME", "10"}};
        // Each option becomes a row of its own.
        for (const auto &pair : options)
            m_rows.insert("RT_BASE.PHARM_OPTION", {{"OP_NAME", u(pair[0])}, {"OP_RESULT", u(pair[1])}});

        const auto all = customers();
        for (size_t i = 0; i < all.size(); ++i) {
            const Person &p = m_people[i];
            const Customer &c = all[i];
            // INSNAME is the insured person's name when the catalogue gives one, otherwise the
            // customer's own. INSCODE is '5' followed by ten random digits.
            m_rows.insert("RT_BASE.CD_PERSON",
                          {{"CUSCODE", p.code}, {"CUSACT", u("1")}, {"PANAME", p.name},
                           {"PANUM", p.panum}, {"PHONE", p.phone},
                           {"INSNAME", *c.insured ? u(c.insured) : p.name},
                           {"INSCODE", QLatin1Char('5') + m_random.digits<QString>(10)},
                           {"RELATION", u(c.relation)}, {"CUSETC", u(c.note)},
                           {"CASH_NUM", p.cashNumber}});
        }
        // Memo dates count back from today, and the customer code comes from the memo's catalogue
        // index.
        for (const Memo &memo : kMemos)
            m_rows.insert("RT_BASE.CD_PERSON_MEMO",
                          {{"CUSCODE", m_people[size_t(memo.person)].code},
                           {"MEMO_DATE", ymd(m_today.addDays(-memo.daysAgo))},
                           {"MEMO_CODE", u(memo.code)}, {"PHARMA_ID", blank()},
                           {"MEMO_TITLE", u(memo.title)}, {"MEMO_ITEM", lines(memo.text)}});

        // Business numbers are blank-padded in the host's character column.
        for (const Supplier &s : suppliers())
            m_rows.insert("RT_BASE.CD_CUSTOM", {{"CD_CD_CUSTOM", u(s.code)},
                                                {"CD_NM_CUSTOM", u(s.name)},
                                                {"CD_NO_BUSINESS", u(s.businessNumber).leftJustified(12)}});

        // One row for each day that has any item. Today's opening is m_todayOpen as HHmm; a past
        // day opens at a random minute from 08:40 to 08:58.
        for (const auto &[date, serial] : m_lastSerial) {
            const QString open = date == m_today
                                     ? QTime(0, 0).addSecs(m_todayOpen).toString(QStringLiteral("HHmm"))
                                     : QStringLiteral("08%1").arg(m_random.between(40, 58));
            m_rows.insert("RT_BASE.CD_BASE", {{"CD_DT_APPL", ymd(date)}, {"CD_SE_BASE", 0},
                                              {"CD_SE_SERIAL", serial}, {"OPENTIME", open}});
        }
        for (const char *name : {"RT4400V6", "DRUGDB", "BeginTrans"})
            m_rows.insert("RT_BASE.CD_PRG_VERSION", {{"CD_NAME", u(name)}});
    }

    // --- RT_DRUG ---------------------------------------------------------

    void writeDrugs()
    {
        // The old drug of the replacement points at its new drug's code and gets no current price.
        const Replacement replaced = replacement();
        const auto all = drugs();
        for (size_t i = 0; i < all.size(); ++i) {
            const Drug &d = all[i];
            const QString code = u(d.code);
            const bool old = int(i) == replaced.oldDrug;
            m_rows.insert("RT_DRUG.CD_ETCGOODS",
                          {{"DRUGCODE", code}, {"ETCNAME", u(d.name)},
                           {"PGT_GUBUN", d.pregnancyCaution ? u("1") : u("0")},
                           {"SUNG_CODE", u(d.ingredient)}, {"EFFCTNAME", u(d.strength)},
                           {"EFFCTUNIT", u(d.strengthUnit)}, {"MZR_CODE", u(d.pictograms)},
                           {"ISREQ", QString(QLatin1Char(d.drugClass))},
                           {"NEWDRUGCODE", old ? u(all[size_t(replaced.newDrug)].code) : blank()}});
            m_rows.insert("RT_PRES.TEMP_ETCGOODS",
                          {{"DRUGCODE", code}, {"ETCNAME", u(d.name)},
                           {"PGT_GUBUN", d.pregnancyCaution ? u("1") : u("0")}});
            m_rows.insert("RT_DRUG.CD_ITEM_POSITION", {{"DRUGCODE", code}, {"CD_NM_SALE", u(d.place)}});
            m_rows.insert("RT_DRUG.CD_MC", {{"DRUGCODE", code}, {"INDIC_MEDI", lines(d.efficacy)},
                                            {"GEN_MEDI", lines(d.directions)},
                                            {"SAVE_MEDI", lines(d.storage)}});
            // A label row is written only for drugs whose labelPrint is a non-zero character,
            // which also fills LB_PRINT_OP.
            if (d.labelPrint)
                m_rows.insert("RT_DRUG.CD_LABEL",
                              {{"LB_DRUGCODE", code}, {"LB_DRUG", u(d.name)},
                               {"LB_DAN", withoutUnit(d)},
                               {"LB_SAVE", u(d.labelStorage)}, {"LB_EFFCT", u(d.labelEffect)},
                               {"LB_PRINT_OP", QString(QLatin1Char(d.labelPrint))},
                               {"LB_INPUT_OP", u("1")}});
            // The cost is 90 percent of the drug price, rounded to two decimals. Drugs are marked
            // "A" here and goods "B" below.
            m_rows.insert("RT_DRUG.CD_GOODS",
                          {{"DRUGCODE", code}, {"GOODSNAME", u(d.name)}, {"SPLNAME", u(d.maker)},
                           {"PRICE", std::round(d.price * 90) / 100}, {"GOODSSELCODE", u("A")},
                           {"SALEPRICE", 0}});
            // The price of a year ago and the current one; one drug has a
            // change ahead.
            m_rows.insert("RT_DRUG.CD_GOODS_PRICE",
                          {{"DRUGCODE", code}, {"CHANGE_DATE", ymd(m_today.addDays(-400))},
                           {"ISPRICE", std::round(d.price * 95) / 100}});
            // Every other drug gets its current price as of 60 days ago, after the year-old row at
            // 95 percent.
            if (!old)
                m_rows.insert("RT_DRUG.CD_GOODS_PRICE",
                              {{"DRUGCODE", code}, {"CHANGE_DATE", ymd(m_today.addDays(-60))},
                               {"ISPRICE", d.price}});
            // This drug also has a change 30 days ahead, 10 below its price.
            if (int(i) == drugIndex("암로젠정5mg"))
                m_rows.insert("RT_DRUG.CD_GOODS_PRICE",
                              {{"DRUGCODE", code}, {"CHANGE_DATE", ymd(m_today.addDays(30))},
                               {"ISPRICE", d.price - 10}});
            // The drug's stock is counted in pieces; for goods it is counted in packs.
            stock(code, true);
        }

        for (const Good &g : goods()) {
            const QString code = u(g.code);
            m_rows.insert("RT_DRUG.CD_GOODS",
                          {{"DRUGCODE", code}, {"GOODSNAME", u(g.name)}, {"SPLNAME", u(g.maker)},
                           {"PRICE", g.cost}, {"GOODSSELCODE", u("B")}, {"SALEPRICE", g.salePrice}});
            // SN 1 is the single piece, at the pack cost divided by the pieces and rounded to one
            // decimal. SN 2 is the whole pack, written only when it holds more than one piece.
            m_rows.insert("RT_DRUG.CD_ITEM_UNIT_MEMBER",
                          {{"DRUGCODE", code}, {"CD_NM_UNIT", 1}, {"SN", 1},
                           {"CD_IN_UNIT", std::round(g.cost / g.piecesPerPack * 10) / 10},
                           {"CD_MY_UNIT", g.piecePrice}});
            if (g.piecesPerPack > 1)
                m_rows.insert("RT_DRUG.CD_ITEM_UNIT_MEMBER",
                              {{"DRUGCODE", code}, {"CD_NM_UNIT", g.piecesPerPack}, {"SN", 2},
                               {"CD_IN_UNIT", g.cost}, {"CD_MY_UNIT", packPrice(g)}});
            stock(code, false);
        }

        // Unit names are blank-padded in the host's character column.
        for (const Unit &unit : units())
            m_rows.insert("RT_DRUG.CD_ITEM_UNIT",
                          {{"CD_CD_UNIT", u(unit.code)}, {"CD_NM_UNIT", u(unit.name).leftJustified(6)}});

        // Every picture must encode. The first failure records the error and ends writeDrugs, so
        // the group rows are not written either.
        for (const Pictogram &picture : pictograms()) {
            const QByteArray bytes = DemoPictograms::jpeg(picture.shape);
            if (bytes.isEmpty()) {
                m_rows.fail(QStringLiteral("cannot make JPEG pictures (no JPEG image writer)"));
                return;
            }
            m_rows.insert("RT_DRUG.CD_PICTOGRAM", {{"PIC_CODE", u(picture.code)}, {"PIC_IMG", bytes}});
        }
        // SEQ counts from 1 within each group, in catalogue order.
        std::map<QString, int> sequence;
        for (const PictogramGroupEntry &entry : pictogramGroups()) {
            const int seq = ++sequence[u(entry.group)];
            m_rows.insert("RT_DRUG.CD_PICTOGRAM_SUB",
                          {{"MZR_CODE", u(entry.group)}, {"PIC_CODE", u(entry.code)}, {"SEQ", seq}});
        }
    }

    // The strength without its unit, as REPLACE(EFFCTNAME, EFFCTUNIT, '').
    static QString withoutUnit(const Drug &drug)
    {
        // Every occurrence of the unit is removed: "5mg" with the unit "mg" gives "5".
        QString text = u(drug.strength);
        if (*drug.strengthUnit)
            text.remove(u(drug.strengthUnit));
        return text.isEmpty() ? blank() : text;
    }

    void stock(const QString &code, bool pieces)
    {
        // Pieces range from 0 to 900, with a half added about 20 times in 100; packs range from 0
        // to 40.
        const double quantity = pieces ? m_random.between(0, 900) + (m_random.chance(20) ? 0.5 : 0)
                                       : m_random.between(0, 40);
        m_rows.insert("RT_DRUG.IM_TOTAL", {{"DRUGCODE", code}, {"IM_QT_SALE_DEBIT", quantity}});
    }

    // --- RT_PRES ---------------------------------------------------------

    void writePrescriptions()
    {
        const auto allDrugs = drugs();
        for (const Prescription &p : m_prescriptions) {
            const Person &person = m_people[size_t(p.person)];
            const Regimen &regimen = regimens()[size_t(p.regimen)];
            const Clinic &clinic = clinics()[size_t(regimen.clinic)];
            // Direct dispensing is written as PREGUBUN '6', with no REPPASSNO, and with ELECHK '0'
            // unless the item was scanned.
            const bool direct = regimen.clinic == int(clinics().size()) - 1;
            const QDateTime entered = at(p.date, p.seconds);
            // These days include external lines, unlike the days used for the prep fee in price().
            double days = 0;
            for (const Dose &d : p.doses)
                days = std::max(days, d.days);
            m_rows.insert(
                "RT_PRES.PS_MAIN",
                {{"PRESERIAL", p.number}, {"INDATE", ymd(p.date)}, {"CUSCODE", person.code},
                 {"DAY_SERIAL", p.serial}, {"PANAME", person.name}, {"PANUM", person.panum},
                 {"PREGUBUN", QString(QLatin1Char(direct ? '6' : p.insurance))},
                 {"REPPASSNO", direct ? blank()
                                      : ymd(p.date) + QStringLiteral("%1").arg(
                                            m_random.between(100, 999), 5, 10, QLatin1Char('0'))},
                 {"INSERTTIME", entered.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))},
                 {"ST1", u("1")}, {"EDU_CODE", blank()}, {"PREPASS", blank()},
                 {"DRLICENSE", u(clinic.licence)}, {"ORDERNAME", u(clinic.name)},
                 {"DRNAME", u(clinic.doctor)},
                 {"ELECHK", QString(QLatin1Char(p.scanner ? '3' : (direct ? '0' : '1')))},
                 {"S_PREP", p.prep}, {"DRUG_T4", p.drugT4}, {"PRICE_C", p.priceC},
                 {"PRICE_N", p.priceN}, {"PRICE_T", p.priceT}, {"PRICE_P", p.priceP},
                 {"S_FASTMON", p.fast}});
            m_rows.insert("RT_PRES.PS_MAIN_SUB",
                          {{"PRESERIAL", p.number}, {"CDAYS", days}, {"SAMENUM", 0}});
            // Long-term items get note kind '9'; the EDI memo is written only for customer index
            // 31.
            m_rows.insert("RT_PRES.PS_SUB_BOJO",
                          {{"PRESERIAL", p.number},
                           {"GITA_GUBUN", p.longTerm ? u("9") : blank()},
                           {"CAN_MEMO", u(regimen.note)},
                           {"EDI_MEMO", p.person == 31 ? u("보호자 대리수령") : blank()}});
            // SUB_SERIAL numbers the lines from 1 in dose order.
            int line = 0;
            for (const Dose &d : p.doses) {
                const Drug &drug = allDrugs[size_t(d.drug)];
                m_rows.insert("RT_PRES.PS_SUB_PHARM",
                              {{"PRESERIAL", p.number}, {"SUB_SERIAL", ++line},
                               {"DRUGCODE", u(drug.code)},
                               {"UNITCODE", QString(QLatin1Char(d.unitCode))},
                               {"QUAN", d.quantity}, {"QUAN_TIME", d.times}, {"DAYS", d.days},
                               {"USERPRICE", drug.price},
                               {"DRUPRICE", double(std::llround(drug.price * d.quantity * d.times
                                                                * d.days))},
                               {"TAKE_MEDI", u(drug.usage)},
                               {"INOUT_GUBUN", drug.external ? u("1") : u("0")}});
            }
            // Each prescription's monitor row and payment rows come right after it, which fixes
            // the order of their random draws.
            writeMonitor(p, person);
            writePayment(p, person);
        }
        // A second source of the daily totals.
        for (const auto &[date, serial] : m_lastSerial) {
            if (date != m_today && m_random.chance(40))
                m_rows.insert("RT_PRES.INS_COMPOS", {{"INDATE", ymd(date)},
                                                     {"PRICE_T", m_random.between(1, 30) * 1000}});
        }
    }

    void writeMonitor(const Prescription &p, const Person &person)
    {
        // A state of '0' changed 8 to 19 minutes after entry, '3' after 6 minutes and '2' after 2
        // minutes; any other state keeps the entry time. Each of these is capped by later().
        int changed = p.seconds;
        switch (p.state) {
        case '0':
            changed = later(p.date, p.seconds, 8 + m_random.below(12));
            break;
        case '3':
            changed = later(p.date, p.seconds, 6);
            break;
        case '2':
            changed = later(p.date, p.seconds, 2);
            break;
        default:
            break;
        }
        m_rows.insert("RT_PRES.CD_MONITOR",
                      {{"INDATE", ymd(p.date)}, {"PRESERIAL", p.number}, {"PANAME", person.name},
                       {"CFLAG", QString(QLatin1Char(p.state))}, {"STATE_TIME", hms(changed)},
                       {"FORMNAME", u("FrmPrescriptionEdit")}});
    }

    // The approval row the payment module writes for a payment of the
    // dispensing amount etc and the over-the-counter amount otc.
    Values cardRow(const QString &cuscode, const QDate &date, int serial, const QString &number,
                   qint64 etc, qint64 otc, int seconds, char position)
    {
        // Only the over-the-counter part carries VAT, and pTRADEAMT is the rest of the total. A
        // total of 50000 or more is written with installment "03".
        const QDateTime when = at(date, seconds);
        const qint64 vat = vatOf(otc);
        const qint64 total = etc + otc;
        // The elements of a braced list are evaluated left to right, so the draws for the card
        // name, the track digits, the approval number and the check kind always happen in that
        // order.
        return {{"CUSCODE", cuscode}, {"INDATE", ymd(date)}, {"DAY_SERIAL", serial},
                {"PRESERIAL", number}, {"ETC_CARD", etc}, {"OTC_CARD", otc},
                {"pTRDTYPE", u("D1")}, {"pTERMID", u("1002384756")},
                {"PCardName", u(kCardNames[m_random.below(int(std::size(kCardNames)))])},
                {"pTRACKDATA", QStringLiteral("9410-%1**-****-%2")
                                   .arg(m_random.digits<QString>(2), m_random.digits<QString>(4))},
                {"pSWIPE", u("1")}, {"pMONTH", total >= 50000 ? u("03") : u("00")},
                {"pTRADEAMT", total - vat}, {"pTAXAMT", vat},
                {"pAUDATE", when.toString(QStringLiteral("yyyyMMddHHmmss"))}, {"pCRYPFLAG", 1},
                {"pCARDINMODE", u("S")}, {"pAPPROVAL_NUM", m_random.digits<QString>(8)},
                {"APPR_POSITION", QString(QLatin1Char(position))},
                {"pCHK_GUBUN", m_random.chance(80) ? u("KIC") : u("NIC")},
                {"AutoGuBun", blank()}, {"DaeRiSunab", u("1")},
                {"APPR_DATE", when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                {"APPR_GUBUN", u("1")}, {"pCardInputGubun", u("S")}, {"sMchNo", u("00987654")}};
    }

    Values cashRow(const QString &cuscode, const QDate &date, int serial, const QString &number,
                   qint64 etc, qint64 otc, int seconds, char position, const QString &identity,
                   bool automatic)
    {
        const QDateTime when = at(date, seconds);
        const qint64 vat = vatOf(otc);
        // An automatic receipt is marked KCJ with AutoGuBun "1"; other receipts are marked KIC.
        return {{"CUSCODE", cuscode}, {"INDATE", ymd(date)}, {"DAY_SERIAL", serial},
                {"PRESERIAL", number}, {"ETC_CASH", etc}, {"OTC_CASH", otc},
                {"nAUDATE", when.toString(QStringLiteral("yyyyMMddHHmmss"))},
                {"nTRDNO", m_random.digits<QString>(6)}, {"nSUPAMT", etc + otc - vat},
                {"nVATAMT", vat}, {"nTRADER", u("0")}, {"nCHKNOGBN", identity},
                {"nPINGBN", u("1")}, {"nCASHINMODE", u("K")},
                {"nAPPROVAL_NUM", m_random.digits<QString>(9)},
                {"APPR_POSITION", QString(QLatin1Char(position))},
                {"nCHK_GUBUN", automatic ? u("KCJ") : u("KIC")},
                {"AutoGuBun", automatic ? u("1") : blank()}, {"DaeRiSunab", u("1")},
                {"APPR_DATE", when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                {"APPR_GUBUN", u("2")}, {"sMchNo", u("00987654")}};
    }

    // An approval row turned into its cancellation: its kind, its amount
    // moved from its column to the paper column, the cancellation's number
    // and time.
    void cancel(Values &row, const char *kind, const char *amountColumn, const char *paperColumn, qint64 amount,
                const char *numberColumn, int numberDigits, const QDateTime &when)
    {
        // The number and CANCEL_DATE columns are appended, because the approval rows do not have
        // them.
        assign(row, "APPR_GUBUN", u(kind));
        assign(row, amountColumn, 0);
        assign(row, paperColumn, amount);
        assign(row, numberColumn, m_random.digits<QString>(numberDigits));
        assign(row, "CANCEL_DATE", when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    }

    QString identityOf(const Person *person)
    {
        // A walk-in customer, passed as null, or a customer without a cash number gets "0100"
        // followed by seven random digits.
        if (person && !person->cashNumber.isEmpty())
            return person->cashNumber;
        return QStringLiteral("0100%1").arg(m_random.digits<QString>(7));
    }

    void writePayment(const Prescription &p, const Person &person)
    {
        // The position is '2' for direct dispensing and '1' for other prescriptions; sales use
        // '3'.
        const bool direct = regimens()[size_t(p.regimen)].clinic == int(clinics().size()) - 1;
        const char position = direct ? '2' : '1';
        // The payment time is drawn before the check for an amount due, so every prescription uses
        // this one draw, paid or not.
        const int paid = later(p.date, p.seconds, 3 + m_random.below(10));
        auto card = [&](qint64 amount, int seconds) {
            return cardRow(person.code, p.date, p.serial, p.number, amount, 0, seconds, position);
        };
        if (p.priceN <= 0)
            return;
        switch (p.pay) {
        case Pay::None:
            return;
        case Pay::Card:
            m_rows.insert("RT_PRES.CD_SUNAB", card(p.priceN, paid));
            return;
        case Pay::CashReceipt:
        case Pay::AutoReceipt: {
            // Automatic receipts all use one fixed identity.
            const bool automatic = p.pay == Pay::AutoReceipt;
            m_rows.insert("RT_PRES.CD_SUNAB",
                          cashRow(person.code, p.date, p.serial, p.number, p.priceN, 0, paid,
                                  position,
                                  automatic ? u("0100001234") : identityOf(&person), automatic));
            return;
        }
        case Pay::CardCancelled:
        case Pay::CardCancelledAgain: {
            Values row = card(p.priceN, paid);
            // The cancellation comes 20 minutes after the payment; a renewed approval, written as
            // a row of its own, comes 25 minutes after it.
            cancel(row, "5", "ETC_CARD", "ETC_PAPER", p.priceN, "pCANCEL_NUM", 8, at(p.date, later(p.date, paid, 20)));
            m_rows.insert("RT_PRES.CD_SUNAB", row);
            if (p.pay == Pay::CardCancelledAgain)
                m_rows.insert("RT_PRES.CD_SUNAB", card(p.priceN, later(p.date, paid, 25)));
            return;
        }
        case Pay::CashCancelled: {
            Values row = cashRow(person.code, p.date, p.serial, p.number, p.priceN, 0, paid,
                                 position, identityOf(&person), false);
            cancel(row, "6", "ETC_CASH", "ETC_PAPER", p.priceN, "nCANCEL_NUM", 9, at(p.date, later(p.date, paid, 15)));
            m_rows.insert("RT_PRES.CD_SUNAB", row);
            return;
        }
        case Pay::OtherCard:
        case Pay::Proxy: {
            Values row = card(p.priceN, paid);
            // Another company's terminal is written as '9' with check kind TASA; a proxy approval
            // is 'D' with a blank check kind.
            assign(row, "APPR_GUBUN", p.pay == Pay::OtherCard ? u("9") : u("D"));
            assign(row, "pCHK_GUBUN", p.pay == Pay::OtherCard ? u("TASA") : blank());
            m_rows.insert("RT_PRES.CD_SUNAB", row);
            return;
        }
        case Pay::OtherCash: {
            Values row = cashRow(person.code, p.date, p.serial, p.number, p.priceN, 0, paid, position,
                                 identityOf(&person), false);
            assign(row, "APPR_GUBUN", u("A"));
            assign(row, "nCHK_GUBUN", u("TASA"));
            m_rows.insert("RT_PRES.CD_SUNAB", row);
            return;
        }
        case Pay::CombinedCashMain:
        case Pay::CombinedCashPart:
            // Written with the sale it was paid with.
            return;
        case Pay::CombinedMain:
        case Pay::CombinedPart: {
            // Written once, by the main item, after both were received.
            if (p.pay == Pay::CombinedPart || p.partner < 0)
                return;
            const Prescription &part = m_prescriptions[size_t(p.partner)];
            // Two minutes after the later arrival of the pair; the main row carries both amounts.
            const int seconds = later(p.date, std::max(p.seconds, part.seconds), 2);
            Values main = card(p.priceN + part.priceN, seconds);
            Values other = cardRow(person.code, part.date, part.serial, part.number, part.priceN, 0,
                                   seconds, position);
            writeCombined(main, other, {"PCardName", "pTRACKDATA", "pAUDATE", "pAPPROVAL_NUM", "pCHK_GUBUN",
                                        "APPR_DATE"});
            return;
        }
        }
    }

    void writeSales()
    {
        for (const Sale &s : m_sales) {
            // A walk-in gets a blank code and PANUM and a generic name. PRESERIAL repeats the
            // sale's own number.
            const Person *person = s.person >= 0 ? &m_people[size_t(s.person)] : nullptr;
            const QString code = person ? person->code : blank();
            m_rows.insert("RT_PRES.SALE_MAIN",
                          {{"SL_NO_ORDER", s.number}, {"SL_DT_APPL", ymd(s.date)},
                           {"SL_DAY_SERIAL", s.serial}, {"SL_CD_CUSTOM", code},
                           {"SL_NM_CUSTOM", person ? person->name : u("일반고객")},
                           {"SL_MY_TOTAL", s.total}, {"SL_MY_DISCOUNT", s.discount},
                           {"SL_MY_SALE", s.received}, {"PRESERIAL", s.number},
                           {"PANUM", person ? person->panum : blank()}});
            for (const auto &[index, packs] : s.items) {
                const Good &g = goods()[size_t(index)];
                const double price = packPrice(g);
                // The line amount uses the same per-pack rounding as priceSale(), so the lines add
                // up to SL_MY_TOTAL.
                m_rows.insert("RT_PRES.SALE_SUB",
                              {{"SL_NO_ORDER", s.number}, {"DRUGCODE", u(g.code)},
                               {"SL_UN_ITEM", u(g.unitCode)}, {"SL_NM_UNIT", g.piecesPerPack},
                               {"SL_NM_ITEM", packs}, {"SL_NM_COST_A", price},
                               {"SL_MY_AMOUNT_A", qint64(std::llround(price)) * packs},
                               {"SL_MY_IN_COST", g.cost}});
            }
            // Returns and sales discounted to nothing get no payment row.
            if (s.received <= 0)
                continue;
            const int paid = later(s.date, s.seconds, 1);
            if (s.pay == Pay::CombinedCashMain) {
                // Dereferencing person needs a customer, which the combined sale in kTodaySales
                // has.
                writeCombinedCash(s, *person, paid);
                continue;
            }
            if (s.pay == Pay::CardCancelledAgain) {
                // The cancellation comes 4 minutes after the payment, and the renewed approval 6
                // minutes after it.
                Values row = cardRow(code, s.date, s.serial, s.number, 0, s.received, paid, '3');
                cancel(row, "5", "OTC_CARD", "OTC_PAPER", s.received, "pCANCEL_NUM", 8, at(s.date, later(s.date, paid, 4)));
                m_rows.insert("RT_PRES.CD_SUNAB", row);
                m_rows.insert("RT_PRES.CD_SUNAB",
                              cardRow(code, s.date, s.serial, s.number, 0, s.received, later(s.date, paid, 6), '3'));
            } else if (s.pay == Pay::Card) {
                m_rows.insert("RT_PRES.CD_SUNAB",
                              cardRow(code, s.date, s.serial, s.number, 0, s.received, paid, '3'));
            } else if (s.pay == Pay::CashReceipt) {
                m_rows.insert("RT_PRES.CD_SUNAB",
                              cashRow(code, s.date, s.serial, s.number, 0, s.received, paid, '3',
                                      identityOf(person), false));
            }
        }
    }

    // One cash receipt for a sale and the customer's prescription of the
    // day: the sale's row carries the whole amount, the prescription's row
    // is marked as part of the combined payment.
    void writeCombinedCash(const Sale &s, const Person &person, int seconds)
    {
        // Takes the last matching prescription of the same day whose customer is the same Person
        // object.
        const Prescription *part = nullptr;
        for (const Prescription &p : m_prescriptions)
            if (p.date == s.date && p.pay == Pay::CombinedCashPart && &m_people[size_t(p.person)] == &person)
                part = &p;
        if (!part) {
            m_rows.fail(QStringLiteral("a combined cash receipt without its prescription"));
            return;
        }
        const QString identity = identityOf(&person);
        // One after the other: each row draws its own random numbers.
        Values main = cashRow(person.code, s.date, s.serial, s.number, part->priceN, s.received, seconds, '3',
                              identity, false);
        // The sale's row carries the prescription amount as ETC and the sale as OTC. The
        // prescription's row carries only its own amount, at position '1'.
        Values other = cashRow(person.code, part->date, part->serial, part->number, part->priceN, 0, seconds, '1',
                               identity, false);
        writeCombined(main, other, {"nAUDATE", "nTRDNO", "nAPPROVAL_NUM", "APPR_DATE"});
    }

    // The two rows of a combined payment: the main item's with the whole
    // amount, the other item's marked as part of it, sharing the approval's
    // own columns.
    void writeCombined(Values main, Values part, std::initializer_list<const char *> shared)
    {
        // TEMP_4 marks both rows. The listed columns are copied from the main row, replacing the
        // values the part row drew, so both rows show one approval; DaeRiSunab "2" marks the part.
        assign(main, "TEMP_4", 1);
        for (const char *column : shared) {
            for (const auto &[name, value] : main)
                if (qstrcmp(name, column) == 0)
                    assign(part, column, value);
        }
        assign(part, "DaeRiSunab", u("2"));
        assign(part, "TEMP_4", 1);
        m_rows.insert("RT_PRES.CD_SUNAB", main);
        m_rows.insert("RT_PRES.CD_SUNAB", part);
    }

    // Stock received from the suppliers every few days; the wholesaler of the
    // web ordering service sends statements.
    void writeStock()
    {
        // A receipt is due every third day, when the days ago leave 1 after division by 3 (58, 55,
        // ... 1), skipping Sundays. The supplier rotates with the days ago divided by 3.
        const auto allDrugs = drugs();
        const auto allGoods = goods();
        const auto allSuppliers = suppliers();
        int line = 0;
        std::vector<Values> statements;
        for (int ago = kHistoryDays; ago >= 0; --ago) {
            const QDate date = m_today.addDays(-ago);
            if (ago % 3 != 1 || date.dayOfWeek() == Qt::Sunday)
                continue;
            const Supplier &supplier = allSuppliers[size_t((ago / 3) % int(allSuppliers.size()))];
            const int lines = m_random.between(3, 6);
            for (int i = 0; i < lines; ++i) {
                QString code;
                double pieces = 1;
                double packs = 1;
                double unitCost = 0;
                if (m_random.chance(75)) {
                    // The drug is drawn from every drug but the last one in the catalogue.
                    const Drug &d = allDrugs[size_t(m_random.below(int(allDrugs.size()) - 1))];
                    code = u(d.code);
                    // Bottles (external drugs and syrups) come one to a pack in 1 to 10 packs.
                    // Other drugs come in packs of 30, 100 or 300 pieces, 1 to 5 packs at a time.
                    // A syrup bottle costs 450 times its price; every other drug costs 90 percent
                    // of its price for each piece.
                    const bool bottle = d.external || QByteArray(d.ingredient).endsWith("SY");
                    static const int kPackSizes[] = {30, 100, 300};
                    pieces = bottle ? 1 : kPackSizes[m_random.below(3)];
                    packs = m_random.between(1, bottle ? 10 : 5);
                    unitCost = bottle && !d.external ? d.price * 450 : d.price * 0.9;
                } else {
                    const Good &g = allGoods[size_t(m_random.below(int(allGoods.size())))];
                    code = u(g.code);
                    packs = m_random.between(5, 20);
                    unitCost = g.cost;
                }
                // The VAT is 10 percent of the rounded amount, rounded again.
                const qint64 amount = std::llround(packs * pieces * unitCost);
                // WH_SR_STOCK counts the lines from 1 across all days.
                m_rows.insert("RT_DRUG.WH_SUB",
                              {{"WH_DT_APPL", ymd(date)}, {"WH_CD_CUST_SALE", u(supplier.code)},
                               {"DRUGCODE", code}, {"WH_NM_ITEM_A", packs}, {"WH_NM_UNIT", pieces},
                               {"WH_MY_AMOUNT_A", amount}, {"WH_MY_VAT_A", std::llround(amount * 0.1)},
                               {"WH_SR_STOCK", ++line}});
            }
            // Only the supplier with code "W002" gets statements: number 1 gets WH_CD_SEQ 240101,
            // a stock number ending "-001" and an order number ending "01".
            if (qstrcmp(supplier.code, "W002") == 0) {
                const int number = int(statements.size()) + 1;
                statements.push_back(
                    {{"WH_CD_SEQ", 240100 + number},
                     {"WH_NO_STOCK", QStringLiteral("%1-%2").arg(ymd(date)).arg(number, 3, 10,
                                                                                  QLatin1Char('0'))},
                     {"WH_NO_ORDER", QStringLiteral("ORD%1%2").arg(ymd(date)).arg(number, 2, 10,
                                                                                    QLatin1Char('0'))}});
            }
        }
        // The newest statement has no stock entry yet.
        if (!statements.empty())
            assign(statements.back(), "WH_NO_STOCK", blank());
        // The newest statement is written with an empty WH_NO_STOCK.
        for (const Values &row : statements)
            m_rows.insert("RT_DRUG.WH_MAIN", row);
    }

    // It is declared first, so it is built from db before the other members.
    RowWriter m_rows;
    // It uses the default seed, so the content depends only on now and the catalogue.
    DemoRandom m_random;
    const QDate m_today;
    const int m_nowSeconds;
    // Replaced in makeToday() and used only for today's CD_BASE opening time.
    int m_todayOpen = 9 * 3600;
    std::vector<Person> m_people;
    std::vector<Prescription> m_prescriptions;
    std::vector<Sale> m_sales;
    // The last serial of each day that has items; it drives the CD_BASE and INS_COMPOS rows.
    std::map<QDate, int> m_lastSerial;
};

} // namespace

// One transaction on db covers every attached schema, so a failure anywhere rolls back all demo
// rows; error must be non-null.
bool HostDemoContent::fill(QSqlDatabase &db, const QDateTime &now, QString *error)
{
    if (!db.transaction()) {
        *error = db.lastError().text();
        return false;
    }
    Generator generator(db, now);
    if (!generator.run(error)) {
        db.rollback();
        return false;
    }
    if (!db.commit()) {
        *error = db.lastError().text();
        // A failed commit is also rolled back, so no part of the content stays behind.
        db.rollback();
        return false;
    }
    return true;
}
