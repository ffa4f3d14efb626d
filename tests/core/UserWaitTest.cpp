#include "core/ui/UserWait.h"
#include "core/ui/MessagePresenter.h"
#include "support/ScriptedDialogPresenter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QObject>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A presenter that runs a probe while its message is up, as a timer firing
// inside the modal loop would.
class ProbingPresenter : public MessagePresenter
{
public:
    std::function<void()> probe;
    int present(const MessageRequest &) override
    {
        if (probe)
            probe();
        return 1;
    }
};

} // namespace

// Work asked for inside a message, a dialog or a printer choice is held until
// the last wait has ended and then runs once, from the event loop.
TEST(UserWait, WorkInsideWaitsRunsOnceAfterTheLast)
{
    QObject context;
    int runs = 0;
    const auto ask = [&] { UserWait::runWhenIdle(&context, [&] { ++runs; }); };

    ask();
    EXPECT_EQ(runs, 1) << "outside any wait it runs at once";

    ProbingPresenter messages;
    setMessagePresenter(&messages);
    ScriptedDialogPresenter dialogs;
    QDialog dialog;
    dialogs.queue([&](QDialog *) {
        ask();
        // A message inside the dialog: still held, and merged.
        messages.probe = [&] {
            ask();
            ask();
        };
        showPlainMessage(QStringLiteral("probe"));
        EXPECT_TRUE(UserWait::active());
    });
    execDialog(&dialog);
    dialogs.setPrinterHandler([&](QPrinter *) {
        ask();
        return false;
    });
    EXPECT_FALSE(UserWait::active());
    EXPECT_EQ(runs, 1) << "nothing runs inside the waits nor right at their end";
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 2) << "once, after the last wait";

    // A wait begun before the queued run holds the work again.
    choosePrinter(nullptr, nullptr);
    {
        const UserWait next;
        QCoreApplication::processEvents();
        EXPECT_EQ(runs, 2);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 3);
    setMessagePresenter(nullptr);
}

// Held work of a destroyed context is dropped.
TEST(UserWait, HeldWorkOfDestroyedContextIsDropped)
{
    int runs = 0;
    {
        auto context = std::make_unique<QObject>();
        const UserWait wait;
        UserWait::runWhenIdle(context.get(), [&] { ++runs; });
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0);
}
