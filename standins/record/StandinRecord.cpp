#include "standins/record/StandinRecord.h"

#include "core/platform/HostPath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace StandinRecord {

namespace {

QString escaped(const QString &field)
{
    QString out;
    out.reserve(field.size());
    // The backslash itself is escaped so that the escapes cannot be confused: a field holding a
    // backslash then "t" is written as three characters, and a tab as two.
    for (const QChar c : field) {
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        default: out += c;
        }
    }
    return out;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

QString folder()
{
    const QString path = QDir(HostPath::driveRoot()).filePath(QStringLiteral("standins"));
    // The permissions are set only when this call created the folder; a folder that already exists
    // keeps its own.
    if (!QFileInfo::exists(path) && QDir().mkpath(path))
        QFile::setPermissions(path, kOwnerOnly | QFileDevice::ExeOwner);
    return path;
}

QString fileName(const QString &name)
{
    return QDir(folder()).filePath(name + QStringLiteral(".log"));
}

QString line(const QStringList &fields)
{
    QStringList parts;
    parts.reserve(fields.size());
    for (const QString &field : fields)
        parts << escaped(field);
    return parts.join(QLatin1Char('\t'));
}

bool append(const QString &name, const QStringList &fields)
{
    const QString path = fileName(name);
    // Never through a link to somewhere else.
    if (QFileInfo(path).isSymLink())
        return false;
    QFile file(path);
    // A new record is made private from the start.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append, kOwnerOnly))
        return false;
    // A file that already exists with other permissions is narrowed first; when that fails,
    // nothing is written and the call returns false.
    if (file.permissions() != kOwnerOnly && !file.setPermissions(kOwnerOnly))
        return false;
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const QByteArray text = (time + QLatin1Char('\t') + line(fields) + QLatin1Char('\n')).toUtf8();
    // Only a write of the full line counts as success.
    return file.write(text) == text.size();
}

} // namespace StandinRecord
