#pragma once

#include <QtGlobal>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <vector>

// The rows of one result set, held as the engine gives them: numbers in
// place, texts and binary values as their bytes (texts in UTF-8). A cell
// becomes a QVariant only when it is read, so reading a result costs no
// allocation per cell and a grid decodes only the cells it shows. Values of
// other kinds (the server driver's texts and date-times, for example) are
// kept as they came.
//
// Cells are appended row by row, left to right; a row is complete once it
// has a cell for every column. Cells and bytes lie in blocks that grow as
// the rows come and never move, so appending copies nothing already held.
// The rows move but are not copied.
class QueryRows
{
public:
    explicit QueryRows(int columnCount = 0);
    // The rows moved from are left empty, with their columns.
    QueryRows(QueryRows &&other) noexcept;
    QueryRows &operator=(QueryRows &&other) noexcept;
    QueryRows(const QueryRows &) = delete;
    QueryRows &operator=(const QueryRows &) = delete;

    int columnCount() const { return m_columnCount; }
    int rowCount() const { return m_columnCount > 0 ? int(m_cellCount / m_columnCount) : 0; }
    bool isEmpty() const { return rowCount() == 0; }

    // The value of a cell: a qlonglong, a double, a QString, a QByteArray,
    // the kept value, or an invalid QVariant for NULL and outside the rows
    // or columns.
    QVariant value(int row, int column) const;
    // Whether two cells of a column read as the same text (NULL as the empty
    // text), compared in place where both are texts.
    bool sameText(int row, int otherRow, int column) const;

    // Nothing is appended to rows without columns.
    void appendNull();
    void appendInteger(qint64 value);
    void appendReal(double value);
    void appendText(const char *utf8, qsizetype size);
    void appendBlob(const void *data, qsizetype size);
    // Any value: whole numbers (qlonglong) and doubles are held as the
    // engine's are, an invalid QVariant as NULL; any other value is kept as
    // it is.
    void appendValue(const QVariant &value);

    // No rows left; the columns stay.
    void clear();

private:
    enum class Kind : std::uint8_t { Null, Integer, Real, Text, Blob, Other };

    // Filled whole when appended.
    struct Cell
    {
        union {
            qint64 integer;
            double real;
            const char *bytes; // Text, Blob
            qsizetype index;   // Other: into m_others
        };
        std::uint32_t size;
        Kind kind;
    };

    const Cell *cell(int row, int column) const;
    // The next cell, of that kind and without bytes; null without columns.
    Cell *newCell(Kind kind);
    void appendBytes(Kind kind, const char *data, qsizetype size);
    void appendOther(const QVariant &value);

    int m_columnCount = 0;
    qsizetype m_cellCount = 0;
    // Block k holds the rows from kFirstBlockRows * (2^k - 1) on, twice as
    // many as block k - 1.
    std::vector<std::unique_ptr<Cell[]>> m_cellBlocks;
    Cell *m_nextCell = nullptr;
    qsizetype m_cellsLeft = 0;
    std::vector<std::unique_ptr<char[]>> m_byteBlocks;
    char *m_nextByte = nullptr;
    qsizetype m_bytesLeft = 0;
    static constexpr qsizetype kFirstByteBlock = 4096;
    qsizetype m_byteBlockSize = kFirstByteBlock;
    QVariantList m_others;
};
