/*
 * Builds the shared customer display's window from a PatronviewLayout, keeps the labels that
 * change and fills them as the poll reports. The constructor nests boxes, panels and labels in the
 * design's order. FirstActivate starts the day and the poll, then clears every changing label.
 * Each completion first moves the big name already shown into the three-row completed list, then
 * shows and announces the new one. RefreshWaitingList hands the waiting labels to the base class.
 */
#include "display/Patronview/PatronviewForm.h"

#include "core/host/MonitorTable.h"
#include "core/widgets/GridLabel.h"
#include "core/widgets/Panel.h"
#include "core/widgets/RoundedBox.h"
#include "display/DisplayDesign.h"
#include "display/DisplayPoll.h"
#include "display/VoiceAnnouncer.h"

namespace {

const QString kHonorific = QStringLiteral("님");
const QString kDone = QStringLiteral("(완료)");

} // namespace

PatronviewForm::PatronviewForm(const PatronviewLayout &layout, QWidget *parent)
    : CustomerDisplay(layout.formName, layout.caption, parent)
{
    // The window sits at the screen's top-left corner and cannot be resized; the 720 design, for
    // example, gives 1280x720.
    setGeometry(QRect(QPoint(0, 0), layout.clientSize));
    setFixedSize(layout.clientSize);
    DisplayControls::setColors(this, Qt::black);

    m_clock = addText(this, layout.clock);
    m_pharmacy = addText(this, layout.pharmacy);

    // The box holds one panel and the panel holds the labels, so the label places in the design
    // are relative to the panel.
    RoundedBox *completion = addBox(layout.completionBox);
    Panel *completionPanel = addPanel(completion, layout.completionPanel);
    m_bigName = addText(completionPanel, layout.bigName);
    m_honorific = addText(completionPanel, layout.honorific);
    m_message = addText(completionPanel, layout.message);

    RoundedBox *list = addBox(layout.listBox);
    Panel *completed = addPanel(list, layout.completedPanel);
    addText(completed, layout.completedHeader);
    // The lists are filled top row first, so index 0 of m_completedNames is the top row;
    // moveToCompletedList depends on this order.
    addRows(completed, layout.completedRows, m_completedNames, m_completedStatuses);
    Panel *waiting = addPanel(list, layout.waitingPanel);
    m_waitingCount = addText(waiting, layout.waitingCount);
    addRows(waiting, layout.waitingRows, m_waitingNames, m_waitingStatuses);

    RoundedBox *notice = addBox(layout.noticeBox);
    Panel *noticePanel = addPanel(notice, layout.noticePanel);
    addText(noticePanel, layout.notice1);
    addText(noticePanel, layout.notice2);

    // wlbl1MouseDown: the clock always drags the window.
    addDragHandle(m_clock);
    // This is set in the 1080 design and not in the 720 one.
    if (layout.backgroundAndNameDrag) {
        addDragHandle(this);
        addDragHandle(m_pharmacy);
    }
    setSnapsToScreenEdges(layout.snapsToScreenEdges);
    onDoubleClick(m_pharmacy, [this] { wlbl18DblClick(); });
}

GridLabel *PatronviewForm::addText(QWidget *parent, const PatronviewLayout::Text &design, bool statusFont)
{
    return DisplayControls::addText(parent, design, Qt::black, statusFont);
}

RoundedBox *PatronviewForm::addBox(const PatronviewLayout::Box &design)
{
    return DisplayControls::addBox(this, design, Qt::black);
}

Panel *PatronviewForm::addPanel(QWidget *parent, const PatronviewLayout::Panel &design)
{
    return DisplayControls::addPanel(parent, design, Qt::black);
}

void PatronviewForm::addRows(QWidget *parent, const PatronviewLayout::Rows &rows, QList<GridLabel *> &names,
                             QList<GridLabel *> &statuses)
{
    // Each column's names must have at least as many entries as rows.tops, since names.at(row) is
    // read for every row.
    for (int row = 0; row < rows.tops.size(); ++row) {
        const int top = rows.tops.at(row);
        const auto cell = [&](const PatronviewLayout::Column &column, const QString &text,
                              Qt::Alignment alignment) {
            PatronviewLayout::Text design;
            design.name = column.names.at(row);
            // For example, row 1 of the 720 completed list puts its name cell at left 74 and top
            // 102, 234 wide and 50 high.
            design.place = QRect(column.left, top, column.width, rows.height);
            design.pixelSize = column.pixelSize;
            design.color = rows.color;
            design.alignment = alignment;
            design.text = text;
            return design;
        };
        // The number label ("1 :", "2 :", ...) is not kept, since its text never changes.
        addText(parent, cell(rows.numbers, QStringLiteral("%1 :").arg(row + 1), Qt::AlignLeft));
        names.append(addText(parent, cell(rows.names, QString(), Qt::AlignHCenter)));
        statuses.append(addText(parent, cell(rows.statuses, QString(), Qt::AlignHCenter), true));
    }
}

QLabel *PatronviewForm::clockLabel() const
{
    return m_clock;
}

void PatronviewForm::FirstActivate()
{
    startDay();
    startPoll(m_pharmacy);
    clearScreen();
}

void PatronviewForm::clearScreen()
{
    for (const QList<GridLabel *> *labels :
         {&m_completedNames, &m_completedStatuses, &m_waitingNames, &m_waitingStatuses})
        for (GridLabel *label : *labels)
            label->clear();
    m_bigName->clear();
    m_honorific->clear();
    m_message->clear();
    // The count shows the text DisplayPoll makes for zero rather than staying blank.
    m_waitingCount->setText(DisplayPoll::waitingCountText(QStringLiteral("0")));
    MonitorTable::setLastStateTime(QString(), QString());
}

void PatronviewForm::RefreshWaitingList()
{
    showWaitingList(m_waitingCount, m_waitingNames, m_waitingStatuses);
}

void PatronviewForm::callCompletion(const DisplayPoll::CompletedRow &row)
{
    // A blank big name means nothing has been called since the screen was cleared, so nothing
    // moves into the list.
    if (!m_bigName->text().isEmpty())
        moveToCompletedList(m_bigName->text());

    m_bigName->setText(shownName(row.PANAME));
    m_honorific->setText(kHonorific);
    m_message->setText(DisplayPoll::completionMessage());
    // The announcement is built from the labels after they are set, so it says exactly what the
    // screen shows.
    announce(VoiceAnnouncer::completionText(m_bigName->text(), m_honorific->text(), m_message->text()));
}

void PatronviewForm::moveToCompletedList(const QString &name)
{
    // The first blank row from the top takes the name, so the list fills downwards.
    for (int row = 0; row < m_completedNames.size(); ++row) {
        if (m_completedNames.at(row)->text().isEmpty()) {
            m_completedNames.at(row)->setText(name);
            m_completedStatuses.at(row)->setText(kDone);
            return;
        }
    }
    // Full: the oldest goes, the others move up.
    const int last = int(m_completedNames.size()) - 1;
    // For example, with A, B and C shown and D arriving, the names become B, C, D. The statuses
    // need no shift, since every filled row already shows kDone.
    for (int row = 0; row < last; ++row)
        m_completedNames.at(row)->setText(m_completedNames.at(row + 1)->text());
    m_completedNames.at(last)->setText(name);
    m_completedStatuses.at(last)->setText(kDone);
}

void PatronviewForm::wlbl18DblClick()
{
    close();
}
