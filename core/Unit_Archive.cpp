/*
 * Unpacks ZIP archives with a ".zip" or ".jp_" extension through libzip. It either writes every
 * accepted entry into a private folder or hands back the bytes of one entry. Both public functions
 * share takeEntries. It opens the archive read-only with consistency checks and refuses it whole
 * when it holds too many entries. For each entry it decides between file, folder and special file,
 * reduces the name to a base name through ArchiveEntryBaseName, and reads wanted entries through
 * readEntry under a per-entry limit and a running total. Each caller passes a filter and a sink,
 * and the sink decides what becomes of the data.
 */
#include "core/Unit_Archive.h"

#include "core/Unit_MsgBox.h"
#include "core/platform/CodePage.h"
#include "core/platform/HostPath.h"
#include "core/platform/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSet>

#include <zip.h>

#include <algorithm>
#include <functional>

Q_LOGGING_CATEGORY(lcArchive, "tolvane.core.archive")

namespace {

const QString kFailedText = QStringLiteral("압축해제를 실패했습니다. 자료를 확인하세요.");
constexpr int kFailedIcon = 3;
// The read buffer grows by this much before each read, so an entry's buffer can pass its limit by
// at most one chunk before it is refused.
constexpr zip_uint64_t kChunk = 64 * 1024;

// The unix file types of an entry's external attributes (the upper half).
constexpr zip_uint32_t kTypeMask = 0170000;
// entryKind also treats a type field of 0 as a regular file.
constexpr zip_uint32_t kRegularFile = 0100000;
// The MS-DOS directory bit, tested in the low byte of the external attributes.
constexpr zip_uint32_t kDosFolder = 0x10;

// Only the text after the last '.' of the whole path counts, uppercased: "a.tar.Zip" gives ".ZIP"
// and passes, and a path with no '.' fails.
bool acceptedExtension(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    const QString extension = path.mid(dot).toUpper();
    return extension == QLatin1String(".ZIP") || extension == QLatin1String(".JP_");
}

// True for an empty string as well.
bool isAscii(const char *text)
{
    for (const char *c = text; *c; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80)
            return false;
    }
    return true;
}

// The entry's name: UTF-8 where the archive marks it so (libzip then gives
// the raw bytes unchanged), otherwise the code page of the PCs that pack the
// scans.
QString entryName(zip_t *archive, zip_uint64_t index)
{
    // ZIP_FL_ENC_RAW gives the name's bytes exactly as stored.
    const char *raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
    if (!raw)
        return QString();
    // An ASCII name reads the same under every encoding tried below, so it needs no guess.
    if (isAscii(raw))
        return QString::fromLatin1(raw);
    const char *guessed = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    if (guessed && qstrcmp(raw, guessed) == 0)
        return QString::fromUtf8(raw);
    // Bytes that are neither ASCII nor taken for UTF-8 are decoded as code page 949.
    return CodePage::fromWindows949(QByteArray(raw));
}

// A folder entry, by its name or its attributes; a link or any other
// special file of a unix archive is refused, by its attributes.
enum class EntryKind { File, Folder, Special };

EntryKind entryKind(zip_t *archive, zip_uint64_t index, const QString &name)
{
    // A trailing '/' or '\\' marks a folder, whatever the attributes say.
    if (name.endsWith(QLatin1Char('/')) || name.endsWith(QLatin1Char('\\')))
        return EntryKind::Folder;
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    // An entry whose attributes cannot be read counts as a regular file; its name must still pass
    // ArchiveEntryBaseName.
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return EntryKind::File;
    if (system == ZIP_OPSYS_UNIX) {
        // The unix mode sits in the upper 16 bits. Attributes 0x81A40000 give mode 0100644 and
        // type 0100000, a file. A link's 0120777 gives type 0120000, which is Special.
        const zip_uint32_t type = (attributes >> 16) & kTypeMask;
        if (type == 0 || type == kRegularFile)
            return EntryKind::File;
        // 0040000 is the unix directory type.
        return type == 0040000 ? EntryKind::Folder : EntryKind::Special;
    }
    if (system == ZIP_OPSYS_DOS && (attributes & kDosFolder))
        return EntryKind::Folder;
    return EntryKind::File;
}

// Reads one entry whole, within the limits; false when it cannot be read
// (a wrong password, damaged data) or is larger than allowed.
bool readEntry(zip_t *archive, zip_uint64_t index, const QByteArray &password, int64_t limit,
               QByteArray &data, QString *why)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    // An oversized entry is refused by its stated size before any data is read. When the stat
    // fails or gives no size, only the read loop enforces the limit.
    if (zip_stat_index(archive, index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)
        && stat.size > zip_uint64_t(limit)) {
        *why = QStringLiteral("it is larger than %1 bytes").arg(limit);
        return false;
    }
    zip_file_t *file =
        zip_fopen_index_encrypted(archive, index, 0, password.isEmpty() ? nullptr : password.constData());
    if (!file) {
        *why = QString::fromUtf8(zip_strerror(archive));
        return false;
    }
    data.clear();
    bool ok = true;
    for (;;) {
        const qsizetype at = data.size();
        // Each pass grows the buffer by one chunk and trims it back to what arrived. A 100 KiB
        // entry takes reads of 64 KiB and 36 KiB, then a read of 0 that ends the loop.
        data.resize(at + qsizetype(kChunk));
        const zip_int64_t got = zip_fread(file, data.data() + at, kChunk);
        if (got < 0) {
            *why = QString::fromUtf8(zip_file_strerror(file));
            ok = false;
            break;
        }
        data.resize(at + qsizetype(got));
        // The limit is checked after every chunk. With a limit of 100000 bytes, the second chunk
        // brings the size to 131072, and the entry is refused.
        if (data.size() > limit) {
            // The size the archive states is not trusted: what it unpacks to counts.
            *why = QStringLiteral("it unpacks to more than %1 bytes").arg(limit);
            ok = false;
            break;
        }
        // zip_fread returns 0 at the end of the entry's data.
        if (got == 0)
            break;
    }
    const int closed = zip_fclose(file);
    // An error at close replaces the reason only when reading had succeeded, so the first
    // failure's text is the one logged.
    if (ok && closed != 0) {
        *why = QString::fromUtf8(zip_error_strerror(zip_get_error(archive)));
        ok = false;
    }
    if (!ok)
        data.clear();
    return ok;
}

// Takes the entries the filter chooses, in the archive's order, handing each
// one read to the sink. False when the archive did not open at all.
bool takeEntries(const QString &archivePath, const QByteArray &password, const ArchiveLimits &limits,
                 const std::function<bool(const QString &baseName)> &wanted,
                 const std::function<void(const QString &baseName, const QByteArray &data)> &sink)
{
    const QString local = HostPath::findExisting(archivePath);
    // A path that finds no archive counts as not opened, so the caller shows no message.
    if (local.isEmpty()) {
        qCWarning(lcArchive) << "no archive at" << archivePath;
        return false;
    }
    int error = 0;
    // ZIP_CHECKCONS makes libzip run extra consistency checks on the archive when it opens.
    zip_t *archive = zip_open(QFile::encodeName(local).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        qCWarning(lcArchive).noquote()
            << "cannot open the archive" << local << ":" << zip_error_strerror(&reason);
        zip_error_fini(&reason);
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // This returns true, not false: the archive did open. With nothing written, the caller then
    // shows the failure message.
    if (count > limits.maxEntries) {
        qCWarning(lcArchive).noquote() << "the archive" << local << "holds" << count << "entries, more than"
                                       << limits.maxEntries << ": nothing is taken";
        zip_discard(archive);
        return true;
    }
    // Only entries actually read count toward the total; refused or failed entries use none of the
    // budget.
    int64_t total = 0;
    for (zip_int64_t index = 0; index < count; ++index) {
        const QString name = entryName(archive, zip_uint64_t(index));
        const EntryKind kind = entryKind(archive, zip_uint64_t(index), name);
        if (kind == EntryKind::Folder)
            continue;
        const QString base = ArchiveEntryBaseName(name);
        if (base.isEmpty() || kind == EntryKind::Special) {
            // The name is quoted: the log shows its control characters escaped.
            qCWarning(lcArchive) << "refused the entry" << name << "of" << local
                                 << (kind == EntryKind::Special ? "(not a regular file)"
                                                                : "(not a plain name inside the folder)");
            continue;
        }
        // The filter sees only base names that passed the checks above.
        if (!wanted(base))
            continue;
        QByteArray data;
        QString why;
        // With the defaults and 230 MiB already taken, the next entry gets 26 MiB. Once the total
        // is used up, room is 0: any entry with data is refused, while an empty entry still
        // passes.
        const int64_t room = std::min(limits.maxEntryBytes, limits.maxTotalBytes - total);
        if (!readEntry(archive, zip_uint64_t(index), password, room, data, &why)) {
            qCWarning(lcArchive) << "cannot unpack" << name << "of" << local << ":" << why;
            continue;
        }
        total += data.size();
        sink(base, data);
    }
    // zip_discard closes the archive without writing anything back.
    zip_discard(archive);
    return true;
}

// The message is shown only for an archive that opened. The function always returns 0, so callers
// can return its result directly.
int failed(bool opened)
{
    if (opened)
        ShowUserMsg(QString(), kFailedText, QString(), kFailedIcon);
    return 0;
}

} // namespace

QString ArchiveEntryBaseName(const QString &EntryName)
{
    if (EntryName.isEmpty())
        return QString();
    // A single control character or DEL anywhere refuses the whole name.
    for (QChar c : EntryName) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QString();
    }
    QString name = EntryName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Rooted names, drive letters and stream names ("a:b") all hold ':' or
    // begin at '/'.
    if (name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char(':')))
        return QString();
    // "scans\\day\\a.jpg" becomes "scans/day/a.jpg" and yields "a.jpg". "x/../a.jpg" is refused.
    // "a/./b" yields "b".
    const QStringList parts = name.split(QLatin1Char('/'));
    for (const QString &part : parts) {
        if (part == QLatin1String(".."))
            return QString();
    }
    const QString base = parts.last();
    // A name ending in '/' leaves an empty last part and is refused, as is a last part of ".".
    if (base.isEmpty() || base == QLatin1String("."))
        return QString();
    return base;
}

int ExtractArchive(const QString &ArchivePath, const QString &DestDir, bool Overwrite,
                   const QByteArray &Password, const ArchiveLimits &Limits)
{
    // A wrong extension returns 0 before the folder is even checked, and no message is shown.
    if (!acceptedExtension(ArchivePath))
        return 0;
    const QString folder = HostPath::toLocal(DestDir);
    QString why;
    // An unsuitable destination returns 0 without the user message; only a log line records why.
    if (!PrivateFile::isPrivateFolder(folder, &why)) {
        qCWarning(lcArchive).noquote() << "will not unpack into" << folder << ":" << why;
        return 0;
    }
    const QDir destination(folder);
    // Base names are collected in a set, so two entries with the same base name count once. With
    // Overwrite the later one replaces the first. Without it, the first stays, because it already
    // exists when the second arrives.
    QSet<QString> written;
    const bool opened = takeEntries(
        ArchivePath, Password, Limits, [](const QString &) { return true; },
        [&](const QString &base, const QByteArray &data) {
            const QString target = destination.filePath(base);
            const QFileInfo existing(target);
            // isSymLink also catches a dangling link, which exists() reports as absent. A file
            // kept this way is not counted as written, so an archive whose every file already
            // exists returns 0 with the message.
            if ((existing.exists() || existing.isSymLink()) && !Overwrite)
                return;
            // QSaveFile writes to a temporary file and renames it over the target only on commit.
            // A failed write therefore leaves any old file unchanged.
            QSaveFile file(target);
            if (!file.open(QIODevice::WriteOnly)) {
                qCWarning(lcArchive).noquote() << "cannot write" << target << ":" << file.errorString();
                return;
            }
            // The new file is readable and writable by its owner only.
            file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            if (file.write(data) != data.size() || !file.commit()) {
                qCWarning(lcArchive).noquote() << "cannot write" << target << ":" << file.errorString();
                // Discards the temporary file after a failed write or commit.
                file.cancelWriting();
                return;
            }
            written.insert(base);
        });
    return written.isEmpty() ? failed(opened) : int(written.size());
}

int ExtractArchiveEntry(const QString &ArchivePath, const QString &EntryName, const QByteArray &Password,
                        QByteArray &Data, const ArchiveLimits &Limits)
{
    // Cleared first, so every failure leaves Data empty.
    Data.clear();
    if (!acceptedExtension(ArchivePath))
        return 0;
    bool found = false;
    const bool opened = takeEntries(
        ArchivePath, Password, Limits,
        [&](const QString &base) { return !found && base.compare(EntryName, Qt::CaseInsensitive) == 0; },
        [&](const QString &, const QByteArray &data) {
            // The sink runs only after a successful read. A matching entry that fails to read
            // leaves found false, so a later entry with the same base name is still tried.
            Data = data;
            found = true;
        });
    return found ? 1 : failed(opened);
}
