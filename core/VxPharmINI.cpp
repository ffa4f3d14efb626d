/*
 * Loads the pharmacy's identity from APT_PHARM and its options from PHARM_OPTION into the text
 * fields of the global pharmacy object. Tables of member pointers tie each column or option name
 * to the field it fills, so clearing and loading walk the same tables and a new field needs only a
 * table entry. LoadPharmInfo calls LoadPharmOptions only once all optional columns have been read.
 * Both methods use the one owned query component and close it before returning.
 */
#include "core/VxPharmINI.h"

#include "core/Unit_Common.h"
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/host/AnsiText.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPharm, "tolvane.core.pharm")

std::unique_ptr<TVxPharmINI> VxPharmINI;

namespace {

using Field = QString TVxPharmINI::*;

// The field is a pointer to member, so one loop serves every option instead of one assignment per
// name.
struct Option
{
    QStringView name;
    Field field;
    int capacity; // single-byte capacity; 0: the whole value
};

// Options compared by their exact name; the value is kept as it stands.
constexpr Option kExactOptions[] = {
    {u"AutoCash", &TVxPharmINI::AutoCash, 0},
    {u"AutoCash_Co", &TVxPharmINI::AutoCash_Co, 0},
    {u"AutoCash_Type", &TVxPharmINI::AutoCash_Type, 0},
    {u"AutoCash_PRN", &TVxPharmINI::AutoCash_PRN, 0},
    {u"AutoCash_define", &TVxPharmINI::AutoCash_define, 0},
    {u"AutoCash_Approval", &TVxPharmINI::AutoCash_Approval, 0},
    {u"AutoCash_SMS", &TVxPharmINI::AutoCash_SMS, 0},
    {u"AutoCash_Card", &TVxPharmINI::AutoCash_Card, 0},
    {u"BO_INPASS", &TVxPharmINI::BO_INPASS, 0},
    {u"HIRA_PW", &TVxPharmINI::HIRA_PW, 0},
    {u"VKT_ID", &TVxPharmINI::VKT_ID, 0},
    {u"VKT_PW", &TVxPharmINI::VKT_PW, 0},
    {u"ZORN_ID", &TVxPharmINI::ZORN_ID, 0},
    {u"ZORN_PW", &TVxPharmINI::ZORN_PW, 0},
    {u"B2BFAXID", &TVxPharmINI::B2BFAXID, 12},
    {u"B2BFAXPASS", &TVxPharmINI::B2BFAXPASS, 12},
    {u"SMS_ID", &TVxPharmINI::SMS_ID, 0},
    {u"SMS_PW", &TVxPharmINI::SMS_PW, 0},
    {u"CHUNGGU", &TVxPharmINI::CHUNGGU, 0},
    {u"CUSTOM_ID", &TVxPharmINI::CUSTOM_ID, 0},
    {u"CUSTOM_PW", &TVxPharmINI::CUSTOM_PW, 20},
    {u"VELMORYN", &TVxPharmINI::VELMORYN, 0},
    {u"VELMORSEND", &TVxPharmINI::VELMORSEND, 1},
    {u"BRIDGE_ID", &TVxPharmINI::BRIDGE_ID, 0},
    {u"BRIDGE_PW", &TVxPharmINI::BRIDGE_PW, 0},
    {u"RT4400V5_STOP", &TVxPharmINI::RT4400V5_STOP, 0},
};

// Options compared by their trimmed name; the trimmed value is cut.
constexpr Option kTrimmedOptions[] = {
    {u"SMS_TOTALSEND", &TVxPharmINI::SMS_TOTALSEND, 1},
    {u"SMS_NIGHTSEND", &TVxPharmINI::SMS_NIGHTSEND, 1},
    {u"SMS_NIGHTTIME", &TVxPharmINI::SMS_NIGHTTIME, 2},
    {u"SMS_OLDSEND", &TVxPharmINI::SMS_OLDSEND, 1},
    {u"SMD_OLDMAXDAY", &TVxPharmINI::SMD_OLDMAXDAY, 3},
    {u"SMD_OLDMINDAY", &TVxPharmINI::SMD_OLDMINDAY, 3},
    {u"SMS_NEWSEND", &TVxPharmINI::SMS_NEWSEND, 1},
    {u"SMS_NEWGUBUN", &TVxPharmINI::SMS_NEWGUBUN, 1},
    {u"SMS_NEWTIME", &TVxPharmINI::SMS_NEWTIME, 2},
    {u"SMS_PASSWORD", &TVxPharmINI::SMS_PASSWORD, 20},
    {u"SMS_USERID", &TVxPharmINI::SMS_USERID, 20},
    {u"SMS_TOTALGUBUN", &TVxPharmINI::SMS_TOTALGUBUN, 1},
    {u"SMS_OLDTIME", &TVxPharmINI::SMS_OLDTIME, 2},
};

// Unlike Option, a column has no capacity: identity values are copied whole, and the one cut
// identity field is handled in LoadPharmInfo.
struct Column
{
    QStringView name;
    Field field;
};

// The identity columns every APT_PHARM has.
constexpr Column kIdentity[] = {
    {u"NAME", &TVxPharmINI::NAME},         {u"ISCODE", &TVxPharmINI::ISCODE},
    {u"TEL", &TVxPharmINI::TEL},           {u"POSTNO", &TVxPharmINI::POSTNO},
    {u"ADDR1", &TVxPharmINI::ADDR1},       {u"ADDR2", &TVxPharmINI::ADDR2},
    {u"AUTHNAME", &TVxPharmINI::AUTHNAME}, {u"AUTHID", &TVxPharmINI::AUTHID},
    {u"PARTID", &TVxPharmINI::PARTID},     {u"SERIAL", &TVxPharmINI::SERIAL},
    {u"COMCODE", &TVxPharmINI::COMCODE},   {u"COMNAME", &TVxPharmINI::COMNAME},
};

// The columns that older host databases lack, in the order they are read.
constexpr Column kOptionalIdentity[] = {
    {u"LICENCE", &TVxPharmINI::LICENCE},           {u"PHONE_NUM", &TVxPharmINI::PHONE_NUM},
    {u"E_MAIL", &TVxPharmINI::E_MAIL},             {u"KHYDDI_GUBUN", &TVxPharmINI::KHYDDI_GUBUN},
    {u"B_PARTID", &TVxPharmINI::B_PARTID},         {u"JIBU_CODE", &TVxPharmINI::JIBU_CODE},
};

// A capacity of 0 returns the value unchanged; otherwise AnsiText::left keeps at most that many
// single-byte units, so a 25-byte CUSTOM_PW keeps its first 20.
QString cut(const QString &value, int capacity)
{
    return capacity > 0 ? AnsiText::left(value, capacity) : value;
}

} // namespace

// The object keeps no connection pointer of its own; it owns only the query, which runs on the
// given connection.
TVxPharmINI::TVxPharmINI(AdoConnection *connection)
    : m_query(std::make_unique<AdoQuery>())
{
    m_query->setConnection(connection);
}

TVxPharmINI::~TVxPharmINI() = default;

void TVxPharmINI::clearIdentity()
{
    for (const Column &c : kIdentity)
        this->*c.field = QString();
    for (const Column &c : kOptionalIdentity)
        this->*c.field = QString();
    // Set after the loops so that a failed load still leaves the code at "0" rather than empty.
    ISCODE = QStringLiteral("0");
}

bool TVxPharmINI::LoadPharmInfo()
{
    if (!QueryOpen(m_query.get(), QStringLiteral("SELECT * FROM RT_BASE..APT_PHARM"))) {
        // A failure without error text is not logged; the fields are cleared either way.
        if (!m_query->lastError().isEmpty())
            qCWarning(lcPharm).noquote() << "the pharmacy cannot be read:" << m_query->lastError();
        // LoadPharmOptions is not reached on this path, so the option fields keep whatever an
        // earlier load left in them.
        clearIdentity();
        m_query->close();
        return false;
    }
    for (const Column &c : kIdentity)
        this->*c.field = m_query->fieldByName(c.name.toString()).asString();
    // The loop copies raw text, so these three are filtered afterwards.
    ISCODE = OnlyNumberStr(ISCODE);
    POSTNO = OnlyNumberStr(POSTNO);
    COMCODE = OnlyNumberStr(COMCODE);

    // The first missing column stops everything: with LICENCE and PHONE_NUM present but no E_MAIL,
    // those two are updated, while E_MAIL, KHYDDI_GUBUN, B_PARTID and JIBU_CODE keep their earlier
    // values and the options are skipped.
    for (const Column &c : kOptionalIdentity) {
        const AdoField field = m_query->fieldByName(c.name.toString());
        if (!field.exists()) {
            qCInfo(lcPharm) << "APT_PHARM has no column" << c.name << "; it and the options are not read";
            m_query->close();
            // True because the identity columns were read.
            return true;
        }
        this->*c.field = field.asString();
        // KHYDDI_GUBUN is the only identity field with a capacity, so it is cut here, keeping one
        // single-byte unit.
        if (c.field == &TVxPharmINI::KHYDDI_GUBUN)
            KHYDDI_GUBUN = AnsiText::left(KHYDDI_GUBUN, 1);
    }
    // Its result is ignored because it is always true.
    LoadPharmOptions();
    return true;
}

bool TVxPharmINI::LoadPharmOptions()
{
    // Every option is emptied first, so an option with no row reads empty rather than keeping an
    // earlier load's value.
    for (const Option &o : kExactOptions)
        this->*o.field = QString();
    for (const Option &o : kTrimmedOptions)
        this->*o.field = QString();
    // These three defaults survive only when no row names their option.
    VELMORYN = QStringLiteral("0");
    VELMORSEND = QStringLiteral("1");
    RT4400V5_STOP = QStringLiteral("1");

    // If the open fails, the defaults just set stay in place, and the method still returns true.
    if (QueryOpen(m_query.get(), QStringLiteral("SELECT * FROM RT_BASE..PHARM_OPTION"))) {
        for (; !m_query->eof(); m_query->next()) {
            const QString name = m_query->fieldByName(QStringLiteral("OP_NAME")).asString();
            const QString value = m_query->fieldByName(QStringLiteral("OP_RESULT")).asString();
            // Exact names must match character for character, so a row named "AutoCash " with a
            // trailing space sets nothing; there is no break, so a later row of the same name
            // overwrites an earlier one.
            for (const Option &o : kExactOptions) {
                if (name == o.name)
                    this->*o.field = cut(value, o.capacity);
            }
            const QString trimmedName = name.trimmed();
            for (const Option &o : kTrimmedOptions) {
                // Both the name and the value are trimmed before the cut, so " 12 " for
                // SMD_OLDMAXDAY becomes "12" and "1234" becomes "123".
                if (trimmedName == o.name)
                    this->*o.field = cut(value.trimmed(), o.capacity);
            }
        }
    }
    // Closed on every path, including a failed open, so LoadPharmInfo and later callers start with
    // a closed query.
    m_query->close();
    return true;
}
