/*
 * Reads the scan-archive password and the number-encoding key from a key INI in the program
 * folder, each through readKey().
 */
#include "core/host/KeySetting.h"

#include "core/Unit_Const.h"
#include "core/platform/HostPath.h"
#include "core/platform/IniFile.h"
#include "core/platform/PrivateFile.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKeySetting, "tolvane.core.keys")

namespace KeySetting {

namespace {

QString readKey(const QString &fileName, const QString &section, const QString &key)
{
    // No path comes back when findPrivate refuses the file or finds none, and then the key reads
    // empty.
    const QString local = PrivateFile::findPrivate(fileName, lcKeySetting(), "key file");
    if (local.isEmpty())
        return {};
    const QString value = IniFile(local).readString(section, key);
    // The log names the file, the section and the key, never a value.
    if (value.isEmpty())
        qCInfo(lcKeySetting).noquote() << "the key file" << local << "holds no" << section << key;
    return value;
}

} // namespace

QString defaultFileName()
{
    return HostPath::join(ProgramDir, kFileName);
}

QString scanArchivePassword(const QString &fileName)
{
    return readKey(fileName, kArchiveSection, kArchivePasswordKey);
}

QString numberEncodingKey(const QString &fileName)
{
    return readKey(fileName, kEncodingSection, kEncodingKeyKey);
}

} // namespace KeySetting
