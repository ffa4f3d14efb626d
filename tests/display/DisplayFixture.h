#pragma once

#include "support/FakeClock.h"
#include "support/HostDriveTest.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedMessagePresenter.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class CustomerDisplay;

// The customer displays' tests: a host drive with a day of the monitor table (15 March 2026), the
// pharmacy's name, this PC as the database server of the host INI and the
// voice announcer stand-in of the build where the registry names it (it
// only records, TOLVANE_VOICE=off). The clock stands still until a test
// moves it.
class DisplayFixture : public HostDriveTest
{
protected:
    static const QString kToday;     // "20260315"
    static const QString kYesterday; // "20260314"

    void SetUp() override;
    void TearDown() override;

    // Shows the window as the program does and waits for its first activation.
    bool showWindow(CustomerDisplay *display);

    // A row of the monitor table.
    void monitor(const QString &serial, const QString &name, const QString &cflag, const QString &stateTime,
                 const QString &day = kToday);
    // The completion button of a counter PC: the row to '3' at the time.
    void complete(const QString &serial, const QString &stateTime);
    void exec(const QString &sql, const QVariantList &values = {});
    // While on, the database refuses every '0' write of a '3' row (a
    // trigger raises an error), as a database that fails the display's
    // claim.
    void refuseCalls(bool on);
    // How the database refuses the '0' write of one '3' row.
    enum class Refusal {
        None,
        Error,     // the statement fails (a trigger raises an error)
        Unchanged, // the statement runs and changes nothing (a trigger skips the row)
    };
    void refuseCallOf(const QString &serial, Refusal refusal);
    // The next '0' write of the '3' row goes through but its statement
    // reports a failure, as a claim whose answer was lost (a trigger after
    // the write raises an error that keeps what the statement did).
    void loseAnswerOf(const QString &serial);
    // The statements the action runs on the display's query components, in
    // order, each as "qry1 change test", "qry2 look", ...
    QStringList statementsOf(const std::function<void()> &action);
    // "CFLAG STATE_TIME" of a row.
    QString row(const QString &serial);
    // A tick of the window with the clock at the time of the day.
    void tick(const QTime &time, const QDate &day = QDate(2026, 3, 15));

    // A setting of the program folder's Setting.ini [FormSetting].
    void setFormSetting(const QString &key, const QString &value);
    QString formSetting(const QString &key) const;
    // The texts the announcer has recorded, in order.
    QStringList announcements() const;
    // Waits until the announcer has recorded `count` texts.
    bool waitForAnnouncements(int count);

    FakeClock clock{QDateTime(QDate(2026, 3, 15), QTime(10, 0, 0))};
    ScriptedMessagePresenter messages;
    QPointer<CustomerDisplay> window;
};
