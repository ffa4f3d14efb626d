/*
 * Opens Patronview's window under a chosen ScreenSize setting and reads its name and status labels
 * back as row texts. open writes the setting before CreatePatronviewForm so that the new form
 * picks up that layout. waitingRows and completedRows pass the form's label accessors to rowsOf,
 * which hands the labels to shownRows.
 */
#include "PatronviewFixture.h"

#include "core/widgets/GridLabel.h"
#include "display/Patronview/PatronviewEntry.h"
#include "display/Patronview/PatronviewForm.h"

PatronviewForm *PatronviewFixture::open(int screenSize)
{
    setFormSetting(QStringLiteral("ScreenSize"), QString::number(screenSize));
    form = CreatePatronviewForm();
    // The factory can return no form, and then nothing is shown.
    if (!form)
        return nullptr;
    EXPECT_TRUE(showWindow(form));
    return form;
}

// Names and statuses are paired by index, so statuses must be at least as long as names. A row
// with both texts empty trims to nothing and is skipped, while one with only "(완료)" is kept as
// "(완료)".
QStringList shownRows(const QList<GridLabel *> &names, const QList<GridLabel *> &statuses)
{
    QStringList rows;
    for (int i = 0; i < names.size(); ++i) {
        const QString text = (names.at(i)->text() + QLatin1Char(' ') + statuses.at(i)->text()).trimmed();
        if (!text.isEmpty())
            rows << text;
    }
    return rows;
}

namespace {

// Takes member-function pointers so that the waiting and completed grids share one loop over rows
// 0 to count-1.
QStringList rowsOf(const PatronviewForm *form, int count, GridLabel *(PatronviewForm::*name)(int) const,
                   GridLabel *(PatronviewForm::*status)(int) const)
{
    QList<GridLabel *> names;
    QList<GridLabel *> statuses;
    for (int i = 0; i < count; ++i) {
        names << (form->*name)(i);
        statuses << (form->*status)(i);
    }
    return shownRows(names, statuses);
}

} // namespace

QStringList PatronviewFixture::waitingRows() const
{
    return rowsOf(form, PatronviewForm::kWaitingRows, &PatronviewForm::waitingName,
                  &PatronviewForm::waitingStatus);
}

QStringList PatronviewFixture::completedRows() const
{
    return rowsOf(form, PatronviewForm::kCompletedRows, &PatronviewForm::completedName,
                  &PatronviewForm::completedStatus);
}
