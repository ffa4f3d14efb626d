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

// Windows the program did not present itself: a dialog run by its own
// modal loop inside a presented one, a question that Qt asks inside it, and
// a box that Qt's code puts up after the question has returned, while the
// close runs. The close ends each unanswered, the innermost first (the
// question with its escape answer), so that every modal loop returns.
TEST(ProgramClose, ItClosesEveryModalWindowItDidNotPresentItself)
{
    std::unique_ptr<ProgramClose> close;
    int question = -1;
    int innerResult = -1;
    bool warned = false;
    qint64 sinceClose = -1;
    QElapsedTimer clock;
    QDialog outer;
    whenShown<QDialog>([&](QDialog *) {
        QDialog inner(&outer);
        whenShown<QDialog>([&](QDialog *) {
            whenShown<QMessageBox>([&](QMessageBox *) {
                clock.start();
                close = std::make_unique<ProgramClose>();
            });
            question =
                QMessageBox::question(&inner, QStringLiteral("확인"), QStringLiteral("덮어쓰시겠습니까?"));
            QMessageBox::warning(&inner, QStringLiteral("확인"), QStringLiteral("다시 선택해주세요."));
            warned = true;
            sinceClose = clock.elapsed();
        });
        innerResult = inner.exec();
    });
    // A watchdog: a window that stays fails the test instead of hanging it.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *dialog = qobject_cast<QDialog *>(window); dialog && dialog->isVisible())
                dialog->done(99);
    });
    watchdog.start(5000);
    const int result = execDialog(&outer);
    watchdog.stop();

    ASSERT_TRUE(close) << "the question did not come up";
    EXPECT_EQ(question, QMessageBox::No);
    EXPECT_TRUE(warned);
    EXPECT_LT(sinceClose, 2000) << "a window stayed until the watchdog";
    EXPECT_EQ(innerResult, QDialog::Rejected);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(QApplication::activeModalWidget());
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
