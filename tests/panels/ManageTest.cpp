// The weekly statistics window on two weeks of daily totals: the week's
// dates, the two bar series with their values, labels and colours, weeks
// without prescriptions, a week typed into the date box mid-week.
#include "PanelDriveTest.h"

#include "core/db/AdoQuery.h"
#include "core/widgets/GlowButton.h"
#include "panels/frm_Manage.h"
#include "support/FakeClock.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QLinearGradient>
#include <QTest>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

const QDate kWednesday(2026, 3, 11);

class ManageTest : public PanelDriveTest
{
protected:
    void SetUp() override
    {
        PanelDriveTest::SetUp();
        // This week (Monday 9 March): Monday 1,234,567 won of a prescription
        // and a direct sale; Thursday two prescriptions and a composition
        // record. The week before: Wednesday a composition record only.
        exec(QStringLiteral("INSERT INTO RT_PRES.PS_MAIN (PRESERIAL, INDATE, PRICE_T, S_FASTMON) VALUES"
                                 " ('20260309000001', '20260309', 1200000, 0),"
                                 " ('20260309000002', '20260309', 0, 34567),"
                                 " ('20260312000001', '20260312', 10000, 0),"
                                 " ('20260312000002', '20260312', 0, 5000),"
                                 " ('20260316000001', '20260316', 99000, 0)"));
        exec(QStringLiteral("INSERT INTO RT_PRES.INS_COMPOS (INDATE, PRICE_T) VALUES"
                                 " ('20260312', 3000), ('20260304', 7000)"));
    }
    void TearDown() override
    {
        delete frm_Manage.data();
        PanelDriveTest::TearDown();
    }

    Tfrm_Manage *open()
    {
        FormOpen_Manage();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frm_Manage));
        return frm_Manage;
    }
    QChart *chart() const { return frm_Manage->AdvGDIPChartView1->chart(); }
    QList<QBarSet *> sets() const
    {
        const QList<QAbstractSeries *> series = chart()->series();
        if (series.isEmpty())
            return {};
        return static_cast<QBarSeries *>(series.first())->barSets();
    }
    static QList<double> values(const QBarSet *set)
    {
        QList<double> list;
        for (int i = 0; i < set->count(); ++i)
            list << set->at(i);
        return list;
    }
    QStringList labels() const
    {
        for (QAbstractAxis *axis : chart()->axes(Qt::Horizontal))
            if (auto *days = qobject_cast<QBarCategoryAxis *>(axis))
                return days->categories();
        return {};
    }
    bool labelsShown() const
    {
        const QList<QAbstractAxis *> axes = chart()->axes(Qt::Horizontal);
        return !axes.isEmpty() && axes.first()->labelsVisible();
    }
    static QList<QColor> gradientOf(const QBarSet *set)
    {
        const QGradient *gradient = set->brush().gradient();
        if (!gradient)
            return {};
        QList<QColor> colors;
        for (const QGradientStop &stop : gradient->stops())
            colors << stop.second;
        return colors;
    }

    FakeClock clock{QDateTime(kWednesday, QTime(12, 0))};
};

} // namespace

TEST_F(ManageTest, OpensOnTheWeekOfTodayWithAnEmptyChart)
{
    open();
    EXPECT_EQ(frm_Manage->windowTitle(), "경영통계");
    EXPECT_EQ(frm_Manage->dtp1->date(), QDate(2026, 3, 9));
    EXPECT_EQ(frm_Manage->dtp2->date(), QDate(2026, 3, 15));
    EXPECT_TRUE(chart()->series().isEmpty());
    EXPECT_EQ(chart()->title(), " ");
    EXPECT_TRUE(chart()->titleFont().bold());

    // A Sunday belongs to the week that began six days before.
    frm_Manage->close();
    clock.set(QDateTime(QDate(2026, 3, 15), QTime(12, 0)));
    Tfrm_Manage *first = frm_Manage;
    open();
    EXPECT_EQ(frm_Manage.data(), first);
    EXPECT_EQ(frm_Manage->dtp1->date(), QDate(2026, 3, 9));
    EXPECT_EQ(frm_Manage->dtp2->date(), QDate(2026, 3, 15));
}

TEST_F(ManageTest, TheChartShowsTheWeekAgainstTheWeekBeforeInThousands)
{
    open();
    QTest::mouseClick(frm_Manage->btn2, Qt::LeftButton);
    const QList<QBarSet *> weeks = sets();
    ASSERT_EQ(weeks.size(), 2);
    EXPECT_EQ(values(weeks[0]), (QList<double>{1234.567, 0, 0, 18, 0, 0, 0}));
    EXPECT_EQ(values(weeks[1]), (QList<double>{0, 0, 7, 0, 0, 0, 0}));
    EXPECT_EQ(labels(), (QStringList{"월(2026-03-09)", "화(2026-03-10)", "수(2026-03-11)", "목(2026-03-12)",
                                     "금(2026-03-13)", "토(2026-03-14)", "일(2026-03-15)"}));
    EXPECT_TRUE(labelsShown());
    EXPECT_EQ(chart()->axes(Qt::Horizontal).first()->labelsAngle(), -45);
    // Red and yellow, each running into its shade darkened by 35.
    EXPECT_EQ(gradientOf(weeks[0]), (QList<QColor>{QColor(255, 0, 0), QColor(166, 0, 0)}));
    EXPECT_EQ(gradientOf(weeks[1]), (QList<QColor>{QColor(255, 255, 0), QColor(166, 166, 0)}));
    // A common range from zero over both weeks.
    const auto *amounts = qobject_cast<QValueAxis *>(chart()->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(amounts);
    EXPECT_EQ(amounts->min(), 0);
    EXPECT_GE(amounts->max(), 1234.567);

    // Opened again, the chart is empty until the button builds it.
    frm_Manage->close();
    open();
    EXPECT_TRUE(chart()->series().isEmpty());
}

TEST_F(ManageTest, AWeekWithoutPrescriptionsGetsNoSeries)
{
    open();
    // The week of 2 March: the week before has nothing, so one series, and
    // without the day labels, which only the this-week series carries.
    frm_Manage->dtp1CloseUp(QDate(2026, 3, 19));
    EXPECT_EQ(frm_Manage->dtp1->date(), QDate(2026, 3, 16));
    frm_Manage->dtp1CloseUp(QDate(2026, 3, 4));
    EXPECT_EQ(frm_Manage->dtp1->date(), QDate(2026, 3, 2));
    EXPECT_EQ(frm_Manage->dtp2->date(), QDate(2026, 3, 8));
    frm_Manage->btn2Click();
    ASSERT_EQ(sets().size(), 1);
    EXPECT_EQ(values(sets()[0]), (QList<double>{0, 0, 7, 0, 0, 0, 0}));
    EXPECT_EQ(gradientOf(sets()[0]).value(0), QColor(255, 0, 0));

    // The week of 16 March against this one.
    frm_Manage->dtp1CloseUp(QDate(2026, 3, 22));
    frm_Manage->btn2Click();
    ASSERT_EQ(sets().size(), 2);
    EXPECT_EQ(values(sets()[0]), (QList<double>{99, 0, 0, 0, 0, 0, 0}));

    // Neither week has any: no series at all, not fourteen zero bars.
    frm_Manage->dtp1CloseUp(QDate(2026, 1, 7));
    frm_Manage->btn2Click();
    EXPECT_TRUE(chart()->series().isEmpty());
}

TEST_F(ManageTest, ADateTypedMidWeekStartsTheWeekOnItsMonday)
{
    open();
    frm_Manage->activateWindow();
    frm_Manage->dtp1->setFocus();
    // Typed over the whole date: 2026-03-11, a Wednesday.
    frm_Manage->dtp1->selectAll();
    QTest::keyClicks(frm_Manage->dtp1, QStringLiteral("2026-03-11"));
    ASSERT_EQ(frm_Manage->dtp1->date(), kWednesday);
    // The button takes no focus, so the box has not finished its editing.
    QTest::mouseClick(frm_Manage->btn2, Qt::LeftButton);
    EXPECT_EQ(frm_Manage->dtp1->date(), QDate(2026, 3, 9));
    EXPECT_EQ(frm_Manage->dtp2->date(), QDate(2026, 3, 15));
    EXPECT_EQ(labels().value(0), "월(2026-03-09)");
    ASSERT_EQ(sets().size(), 2);
    EXPECT_EQ(values(sets()[0]).value(3), 18);

    // A pick in the calendar takes the week of the picked day.
    emit frm_Manage->dtp1->calendarWidget()->clicked(QDate(2026, 3, 5));
    EXPECT_EQ(frm_Manage->dtp1->date(), QDate(2026, 3, 2));
    EXPECT_EQ(frm_Manage->dtp2->date(), QDate(2026, 3, 8));
}

TEST_F(ManageTest, AnEndDateChangedByHandOnlyNarrowsTheQuery)
{
    open();
    frm_Manage->dtp2->setDate(QDate(2026, 3, 11));
    frm_Manage->btn2Click();
    // Thursday lies outside the query; the seven days still start at dtp1.
    EXPECT_EQ(frm_Manage->dtp2->date(), QDate(2026, 3, 11));
    ASSERT_EQ(sets().size(), 2);
    EXPECT_EQ(values(sets()[0]), (QList<double>{1234.567, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(labels().value(6), "일(2026-03-15)");
}

TEST(DarkenColorTest, EachChannelLosesItsShare)
{
    const struct
    {
        QColor color;
        int percent;
        QColor darker;
    } cases[] = {
        {QColor(255, 0, 0), 35, QColor(166, 0, 0)},
        {QColor(255, 255, 0), 35, QColor(166, 166, 0)},
        {QColor(100, 200, 50), 50, QColor(50, 100, 25)},
        {QColor(101, 3, 1), 50, QColor(50, 1, 0)},
        {QColor(10, 20, 30), 0, QColor(10, 20, 30)},
        {QColor(255, 255, 255), 100, QColor(0, 0, 0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DarkenColor(c.color, c.percent), c.darker) << c.color.name().toStdString() << " " << c.percent;
}
