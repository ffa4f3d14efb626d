#pragma once

#include <QDate>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

class AdoQuery;
class DataGrid;
class GlowButton;
class Panel;
class QDateEdit;
class QLabel;
class QWidget;
struct DataGridColumn;

// The controls the panels' period rows share: date pickers with a calendar
// drop-down, and the search button, whose pictures carry the wording "조회"
// (drawn at run time in the look of the main bar's buttons).

// The normal, hot (the mouse over it) or disabled picture of a search button.
QPixmap searchButtonPicture(const QSize &size, bool hot, bool enabled = true);
// Gives a glow button the three pictures, the hand cursor and the wording as
// its accessible name.
void setSearchButtonPictures(GlowButton *button);

// A white tool row of a panel, of that name and height.
Panel *makeToolRow(QWidget *parent, const char *name, int height);

// A date picker (date only, "yyyy-MM-dd", with its calendar) of that name
// and size, its wording as accessible name.
QDateEdit *makeDatePicker(QWidget *parent, const char *name, const QString &wording, const QSize &size);

// A row of a period: from, "~", to and the search button (85 x 24), left
// to right in `row`, which it lays out.
struct PeriodRow
{
    QDateEdit *from = nullptr;
    QLabel *tilde = nullptr;
    QDateEdit *to = nullptr;
    GlowButton *search = nullptr;
};
PeriodRow makePeriodRow(QWidget *row, const char *tildeName, const QString &fromWording, const QString &toWording,
                        const QSize &pickerSize);

// The list grid of a period panel, of that name, tag and wording: whole rows
// chosen one at a time, header sections the user can widen, a header 21
// pixels high, rows 18, and those columns.
DataGrid *makeListGrid(QWidget *parent, const char *name, int tag, const QString &wording,
                       const QList<DataGridColumn> &columns);

// A day as the host's tables hold it, 'YYYYMMDD'.
QString hostDateText(const QDate &date);
// Binds the first and last day of a period as ":d1" and ":d2", the names
// the panels' period statements use.
void bindPeriod(AdoQuery *query, const QDate &from, const QDate &to);
