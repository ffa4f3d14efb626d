#include "core/platform/IniFile.h"

#include "core/platform/CodePage.h"
#include "core/platform/HostPath.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLockFile>
#include <QLoggingCategory>
#include <QSaveFile>

#include <sys/stat.h>

#include <limits>

Q_LOGGING_CATEGORY(lcIniFile, "tolvane.platform.ini")

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");
// How long a writer waits for another writer of the same file.
constexpr int kLockWaitMs = 2000;
// A lock file older than this is left over by a process that died.
constexpr int kStaleLockMs = 10000;

// What tells one state of the file from another: a replaced file has a new
// inode, a file changed in place new change times.
struct FileStamp
{
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    bool operator==(const FileStamp &o) const
    {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec
            && changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileStamp stampOf(const QString &fileName)
{
    FileStamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified = st.st_mtim;
    stamp.changed = st.st_ctim;
    return stamp;
}

bool isBlank(QChar c)
{
    // The profile routines trim ASCII white space only; an ideographic space
    // in a Korean value is part of it.
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n' || u == u'\v' || u == u'\f';
}

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString unquoted(const QString &value)
{
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QString folded(const QString &name)
{
    return trimBlanks(name).toCaseFolded();
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

struct IniFile::Content
{
    enum Kind : quint8 { Other, SectionHeader, Key };

    struct Line
    {
        QByteArray raw;        // the bytes of the line without its terminator
        QByteArray terminator; // "\r\n", "\n", or empty for a last line without one
        Kind kind = Other;
        QString name;          // section name or key, trimmed
        QString value;         // key lines: the value as read (trimmed, unquoted)
        qsizetype valueStart = 0; // key lines: byte offset of the value in raw
    };

    struct Section
    {
        QString name;
        int header = -1;
        QList<int> keyLines;          // first line of each key, in file order
        QHash<QString, int> keyIndex; // folded key -> line
        int lastKeyLine = -1;         // last key line of the section, repeats included
    };

    FileStamp stamp;
    bool unreadable = false; // the file is there but could not be read
    bool utf8 = false; // the file starts with the UTF-8 byte-order mark
    QList<Line> lines;
    QList<Section> sections;           // each name once, the first occurrence
    QHash<QString, int> sectionIndex;  // folded name -> sections

    QString decode(const QByteArray &bytes) const
    {
        return utf8 ? QString::fromUtf8(bytes) : CodePage::fromWindows949(bytes);
    }

    // The bytes for a text, or false when the file's code page cannot hold it.
    bool encode(const QString &text, QByteArray *bytes) const
    {
        *bytes = utf8 ? text.toUtf8() : CodePage::toWindows949(text);
        return decode(*bytes) == text;
    }

    QByteArray newline() const
    {
        bool lf = false;
        for (const Line &line : lines) {
            if (line.terminator == "\r\n")
                return QByteArrayLiteral("\r\n");
            if (line.terminator == "\n")
                lf = true;
        }
        return lf ? QByteArrayLiteral("\n") : QByteArrayLiteral("\r\n");
    }

    const Section *section(const QString &name) const
    {
        const auto it = sectionIndex.constFind(folded(name));
        return it == sectionIndex.constEnd() ? nullptr : &sections.at(*it);
    }

    const Line *keyLine(const QString &sectionName, const QString &key) const
    {
        const Section *s = section(sectionName);
        if (!s)
            return nullptr;
        const auto it = s->keyIndex.constFind(folded(key));
        return it == s->keyIndex.constEnd() ? nullptr : &lines.at(*it);
    }

    void parse(const QByteArray &bytes)
    {
        QByteArray data = bytes;
        utf8 = data.startsWith(kUtf8Bom);
        if (utf8)
            data.remove(0, kUtf8Bom.size());

        // '\n' is never the second byte of a windows-949 or UTF-8 character.
        qsizetype pos = 0;
        while (pos < data.size()) {
            qsizetype end = data.indexOf('\n', pos);
            Line line;
            if (end < 0) {
                line.raw = data.mid(pos);
                pos = data.size();
            } else {
                line.raw = data.mid(pos, end - pos);
                line.terminator = QByteArrayLiteral("\n");
                pos = end + 1;
                if (line.raw.endsWith('\r')) {
                    line.raw.chop(1);
                    line.terminator = QByteArrayLiteral("\r\n");
                }
            }
            lines.append(std::move(line));
        }

        int current = -1; // the section that key lines belong to; -1 before any, or in a repeat
        bool inSection = false;
        for (int i = 0; i < lines.size(); ++i) {
            Line &line = lines[i];
            const QString text = decode(line.raw);
            const QString trimmed = trimBlanks(text);
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
                continue;
            if (trimmed.startsWith(QLatin1Char('['))) {
                const qsizetype close = trimmed.indexOf(QLatin1Char(']'));
                if (close < 0)
                    continue;
                line.kind = SectionHeader;
                line.name = trimBlanks(trimmed.mid(1, close - 1));
                inSection = true;
                const QString key = line.name.toCaseFolded();
                if (sectionIndex.contains(key)) {
                    current = -1;
                } else {
                    current = int(sections.size());
                    sectionIndex.insert(key, current);
                    Section s;
                    s.name = line.name;
                    s.header = i;
                    sections.append(std::move(s));
                }
                continue;
            }
            const qsizetype eq = text.indexOf(QLatin1Char('='));
            if (eq < 0 || !inSection)
                continue;
            const QString key = trimBlanks(text.left(eq));
            if (key.isEmpty())
                continue;
            line.kind = Key;
            line.name = key;
            line.value = unquoted(trimBlanks(text.mid(eq + 1)));
            // '=' and blanks are single bytes that no multi-byte character contains.
            qsizetype start = line.raw.indexOf('=') + 1;
            while (start < line.raw.size() && (line.raw.at(start) == ' ' || line.raw.at(start) == '\t'))
                ++start;
            line.valueStart = start;
            if (current < 0)
                continue;
            Section &s = sections[current];
            s.lastKeyLine = i;
            const QString foldedKey = key.toCaseFolded();
            if (!s.keyIndex.contains(foldedKey)) {
                s.keyIndex.insert(foldedKey, i);
                s.keyLines.append(i);
            }
        }
    }

    QByteArray serialize() const
    {
        QByteArray out;
        qsizetype size = utf8 ? kUtf8Bom.size() : 0;
        for (const Line &line : lines)
            size += line.raw.size() + line.terminator.size();
        out.reserve(size);
        if (utf8)
            out += kUtf8Bom;
        for (const Line &line : lines) {
            out += line.raw;
            out += line.terminator;
        }
        return out;
    }

    // Inserts a new line after the given index (-1: at the end).
    void insertLine(int after, const QByteArray &raw)
    {
        const QByteArray nl = newline();
        const int at = after < 0 ? int(lines.size()) : after + 1;
        if (at > 0 && lines[at - 1].terminator.isEmpty())
            lines[at - 1].terminator = nl;
        Line line;
        line.raw = raw;
        line.terminator = nl;
        lines.insert(at, std::move(line));
    }
};

IniFile::IniFile(const QString &path)
{
    m_fileName = HostPath::findExisting(path);
    if (m_fileName.isEmpty())
        m_fileName = HostPath::toLocal(path);
}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile &&other) noexcept = default;
IniFile &IniFile::operator=(IniFile &&other) noexcept = default;

QString IniFile::fileName() const
{
    return m_fileName;
}

bool IniFile::exists() const
{
    return stampOf(m_fileName).exists;
}

const IniFile::Content &IniFile::current() const
{
    const FileStamp stamp = stampOf(m_fileName);
    if (m_content && m_content->stamp == stamp)
        return *m_content;
    auto content = std::make_unique<Content>();
    content->stamp = stamp;
    if (stamp.exists) {
        QFile file(m_fileName);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (file.isOpen() && file.error() == QFileDevice::NoError) {
            content->parse(bytes);
        } else {
            // Reads give the defaults; a write must not replace a file it could not read.
            qCWarning(lcIniFile) << "cannot read" << m_fileName << file.errorString();
            content->unreadable = true;
            content->stamp = FileStamp(); // try again at the next read
        }
    }
    m_content = std::move(content);
    return *m_content;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Content::Line *line = current().keyLine(section, key);
    return line ? line->value : defaultValue;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const Content::Line *line = current().keyLine(section, key);
    if (!line)
        return defaultValue;
    bool ok = false;
    const qlonglong value = line->value.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return defaultValue;
    return int(value);
}

bool IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    if (sectionName.isEmpty() || keyName.isEmpty() || hasLineBreak(sectionName) || hasLineBreak(keyName)
        || hasLineBreak(value) || sectionName.contains(QLatin1Char(']')) || keyName.contains(QLatin1Char('='))
        || keyName.startsWith(QLatin1Char(';')) || keyName.startsWith(QLatin1Char('['))) {
        qCWarning(lcIniFile) << "cannot store" << sectionName << keyName << "in an INI line";
        return false;
    }

    // A read-only file stays as it is, as with the Windows routines (replacing
    // it through a new file would otherwise get around its protection).
    const QFileInfo info(m_fileName);
    if (info.exists() && !info.isWritable()) {
        qCWarning(lcIniFile) << m_fileName << "is read-only";
        return false;
    }

    QLockFile lock(m_fileName + QStringLiteral(".lock"));
    lock.setStaleLockTime(kStaleLockMs);
    if (!lock.tryLock(kLockWaitMs)) {
        qCWarning(lcIniFile) << "cannot write" << m_fileName << "(no lock file beside it, error"
                             << int(lock.error()) << ")";
        return false;
    }

    // The file as it is now, copied, so that a failed write leaves the cache right.
    Content content = current();
    if (content.unreadable)
        return false;

    QByteArray valueBytes;
    if (!content.encode(value, &valueBytes)) {
        qCWarning(lcIniFile) << "the code page of" << m_fileName << "cannot hold the value of" << keyName;
        return false;
    }

    const Content::Section *s = content.section(sectionName);
    if (s) {
        const auto it = s->keyIndex.constFind(keyName.toCaseFolded());
        if (it != s->keyIndex.constEnd()) {
            Content::Line &line = content.lines[*it];
            const QByteArray raw = line.raw.left(line.valueStart) + valueBytes;
            if (raw == line.raw)
                return true; // already stored: the file stays untouched
            line.raw = raw;
        } else {
            QByteArray keyBytes;
            if (!content.encode(keyName, &keyBytes)) {
                qCWarning(lcIniFile) << "the code page of" << m_fileName << "cannot hold the key" << keyName;
                return false;
            }
            content.insertLine(s->lastKeyLine >= 0 ? s->lastKeyLine : s->header, keyBytes + '=' + valueBytes);
        }
    } else {
        QByteArray sectionBytes;
        QByteArray keyBytes;
        if (!content.encode(sectionName, &sectionBytes) || !content.encode(keyName, &keyBytes)) {
            qCWarning(lcIniFile) << "the code page of" << m_fileName << "cannot hold" << sectionName << keyName;
            return false;
        }
        content.insertLine(-1, '[' + sectionBytes + ']');
        content.insertLine(-1, keyBytes + '=' + valueBytes);
    }

    QSaveFile file(m_fileName);
    const QByteArray bytes = content.serialize();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcIniFile) << "cannot write" << m_fileName << file.errorString();
        return false;
    }
    // The next read takes the file as written (or as another process changed it since).
    m_content.reset();
    return true;
}

bool IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Content::Section &s : current().sections)
        names.append(s.name);
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    const Content &content = current();
    QStringList names;
    if (const Content::Section *s = content.section(section)) {
        for (int line : s->keyLines)
            names.append(content.lines.at(line).name);
    }
    return names;
}

QList<QPair<QString, QString>> IniFile::sectionValues(const QString &section) const
{
    const Content &content = current();
    QList<QPair<QString, QString>> values;
    if (const Content::Section *s = content.section(section)) {
        for (int line : s->keyLines)
            values.append({content.lines.at(line).name, content.lines.at(line).value});
    }
    return values;
}

bool IniFile::sectionExists(const QString &section) const
{
    return current().section(section) != nullptr;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return current().keyLine(section, key) != nullptr;
}
