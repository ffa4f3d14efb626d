/*
 * Checks files and folders of secrets through QFileInfo. One check routine serves both: in order
 * it tests for a link, for the kind of entry, for the owner against the effective user id, and for
 * any group or other permission bit. findPrivate first finds the file through HostPath, then
 * applies the file check and logs why a file is refused.
 */
#include "core/platform/PrivateFile.h"

#include "core/platform/HostPath.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <unistd.h>

namespace PrivateFile {

namespace {

bool check(const QString &localPath, bool folder, QString *why)
{
    const auto refuse = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QFileInfo info(localPath);
    // Tested before the kind, because isFile and isDir follow links, so a link to a private file
    // would otherwise pass.
    if (info.isSymLink())
        return refuse(QStringLiteral("it is a link"));
    if (folder ? !info.isDir() : !info.isFile())
        return refuse(folder ? QStringLiteral("it is not a folder") : QStringLiteral("it is not a file"));
    if (info.ownerId() != uint(::geteuid()))
        return refuse(QStringLiteral("it belongs to another user"));
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther
                                            | QFileDevice::ExeOther;
    // Any one of the six bits refuses: mode 0640 has ReadGroup and fails, while 0600, 0400 and
    // 0700 (for a folder) pass.
    if (info.permissions() & others)
        return refuse(folder ? QStringLiteral("its group or others may use it (its mode must be 0700)")
                             : QStringLiteral("its group or others may use it (its mode must be 0600)"));
    return true;
}

} // namespace

bool isPrivate(const QString &localPath, QString *why)
{
    return check(localPath, false, why);
}

QString findPrivate(const QString &windowsPath, const QLoggingCategory &category, const char *what)
{
    const QString local = HostPath::findExisting(windowsPath);
    if (local.isEmpty()) {
        qCInfo(category).noquote() << "no" << what << "at" << windowsPath;
        return {};
    }
    QString why;
    if (!isPrivate(local, &why)) {
        qCWarning(category).noquote() << "the" << what << local << "is not used:" << why;
        return {};
    }
    return local;
}

bool isPrivateFolder(const QString &localPath, QString *why)
{
    return check(localPath, true, why);
}

} // namespace PrivateFile
