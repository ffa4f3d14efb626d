/*
 * Checks that a scripted presenter, while in scope, answers plain messages from its queue and then
 * with 1, records each request with its buttons, and on leaving restores the presenter set before.
 */
#include "core/ui/MessagePresenter.h"
#include "support/ScriptedMessagePresenter.h"

#include <gtest/gtest.h>

TEST(MessagePresenter, ScriptedPresenterRecordsAndAnswersInOrder)
{
    MessagePresenter *before = messagePresenter();
    {
        ScriptedMessagePresenter scripted;
        scripted.queueAnswers({2});
        EXPECT_EQ(showPlainMessage(QStringLiteral("첫째"), QStringLiteral("확인"),
                                   MessageRequest::Icon::Error, {"예", "아니오"}),
                  2);
        // With the queue used up this call gets 1, and, given no buttons, its request records the
        // single default button.
        EXPECT_EQ(showPlainMessage(QStringLiteral("둘째")), 1);
        ASSERT_EQ(scripted.requests().size(), 2);
        EXPECT_EQ(scripted.requests()[0].buttons, (QStringList{"예", "아니오"}));
        EXPECT_EQ(scripted.requests()[1].buttons, QStringList{"확인"});
        EXPECT_EQ(scripted.requests()[0].kind, MessageRequest::Kind::Plain);
    }
    EXPECT_EQ(messagePresenter(), before);
}
