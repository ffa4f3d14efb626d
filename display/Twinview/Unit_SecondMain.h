#pragma once

#include "display/CustomerDisplay.h"
#include "display/Twinview/CustomerCard.h"

#include <QHash>
#include <QList>
#include <QPointer>

class GridLabel;

// The individual customer display on a counter's second monitor: the clock,
// the pharmacy's name, the card of the latest completion (name, birth year
// and sex, total drug cost, insurance claim and own share) with its
// announcement, the day's waiting count with the first six waiting
// customers and their state, and a fixed notice. One white layout,
// maximised on the second monitor when there is one.
class Tfrm_SecondMain : public CustomerDisplay
{
    Q_OBJECT

public:
    static constexpr int kWaitingRows = 6;
    // The ticks that try a header whose statement fails; at the last one
    // the completion is shown without its card.
    static constexpr int kCardTries = 5;

    explicit Tfrm_SecondMain(QWidget *parent = nullptr);
    // FormDestroy: writes Left and Top as after a drag.
    ~Tfrm_SecondMain() override;

    // The controls that change, by role; each carries its design name.
    GridLabel *clock() const { return wlbl11; }
    GridLabel *pharmacyName() const { return wlbl18; }
    GridLabel *cardName() const { return wlbl6; }
    GridLabel *cardBirth() const { return wlbl7; }
    GridLabel *cardTotal() const { return wlbl8; }
    GridLabel *cardClaim() const { return wlbl9; }
    GridLabel *cardOwnShare() const { return wlbl10; }
    GridLabel *message() const { return wlbl26; }
    GridLabel *waitingCount() const { return wlbl25; }
    // Row n (from 0) of the waiting list.
    GridLabel *waitingName(int row) const { return m_waitingNames.value(row); }
    GridLabel *waitingStatus(int row) const { return m_waitingStatuses.value(row); }

    void RefreshWaitingList() override;
    // The pharmacy name's double-click: closes the window, which ends the
    // program.
    void wlbl18DblClick();

protected:
    void FirstActivate() override;
    QLabel *clockLabel() const override;
    // Maximised on the second monitor.
    void placeOnSecondMonitor(const QRect &monitor) override;
    // Reads the customer card of the completion before its claim; false
    // while its header statement fails, up to the last try.
    bool prepareCall(const DisplayPoll::CompletedRow &row) override;
    void completionsRead(const QList<DisplayPoll::CompletedRow> &rows) override;
    // Shows the card read for it and announces the completion.
    void callCompletion(const DisplayPoll::CompletedRow &row) override;

private:
    void clearScreen();

    GridLabel *wlbl11 = nullptr;
    GridLabel *wlbl18 = nullptr;
    GridLabel *wlbl6 = nullptr;
    GridLabel *wlbl7 = nullptr;
    GridLabel *wlbl8 = nullptr;
    GridLabel *wlbl9 = nullptr;
    GridLabel *wlbl10 = nullptr;
    GridLabel *wlbl26 = nullptr;
    GridLabel *wlbl25 = nullptr;
    QList<GridLabel *> m_waitingNames;
    QList<GridLabel *> m_waitingStatuses;
    // The completion whose header statement failed, and how many ticks it
    // failed in a row.
    QString m_failedSerial;
    int m_failedReads = 0;
    // The cards read before claims not yet gone through, by PRESERIAL, with
    // the STATE_TIME of the completion they were read for; nothing: the
    // prescription has no header row.
    struct KeptCard
    {
        std::optional<QString> stateTime;
        std::optional<CustomerCard> card;
    };
    QHash<QString, KeptCard> m_cards;
};

extern QPointer<Tfrm_SecondMain> frm_SecondMain;
