/*
 * Maps Windows path text to local paths. Drive letters resolve through environment variables or a
 * default under the user's home, UNC paths land in a unc folder beside drive C, and anything else
 * only has its backslashes turned into slashes. findExisting builds on toLocal, then walks the
 * result one name at a time, falling back to a case-insensitive scan of the folder where the exact
 * name is missing. join works on the Windows text itself and never touches the disk.
 */
#include "core/platform/HostPath.h"

#include <QDir>
#include <QFileInfo>

namespace HostPath {

namespace {

bool isDrivePath(const QString &p)
{
    // The ASCII check keeps a non-Latin letter followed by a colon, such as "Ä:", from being read
    // as a drive.
    return p.size() >= 2 && p.at(1) == QLatin1Char(':') && p.at(0).isLetter() && p.at(0).unicode() < 128;
}

QString withSlashes(QString p)
{
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString appendRelative(const QString &root, const QString &relative)
{
    QString rest = relative;
    // Stripping leading slashes maps "C:" and "C:\" to the root itself, and keeps "C:\a" from
    // gaining a double slash: withSlashes gives "/a", which becomes root + "/a".
    while (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    if (rest.isEmpty())
        return root;
    return root + QLatin1Char('/') + rest;
}

} // namespace

QString driveRoot(QChar letter)
{
    const QChar upper = letter.toUpper();
    const QByteArray variable = "TOLVANE_DRIVE_" + QString(upper).toLatin1();
    const QString configured = qEnvironmentVariable(variable.constData());
    if (!configured.isEmpty())
        return QDir::cleanPath(configured);
    QString driveC = qEnvironmentVariable("TOLVANE_DRIVE_C");
    if (driveC.isEmpty())
        driveC = QDir::homePath() + QStringLiteral("/.local/share/tolvane/drive_c");
    driveC = QDir::cleanPath(driveC);
    if (upper == QLatin1Char('C'))
        return driveC;
    // Other drives sit beside drive C: with the default root, 'D' gives .../tolvane/drive_d.
    return QFileInfo(driveC).absolutePath() + QStringLiteral("/drive_") + QString(upper.toLower());
}

QString uncRoot()
{
    return QFileInfo(driveRoot()).absolutePath() + QStringLiteral("/unc");
}

QString toLocal(const QString &windowsPath)
{
    const QString p = windowsPath.trimmed();
    if (p.startsWith(QStringLiteral("\\\\")) || p.startsWith(QStringLiteral("//")))
        return appendRelative(uncRoot(), withSlashes(p.mid(2)));
    if (isDrivePath(p))
        return appendRelative(driveRoot(p.at(0)), withSlashes(p.mid(2)));
    return withSlashes(p);
}

QString join(const QString &left, const QString &right)
{
    if (left.isEmpty())
        return right;
    if (right.isEmpty())
        return left;
    QString l = left;
    while (l.endsWith(QLatin1Char('\\')) || l.endsWith(QLatin1Char('/')))
        l.chop(1);
    qsizetype start = 0;
    while (start < right.size() && (right.at(start) == QLatin1Char('\\') || right.at(start) == QLatin1Char('/')))
        ++start;
    // Example: "C:\dir\" and "\file" give "C:\dir\file".
    return l + QLatin1Char('\\') + right.mid(start);
}

QString findExisting(const QString &windowsPath)
{
    const QString local = toLocal(windowsPath);
    if (local.isEmpty())
        return {};
    if (QFileInfo::exists(local))
        return local;

    // Walk the names from the root, matching each one case-insensitively.
    const bool absolute = local.startsWith(QLatin1Char('/'));
    const QStringList names = local.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    for (const QString &name : names) {
        const QString candidate = QDir(current).filePath(name);
        if (QFileInfo::exists(candidate)) {
            current = candidate;
            continue;
        }
        // A dot name that does not exist cannot be matched by listing, because the listing leaves
        // out . and ..
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            return {};
        const QStringList entries = QDir(current).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QString match;
        for (const QString &entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                match = entry;
                break;
            }
        }
        if (match.isEmpty())
            return {};
        current = QDir(current).filePath(match);
    }
    // Relative walks start at ".", so cleanPath removes the leading "./" again.
    return absolute ? current : QDir::cleanPath(current);
}

bool exists(const QString &windowsPath)
{
    return !findExisting(windowsPath).isEmpty();
}

} // namespace HostPath
