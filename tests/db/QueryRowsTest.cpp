// The rows of a result as the executor keeps them: every kind of cell reads
// back as the value it was, across the blocks the rows grow into.
#include "core/db/QueryRows.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

TEST(QueryRows, EachKindOfCellReadsBackAsItsValue)
{
    QueryRows rows(7);
    rows.appendNull();
    rows.appendInteger(-9007199254740993LL);
    rows.appendReal(0.1);
    rows.appendText("홍길동", qsizetype(strlen("홍길동")));
    rows.appendText("", 0);
    rows.appendBlob("\0\x01", 2);
    const QDateTime when(QDate(2026, 3, 15), QTime(9, 10));
    rows.appendValue(when);
    ASSERT_EQ(rows.rowCount(), 1);

    EXPECT_FALSE(rows.value(0, 0).isValid());
    EXPECT_EQ(rows.value(0, 1).typeId(), QMetaType::LongLong);
    EXPECT_EQ(rows.value(0, 1).toLongLong(), -9007199254740993LL);
    EXPECT_EQ(rows.value(0, 2).typeId(), QMetaType::Double);
    EXPECT_EQ(rows.value(0, 2).toDouble(), 0.1);
    EXPECT_EQ(rows.value(0, 3), QVariant(QStringLiteral("홍길동")));
    // An empty text is a text, not a NULL.
    EXPECT_EQ(rows.value(0, 4).typeId(), QMetaType::QString);
    EXPECT_FALSE(rows.value(0, 4).toString().isNull());
    EXPECT_EQ(rows.value(0, 5), QVariant(QByteArray("\0\x01", 2)));
    EXPECT_EQ(rows.value(0, 6), QVariant(when));

    // Outside the rows or columns: nothing.
    EXPECT_FALSE(rows.value(1, 0).isValid());
    EXPECT_FALSE(rows.value(0, 7).isValid());
    EXPECT_FALSE(rows.value(-1, 1).isValid());
}

TEST(QueryRows, ManyRowsAndLongTextsKeepTheirPlaces)
{
    QueryRows rows(2);
    const QByteArray longText(3 << 20, 'x'); // larger than any block of bytes
    for (int row = 0; row < 5000; ++row) {
        rows.appendInteger(row);
        const QByteArray text = row == 2500 ? longText : "row " + QByteArray::number(row);
        rows.appendText(text.constData(), text.size());
        // Only complete rows count.
        EXPECT_EQ(rows.rowCount(), row + 1);
    }
    rows.appendInteger(5000);
    EXPECT_EQ(rows.rowCount(), 5000);

    for (int row : {0, 15, 16, 47, 48, 2499, 2500, 2501, 4999}) {
        EXPECT_EQ(rows.value(row, 0).toInt(), row);
        EXPECT_EQ(rows.value(row, 1).toString().toUtf8(),
                  row == 2500 ? longText : "row " + QByteArray::number(row));
    }
}

TEST(QueryRows, MovedRowsLeaveNoneBehind)
{
    QueryRows rows(1);
    rows.appendText("a", 1);
    QueryRows taken = std::move(rows);
    EXPECT_EQ(taken.value(0, 0).toString(), "a");
    EXPECT_TRUE(rows.isEmpty());
    rows.appendText("b", 1);
    EXPECT_EQ(rows.value(0, 0).toString(), "b");
    EXPECT_EQ(taken.rowCount(), 1);

    taken.clear();
    EXPECT_TRUE(taken.isEmpty());
    EXPECT_EQ(taken.columnCount(), 1);
}

} // namespace

TEST(QueryRows, CellsCompareAsTheTextsTheyReadAs)
{
    // One column, a cell per row; each pair must compare as the texts the
    // cells read as do.
    QueryRows rows(1);
    rows.appendText("감기약", qsizetype(strlen("감기약")));   // 0
    rows.appendText("감기약", qsizetype(strlen("감기약")));   // 1
    rows.appendText("감기약 ", qsizetype(strlen("감기약 "))); // 2
    rows.appendNull();                                        // 3
    rows.appendText("", 0);                                   // 4
    rows.appendInteger(1);                                    // 5
    rows.appendText("1", 1);                                  // 6
    rows.appendReal(1.0);                                     // 7
    rows.appendReal(1.5);                                     // 8
    const int cells = rows.rowCount();
    for (int a = 0; a < cells; ++a)
        for (int b = 0; b < cells; ++b)
            EXPECT_EQ(rows.sameText(a, b, 0), rows.value(a, 0).toString() == rows.value(b, 0).toString())
                << a << " " << b;
    // Outside the rows: the empty text.
    EXPECT_TRUE(rows.sameText(3, cells, 0));
    EXPECT_FALSE(rows.sameText(0, cells, 0));
}
