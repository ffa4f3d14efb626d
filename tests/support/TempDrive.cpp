/*
 * Builds a throwaway tree in a QTemporaryDir with drive_c, unc and run folders. For the object's
 * lifetime, TOLVANE_DRIVE_C points at drive_c and TOLVANE_RUNTIME_DIR at run. The destructor
 * restores both variables, and the temporary folder is then removed with the tree. Every relative
 * path given to the file helpers is resolved below drive_c.
 */
#include "support/TempDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

void restore(const char *name, bool had, const QByteArray &value)
{
    // Presence is kept apart from the value, so a variable that was set but empty comes back set
    // and empty, and one that was unset is unset again.
    if (had)
        qputenv(name, value);
    else
        qunsetenv(name);
}

} // namespace

TempDrive::TempDrive()
    : m_oldDrive(qgetenv("TOLVANE_DRIVE_C"))
    , m_oldRuntime(qgetenv("TOLVANE_RUNTIME_DIR"))
    , m_hadDrive(qEnvironmentVariableIsSet("TOLVANE_DRIVE_C"))
    , m_hadRuntime(qEnvironmentVariableIsSet("TOLVANE_RUNTIME_DIR"))
{
    // The former values were read in the initializer list, before the body below overwrites the
    // variables.
    QDir base(m_dir.path());
    base.mkpath(QStringLiteral("drive_c"));
    base.mkpath(QStringLiteral("unc"));
    base.mkpath(QStringLiteral("run"));
    // The runtime folder is made accessible to its owner only.
    QFile::setPermissions(base.filePath(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("TOLVANE_DRIVE_C", QFile::encodeName(base.filePath(QStringLiteral("drive_c"))));
    qputenv("TOLVANE_RUNTIME_DIR", QFile::encodeName(base.filePath(QStringLiteral("run"))));
}

TempDrive::~TempDrive()
{
    restore("TOLVANE_DRIVE_C", m_hadDrive, m_oldDrive);
    restore("TOLVANE_RUNTIME_DIR", m_hadRuntime, m_oldRuntime);
}

QString TempDrive::root() const
{
    return QDir(m_dir.path()).filePath(QStringLiteral("drive_c"));
}

QString TempDrive::path(const QString &relative) const
{
    return QDir(root()).filePath(relative);
}

bool TempDrive::writeFile(const QString &relative, const QByteArray &bytes) const
{
    const QString target = path(relative);
    // Parent folders are made first; if that fails, the open below fails and the call gives false.
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Success needs every byte written; a short write gives false.
    return file.write(bytes) == bytes.size();
}

bool TempDrive::writeFile(const QString &relative, const QByteArray &bytes,
                          QFileDevice::Permissions permissions) const
{
    // The permissions are set only after a successful write.
    return writeFile(relative, bytes) && QFile::setPermissions(path(relative), permissions);
}

QByteArray TempDrive::readFile(const QString &relative) const
{
    QFile file(path(relative));
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
