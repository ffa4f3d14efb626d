#pragma once

#include "PaymentRows.h"

#include "core/ui/ProgramClose.h"
#include "support/HostDriveTest.h"
#include "support/PeriodBar.h"
#include "support/ScriptedDialogPresenter.h"
#include "support/ScriptedMessagePresenter.h"

#include <QDate>

#include <functional>
#include <memory>
#include <thread>

class GlowButton;
class Tfrm_CardCash;
class QWidget;

// The card and cash-receipt panel beside the prescription list on a small
// day of host rows, linked as the program links them, with the payment
// module's stand-in in the program folder when placed:
//   P1 20260315000001 C1  12,500
//   P2 20260315000002 O'1  3,000
//   P3 20260315000003 C1   4,500
//   S1 S0001 (no customer) 1,100, daily serial 51
// The pharmacy's registration number is 105-12-34567. The one-second pause
// after a card read is counted instead of slept.
class CardCashFixture : public HostDriveTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    PaymentRows rows() { return PaymentRows(database()); }

    // Opens the list and the panel for the day.
    void open();
    // Makes the serial the list's selection (the list reloads the panel).
    void select(const QString &serial);
    Tfrm_CardCash *panel() const;

    // Puts the stand-in module in the program folder; control writes its
    // control file's [Standin] lines.
    void placeModule();
    void control(const QString &lines);
    // The module's record without the times.
    QStringList paymentRecord();
    // CD_SUNAB's rows in the order written: the columns asked, tab-joined.
    QStringList approvals(const QString &columns);
    // A cash receipt issued automatically ("KCJ") of 4,500, approval number
    // 555000111; addAutomaticReceipts writes it for P3 and one of 1,100
    // (approval number 555000222) for S1.
    static QVariantHash automaticReceipt();
    void addAutomaticReceipts();

    // A click at the middle of the button's place in its window that the
    // window system holds until the program next reads its input: it lands
    // on whatever is there when it is read (nothing once the window is gone).
    static void heldClickAt(QWidget *window, GlowButton *button);
    // The receipt print's choice answered without the bag price.
    static ScriptedDialogPresenter::Handler printReceipt();

    // The program's close, begun from the event loop: beginCloseIn posts it
    // from another thread once the milliseconds have passed, as a terminate
    // signal that arrives while a module call holds the user-interface
    // thread is handled once the call has returned; beginCloseNext posts it
    // from this thread. endClose waits for the post and ends the close
    // (TearDown does too).
    void beginCloseIn(int milliseconds);
    void beginCloseNext();
    void endClose();

    static const QDate Day;
    static const QString P1, P2, P3, S1;

    PeriodBar bar{Day};
    ScriptedMessagePresenter messages;
    ScriptedDialogPresenter dialogs;
    int readPauses = 0;
    // Called at each pause after a card read (after it is counted).
    std::function<void()> onReadPause;

private:
    void startClose();

    std::function<void(int)> m_previousPause;
    std::unique_ptr<ProgramClose> m_close;
    std::thread m_closer;
};
