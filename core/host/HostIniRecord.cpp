/*
 * Holds one value per key of a key table, in the table's order, so m_values[i] belongs to
 * m_keys[i]. The table is viewed through a span and not copied, so it must outlive the record.
 * Lookups by key name scan the table, and setValue stores a value converted to the key's kind.
 * read and readSection fill values from an IniFile, falling back first to the key's built-in
 * default, then to an optional value, and otherwise keeping the field.
 */
#include "core/host/HostIniRecord.h"

#include "core/host/AnsiText.h"
#include "core/platform/IniFile.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcHostIniRecord, "tolvane.core.hostini")

HostIniRecord::HostIniRecord(std::span<const HostIniKey> keys)
    : m_keys(keys)
{
    m_values.reserve(static_cast<qsizetype>(keys.size()));
    for (const HostIniKey &key : keys)
        m_values.append(emptyValue(key));
}

const HostIniKey *HostIniRecord::find(QStringView key) const
{
    const qsizetype index = indexOf(key);
    return index < 0 ? nullptr : &m_keys[static_cast<size_t>(index)];
}

qsizetype HostIniRecord::indexOf(QStringView key) const
{
    // A linear scan that compares names only: if two sections share a key name, the first one in
    // the table is found.
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i].key == key)
            return static_cast<qsizetype>(i);
    }
    return -1;
}

QVariant HostIniRecord::value(QStringView key) const
{
    const qsizetype index = indexOf(key);
    Q_ASSERT_X(index >= 0, "HostIniRecord", "key not in the table");
    // A key outside the table asserts in debug builds. Otherwise it is logged and yields an
    // invalid QVariant, which text, integer and boolean turn into an empty text, 0 and false.
    if (index < 0) {
        qCWarning(lcHostIniRecord) << "no field for key" << key;
        return {};
    }
    return m_values.at(index);
}

QString HostIniRecord::text(QStringView key) const
{
    return value(key).toString();
}

int HostIniRecord::integer(QStringView key) const
{
    return value(key).toInt();
}

bool HostIniRecord::boolean(QStringView key) const
{
    return value(key).toBool();
}

void HostIniRecord::setValue(QStringView key, const QVariant &value)
{
    const qsizetype index = indexOf(key);
    Q_ASSERT_X(index >= 0, "HostIniRecord", "key not in the table");
    if (index < 0) {
        qCWarning(lcHostIniRecord) << "no field for key" << key;
        return;
    }
    const HostIniKey &k = m_keys[static_cast<size_t>(index)];
    switch (k.kind) {
    case HostIniKey::Kind::Boolean:
        m_values[index] = value.toBool();
        break;
    case HostIniKey::Kind::Integer:
        m_values[index] = value.toInt();
        break;
    case HostIniKey::Kind::Ansi:
        // An Ansi value is cut to its byte capacity: with capacity 1, "가" needs two bytes and
        // becomes the empty text.
        m_values[index] = k.capacity > 0 ? AnsiText::left(value.toString(), k.capacity)
                                         : AnsiText::toAnsi(value.toString());
        break;
    case HostIniKey::Kind::Text:
        m_values[index] = value.toString();
        break;
    }
}

void HostIniRecord::clear()
{
    for (size_t i = 0; i < m_keys.size(); ++i)
        m_values[static_cast<qsizetype>(i)] = emptyValue(m_keys[i]);
}

QVariant HostIniRecord::emptyValue(const HostIniKey &key)
{
    switch (key.kind) {
    case HostIniKey::Kind::Boolean:
        return false;
    case HostIniKey::Kind::Integer:
        return 0;
    case HostIniKey::Kind::Ansi:
    case HostIniKey::Kind::Text:
        break;
    }
    return QString();
}

std::optional<QVariant> HostIniRecord::builtInDefault(const HostIniKey &key, const QString &hostFolder)
{
    switch (key.defaultKind) {
    case HostIniKey::Default::None:
        return std::nullopt;
    case HostIniKey::Default::HostFolder:
        // The host folder and the suffix are joined as they are, with no separator added.
        return QVariant(hostFolder + key.defaultValue.toString());
    case HostIniKey::Default::Value:
        break;
    }
    switch (key.kind) {
    case HostIniKey::Kind::Boolean:
        return QVariant(key.defaultNumber != 0);
    case HostIniKey::Kind::Integer:
        return QVariant(key.defaultNumber);
    case HostIniKey::Kind::Ansi:
    case HostIniKey::Kind::Text:
        break;
    }
    return QVariant(key.defaultValue.toString());
}

QVariant HostIniRecord::fromFileText(const HostIniKey &key, const QString &text,
                                     const QVariant &current, const QString &hostFolder)
{
    switch (key.kind) {
    case HostIniKey::Kind::Ansi:
        return key.capacity > 0 ? AnsiText::left(text, key.capacity) : AnsiText::toAnsi(text);
    case HostIniKey::Kind::Text:
        return text;
    case HostIniKey::Kind::Boolean:
    case HostIniKey::Kind::Integer:
        break;
    }
    // A number that does not parse, such as "abc" or an empty value, falls back to the built-in
    // default and otherwise to the field's current value; " 1 " parses to 1 after trimming.
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok)
        return builtInDefault(key, hostFolder).value_or(current);
    if (key.kind == HostIniKey::Kind::Boolean)
        return number != 0;
    return number;
}

void HostIniRecord::read(const IniFile &ini, const HostIniKey &key, const QString &hostFolder,
                         const std::optional<QVariant> &whenMissing)
{
    const qsizetype index = indexOf(key.key);
    Q_ASSERT(index >= 0);
    if (index < 0)
        return;
    const QString section = key.section.toString();
    const QString name = key.key.toString();
    if (ini.valueExists(section, name)) {
        m_values[index] = fromFileText(key, ini.readString(section, name), m_values.at(index), hostFolder);
        return;
    }
    // whenMissing applies only to keys without a built-in default; with neither, the field keeps
    // its value.
    if (const std::optional<QVariant> fallback = builtInDefault(key, hostFolder))
        m_values[index] = *fallback;
    else if (whenMissing)
        m_values[index] = *whenMissing;
}

void HostIniRecord::readSection(const IniFile &ini, QStringView section, const QString &hostFolder)
{
    for (const HostIniKey &key : m_keys) {
        // Keys of other sections are left as they are.
        if (key.section == section)
            read(ini, key, hostFolder);
    }
}
