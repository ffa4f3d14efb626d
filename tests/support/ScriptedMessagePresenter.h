#pragma once

#include "core/ui/MessagePresenter.h"

#include <QList>

#include <functional>

// Records every message box and answers without showing anything. While it
// lives it is the presenter in force; the previous one comes back after it.
class ScriptedMessagePresenter : public MessagePresenter
{
public:
    ScriptedMessagePresenter();
    ~ScriptedMessagePresenter() override;

    int present(const MessageRequest &request) override;

    // The answers to give, in order; when they run out, defaultAnswer.
    void queueAnswers(const QList<int> &answers) { m_answers.append(answers); }
    void setDefaultAnswer(int answer) { m_defaultAnswer = answer; }
    // Called with each request before it is answered (for a test that must
    // look at the screen while a message is up).
    void setOnPresent(std::function<void(const MessageRequest &)> hook) { m_hook = std::move(hook); }

    const QList<MessageRequest> &requests() const { return m_requests; }
    QStringList texts() const;
    void clear() { m_requests.clear(); }

private:
    QList<MessageRequest> m_requests;
    QList<int> m_answers;
    int m_defaultAnswer = 1;
    std::function<void(const MessageRequest &)> m_hook;
    MessagePresenter *m_previous = nullptr;
};
