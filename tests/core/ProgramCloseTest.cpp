// The program's close: its beginning closes every box, dialog and request
// that waits, unanswered; from then on nothing is shown and no input
// reaches a window.
#include "core/ui/ProgramClose.h"
#include "core/Unit_MsgBox.h"
#include "core/host/HttpClient.h"
#include "core/ui/DialogPresenter.h"
#include "core/ui/UserWait.h"
#include "standins/webservice/HttpStandin.h"
#include "support/ScriptedDialogPresenter.h"
#include "support/ScriptedMessagePresenter.h"
#include "support/WhenShown.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A dialog, the system's message box over it and the platform's box over
// that, each waiting in its own modal loop: the close's beginning ends all
// three, each with the answer no caller takes for a yes.
TEST(ProgramClose, ItsBeginningClosesEveryOpenBoxAndDialogUnanswered)
{
    std::unique_ptr<ProgramClose> close;
    int plainAnswer = -1;
    int userAnswer = -1;
    QPointer<QDialog> shownDialog;
    QPointer<TFrmUserMsg> shownBox;
    whenShown<QDialog>([&](QDialog *dialog) {
        shownDialog = dialog;
        whenShown<TFrmUserMsg>([&](TFrmUserMsg *box) {
            shownBox = box;
            whenShown<QMessageBox>([&](QMessageBox *) {
                EXPECT_TRUE(UserWait::active());
                close = std::make_unique<ProgramClose>();
            });
            plainAnswer = showPlainMessage(QStringLiteral("삭제하시겠습니까?"), QStringLiteral("확인"),
                                           MessageRequest::Icon::Question,
                                           {QStringLiteral("예"), QStringLiteral("아니요")});
        });
        userAnswer = ShowUserMsg(QStringLiteral("출력선택"), QStringLiteral("출력할 프린터를 선택해주세요."),
                                 QStringLiteral("라벨1|라벨2|취소"), 1);
    });
    // A watchdog: a box that stays fails the test instead of hanging it.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
                dialog->done(99);
    });
    watchdog.start(10000);
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("frm_Probe"));
    const QDialog::DialogCode result = QDialog::DialogCode(execDialog(&dialog));
    watchdog.stop();

    ASSERT_TRUE(close) << "the boxes did not all come up";
    EXPECT_EQ(plainAnswer, 0);
    EXPECT_EQ(userAnswer, 0);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(shownBox.isNull()) << "the box is freed";
    EXPECT_FALSE(UserWait::active());
}

// A request that waits for its answer is given up at once.
TEST(ProgramClose, ItsBeginningGivesARunningRequestUp)
{
    HttpStandin server;
    ASSERT_TRUE(server.listen());
    server.setRoute("/slow", HttpStandin::Route{200, "text/html", "late", 5000});
    std::unique_ptr<ProgramClose> close;
    bool waiting = false;
    QTimer::singleShot(100, [&] {
        waiting = UserWait::active();
        close = std::make_unique<ProgramClose>();
    });
    HttpClient client;
    QElapsedTimer clock;
    clock.start();
    const HttpClient::Result result =
        client.get(QUrl(QStringLiteral("http://%1/slow").arg(server.authority())));
    EXPECT_TRUE(waiting) << "the request's wait holds the background refreshes";
    EXPECT_FALSE(result.ok);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(result.error.contains(QStringLiteral("given up"))) << result.error.toStdString();
}

// While the close runs, a box, a dialog or a printer choice asked for is
// answered at once, unanswered, without being shown; clicks reach no window.
TEST(ProgramClose, OnceBegunNothingIsShownAndNoInputReachesAWindow)
{
    ScriptedMessagePresenter messages;
    ScriptedDialogPresenter dialogs;
    dialogs.setPrinterHandler([](QPrinter *) { return true; });
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("저장"), &window);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    {
        const ProgramClose close;
        EXPECT_TRUE(ProgramClose::begun());
        messages.queueAnswers({1, 1});
        EXPECT_EQ(ShowUserMsg(QString(), QStringLiteral("저장하시겠습니까?"), QStringLiteral("예|아니요"), 1),
                  0);
        EXPECT_EQ(showPlainMessage(QStringLiteral("삭제하시겠습니까?"), QString(),
                                   MessageRequest::Icon::Question,
                                   {QStringLiteral("예"), QStringLiteral("아니요")}),
                  0);
        QDialog dialog;
        dialogs.queue([](QDialog *shown) { shown->accept(); });
        EXPECT_EQ(execDialog(&dialog), QDialog::Rejected);
        EXPECT_FALSE(choosePrinter(nullptr, nullptr));
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(clicks, 0);
    }
    EXPECT_FALSE(ProgramClose::begun());
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.printerRequests(), 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}
