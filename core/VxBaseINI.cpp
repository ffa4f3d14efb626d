/*
 * Loads the pharmacy's pricing options from the APT_BASE row into string fields, then derives the
 * fee mode and the review switches. One table of column name, member pointer and built-in default
 * drives both ways of loading. When the row cannot be read, every field with a default takes it;
 * when only a column is missing, just that field does. The object owns a query bound to the
 * connection it is given, so it must not outlive that connection.
 */
#include "core/VxBaseINI.h"

#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBase, "tolvane.core.pharm")

std::unique_ptr<TVxBaseINI> VxBaseINI;

namespace {

// The member pointer lets one loop assign any field, so adding a column needs only a new table
// entry.
struct Column
{
    QStringView name;
    QString TVxBaseINI::*field;
    QStringView builtIn; // the value without an APT_BASE row; null: kept
};

// The columns of APT_BASE in field order, with their built-in defaults.
constexpr Column kColumns[] = {
    {u"PROFIT", &TVxBaseINI::PROFIT, u"30"},
    {u"COMP_DIV_DAY", &TVxBaseINI::COMP_DIV_DAY, u"0"},
    {u"INVENTORY", &TVxBaseINI::INVENTORY, u"80"},
    {u"SALE_COMM_0", &TVxBaseINI::SALE_COMM_0, u"1000"},
    {u"SALE_COMM_1", &TVxBaseINI::SALE_COMM_1, u"1"},
    {u"SALE_POWER_0", &TVxBaseINI::SALE_POWER_0, u"500"},
    {u"SALE_POWER_1", &TVxBaseINI::SALE_POWER_1, u"1"},
    {u"COMP_INSU_0", &TVxBaseINI::COMP_INSU_0, u"1000"},
    {u"COMP_INSU_1", &TVxBaseINI::COMP_INSU_1, u"1"},
    {u"COMP_COMM_0", &TVxBaseINI::COMP_COMM_0, u"1000"},
    {u"COMP_COMM_1", &TVxBaseINI::COMP_COMM_1, u"1"},
    {u"PERSON_0", &TVxBaseINI::PERSON_0, u"0"},
    {u"PERSON_1", &TVxBaseINI::PERSON_1, u"100"},
    {u"WONCASE", &TVxBaseINI::WONCASE, u"0"},
    {u"BAG_PRICE", &TVxBaseINI::BAG_PRICE, u"0"},
    {u"CAR_RATIO", &TVxBaseINI::CAR_RATIO, u"0"},
    {u"COM_RATIO", &TVxBaseINI::COM_RATIO, u"0"},
    {u"TRANS", &TVxBaseINI::TRANS, {}},
    {u"TRANS_TIME", &TVxBaseINI::TRANS_TIME, {}},
    {u"RATIO_1", &TVxBaseINI::RATIO_1, u"0"},
    {u"RATIO_2", &TVxBaseINI::RATIO_2, u"0"},
    {u"RATIO_3", &TVxBaseINI::RATIO_3, u"0"},
    {u"PRO_PRICE", &TVxBaseINI::PRO_PRICE, u"0"},
    {u"PRO_DAYNOR", &TVxBaseINI::PRO_DAYNOR, u"2500"},
    {u"PRO_DAYINS", &TVxBaseINI::PRO_DAYINS, u"2000"},
    {u"PRO_NOR1", &TVxBaseINI::PRO_NOR1, u"2500"},
    {u"PRO_INS1", &TVxBaseINI::PRO_INS1, u"2000"},
    {u"PRO_NOR2", &TVxBaseINI::PRO_NOR2, u"5000"},
    {u"PRO_INS2", &TVxBaseINI::PRO_INS2, u"4000"},
    {u"PRO_NOR3", &TVxBaseINI::PRO_NOR3, u"7500"},
    {u"PRO_INS3", &TVxBaseINI::PRO_INS3, u"6000"},
    {u"PRO_NOR4", &TVxBaseINI::PRO_NOR4, u"10000"},
    {u"PRO_INS4", &TVxBaseINI::PRO_INS4, u"8000"},
    {u"PRO_NOR5", &TVxBaseINI::PRO_NOR5, u"12500"},
    {u"PRO_INS5", &TVxBaseINI::PRO_INS5, u"10000"},
    {u"PRO_NOR6", &TVxBaseINI::PRO_NOR6, u"15000"},
    {u"PRO_INS6", &TVxBaseINI::PRO_INS6, u"12000"},
    {u"PRO_NOR7", &TVxBaseINI::PRO_NOR7, u"17500"},
    {u"PRO_INS7", &TVxBaseINI::PRO_INS7, u"14000"},
    {u"RANGE_VALUE", &TVxBaseINI::RANGE_VALUE, u"0.02"},
};

// The derived fields' built-in defaults.
constexpr Column kDerived[] = {
    {u"FeeMode", &TVxBaseINI::FeeMode, u"1"},
    {u"HiraDurChkMode", &TVxBaseINI::HiraDurChkMode, u"2"},
    {u"DUR_USE", &TVxBaseINI::DUR_USE, u"1"},
    {u"DUR_USE_OTC", &TVxBaseINI::DUR_USE_OTC, u"1"},
};

// The first row's OP_RESULT of a pharmacy option, untrimmed; `missing` when
// it has no row or cannot be read.
QString reviewSwitch(AdoQuery *query, const QString &name, const QString &missing)
{
    // QuotedStr quotes the option name before it is joined into the SQL.
    const QString sql = QStringLiteral(" SELECT OP_RESULT FROM RT_BASE..PHARM_OPTION WHERE OP_NAME = ")
                        + QuotedStr(name) + QLatin1Char(' ');
    const QString value = QueryOpen(query, sql) ? query->fieldByName(QStringLiteral("OP_RESULT")).asString() : missing;
    // The query is closed even after a failed open, so the next reviewSwitch or LoadBaseOptions
    // call starts from a closed query.
    query->close();
    return value;
}

} // namespace

TVxBaseINI::TVxBaseINI(AdoConnection *connection)
    : m_query(std::make_unique<AdoQuery>())
{
    m_query->setConnection(connection);
}

TVxBaseINI::~TVxBaseINI() = default;

// Returns 1 when the row was read and 0 when the built-in defaults were used instead.
int TVxBaseINI::LoadBaseOptions()
{
    if (!QueryOpen(m_query.get(), QStringLiteral("SELECT * FROM RT_BASE..APT_BASE"))) {
        // A failed open with empty error text is not logged, but the defaults are still applied.
        if (!m_query->lastError().isEmpty())
            qCWarning(lcBase).noquote() << "the pricing row cannot be read:" << m_query->lastError();
        m_query->close();
        for (const Column &c : kColumns) {
            if (!c.builtIn.isNull())
                this->*c.field = c.builtIn.toString();
        }
        // Only this failure path uses kDerived: HiraDurChkMode becomes "2", DUR_USE "1" and
        // DUR_USE_OTC "1", with no option rows read.
        for (const Column &c : kDerived)
            this->*c.field = c.builtIn.toString();
        return 0;
    }

    for (const Column &c : kColumns) {
        const AdoField field = m_query->fieldByName(c.name.toString());
        if (field.exists()) {
            // Values are trimmed, so a padded "30 " compares equal to "30" in later checks.
            this->*c.field = field.asString().trimmed();
        } else {
            // A pricing column the table lacks takes the value it has
            // without a row, rather than an empty price.
            qCWarning(lcBase) << "APT_BASE has no column" << c.name;
            if (!c.builtIn.isNull())
                this->*c.field = c.builtIn.toString();
        }
    }
    // Older host databases lack the column; an empty value counts the same.
    HiraDurChkMode = m_query->fieldByName(QStringLiteral("HiraDurChkMode")).asString().trimmed();
    if (HiraDurChkMode.isEmpty())
        HiraDurChkMode = QStringLiteral("1");
    m_query->close();

    const QString zero = QStringLiteral("0");
    // The comparison is by exact string: four values of "0" give FeeMode "2", while "00" or "1000"
    // in any of them gives "1".
    const bool allZero = SALE_COMM_0 == zero && SALE_POWER_0 == zero && COMP_INSU_0 == zero && COMP_COMM_0 == zero;
    FeeMode = allZero ? QStringLiteral("2") : QStringLiteral("1");

    // A missing DUR_USE row also gives "1", which forces HiraDurChkMode to "2" whatever the column
    // held. Because the value is untrimmed, " 1" does not match.
    DUR_USE = reviewSwitch(m_query.get(), QStringLiteral("DUR_USE"), QStringLiteral("1"));
    if (DUR_USE == QLatin1String("1"))
        HiraDurChkMode = QStringLiteral("2");
    // Unlike the failure path, a missing DUR_USE_OTC row gives "0" here.
    DUR_USE_OTC = reviewSwitch(m_query.get(), QStringLiteral("DUR_USE_OTC"), zero);
    return 1;
}
