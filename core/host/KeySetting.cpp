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
    const QString local = HostPath::findExisting(fileName);
    if (local.isEmpty()) {
        qCInfo(lcKeySetting) << "no key file at" << fileName;
        return {};
    }
    QString why;
    if (!PrivateFile::isPrivate(local, &why)) {
        qCWarning(lcKeySetting).noquote() << "the key file" << local << "is not used:" << why;
        return {};
    }
    const QString value = IniFile(local).readString(section, key);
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
