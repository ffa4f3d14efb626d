#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

// A Windows INI file read and written key by key, with the behaviour of the
// Windows profile routines that the host suite and our own settings rely on.
//
// Reading
// - Sections and keys compare case-insensitively. When a section or a key
//   occurs twice, the first one counts: keys of a repeated section are not
//   seen, and a repeated key in the first section is not seen.
// - Section names, keys and values are trimmed of blanks and tabs. A value
//   enclosed in a pair of double or single quotes loses the quotes.
// - A line is a section header when it starts with '[' and holds a ']', a
//   comment when it starts with ';', a key when it holds '=' after a non-empty
//   key; anything else (blank lines, lines without '=', keys before the first
//   section) is kept as it stands and never read.
// - A missing file, section or key gives the default. A key present with an
//   empty value gives the empty text.
// - Every read sees the file as it is now: the parsed file is kept only while
//   the file's identity, size and change times stay the same, so a write by
//   another process (the main program and the display programs share
//   Setting.ini) is seen by the next read.
// - No line length limit: a value is never cut.
//
// Writing
// - Each write reads the current file, changes one line (or adds the key at
//   the end of the first matching section, or adds the section at the end of
//   the file) and replaces the file at once through a temporary file in the
//   same folder, so a crash never leaves a half-written file. Every other
//   line, comment, blank line and the order of the keys are kept byte for
//   byte, and so are the line endings (new lines take the file's own; CR LF in
//   a new file). A missing file is created; a missing folder is not.
// - A write answers false, and leaves the file as it was, when the file or its
//   folder cannot be written, when a name or value cannot be stored in an INI
//   line (empty names, line breaks, ']' in a section, '=' in a key, a key
//   starting with ';' or '['), or when the file's code page has no character
//   for the text.
// - Writers of one file take a lock file beside it (name + ".lock") for the
//   read-change-replace, so that two processes writing different keys at the
//   same moment do not lose each other's change.
//
// Encoding
// - The file is windows-949 on disk. A file that starts with the UTF-8
//   byte-order mark is read as UTF-8 and written back as UTF-8 with the mark.
//
// Integers
// - readInteger takes the value only when all of it (after trimming) is a
//   decimal integer within 32 bits, optionally signed; any other text, "15개"
//   or "12px" included, gives the default. The Windows routine behind the
//   host suite's integer reads converts the whole text or gives the default;
//   callers that want the leading digits of a text read it as text.
class IniFile
{
public:
    // A Windows path ("C:\RT4400V6\RT4400V6.INI", mapped through HostPath;
    // an existing file is found whatever the case of its names) or a local path.
    explicit IniFile(const QString &path);
    ~IniFile();
    IniFile(IniFile &&other) noexcept;
    IniFile &operator=(IniFile &&other) noexcept;
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    // The local path of the file.
    QString fileName() const;
    bool exists() const;

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;

    bool writeString(const QString &section, const QString &key, const QString &value);
    bool writeInteger(const QString &section, const QString &key, int value);

    // Section names in file order, each once, spelled as first written.
    QStringList sections() const;
    // Keys of the (first) section in file order, each once.
    QStringList keys(const QString &section) const;
    // Keys of the (first) section with their values, in file order.
    QList<QPair<QString, QString>> sectionValues(const QString &section) const;
    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;

private:
    struct Content;
    const Content &current() const;

    QString m_fileName;
    mutable std::unique_ptr<Content> m_content;
};
