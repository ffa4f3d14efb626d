#pragma once

#include <QString>

#include <optional>

// The Windows registry as this system uses it: values read from a key path
// under a root key.
//
// Each root key is one INI file (see IniFile) in the folder "registry" of the
// drive "C:\": $TOLVANE_DRIVE_C/registry/HKEY_CURRENT_USER.ini and so on. A
// key path is a section, written without a leading or trailing backslash; a
// value is a key of that section:
//
//   [SOFTWARE\Quellmark\Update]
//   path="C:\Program Files\Quellmark\Voice"
//   Count=dword:0000001f
//
// - An integer (REG_DWORD) value is "dword:" followed by 1 to 8 hexadecimal
//   digits, as in a registry export; it reads as a signed 32-bit number
//   (dword:ffffffff is -1), as the host suite's integer reads give it.
// - Any other text is a string (REG_SZ) value: the text as the INI file reads
//   it, so a pair of enclosing quotes is dropped and keeps blanks at either end.
//   A string value cannot begin with "dword:".
// - Key paths and value names compare case-insensitively; trailing
//   backslashes of a key path (in a call or in the file) are ignored.
// - A missing file, key or value, or a value of the other kind, reads as none.
//
// The system itself only reads the registry. The write routines are for
// tests and the demo set-up; a new file is created as UTF-8 so that any text
// can be stored.
class Registry
{
public:
    enum class RootKey {
        HKEY_CLASSES_ROOT,
        HKEY_CURRENT_USER,
        HKEY_LOCAL_MACHINE,
        HKEY_USERS,
        HKEY_CURRENT_CONFIG,
    };

    // The root key's name, "HKEY_CURRENT_USER".
    static QString rootName(RootKey root);
    // The local path of the root key's file.
    static QString fileName(RootKey root);

    static bool keyExists(RootKey root, const QString &keyPath);
    static std::optional<QString> readString(RootKey root, const QString &keyPath, const QString &name);
    static std::optional<qint32> readInteger(RootKey root, const QString &keyPath, const QString &name);

    // Set-up of tests and of the demo. False when the value cannot be stored.
    static bool writeString(RootKey root, const QString &keyPath, const QString &name, const QString &value);
    static bool writeInteger(RootKey root, const QString &keyPath, const QString &name, qint32 value);
};
