/*
 * Exercises the grid and button widgets against in-memory data and rendered pixels. RowsInMemory
 * feeds DataGrid through the GridRowSource interface: the grid reads fields by index and both
 * sides read and move one shared current row. pixelAtCell samples a drawn cell so colour rules can
 * be checked on screen. The ColumnGrid test covers its title row and cell addressing, MemoryGrid a
 * per-cell styler, and GlowButton its pictures per state and how keys press it inside a dialog.
 */
#include "core/widgets/ColumnGrid.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/MemoryGrid.h"

#include <QDialog>
#include <QEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Rows in memory, standing for a query's result.
class RowsInMemory : public GridRowSource
{
public:
    RowsInMemory(QStringList fields, QList<QVariantList> rows)
        : m_fields(std::move(fields))
        , m_rows(std::move(rows))
    {
    }

    int rowCount() const override { return static_cast<int>(m_rows.size()); }
    // Linear, case-insensitive search where the first match wins, so "paname" finds PANAME; -1
    // when nothing matches, which the DataGrid test's NO_SUCH_FIELD column expects to show as
    // empty text.
    int fieldIndex(const QString &name) const override
    {
        for (int i = 0; i < m_fields.size(); ++i)
            if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
    // Returns the stored QVariant as is, so a null QVariant reaches the grid, and the test expects
    // it shown as an empty string.
    QVariant fieldValue(int row, int field) const override { return m_rows.at(row).at(field); }
    int currentRow() const override { return m_current; }
    void setCurrentRow(int row) override { m_current = row; }

    // Mutable access lets a test drop rows and then call refresh, standing for the query running
    // again with a smaller result.
    QList<QVariantList> &rows() { return m_rows; }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    // Starts at 0; the test sets it before the grid is attached, and the grid sets it when a row
    // is clicked.
    int m_current = 0;
};

// Grabs the whole viewport and reads one pixel 2 px right of and below the cell's top-left corner,
// giving the colour actually painted in that cell.
QColor pixelAtCell(QTableView *grid, int row, int column)
{
    const QRect cell = grid->visualRect(grid->model()->index(row, column));
    const QImage image = grid->viewport()->grab().toImage();
    return image.pixelColor(cell.left() + 2, cell.top() + 2);
}

} // namespace

TEST(ColumnGrid, RowZeroIsTheTitleRowAndItemsStartAtRowOne)
{
    ColumnGrid grid;
    grid.setColumnCount(4);
    // setCells takes the column first and the row second; row 0 here receives the titles.
    for (int c = 0; c < 4; ++c)
        grid.setCells(c, 0, QStringList{"고객명", "주민번호", "본인부담금", "합산"}[c]);
    grid.setGridRowCount(2);
    // Two grid rows are the title row plus one item row, so rowCount, which counts only items, is
    // 1.
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.gridRowCount(), 2);

    grid.setGridRowCount(3);
    grid.setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    grid.setCells(0, 1, "홍길동");
    grid.setCells(2, 1, "12,000");
    grid.addCheckBox(3, 1, false);
    grid.addCheckBox(3, 2, false);
    grid.setChecked(3, 2, true);
    EXPECT_EQ(grid.cells(0, 0), "고객명");
    EXPECT_EQ(grid.cells(0, 1), "홍길동");
    // item() counts items from 0, so item row 0 is grid row 1 and reads the name written there.
    EXPECT_EQ(grid.item(0, 0)->text(), "홍길동");
    EXPECT_EQ(grid.item(0, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(grid.isChecked(3, 1));
    EXPECT_TRUE(grid.isChecked(3, 2));
    EXPECT_FALSE(grid.hasCheckBox(0, 1));

    // Writing below the last row grows the grid.
    grid.setCells(1, 4, "일반판매");
    EXPECT_EQ(grid.gridRowCount(), 5);

    // Clears item text and checkboxes but keeps the titles and the row count of 5.
    grid.clearNormalCells();
    EXPECT_EQ(grid.cells(0, 0), "고객명");
    EXPECT_EQ(grid.cells(0, 1), "");
    EXPECT_FALSE(grid.hasCheckBox(3, 2));
    EXPECT_EQ(grid.gridRowCount(), 5);
}

TEST(DataGrid, ShowsTheFieldsOfItsColumnsAndMovesTheCurrentRow)
{
    RowsInMemory rows({"INDATE", "PANAME", "PRICE"},
                      {{"20260315", "홍길동", 1200.5}, {"20260314", "김철수", QVariant()},
                       {"20260313", "이영희", 0}});
    DataGrid grid;
    // Each column lists a name, a title, the source field, a width and an alignment; fields are
    // looked up through fieldIndex, so case does not matter, and the last column's field does not
    // exist.
    grid.setColumns({{"PANAME", "고객명", "paname", 80, Qt::AlignLeft | Qt::AlignVCenter},
                     {"INDATE", "일자", "INDATE", 70, Qt::AlignCenter},
                     {"PRICE", "금액", "PRICE", 60, Qt::AlignRight | Qt::AlignVCenter},
                     {"NONE", "없음", "NO_SUCH_FIELD", 40, Qt::AlignLeft}});
    rows.setCurrentRow(1);
    grid.setRowSource(&rows);

    QAbstractItemModel *model = grid.model();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "고객명");
    EXPECT_EQ(model->index(0, 0).data().toString(), "홍길동");
    EXPECT_EQ(model->index(0, 2).data().toString(), "1200.5");
    EXPECT_EQ(model->index(1, 2).data().toString(), ""); // NULL
    EXPECT_EQ(model->index(0, 3).data().toString(), "");
    EXPECT_EQ(model->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    EXPECT_EQ(grid.columnWidth(0), 80);
    EXPECT_EQ(grid.columnByName("price"), 2);
    EXPECT_EQ(grid.columnByName("X"), -1);
    EXPECT_EQ(grid.currentIndex().row(), 1); // the source's current row

    grid.show();
    // Clicking row 2 must write the new current row back into the source.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(model->index(2, 0)).center());
    EXPECT_EQ(rows.currentRow(), 2);

    // The query ran again with fewer rows.
    rows.rows().removeLast();
    rows.setCurrentRow(0);
    // After the rows shrink from 3 to 2, refresh follows the source's current row, here 0.
    grid.refresh();
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(grid.currentIndex().row(), 0);
}

TEST(DataGrid, TitleClicksGoToTheFormWhichSetsTheSortMarks)
{
    RowsInMemory rows({"A", "B"}, {{"1", "2"}});
    DataGrid grid;
    grid.setColumns({{"A", "가", "A"}, {"B", "나", "B"}});
    grid.setRowSource(&rows);
    grid.show();
    QSignalSpy clicks(&grid, &DataGrid::titleClicked);

    QHeaderView *header = grid.horizontalHeader();
    const QPoint second(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second);
    ASSERT_EQ(clicks.size(), 1);
    // The signal carries the clicked column's index, here 1.
    EXPECT_EQ(clicks[0][0].toInt(), 1);
    // The header shows no mark of its own making.
    EXPECT_EQ(header->sortIndicatorSection(), -1);

    grid.setSortMark(1, DataGrid::SortMark::Descending);
    EXPECT_EQ(header->sortIndicatorSection(), 1);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    // A second click leaves the mark unchanged: only setSortMark changes what the header shows.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder); // still the form's
    grid.setSortMark(1, DataGrid::SortMark::None);
    EXPECT_EQ(header->sortIndicatorSection(), -1);
}

TEST(MemoryGrid, TheCellStylerColoursEachCell)
{
    MemoryGrid grid;
    grid.setColumnTitles({"No", "구분", "약품명"});
    grid.setCells(1, 0, "보험");
    grid.setCells(1, 1, "일반");
    grid.setCells(2, 1, "타이레놀");
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cells(2, 1), "타이레놀");
    // A cell past the last row or column reads as an empty string.
    EXPECT_EQ(grid.cells(5, 5), "");

    const QColor yellow(255, 255, 200);
    // Row 1 holds "일반", not "보험", so every cell of row 1 gets the yellow background, while row 0
    // keeps its own; the column-1 rule colours only text.
    grid.setCellStyler([&grid, yellow](int column, int row, GridCellStyle &style) {
        if (grid.cells(1, row) != "보험")
            style.background = yellow;
        if (column == 1 && style.text != "보험") {
            style.textColor = Qt::red;
            style.bold = true;
        }
    });
    grid.resize(300, 200);
    grid.show();
    grid.clearSelection();
    // With no selection and no current cell, no highlight covers the colour being sampled.
    grid.setCurrentCell(-1, -1);
    EXPECT_EQ(pixelAtCell(&grid, 1, 2), yellow);
    EXPECT_NE(pixelAtCell(&grid, 0, 2), yellow);

    grid.clearRows();
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.columnCount(), 3);
}

TEST(GlowButton, HotAndDisabledLooks)
{
    QPixmap normal(16, 16), hot(16, 16), disabled(16, 16);
    normal.fill(Qt::black);
    hot.fill(Qt::green);
    disabled.fill(Qt::gray);
    GlowButton button;
    button.resize(40, 40);
    button.setPicture(normal);
    button.setHotPicture(hot);
    button.setDisabledPicture(disabled);
    GlowButton::Colors glow;
    // All four glow colours are the same, so the corner pixel checked below does not depend on
    // where it falls in a gradient.
    glow.from = glow.to = glow.mirrorFrom = glow.mirrorTo = QColor(173, 200, 245);
    button.setColors(GlowButton::State::Hot, glow);
    button.show();

    auto look = [&button]() { return button.grab().toImage(); };
    EXPECT_EQ(button.state(), GlowButton::State::Normal);
    EXPECT_EQ(look().pixelColor(20, 20), QColor(Qt::black));

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_EQ(button.state(), GlowButton::State::Hot);
    EXPECT_EQ(look().pixelColor(20, 20), QColor(Qt::green));
    // The centre shows the hot picture, while the corner at (2, 2) shows the glow behind it.
    EXPECT_EQ(look().pixelColor(2, 2), QColor(173, 200, 245));

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    // Disabled is entered from a plain state after the Leave event, and shows the disabled
    // picture.
    button.setEnabled(false);
    EXPECT_EQ(button.state(), GlowButton::State::Disabled);
    EXPECT_EQ(look().pixelColor(20, 20), QColor(Qt::gray));

    // A button shows the hot picture as its normal one (a lit main-bar button).
    button.setEnabled(true);
    // Using the hot picture as the normal one makes the button look lit without hovering.
    button.setPicture(button.hotPicture());
    EXPECT_EQ(look().pixelColor(20, 20), QColor(Qt::green));
}

// Return and the keypad's Enter press a focused button as Space does: down
// while the key is held, one click when it is let go; with another modifier
// they do not press it, and a dialog around it does not take them for its
// default button.
TEST(GlowButton, EnterPressesAFocusedButtonAsSpaceDoes)
{
    QDialog dialog;
    auto *button = new GlowButton(&dialog);
    auto *fallback = new QPushButton(QStringLiteral("default"), &dialog);
    // A default button in the same dialog shows whether the dialog takes Return for itself; its
    // click count must stay 0.
    fallback->setDefault(true);
    button->setGeometry(0, 0, 40, 24);
    fallback->setGeometry(50, 0, 60, 24);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    button->setFocus();
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QSignalSpy defaults(fallback, &QAbstractButton::clicked);

    // Each case names the key, its modifiers and how many clicks its press and release must give;
    // Ctrl+Return must neither press the button nor click it.
    const struct
    {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int clicks;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, 1},
        {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier, 1},
        {"Space", Qt::Key_Space, Qt::NoModifier, 1},
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        clicks.clear();
        QTest::keyPress(button, c.key, c.modifiers);
        // Down only while a key that clicks is held, and no click comes until the release.
        EXPECT_EQ(button->isDown(), c.clicks > 0);
        EXPECT_EQ(clicks.count(), 0);
        QTest::keyRelease(button, c.key, c.modifiers);
        EXPECT_FALSE(button->isDown());
        EXPECT_EQ(clicks.count(), c.clicks);
    }
    EXPECT_EQ(defaults.count(), 0);

    // A held Return clicks once, when it is let go.
    clicks.clear();
    QTest::keyPress(button, Qt::Key_Return);
    for (int i = 0; i < 3; ++i) {
        // The last argument marks an auto-repeat press; none of the three may add a click.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QCoreApplication::sendEvent(button, &repeat);
    }
    QTest::keyRelease(button, Qt::Key_Return);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(defaults.count(), 0);
}
