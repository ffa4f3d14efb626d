#pragma once

#include "core/host/HostIniKey.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>
#include <span>

class IniFile;

// A settings record filled from host INI keys: one field per key of its key
// table, in the table's order. Texts (Ansi, Text) hold a QString, Boolean
// keys a bool, Integer keys an int; every field starts empty, false or 0.
//
// Fields are named by their keys: `TVxPersonSet.text(u"OCR이미지저장위치")`.
// Asking for a key the table does not hold is a programming error: it
// asserts in debug builds and gives an empty value otherwise.
class HostIniRecord
{
public:
    explicit HostIniRecord(std::span<const HostIniKey> keys);

    std::span<const HostIniKey> keys() const { return m_keys; }
    const HostIniKey *find(QStringView key) const;

    QString text(QStringView key) const;
    int integer(QStringView key) const;
    bool boolean(QStringView key) const;
    QVariant value(QStringView key) const;
    void setValue(QStringView key, const QVariant &value);
    // Every field back to empty, false or 0.
    void clear();

    // Reads one key by the reading rule of the host INI records: the file's
    // value when the key is present (cut to the field's capacity; an integer
    // or Boolean key that is not a number takes its built-in default), else
    // the built-in default, else `whenMissing` when given, else the field
    // keeps its value. `hostFolder` completes defaults under the host folder.
    void read(const IniFile &ini, const HostIniKey &key, const QString &hostFolder,
              const std::optional<QVariant> &whenMissing = std::nullopt);
    // read() for every key of the table that lies in `section`, in order.
    void readSection(const IniFile &ini, QStringView section, const QString &hostFolder);

    // The value a key's field takes for a text found in the file.
    static QVariant fromFileText(const HostIniKey &key, const QString &text,
                                 const QVariant &current, const QString &hostFolder);
    // The built-in default of a key; nullopt when it has none.
    static std::optional<QVariant> builtInDefault(const HostIniKey &key, const QString &hostFolder);

private:
    qsizetype indexOf(QStringView key) const;
    static QVariant emptyValue(const HostIniKey &key);

    std::span<const HostIniKey> m_keys;
    QList<QVariant> m_values;
};
