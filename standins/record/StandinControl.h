#pragma once

#include "core/platform/IniFile.h"

#include <QString>

// The control file of a stand-in module: "<name>.standin.ini" beside the
// module's file ("Tessbar_Yorvik.standin.ini" beside "Tessbar_Yorvik.so"),
// section [Standin], read afresh at every call so that a test or a person
// can script the module's answers. A missing file or key gives the default.
class StandinControl
{
public:
    // `inModule`: the address of anything of the module (one of its entry
    // points), by which the module finds its own file.
    explicit StandinControl(const void *inModule);

    bool exists() const;
    QString folder() const { return m_folder; }
    QString value(const QString &key, const QString &defaultValue = QString()) const;
    bool hasKey(const QString &key) const;
    int integer(const QString &key, int defaultValue) const;
    bool setInteger(const QString &key, int value);

    // The file name of the control file beside a module file.
    static QString controlFileFor(const QString &moduleFile);

private:
    QString m_folder;
    IniFile m_ini;
};
