/*
 * Writes ZIP archives through libzip, one entry at a time. Each entry is added as a folder or a
 * data buffer and gets a Unix mode. When a password is given, every entry except a folder also
 * gets classic PKWARE encryption. Any failure discards the archive. packScan is write with a
 * single file entry.
 */
#include "standins/host/ScanArchive.h"

#include <QFile>

#include <zip.h>

namespace ScanArchive {

namespace {

// Unix mode words for a symlink, a regular file and a folder, stored in the upper 16 bits of the
// external attributes.
constexpr zip_uint32_t kLinkMode = 0120777;
constexpr zip_uint32_t kFileMode = 0100644;
constexpr zip_uint32_t kFolderMode = 0040755;

// zip_discard closes the archive without writing it; the error text is read before that, while the
// archive still exists.
bool failWith(zip_t *archive, QString *error)
{
    if (error)
        *error = QString::fromUtf8(zip_strerror(archive));
    zip_discard(archive);
    return false;
}

} // namespace

bool write(const QString &path, const QList<Entry> &entries, const QByteArray &password, QString *error)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, code);
        if (error)
            *error = QString::fromUtf8(zip_error_strerror(&reason));
        zip_error_fini(&reason);
        return false;
    }
    // libzip reads the entries' buffers when the archive is closed, still
    // within this call.
    for (const Entry &entry : entries) {
        zip_int64_t index = -1;
        if (entry.kind == Entry::Kind::Folder) {
            index = zip_dir_add(archive, entry.name.constData(), ZIP_FL_ENC_GUESS);
        } else {
            zip_source_t *source =
                zip_source_buffer(archive, entry.data.constData(), zip_uint64_t(entry.data.size()), 0);
            if (!source)
                return failWith(archive, error);
            index =
                zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE);
            // zip_file_add takes ownership of the source only on success, so a rejected source is
            // freed here.
            if (index < 0)
                zip_source_free(source);
        }
        if (index < 0)
            return failWith(archive, error);
        // A link is stored like a file, with its target as the data; only this mode marks it as a
        // link.
        const zip_uint32_t mode = entry.kind == Entry::Kind::Link ? kLinkMode
            : entry.kind == Entry::Kind::Folder                   ? kFolderMode
                                                                  : kFileMode;
        if (zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, mode << 16)
            != 0)
            return failWith(archive, error);
        if (!password.isEmpty() && entry.kind != Entry::Kind::Folder
            && zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_TRAD_PKWARE, password.constData())
                != 0)
            return failWith(archive, error);
    }
    if (zip_close(archive) != 0)
        return failWith(archive, error);
    return true;
}

bool packScan(const QString &path, const QString &serial, const QByteArray &jpeg, const QByteArray &password,
              QString *error)
{
    return write(path, {Entry{(serial + QStringLiteral(".Jpg")).toUtf8(), jpeg, Entry::Kind::File}}, password,
                 error);
}

} // namespace ScanArchive
