#include "standins/record/StandinControl.h"

#include "core/platform/Module.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Standin");

} // namespace

StandinControl::StandinControl(const void *inModule)
    : m_ini(controlFileFor(Module::fileContaining(inModule)))
{
    m_folder = QFileInfo(m_ini.fileName()).absolutePath();
}

QString StandinControl::controlFileFor(const QString &moduleFile)
{
    const QFileInfo module(moduleFile);
    QString base = module.fileName();
    // Only a trailing ".so" is removed: "x.so" gives "x.standin.ini", and a name without it keeps
    // its whole file name before the suffix.
    if (base.endsWith(QLatin1String(".so")))
        base.chop(3);
    return module.dir().filePath(base + QStringLiteral(".standin.ini"));
}

bool StandinControl::exists() const
{
    return m_ini.exists();
}

QString StandinControl::value(const QString &key, const QString &defaultValue) const
{
    return m_ini.readString(kSection, key, defaultValue);
}

bool StandinControl::hasKey(const QString &key) const
{
    return m_ini.valueExists(kSection, key);
}

int StandinControl::integer(const QString &key, int defaultValue) const
{
    return m_ini.readInteger(kSection, key, defaultValue);
}

// Writes back into the same file that value() and integer() read.
bool StandinControl::setInteger(const QString &key, int value)
{
    return m_ini.writeInteger(kSection, key, value);
}
