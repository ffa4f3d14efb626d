#pragma once

#include <QColor>
#include <QDate>
#include <QPointer>
#include <QWidget>

class AdoQuery;
class GlowButton;
class Panel;
class QChart;
class QChartView;
class QDateEdit;
class QLabel;
class QTabWidget;

// The weekly statistics ("경영통계"): the pharmacy's daily totals of one
// week, Monday to Sunday, against those of the week before, as two bar
// series in thousands of won. An ordinary window, not docked, created once
// and kept; closing hides it. The chart is emptied at every open and built
// only by the search button, whole, before it is shown.
class Tfrm_Manage : public QWidget
{
    Q_OBJECT

public:
    Tfrm_Manage();
    ~Tfrm_Manage() override;

    // Fills the chart for the week of dtp1 (and the query range dtp1..dtp2).
    void LoadWeekChart();

    // The daily totals of a range (":d1", ":d2"), one row per date that has
    // any, INDATE ascending, the total as PRICE_T: the prescriptions' totals
    // and direct sales and the composition records' totals, summed as 64-bit
    // integers.
    static QString weekStatement();

    // The Monday on or before a date.
    static QDate MondayOf(const QDate &date);

    // The handlers, callable as the controls call them.
    void FormShow();
    void dtp1CloseUp(const QDate &picked);
    void btn2Click();

    QTabWidget *pgc1 = nullptr;
    QWidget *ts1 = nullptr;
    QWidget *ts2 = nullptr;
    Panel *pnl3 = nullptr;
    QDateEdit *dtp1 = nullptr;
    QLabel *lbl27 = nullptr;
    QDateEdit *dtp2 = nullptr;
    GlowButton *btn2 = nullptr;
    QChartView *AdvGDIPChartView1 = nullptr;
    AdoQuery *qry1 = nullptr;
    AdoQuery *qry2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void createControls();
    // dtp1 := the Monday of the date, dtp2 := six days later.
    void setWeekOf(const QDate &date);
    // A date entered into dtp1 other than by its calendar also moves it to
    // its Monday, so that the weekday labels match the dates.
    void followTypedWeek();

    QDate m_weekStart;
};

// Empties the chart of a chart view: one pane with a blank bold title, no
// series, no axis texts, no axis lines.
void ResetChart(QChartView *View);
// The empty chart ResetChart shows.
QChart *EmptyChart();
// The colour with each of red, green and blue reduced by Percent of itself
// (rounded to the nearest); red darkened by 35 gives (166, 0, 0).
QColor DarkenColor(const QColor &Color, int Percent);
// Runs a statement on a query: true unless it fails (an empty result also
// gives true).
bool RunSelect(AdoQuery *Query, const QString &Sql);

// The window of the program; null until it is first opened.
extern QPointer<Tfrm_Manage> frm_Manage;

// Creates the window at its first call; every call centres it on the
// screen, empties its chart and shows it.
void FormOpen_Manage();
