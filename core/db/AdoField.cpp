/*
 * Reads one result cell as text, whole number, floating number or bytes, treating a null or
 * invalid value as empty text, 0 or empty bytes. The numeric readers use a stored number directly
 * and otherwise parse the trimmed text that asString gives.
 */
#include "core/db/AdoField.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <limits>

namespace {

bool isFraction(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// Rounds half away from zero (2.5 gives 3, -2.5 gives -3). NaN and the infinities give 0. Results
// at or beyond about ±9.2e18, near the edge of the qint64 range, saturate to its limits instead of
// overflowing the cast.
qint64 roundToInt64(double d)
{
    if (!std::isfinite(d))
        return 0;
    const double r = std::round(d);
    if (r >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

double textToDouble(const QString &text, bool *ok)
{
    return text.trimmed().toDouble(ok);
}

} // namespace

// Bool counts as a whole number, so true reads as 1 in the numeric conversions.
bool AdoField::isWholeNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool AdoField::isNumber(const QVariant &value)
{
    return isWholeNumber(value) || isFraction(value);
}

AdoField::AdoField(const QString &name, const QVariant &value)
    : m_name(name)
    , m_value(value)
    , m_exists(true)
{
}

QString AdoField::asString() const
{
    if (isNull())
        return {};
    switch (m_value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // Uses fifteen significant digits, so 0.1 + 0.2 prints as "0.3" and 1e20 as "1e+20".
        return QString::number(m_value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromLatin1(m_value.toByteArray());
    case QMetaType::QDateTime:
        return m_value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate:
        return m_value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    default:
        return m_value.toString();
    }
}

qint64 AdoField::asLargeInt() const
{
    if (isNull())
        return 0;
    if (isFraction(m_value))
        return roundToInt64(m_value.toDouble());
    if (isNumber(m_value))
        return m_value.toLongLong();
    // Text is tried as a whole number first, so a large value such as "9007199254740993" keeps
    // every digit. Only then is it read as a double, so "12.7" gives 13 and "abc" gives 0.
    const QString text = asString().trimmed();
    bool ok = false;
    const qint64 whole = text.toLongLong(&ok);
    if (ok)
        return whole;
    const double d = textToDouble(text, &ok);
    return ok ? roundToInt64(d) : 0;
}

int AdoField::asInteger() const
{
    // Clamps instead of truncating: 3000000000 gives 2147483647.
    const qint64 v = asLargeInt();
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double AdoField::asFloat() const
{
    if (isNull())
        return 0;
    if (isNumber(m_value))
        return m_value.toDouble();
    bool ok = false;
    const double d = textToDouble(asString(), &ok);
    return ok ? d : 0;
}

QByteArray AdoField::asBytes() const
{
    if (isNull())
        return {};
    if (m_value.typeId() == QMetaType::QByteArray)
        return m_value.toByteArray();
    return asString().toUtf8();
}
