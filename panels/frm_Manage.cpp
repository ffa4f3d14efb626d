/*
 * Shows a weekly sales chart in a window of its own. A row of start date, end date and search
 * button sits above a bar chart that compares a Monday-to-Sunday week with the week before.
 * setWeekOf snaps the start date to Monday, sets the end date six days later and remembers that
 * Monday in m_weekStart. The search button runs the same grouped statement on qry1 for the chosen
 * week and on qry2 for the week seven days earlier. Each result becomes seven daily bars in
 * thousands, and the finished chart is swapped into the view. FormOpen_Manage creates the window
 * once, centers it and shows it with an empty chart.
 */
#include "panels/frm_Manage.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/platform/Clock.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/Panel.h"
#include "panels/PeriodControls.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QScreen>
#include <QShowEvent>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

// Null until FormOpen_Manage first creates the window, and null again once it is destroyed.
QPointer<Tfrm_Manage> frm_Manage;

namespace {

constexpr int kClientWidth = 712;
constexpr int kClientHeight = 498;
constexpr int kAxisSize = 60;
// Monday to Sunday, the order in which appendWeek fills its seven values, since every week starts
// on a Monday.
const char *const kWeekdays[] = {"월", "화", "수", "목", "금", "토", "일"};

// A bar set in a colour that runs, left to right, into its darker shade.
QBarSet *weekSet(const QString &label, const QColor &color)
{
    auto *set = new QBarSet(label);
    // The gradient runs across the width of each bar within its own bounding box, so every bar
    // gets the same shading whatever its height.
    QLinearGradient gradient(0, 0.5, 1, 0.5);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, color);
    gradient.setColorAt(1, DarkenColor(color, 35));
    set->setBrush(gradient);
    set->setPen(QPen(DarkenColor(color, 35)));
    set->setColor(color);
    return set;
}

// The seven values of the week starting at `first`, taken in date order
// from the query's rows; a day without a row is 0.
void appendWeek(QBarSet *set, AdoQuery *query, const QDate &first)
{
    const int dateField = query->columnIndex(QStringLiteral("INDATE"));
    const int totalField = query->columnIndex(QStringLiteral("PRICE_T"));
    // One cursor walks the rows while the days advance. This needs rows ordered by date with at
    // most one per day, as the GROUP BY and ORDER BY give. For example, rows for only Tuesday and
    // Thursday give 0, Tuesday/1000, 0, Thursday/1000, 0, 0, 0.
    int row = 0;
    for (int i = 0; i < 7; ++i) {
        const QString day = hostDateText(first.addDays(i));
        if (row < query->recordCount() && query->value(row, dateField).toString().trimmed() == day) {
            // Dividing by 1000 makes the chart read in thousands.
            set->append(query->value(row, totalField).toDouble() / 1000.0);
            ++row;
        } else {
            set->append(0);
        }
    }
}

bool hasRows(const AdoQuery *query)
{
    // A failed select and an empty one count the same: that week gets no bar set.
    return query->isActive() && query->recordCount() > 0;
}

} // namespace

QColor DarkenColor(const QColor &Color, int Percent)
{
    const QColor rgb = Color.toRgb();
    // Each channel loses its own share, rounded. With Percent 35, a red of 255 becomes 255 -
    // qRound(89.25) = 166, so Qt::red (255,0,0) turns into (166,0,0).
    const auto darker = [Percent](int channel) { return channel - qRound(channel * Percent / 100.0); };
    return QColor(darker(rgb.red()), darker(rgb.green()), darker(rgb.blue()));
}

bool RunSelect(AdoQuery *Query, const QString &Sql)
{
    // Closing first lets the same query object take new SQL and open again; the result of open is
    // returned.
    Query->close();
    Query->setSql(Sql);
    return Query->open();
}

QChart *EmptyChart()
{
    auto *chart = new QChart();
    QFont title = chart->titleFont();
    title.setBold(true);
    title.setPointSize(30);
    chart->setTitleFont(title);
    chart->setTitle(QStringLiteral(" "));
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    return chart;
}

void ResetChart(QChartView *View)
{
    if (!View)
        return;
    // setChart releases the previous chart without deleting it, so it is deleted here after the
    // swap.
    QChart *previous = View->chart();
    View->setChart(EmptyChart());
    delete previous;
}

QString Tfrm_Manage::weekStatement()
{
    // Rows from both tables are summed per INDATE over the period bound to :d1 and :d2. PS_MAIN
    // adds S_FASTMON to PRICE_T, and the amounts are cast to BIGINT before adding. UNION ALL keeps
    // equal rows from both tables, so none is dropped before the sum.
    return QStringLiteral(
        " SELECT INDATE, SUM(PRICE_T) AS PRICE_T FROM ( "
        "   SELECT INDATE, CAST(PRICE_T AS BIGINT) + CAST(S_FASTMON AS BIGINT) AS PRICE_T "
        "     FROM RT_PRES..PS_MAIN WHERE INDATE BETWEEN :d1 AND :d2 "
        "   UNION ALL "
        "   SELECT INDATE, CAST(PRICE_T AS BIGINT) AS PRICE_T "
        "     FROM RT_PRES..INS_COMPOS WHERE INDATE BETWEEN :d1 AND :d2 "
        " ) AS T GROUP BY INDATE ORDER BY INDATE ");
}

QDate Tfrm_Manage::MondayOf(const QDate &date)
{
    // dayOfWeek runs from 1 for Monday to 7 for Sunday, so a Wednesday moves back 2 days and a
    // Sunday back 6, both landing on the Monday of the same week.
    return date.addDays(1 - date.dayOfWeek());
}

Tfrm_Manage::Tfrm_Manage()
    : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frm_Manage"));
    setWindowTitle(QStringLiteral("경영통계"));
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, Qt::white);
    setPalette(look);
    resize(kClientWidth, kClientHeight);
    createControls();
}

Tfrm_Manage::~Tfrm_Manage()
{
    // The date box loses the focus as the window's children go and tells
    // so; the window being destroyed must not take it.
    if (dtp1)
        dtp1->disconnect(this);
}

void Tfrm_Manage::createControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    pgc1->setDocumentMode(true);
    outer->addWidget(pgc1);
    ts1 = new QWidget(pgc1);
    ts1->setObjectName(QStringLiteral("ts1"));
    ts2 = new QWidget(pgc1);
    ts2->setObjectName(QStringLiteral("ts2"));
    pgc1->addTab(ts1, QStringLiteral("ts1"));
    pgc1->addTab(ts2, QStringLiteral("ts2"));

    auto *page = new QVBoxLayout(ts1);
    page->setContentsMargins(8, 8, 8, 8);
    page->setSpacing(6);
    pnl3 = makeToolRow(ts1, "pnl3", 26);
    const PeriodRow period = makePeriodRow(pnl3, "lbl27", QStringLiteral("주간 시작일"), QStringLiteral("주간 종료일"),
                                           QSize(110, 24));
    dtp1 = period.from;
    lbl27 = period.tilde;
    dtp2 = period.to;
    btn2 = period.search;
    page->addWidget(pnl3);

    AdvGDIPChartView1 = new QChartView(EmptyChart(), ts1);
    AdvGDIPChartView1->setObjectName(QStringLiteral("AdvGDIPChartView1"));
    AdvGDIPChartView1->setAccessibleName(QStringLiteral("경영통계"));
    AdvGDIPChartView1->setMinimumSize(633, 300);
    AdvGDIPChartView1->setRenderHint(QPainter::Antialiasing);
    page->addWidget(AdvGDIPChartView1, 1);

    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));
    qry2 = new AdoQuery(this);
    qry2->setObjectName(QStringLiteral("qry2"));

    // A pick in the drop-down calendar takes the week of the picked day.
    connect(dtp1->calendarWidget(), &QCalendarWidget::clicked, this, &Tfrm_Manage::dtp1CloseUp);
    connect(dtp1->calendarWidget(), &QCalendarWidget::activated, this, &Tfrm_Manage::dtp1CloseUp);
    // A typed date takes effect only when editing finishes; followTypedWeek then snaps it to its
    // Monday.
    connect(dtp1, &QDateEdit::editingFinished, this, &Tfrm_Manage::followTypedWeek);
    connect(btn2, &QAbstractButton::clicked, this, &Tfrm_Manage::btn2Click);
}

void Tfrm_Manage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a show the program asks for resets the week; a spontaneous one sent by the window
    // system keeps the dates.
    if (!event->spontaneous())
        FormShow();
}

void Tfrm_Manage::FormShow()
{
    setWeekOf(Clock::today());
}

void Tfrm_Manage::setWeekOf(const QDate &date)
{
    // m_weekStart is the Monday that followTypedWeek compares with, to tell a typed date from the
    // one set here.
    m_weekStart = MondayOf(date);
    dtp1->setDate(m_weekStart);
    dtp2->setDate(m_weekStart.addDays(6));
}

void Tfrm_Manage::dtp1CloseUp(const QDate &picked)
{
    // An invalid date from the calendar falls back to the date already in dtp1.
    setWeekOf(picked.isValid() ? picked : dtp1->date());
}

void Tfrm_Manage::followTypedWeek()
{
    // Only a date other than the stored Monday is snapped, so a start that is already that Monday
    // is left as it is.
    if (dtp1->date() != m_weekStart)
        setWeekOf(dtp1->date());
}

void Tfrm_Manage::btn2Click()
{
    LoadWeekChart();
}

void Tfrm_Manage::LoadWeekChart()
{
    // A date typed into dtp1 and not yet taken (the button takes no focus).
    followTypedWeek();
    QChart *chart = EmptyChart();

    const QDate first = dtp1->date();
    const QDate last = dtp2->date();
    const QString sql = weekStatement();
    bindPeriod(qry1, first, last);
    // qry2 gets the same period moved back seven days, the week before, and both run the same
    // statement.
    bindPeriod(qry2, first.addDays(-7), last.addDays(-7));
    RunSelect(qry1, sql);
    RunSelect(qry2, sql);

    // The chart is built whole before the view takes it, so it draws once.
    auto *series = new QBarSeries();
    QStringList labels;
    // The labels are built at every search but shown only along with the this-week series.
    for (int i = 0; i < 7; ++i)
        labels << QString::fromUtf8(kWeekdays[i]) + QLatin1Char('(')
                      + first.addDays(i).toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(')');
    const bool thisWeek = hasRows(qry1);
    if (thisWeek) {
        QBarSet *set = weekSet(QStringLiteral("금주"), QColor(Qt::red));
        appendWeek(set, qry1, first);
        series->append(set);
    }
    if (hasRows(qry2)) {
        QBarSet *set = weekSet(QStringLiteral("전주"), QColor(Qt::yellow));
        appendWeek(set, qry2, first.addDays(-7));
        series->append(set);
    }

    // When neither week has rows, the unused series is deleted and the view gets the empty chart.
    if (series->count() == 0) {
        delete series;
    } else {
        chart->addSeries(series);
        auto *days = new QBarCategoryAxis();
        days->append(labels);
        days->setLabelsAngle(-45);
        days->setTruncateLabels(false);
        // Only the this-week series shows the days; the week before alone
        // has no labels.
        days->setLabelsVisible(thisWeek);
        days->setTitleText(QString());
        days->setGridLineVisible(false);
        chart->addAxis(days, Qt::AlignBottom);
        series->attachAxis(days);

        // A common range from zero up to the highest bar of both weeks.
        double highest = 0;
        for (const QBarSet *set : series->barSets())
            for (int i = 0; i < set->count(); ++i)
                highest = qMax(highest, set->at(i));
        auto *amounts = new QValueAxis();
        // With every bar at 0 the range becomes 0 to 1, so the axis never gets an empty range
        // before applyNiceNumbers rounds it.
        amounts->setRange(0, highest > 0 ? highest : 1);
        amounts->applyNiceNumbers();
        amounts->setLabelFormat(QStringLiteral("%g"));
        amounts->setTitleText(QString());
        chart->addAxis(amounts, Qt::AlignLeft);
        series->attachAxis(amounts);
        // kAxisSize / 6 is 10, so the chart gets 10 on the left, right and bottom and none at the
        // top.
        chart->setMargins(QMargins(kAxisSize / 6, 0, kAxisSize / 6, kAxisSize / 6));
    }

    // As in ResetChart, the old chart is deleted only after the view holds the new one.
    QChart *previous = AdvGDIPChartView1->chart();
    AdvGDIPChartView1->setChart(chart);
    delete previous;
}

void FormOpen_Manage()
{
    // The window and its connection strings are set up once; later calls reuse them.
    if (!frm_Manage) {
        frm_Manage = new Tfrm_Manage();
        frm_Manage->qry1->setConnectionString(DbConnString);
        frm_Manage->qry2->setConnectionString(DbConnString);
    }
    // Each open moves the window to the center of the primary screen and keeps its frame size.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect place = frm_Manage->frameGeometry();
        place.moveCenter(screen->geometry().center());
        frm_Manage->move(place.topLeft());
    }
    // The chart is emptied at every open, so no earlier result shows until the button is pressed
    // again.
    ResetChart(frm_Manage->AdvGDIPChartView1);
    frm_Manage->show();
    frm_Manage->raise();
}
