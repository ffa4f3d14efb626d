#pragma once

#include "display/CustomerDisplay.h"
#include "display/Patronview/PatronviewLayout.h"

#include <QList>

class GridLabel;
class Panel;
class RoundedBox;

// The shared customer display's window, common to its two layouts
// (Tfrm_custom1080, Tfrm_custom720): the clock, the pharmacy's name, the
// latest completion in large type with its announcement, the three
// completions before it, the day's waiting count with the first five waiting
// customers and their state, and a fixed notice, all from the monitor table.
class PatronviewForm : public CustomerDisplay
{
    Q_OBJECT

public:
    static constexpr int kWaitingRows = 5;
    static constexpr int kCompletedRows = 3;

    // The controls that change, by role; each carries its design name.
    GridLabel *clock() const { return m_clock; }
    GridLabel *pharmacyName() const { return m_pharmacy; }
    GridLabel *bigName() const { return m_bigName; }
    GridLabel *honorific() const { return m_honorific; }
    GridLabel *message() const { return m_message; }
    GridLabel *waitingCount() const { return m_waitingCount; }
    // Row n (from 0) of a list.
    GridLabel *completedName(int row) const { return m_completedNames.value(row); }
    GridLabel *completedStatus(int row) const { return m_completedStatuses.value(row); }
    GridLabel *waitingName(int row) const { return m_waitingNames.value(row); }
    GridLabel *waitingStatus(int row) const { return m_waitingStatuses.value(row); }

    void RefreshWaitingList() override;
    // The pharmacy name's double-click: closes the window, which ends the
    // program.
    void wlbl18DblClick();

protected:
    explicit PatronviewForm(const PatronviewLayout &layout, QWidget *parent = nullptr);

    void FirstActivate() override;
    QLabel *clockLabel() const override;
    // Shows the completion in large type, the one before it going into the
    // list of earlier ones, and announces it.
    void callCompletion(const DisplayPoll::CompletedRow &row) override;

private:
    GridLabel *addText(QWidget *parent, const PatronviewLayout::Text &design, bool statusFont = false);
    RoundedBox *addBox(const PatronviewLayout::Box &design);
    Panel *addPanel(QWidget *parent, const PatronviewLayout::Panel &design);
    void addRows(QWidget *parent, const PatronviewLayout::Rows &rows, QList<GridLabel *> &names,
                 QList<GridLabel *> &statuses);
    void clearScreen();
    // The shown completion goes into the list of earlier ones.
    void moveToCompletedList(const QString &name);

    GridLabel *m_clock = nullptr;
    GridLabel *m_pharmacy = nullptr;
    GridLabel *m_bigName = nullptr;
    GridLabel *m_honorific = nullptr;
    GridLabel *m_message = nullptr;
    GridLabel *m_waitingCount = nullptr;
    QList<GridLabel *> m_completedNames;
    QList<GridLabel *> m_completedStatuses;
    QList<GridLabel *> m_waitingNames;
    QList<GridLabel *> m_waitingStatuses;
};
