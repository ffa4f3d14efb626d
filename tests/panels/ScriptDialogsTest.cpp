// A web page's script dialogs are the program's own boxes: shown through
// the presenters as waits, and cancelled once the program's close has begun.
#include "panels/ScriptDialogs.h"
#include "core/ui/ProgramClose.h"
#include "core/ui/UserWait.h"
#include "support/ScriptedDialogPresenter.h"
#include "support/ScriptedMessagePresenter.h"

#include <QDialog>
#include <QInputDialog>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>

#include <gtest/gtest.h>

namespace {

const QString kScript = QStringLiteral("<html><body><script>"
                                       "alert('주문이 접수되었습니다.');"
                                       "var a = confirm('전송하시겠습니까?');"
                                       "var b = confirm('다시 전송하시겠습니까?');"
                                       "var c = prompt('수량', '1');"
                                       "document.title = [a, b, c].join('/');"
                                       "</script></body></html>");

// The title the page's script gives itself; empty when it did not load.
QString titleAfterScript(QWebEnginePage &page)
{
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml(kScript);
    if (!loaded.wait(15000))
        return QString();
    return page.title();
}

} // namespace

TEST(ScriptDialogs, APagesAlertConfirmAndPromptAreTheProgramsOwnBoxes)
{
    ScriptedMessagePresenter messages;
    ScriptedDialogPresenter dialogs;
    WithScriptDialogs<QWebEnginePage> page;

    bool waiting = true;
    messages.setOnPresent([&](const MessageRequest &) { waiting = waiting && UserWait::active(); });
    messages.queueAnswers({1, 1, 2});
    dialogs.queue([&](QDialog *dialog) {
        waiting = waiting && UserWait::active();
        auto *input = qobject_cast<QInputDialog *>(dialog);
        ASSERT_TRUE(input);
        EXPECT_EQ(input->labelText(), "수량");
        input->setTextValue(QStringLiteral("3"));
        input->accept();
    });
    EXPECT_EQ(titleAfterScript(page), "true/false/3");
    ASSERT_EQ(messages.texts(),
              (QStringList{"주문이 접수되었습니다.", "전송하시겠습니까?", "다시 전송하시겠습니까?"}));
    EXPECT_EQ(messages.requests().at(1).buttons, (QStringList{"확인", "취소"}));
    EXPECT_TRUE(waiting) << "a box ran outside a wait";

    // While the program closes nothing is asked: every question is cancelled.
    messages.clear();
    const ProgramClose close;
    EXPECT_EQ(titleAfterScript(page), "false/false/");
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(dialogs.shown().size(), 1);
}
