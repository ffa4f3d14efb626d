/*
 * Stores registry values in one INI file per root key and reads them back. Every read opens the
 * root's file anew through rawValue, finds the key's section with sectionOf, and tells the two
 * kinds of value apart by the "dword:" prefix. Every write goes through writeRaw, which creates
 * the file and its folder when they are missing. It reuses a section already present under another
 * spelling, so one key never gets two sections. Strings are stored quoted, and integers as eight
 * hexadecimal digits.
 */
#include "core/platform/Registry.h"

#include "core/platform/HostPath.h"
#include "core/platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcRegistry, "tolvane.platform.registry")

namespace {

const QString kDwordPrefix = QStringLiteral("dword:");

QString withoutTrailingBackslashes(const QString &keyPath)
{
    QString path = keyPath.trimmed();
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

// The section of the file that holds the key, spelled as in the file; empty
// when there is none.
QString sectionOf(const IniFile &file, const QString &keyPath)
{
    const QString wanted = withoutTrailingBackslashes(keyPath);
    if (wanted.isEmpty())
        return {};
    // The exact spelling is tried first. Only then are all sections scanned, comparing
    // case-insensitively and ignoring the trailing backslashes in the file as well, so
    // "software\x" finds "[SOFTWARE\X\]". The first section that matches wins.
    if (file.sectionExists(wanted))
        return wanted;
    for (const QString &section : file.sections()) {
        if (withoutTrailingBackslashes(section).compare(wanted, Qt::CaseInsensitive) == 0)
            return section;
    }
    return {};
}

std::optional<QString> rawValue(Registry::RootKey root, const QString &keyPath, const QString &name)
{
    const IniFile file(Registry::fileName(root));
    const QString section = sectionOf(file, keyPath);
    // No section, or no value of that name, reads as none rather than as an empty string.
    if (section.isEmpty() || !file.valueExists(section, name))
        return std::nullopt;
    return file.readString(section, name);
}

bool isDword(const QString &value)
{
    return value.startsWith(kDwordPrefix, Qt::CaseInsensitive);
}

bool writeRaw(Registry::RootKey root, const QString &keyPath, const QString &name, const QString &value)
{
    const QString path = withoutTrailingBackslashes(keyPath);
    // A key path that is empty after trimming, or a blank value name, stores nothing.
    if (path.isEmpty() || name.trimmed().isEmpty())
        return false;
    const QString fileName = Registry::fileName(root);
    if (!QFileInfo::exists(fileName)) {
        // A new file holds UTF-8, like the registry itself any text.
        if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
            return false;
        QFile file(fileName);
        // NewOnly refuses a file that appeared after the existence check, and all three bytes must
        // be written. Either failure gives false.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write("\xEF\xBB\xBF") != 3) {
            qCWarning(lcRegistry) << "cannot create" << fileName << file.errorString();
            return false;
        }
    }
    IniFile file(fileName);
    QString section = sectionOf(file, path);
    // When no section matches, the key is added under the trimmed path without its trailing
    // backslashes.
    if (section.isEmpty())
        section = path;
    return file.writeString(section, name, value);
}

} // namespace

QString Registry::rootName(RootKey root)
{
    switch (root) {
    case RootKey::HKEY_CLASSES_ROOT:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RootKey::HKEY_CURRENT_USER:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RootKey::HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RootKey::HKEY_USERS:
        return QStringLiteral("HKEY_USERS");
    case RootKey::HKEY_CURRENT_CONFIG:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    }
    return QString();
}

QString Registry::fileName(RootKey root)
{
    return HostPath::driveRoot() + QStringLiteral("/registry/") + rootName(root) + QStringLiteral(".ini");
}

bool Registry::keyExists(RootKey root, const QString &keyPath)
{
    return !sectionOf(IniFile(fileName(root)), keyPath).isEmpty();
}

std::optional<QString> Registry::readString(RootKey root, const QString &keyPath, const QString &name)
{
    const std::optional<QString> value = rawValue(root, keyPath, name);
    // A value stored as an integer is not a string, so it reads as none here.
    if (!value || isDword(*value))
        return std::nullopt;
    return value;
}

std::optional<qint32> Registry::readInteger(RootKey root, const QString &keyPath, const QString &name)
{
    const std::optional<QString> value = rawValue(root, keyPath, name);
    if (!value || !isDword(*value))
        return std::nullopt;
    const QString digits = value->mid(kDwordPrefix.size());
    // Eight digits are the most that fit 32 bits. Each character is checked as a hexadecimal digit
    // before conversion, so only bare digits are accepted.
    if (digits.isEmpty() || digits.size() > 8)
        return std::nullopt;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        if (!((u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F')))
            return std::nullopt;
    }
    bool ok = false;
    const uint number = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // The cast keeps the bits: "dword:0000001f" gives 31, while "dword:ffffffff" gives 4294967295
    // and then -1.
    return qint32(number);
}

bool Registry::writeString(RootKey root, const QString &keyPath, const QString &name, const QString &value)
{
    // Refused so that the stored text is never taken for an integer when it is read back.
    if (isDword(value))
        return false;
    // Quoted, so that blanks at either end survive the INI file's trimming.
    return writeRaw(root, keyPath, name, QLatin1Char('"') + value + QLatin1Char('"'));
}

bool Registry::writeInteger(RootKey root, const QString &keyPath, const QString &name, qint32 value)
{
    // The bits are written as unsigned and zero-padded to eight lower-case digits: 31 becomes
    // "dword:0000001f" and -1 becomes "dword:ffffffff".
    return writeRaw(root, keyPath, name,
                    kDwordPrefix + QStringLiteral("%1").arg(quint32(value), 8, 16, QLatin1Char('0')));
}
