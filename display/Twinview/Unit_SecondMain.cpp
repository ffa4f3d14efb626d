/*
 * Builds the Twinview window in code and fills it as the poll reports. The window shows a card
 * with the called customer's name, birth line, amounts and completion message, a five-row waiting
 * list and a fixed notice. prepareCall reads a completed row's card ahead of its call and caches
 * it in m_cards under the serial, with the state time it was read for. completionsRead drops cards
 * whose serial is no longer listed, and callCompletion takes the card out and shows it. The window
 * saves its place when destroyed.
 */
#include "display/Twinview/Unit_SecondMain.h"

#include "core/widgets/GridLabel.h"
#include "core/widgets/Panel.h"
#include "core/widgets/RoundedBox.h"
#include "display/DisplayDesign.h"
#include "display/DisplayPoll.h"
#include "display/Twinview/CustomerCard.h"
#include "display/VoiceAnnouncer.h"

#include <QSet>

// Set by the program start; QPointer turns it null once the window is deleted.
QPointer<Tfrm_SecondMain> frm_SecondMain;

namespace {

using T = DisplayDesign;

const QColor kNavy(0x00, 0x00, 0x80);
const QColor kSkyBlue(0xA6, 0xCA, 0xF0);
const QColor kGrey(0x7F, 0x7F, 0x7F);
const QString kHonorific = QStringLiteral("님");

// A text of the card: a 1-pixel black line around it.
T::Text cardText(const char *name, const QRect &place, const QColor &color, const QString &text = QString())
{
    T::Text design = T::text(name, place, 33, color, Qt::AlignHCenter, text);
    design.border = Qt::black;
    return design;
}

} // namespace

Tfrm_SecondMain::Tfrm_SecondMain(QWidget *parent)
    : CustomerDisplay(QStringLiteral("frm_SecondMain"), QStringLiteral("고객화면"), parent)
{
    using namespace DisplayControls;
    // This is only the starting size; placeOnSecondMonitor later maximizes the window.
    setGeometry(0, 0, 1023, 760);
    setColors(this, Qt::white);
    const QColor white = Qt::white;

    wlbl11 = addText(this, T::text("wlbl11", {8, 8, 529, 65}, 40, kNavy, Qt::AlignLeft), white);
    wlbl18 = addText(this, T::text("wlbl18", {548, 8, 451, 65}, 53, kNavy, Qt::AlignRight), white);

    Panel *card = addPanel(addBox(this, {QStringLiteral("advsmthxpndrgrp2"), {8, 91, 558, 466}}, white),
                           {QStringLiteral("pnl2"), {4, 3, 548, 458}}, white);
    const char *captionNames[] = {"wlbl1", "wlbl2", "wlbl3", "wlbl4", "wlbl5"};
    const char *valueNames[] = {"wlbl6", "wlbl7", "wlbl8", "wlbl9", "wlbl10"};
    const QString captions[] = {QStringLiteral("고   객   명"), QStringLiteral("생년 (성별)"),
                                QStringLiteral("총 약 제 비"), QStringLiteral("보험청구액"),
                                QStringLiteral("본인부담금")};
    // Card rows start 69 pixels apart and are 62 high. The caption column (32 to 260) and the
    // value column (260 to 510) share their edge pixel.
    const int tops[] = {32, 101, 170, 239, 308};
    QList<GridLabel *> values;
    for (int i = 0; i < 5; ++i) {
        // The own share, its caption and its value, in blue.
        const QColor color = i == 4 ? Qt::blue : Qt::black;
        T::Text caption = cardText(captionNames[i], {32, tops[i], 229, 62}, color, captions[i]);
        caption.background = kSkyBlue;
        addText(card, caption, white);
        values << addText(card, cardText(valueNames[i], {260, tops[i], 251, 62}, color), white);
    }
    // The value labels are in card order (name, birth line, total, claim, own share), which is the
    // order callCompletion fills them in.
    wlbl6 = values.at(0);
    wlbl7 = values.at(1);
    wlbl8 = values.at(2);
    wlbl9 = values.at(3);
    wlbl10 = values.at(4);
    // The wide bottom line of the card holds the completion message.
    wlbl26 = addText(card, cardText("wlbl26", {32, 377, 479, 62}, Qt::black), white);

    Panel *waiting = addPanel(addBox(this, {QStringLiteral("advsmthxpndrgrp1"), {564, 91, 447, 466}}, white),
                              {QStringLiteral("pnl1"), {4, 3, 433, 458}}, white);
    T::Text count = T::text("wlbl25", {38, 10, 371, 63}, 33, Qt::black);
    count.border = Qt::white;
    wlbl25 = addText(waiting, count, white);
    for (int row = 0; row < kWaitingRows; ++row) {
        // Rows sit at 88, 144, 200, 256 and 312 and are 57 high, so each row overlaps the next by
        // one pixel.
        const int top = 88 + 56 * row;
        const auto name = [](const char *prefix, int number) {
            return QString::fromLatin1(prefix) + QString::number(number);
        };
        T::Text number = T::text("", {34, top, 68, 57}, 33, Qt::black, Qt::AlignHCenter,
                                 QStringLiteral("%1 :").arg(row + 1));
        // The number labels are named wlbl12 to wlbl16 from the top.
        number.name = name("wlbl", 12 + row);
        addText(waiting, number, white);
        // Waiting row n: its name in wlbl(18 + n), its status in wlbl(26 + n).
        T::Text paname = T::text("", {102, top, 222, 57}, 33, Qt::black);
        paname.name = name("wlbl", 19 + row);
        m_waitingNames << addText(waiting, paname, white);
        T::Text status = T::text("", {324, top, 96, 57}, 27, Qt::black);
        status.name = name("wlbl", 27 + row);
        m_waitingStatuses << addText(waiting, status, white, true);
    }

    Panel *notice = addPanel(addBox(this, {QStringLiteral("advsmthxpndrgrp3"), {8, 554, 1003, 181}}, white),
                             {QStringLiteral("pnl4"), {5, 5, 995, 171}}, white);
    addText(notice,
            T::text("wlbl33", {-1, 19, 990, 70}, 37, kGrey, Qt::AlignHCenter,
                    QStringLiteral("처방전의 약품갯수, 투약일수, 조제난이도 등에 따라"), true),
            white);
    addText(notice,
            T::text("wlbl34", {0, 79, 989, 70}, 37, kGrey, Qt::AlignHCenter,
                    QStringLiteral("조제 완료 순서가 접수 순서와 달라 질 수 있습니다."), true),
            white);

    // wlbl11MouseDown: the clock and the pharmacy name drag the window.
    addDragHandle(wlbl11);
    addDragHandle(wlbl18);
    setSnapsToScreenEdges(true);
    onDoubleClick(wlbl18, [this] { wlbl18DblClick(); });
}

Tfrm_SecondMain::~Tfrm_SecondMain()
{
    // The place is saved when the window is destroyed, not on each close event as in the
    // Patronview 1080 layout.
    savePosition();
}

void Tfrm_SecondMain::placeOnSecondMonitor(const QRect &monitor)
{
    CustomerDisplay::placeOnSecondMonitor(monitor);
    // The base placement runs first; maximizing is then added to the current window state without
    // dropping its other flags.
    setWindowState(windowState() | Qt::WindowMaximized);
}

QLabel *Tfrm_SecondMain::clockLabel() const
{
    return wlbl11;
}

void Tfrm_SecondMain::FirstActivate()
{
    startDay();
    clearScreen();
    startPoll(wlbl18);
}

void Tfrm_SecondMain::clearScreen()
{
    // Unlike Patronview, this also blanks the clock and the pharmacy name, along with the card's
    // values and message.
    for (GridLabel *label : {wlbl6, wlbl7, wlbl8, wlbl9, wlbl10, wlbl11, wlbl18, wlbl25, wlbl26})
        label->clear();
    for (const QList<GridLabel *> *labels : {&m_waitingNames, &m_waitingStatuses})
        for (GridLabel *label : *labels)
            label->clear();
}

void Tfrm_SecondMain::RefreshWaitingList()
{
    showWaitingList(wlbl25, m_waitingNames, m_waitingStatuses);
}

bool Tfrm_SecondMain::prepareCall(const DisplayPoll::CompletedRow &row)
{
    // The card read before a claim that did not go through serves its next
    // tries, as long as the row keeps the completion it was read for.
    const auto kept = m_cards.constFind(row.PRESERIAL);
    // A different STATE_TIME means the row was completed again, so the old card is not reused and
    // is dropped on the next line.
    if (kept != m_cards.constEnd() && kept->stateTime == row.STATE_TIME)
        return true;
    m_cards.remove(row.PRESERIAL);
    // The card before the claim, so that a header that cannot be read yet
    // (its statement fails) keeps the row in state '3' for the next ticks,
    // until the last try.
    const auto card = CustomerCard::read(qry2, row.PRESERIAL);
    // Only a failed statement counts as a try. A missing header with a working statement is cached
    // as an empty card, and the row is called at once.
    if (!card && DisplayPoll::failedOpen(qry2)) {
        // Counting restarts from 0 when another serial fails, so the failures of one row do not
        // use up another row's tries.
        if (row.PRESERIAL != m_failedSerial) {
            m_failedSerial = row.PRESERIAL;
            m_failedReads = 0;
        }
        // Once kCardTries failures of the same serial are counted, the row is called without a
        // card, since nothing is cached for it.
        return ++m_failedReads >= kCardTries;
    }
    // The state time is kept so that a later completion of the same serial reads a fresh card.
    m_cards.insert(row.PRESERIAL, {row.STATE_TIME, card});
    return true;
}

void Tfrm_SecondMain::completionsRead(const QList<DisplayPoll::CompletedRow> &rows)
{
    // Only the cards of rows that may still be called are kept.
    QSet<QString> serials;
    for (const DisplayPoll::CompletedRow &row : rows)
        serials.insert(row.PRESERIAL);
    // erase returns the next entry, so the loop advances either way without skipping any entry.
    for (auto kept = m_cards.begin(); kept != m_cards.end();)
        kept = serials.contains(kept.key()) ? std::next(kept) : m_cards.erase(kept);
}

void Tfrm_SecondMain::callCompletion(const DisplayPoll::CompletedRow &row)
{
    // Any call ends the failure count, so the next failing serial starts fresh.
    m_failedSerial.clear();
    m_failedReads = 0;
    // Without a header (none, or none read at the last try) the customer is
    // still called, by the monitor's name.
    const std::optional<CustomerCard> card = m_cards.take(row.PRESERIAL).card;
    // take has removed the entry from m_cards. A serial with nothing cached gives a default entry
    // whose card is empty, which is the case after the last failed try.
    wlbl6->setText(shownName(card ? card->PANAME : row.PANAME));
    wlbl7->setText(card ? card->birthLine : QString());
    wlbl8->setText(card ? card->totalCost : QString());
    wlbl9->setText(card ? card->claim : QString());
    wlbl10->setText(card ? card->ownShare : QString());
    wlbl26->setText(DisplayPoll::completionMessage());

    // The honorific is a fixed text here, since this window has no label for it.
    announce(VoiceAnnouncer::completionText(wlbl6->text(), kHonorific, wlbl26->text()));
}

void Tfrm_SecondMain::wlbl18DblClick()
{
    close();
}
