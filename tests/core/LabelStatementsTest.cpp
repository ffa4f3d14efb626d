// The label print's statements, as the host's server takes them, run for
// real on the embedded engine through the translator, on a prescription of
// internal tablets, a syrup and external drugs.
#include "core/db/AdoQuery.h"
#include "core/db/QueryRoutines.h"
#include "core/host/LabelStatements.h"
#include "support/HostDriveTest.h"
#include "support/LabelRows.h"
#include "support/PrescriptionRows.h"
#include "support/QueryTexts.h"
#include "support/QStringPrinter.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

const QString kSerial = QStringLiteral("20260315000001");

class LabelStatementsTest : public HostDriveTest
{
protected:
    void SetUp() override
    {
        HostDriveTest::SetUp();
        query.setConnectionString(connectionString());
        rows().customers();
        PrescriptionRows::Prescription p;
        p.serial = kSerial;
        p.cuscode = QStringLiteral("C1");
        rows().prescription(p);
        LabelRows::drugs(rows());
        LabelRows::lines(rows(), kSerial);
    }

    PrescriptionRows rows() { return PrescriptionRows(database()); }
    // The rows of a statement, each as its fields' texts joined by '|',
    // "NULL" for a null field.
    QStringList run(const QString &sql, const QVariantHash &values)
    {
        return queryRowTexts(query, sql, values, QStringLiteral("NULL"));
    }
    QStringList groups(const char *byUsage)
    {
        return run(LabelStatements::dosageGroups(QString::fromLatin1(byUsage)),
                   {{LabelStatements::serialParameter(), kSerial}});
    }

    AdoQuery query;
};

} // namespace

TEST_F(LabelStatementsTest, DosageGroupsByUsageOffJoinLinesOfTheSameUseTimesDaysUsageAndEfficacy)
{
    // NAMECNT|ETCNAME|TAKE_MEDI|EFFCT|QUAN|QUAN_TIME|DAYS|INOUT_GUBUN, the
    // most days first; the efficacy is the largest non-empty text.
    EXPECT_EQ(groups("0"), (QStringList{
                               "1|위장정|취침 전|위장보호|NULL|2|14|내복약",
                               "1|아세펜정500mg|식후 30분|해열진통|NULL|3|7|내복약",
                               "2|록소펜정60mg|식후 30분||NULL|3|5|내복약",
                               "1|코푸시럽|식후 30분||NULL|3|4|내복약",
                               "1|베타손크림|환부에 바름|피부염|NULL|2|3|외용약",
                               "1|무피연고|환부에 바름||NULL|1|2|외용약",
                           }));
}

TEST_F(LabelStatementsTest, DosageGroupsByUsageOnPutSyrupsAndEachExternalDrugApart)
{
    // The union's QUAN is NULL for tablets and a whole number for syrups and
    // external drugs; the external usage is the strength without its unit.
    // 베타손크림 has three guidance rows, one of them empty: one row, with
    // the largest text.
    EXPECT_EQ(groups("1"), (QStringList{
                               "1|위장정|취침 전||NULL|2|14|내복약",
                               "1|아세펜정500mg|식후 30분||NULL|3|7|내복약",
                               "2|록소펜정60mg|식후 30분||NULL|3|5|내복약",
                               "1|코푸시럽|식후 30분|S|5|3|4|시럽제",
                               "1|베타손크림|0.05|피부염|1|2|3|외용약",
                               "1|무피연고|10||2|1|2|외용약",
                           }));
    // Any other flag has no statement.
    EXPECT_TRUE(LabelStatements::dosageGroups(QStringLiteral("2")).isEmpty());
    EXPECT_TRUE(LabelStatements::dosageGroups(QString()).isEmpty());
}

TEST_F(LabelStatementsTest, SheetLinesComeInLineOrderWithoutNumbersForExternalLines)
{
    EXPECT_EQ(run(LabelStatements::sheetLines(), {{LabelStatements::serialParameter(), kSerial}}),
              (QStringList{
                  "아세펜정500mg|식후 30분||1|3|7|내복약",
                  "록소펜정60mg|식후 30분||1|3|5|내복약",
                  "레바미정100mg|식후 30분||2|3|5|내복약",
                  "코푸시럽|식후 30분|S|5.5|3|4|시럽",
                  "위장정|취침 전||0.5|2|14|내복약",
                  "베타손크림|환부에 바름|O|NULL|NULL|NULL|외용약",
                  "무피연고|환부에 바름|O|NULL|NULL|NULL|외용약",
              }));
}

TEST_F(LabelStatementsTest, ALabelRowIsMadeFromTheDrugMasterAndReadBack)
{
    const QVariantHash d4{{LabelStatements::drugParameter(), QStringLiteral("D4")}};
    EXPECT_TRUE(run(LabelStatements::labelRow(), d4).isEmpty());
    EXPECT_EQ(run(LabelStatements::drugStrength(), d4), QStringList{"베타손크림|0.05"});
    // A drug without a strength has an empty one.
    EXPECT_EQ(run(LabelStatements::drugStrength(), {{LabelStatements::drugParameter(), QStringLiteral("D5")}}),
              QStringList{"위장정|"});

    query.clearBindings();
    query.bindValue(LabelStatements::drugParameter(), QStringLiteral("D4"));
    query.bindValue(LabelStatements::drugNameParameter(), QStringLiteral("베타손크림"));
    query.bindValue(LabelStatements::strengthParameter(), QStringLiteral("0.05"));
    ASSERT_TRUE(QueryExec(&query, LabelStatements::insertLabelRow())) << query.lastError().toStdString();
    EXPECT_EQ(run(LabelStatements::labelRow(), d4), QStringList{"D4|베타손크림|0.05|||0|0"});
}
