#pragma once

#include <QStringView>

// One key of the host INI as a settings record holds it: where it lies, what
// kind of value its field holds and the built-in default for a missing key.
struct HostIniKey
{
    enum class Kind : quint8 {
        Ansi,    // single-byte text of `capacity` bytes (0: any length)
        Text,    // Unicode text of any length
        Boolean, // true for an integer other than 0
        Integer  // 32-bit integer
    };
    enum class Default : quint8 {
        None,      // a missing key keeps the field's value
        Value,     // defaultValue (texts) or defaultNumber
        HostFolder // the host folder followed by defaultValue
    };

    QStringView section;
    QStringView key;
    Kind kind = Kind::Ansi;
    int capacity = 1;
    Default defaultKind = Default::None;
    QStringView defaultValue;
    int defaultNumber = 0;
};

namespace HostIniKeys {

// The sections of the host INI that the records read.
inline constexpr QStringView kPersonSection = u"개인별 설정내용";
inline constexpr QStringView kBackupSection = u"백업파일폴더";
inline constexpr QStringView kPrinterSection = u"출력프린터설정";
inline constexpr QStringView kLabelSection = u"라벨프린터출력";

// The six printer names of [출력프린터설정], in their order.
inline constexpr QStringView kPrinterNames[] = {
    u"일반문서출력", u"봉투출력", u"봉투출력1", u"라벨출력", u"라벨출력1", u"영수증출력",
};

// Builders for the key tables of the records.

// A one-character flag.
constexpr HostIniKey flag(QStringView section, QStringView key)
{
    return {section, key, HostIniKey::Kind::Ansi, 1, HostIniKey::Default::None, {}, 0};
}
constexpr HostIniKey flag(QStringView section, QStringView key, QStringView defaultValue)
{
    return {section, key, HostIniKey::Kind::Ansi, 1, HostIniKey::Default::Value, defaultValue, 0};
}
// A single-byte text of a capacity in bytes; 0 for any length.
constexpr HostIniKey ansi(QStringView section, QStringView key, int capacity)
{
    return {section, key, HostIniKey::Kind::Ansi, capacity, HostIniKey::Default::None, {}, 0};
}
constexpr HostIniKey ansi(QStringView section, QStringView key, int capacity, QStringView defaultValue)
{
    return {section, key, HostIniKey::Kind::Ansi, capacity, HostIniKey::Default::Value, defaultValue, 0};
}
constexpr HostIniKey text(QStringView section, QStringView key)
{
    return {section, key, HostIniKey::Kind::Text, 0, HostIniKey::Default::None, {}, 0};
}
constexpr HostIniKey text(QStringView section, QStringView key, QStringView defaultValue)
{
    return {section, key, HostIniKey::Kind::Text, 0, HostIniKey::Default::Value, defaultValue, 0};
}
// A text whose default is the host folder followed by `suffix`.
constexpr HostIniKey textUnderHostFolder(QStringView section, QStringView key, QStringView suffix)
{
    return {section, key, HostIniKey::Kind::Text, 0, HostIniKey::Default::HostFolder, suffix, 0};
}
constexpr HostIniKey boolean(QStringView section, QStringView key, bool defaultValue)
{
    return {section, key, HostIniKey::Kind::Boolean, 0, HostIniKey::Default::Value, {}, defaultValue ? 1 : 0};
}
constexpr HostIniKey integer(QStringView section, QStringView key, int defaultValue)
{
    return {section, key, HostIniKey::Kind::Integer, 0, HostIniKey::Default::Value, {}, defaultValue};
}

} // namespace HostIniKeys
