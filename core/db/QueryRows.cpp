/*
 * Stores result cells in arenas that grow but never move. Cells sit in blocks that double in rows,
 * bytes of texts and blobs sit in separate byte blocks, and any other QVariant goes into m_others,
 * indexed from its cell. Every append takes its slot from newCell. cell() finds a row's block by
 * arithmetic alone, which works only because cells arrive row by row and each block holds whole
 * rows.
 */
#include "core/db/QueryRows.h"

#include <QByteArray>
#include <QString>

#include <bit>
#include <cstring>
#include <limits>
#include <utility>

namespace {

constexpr int kFirstBlockRows = 16;
// Byte blocks stop doubling at 1 MiB; a larger value still gets a block of its own size.
constexpr qsizetype kLargestByteBlock = 1 << 20;

} // namespace

// A negative count gives no columns; every append is then dropped.
QueryRows::QueryRows(int columnCount)
    : m_columnCount(qMax(0, columnCount))
{
}

QueryRows::QueryRows(QueryRows &&other) noexcept
    : m_columnCount(other.m_columnCount)
{
    *this = std::move(other);
}

QueryRows &QueryRows::operator=(QueryRows &&other) noexcept
{
    if (this == &other)
        return *this;
    m_columnCount = other.m_columnCount;
    m_cellCount = other.m_cellCount;
    m_cellBlocks = std::move(other.m_cellBlocks);
    m_nextCell = other.m_nextCell;
    m_cellsLeft = other.m_cellsLeft;
    m_byteBlocks = std::move(other.m_byteBlocks);
    m_nextByte = other.m_nextByte;
    m_bytesLeft = other.m_bytesLeft;
    m_byteBlockSize = other.m_byteBlockSize;
    m_others = std::move(other.m_others);
    // clear keeps m_columnCount, so the rows moved from accept new appends with the same columns.
    other.clear();
    return *this;
}

const QueryRows::Cell *QueryRows::cell(int row, int column) const
{
    if (row < 0 || column < 0 || column >= m_columnCount || row >= rowCount())
        return nullptr;
    // Block k starts at row 16*(2^k-1): rows 0-15, 16-47, 48-111. For row 50: 50/16+1=4, bit_width
    // 3, block 2, first row 48, offset (50-48)*columns+column.
    const int block = std::bit_width(unsigned(row / kFirstBlockRows + 1)) - 1;
    const qsizetype firstRow = qsizetype(kFirstBlockRows) * ((qsizetype(1) << block) - 1);
    return &m_cellBlocks[size_t(block)][size_t((row - firstRow) * m_columnCount + column)];
}

QueryRows::Cell *QueryRows::newCell(Kind kind)
{
    if (m_columnCount == 0)
        return nullptr;
    if (m_cellsLeft == 0) {
        // A new block holds 16 << blocks-so-far rows, which is the layout cell() assumes.
        const qsizetype rows = qsizetype(kFirstBlockRows) << m_cellBlocks.size();
        m_cellsLeft = rows * m_columnCount;
        m_cellBlocks.push_back(std::make_unique_for_overwrite<Cell[]>(size_t(m_cellsLeft)));
        m_nextCell = m_cellBlocks.back().get();
    }
    --m_cellsLeft;
    ++m_cellCount;
    Cell *c = m_nextCell++;
    // Only size and kind are set; the caller fills the union.
    c->size = 0;
    c->kind = kind;
    return c;
}

QVariant QueryRows::value(int row, int column) const
{
    const Cell *c = cell(row, column);
    if (!c)
        return {};
    switch (c->kind) {
    case Kind::Integer:
        return QVariant(qlonglong(c->integer));
    case Kind::Real:
        return QVariant(c->real);
    case Kind::Text:
        return QVariant(QString::fromUtf8(c->bytes, c->size));
    case Kind::Blob:
        return QVariant(QByteArray(c->bytes, c->size));
    case Kind::Other:
        return m_others.at(c->index);
    case Kind::Null:
        break;
    }
    return {};
}

bool QueryRows::sameText(int row, int otherRow, int column) const
{
    const Cell *a = cell(row, column);
    const Cell *b = cell(otherRow, column);
    const auto bytesOf = [](const Cell *c) {
        // A NULL or missing cell compares as the empty text.
        return !c || c->kind == Kind::Null ? QByteArrayView("") : QByteArrayView(c->bytes, c->size);
    };
    const auto inPlace = [](const Cell *c) { return !c || c->kind == Kind::Null || c->kind == Kind::Text; };
    if (inPlace(a) && inPlace(b))
        return bytesOf(a) == bytesOf(b);
    // Mixed kinds compare after conversion, so Integer 5 equals Text "5".
    return value(row, column).toString() == value(otherRow, column).toString();
}

void QueryRows::appendNull()
{
    if (Cell *c = newCell(Kind::Null))
        c->integer = 0;
}

void QueryRows::appendInteger(qint64 value)
{
    if (Cell *c = newCell(Kind::Integer))
        c->integer = value;
}

void QueryRows::appendReal(double value)
{
    if (Cell *c = newCell(Kind::Real))
        c->real = value;
}

void QueryRows::appendBytes(Kind kind, const char *data, qsizetype size)
{
    if (m_columnCount == 0)
        return;
    if (size < 0 || quint64(size) > std::numeric_limits<std::uint32_t>::max()) {
        // Beyond what one cell's size holds: kept as a value of its own.
        appendOther(kind == Kind::Text ? QVariant(QString::fromUtf8(data, size)) : QVariant(QByteArray(data, size)));
        return;
    }
    if (size > m_bytesLeft) {
        // Each block is twice the one before (up to the largest), or the
        // value's size when that is more.
        const qsizetype blockSize = qMax(size, m_byteBlockSize);
        // Example: the first value of 10000 bytes gets a 10000-byte block, and the next block size
        // becomes 8192. Any space left in the previous block is left unused.
        m_byteBlockSize = qMin(m_byteBlockSize * 2, kLargestByteBlock);
        m_byteBlocks.push_back(std::make_unique_for_overwrite<char[]>(size_t(blockSize)));
        m_nextByte = m_byteBlocks.back().get();
        m_bytesLeft = blockSize;
    }
    Cell *c = newCell(kind);
    // An empty value reads as an empty text (or bytes), not a null one.
    c->bytes = size > 0 ? m_nextByte : "";
    c->size = std::uint32_t(size);
    if (size > 0)
        std::memcpy(m_nextByte, data, size_t(size));
    m_nextByte += size;
    m_bytesLeft -= size;
}

void QueryRows::appendText(const char *utf8, qsizetype size)
{
    appendBytes(Kind::Text, utf8, size);
}

void QueryRows::appendBlob(const void *data, qsizetype size)
{
    appendBytes(Kind::Blob, static_cast<const char *>(data), size);
}

void QueryRows::appendValue(const QVariant &value)
{
    // Typed nulls, ints, texts and date-times all go to m_others as they are.
    if (!value.isValid())
        appendNull();
    else if (!value.isNull() && value.typeId() == QMetaType::LongLong)
        appendInteger(value.toLongLong());
    else if (!value.isNull() && value.typeId() == QMetaType::Double)
        appendReal(value.toDouble());
    else
        appendOther(value);
}

void QueryRows::appendOther(const QVariant &value)
{
    if (Cell *c = newCell(Kind::Other)) {
        c->index = m_others.size();
        m_others.append(value);
    }
}

void QueryRows::clear()
{
    m_cellCount = 0;
    m_cellBlocks.clear();
    m_nextCell = nullptr;
    m_cellsLeft = 0;
    m_byteBlocks.clear();
    m_nextByte = nullptr;
    m_bytesLeft = 0;
    // Byte blocks restart at their first size.
    m_byteBlockSize = kFirstByteBlock;
    m_others.clear();
}
