/*
 * Checks that a DataGrid bound to an AdoQuery shows the query's rows and keeps its current row in
 * step with the query's record, in both directions. The fixture inserts three CD_MONITOR rows,
 * then gives the query the same connection string. The test opens, walks, clicks and reopens the
 * query, and watches the grid's model and current index.
 */
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/widgets/DataGrid.h"
#include "support/HostDriveTest.h"

#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DataGridQueryTest : public HostDriveTest
{
protected:
    void SetUp() override
    {
        HostDriveTest::SetUp();
        // The rows go in through the fixture's own connection before the query is set up, so the
        // query sees them when it is opened.
        QSqlQuery insert(database());
        ASSERT_TRUE(insert.exec(QStringLiteral(
            "INSERT INTO RT_PRES.CD_MONITOR (INDATE, PRESERIAL, PANAME, CFLAG) VALUES"
            " ('20260315', '20260315000001', '김하나', '1'),"
            " ('20260315', '20260315000002', '이두리', '2'),"
            " ('20260315', '20260315000003', '박세나', '3')")));
        query.setConnectionString(connectionString());
    }

    AdoQuery query;
};

} // namespace

TEST_F(DataGridQueryTest, TheGridFollowsTheQueryAndMovesIt)
{
    DataGrid grid;
    grid.setColumns({{"PANAME", "고객명", "PANAME", 80}, {"CFLAG", "상태", "CFLAG", 40}});
    grid.setQuery(&query);
    grid.show();
    // Bound but not yet opened, the query gives the grid no rows.
    EXPECT_EQ(grid.model()->rowCount(), 0);

    // ORDER BY PRESERIAL fixes the order, so model row 1 is the second inserted record.
    ASSERT_TRUE(QueryOpen(&query, "SELECT PANAME, CFLAG FROM RT_PRES..CD_MONITOR ORDER BY PRESERIAL"));
    ASSERT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(grid.model()->index(1, 0).data().toString(), "이두리");
    EXPECT_EQ(grid.currentIndex().row(), 0);

    // The form walks the query: the grid's current row goes along.
    query.next();
    // Two next() calls move from the first record to the third, so the grid's current row goes
    // from 0 to 2.
    query.next();
    EXPECT_EQ(grid.currentIndex().row(), 2);

    // The user clicks a row: it becomes the query's current record.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {},
                      grid.visualRect(grid.model()->index(1, 1)).center());
    // Model row 1 is recNo 2, so recNo counts from 1.
    EXPECT_EQ(query.recNo(), 2);
    EXPECT_EQ(query.fieldByName("PANAME").asString(), "이두리");

    // A statement that returns nothing empties the grid.
    EXPECT_FALSE(QueryOpen(&query, "SELECT PANAME, CFLAG FROM RT_PRES..CD_MONITOR WHERE CFLAG = '9'"));
    EXPECT_EQ(grid.model()->rowCount(), 0);
    query.close();
    EXPECT_EQ(grid.model()->rowCount(), 0);
}
