#include "core/platform/PrivateFile.h"

#include <QFileInfo>

#include <unistd.h>

namespace PrivateFile {

bool isPrivate(const QString &localPath, QString *why)
{
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QFileInfo info(localPath);
    if (info.isSymLink())
        return refuse(QStringLiteral("it is a link"));
    if (!info.isFile())
        return refuse(QStringLiteral("it is not a file"));
    if (info.ownerId() != uint(::geteuid()))
        return refuse(QStringLiteral("it belongs to another user"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther
                                            | QFileDevice::ExeOther;
    if (info.permissions() & others)
        return refuse(QStringLiteral("its group or others may use it (its mode must be 0600)"));
    return true;
}

} // namespace PrivateFile
