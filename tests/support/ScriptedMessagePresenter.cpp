/*
 * Becomes the message presenter for its lifetime. Each request is recorded, handed to the hook,
 * then answered from the queue in order, or with the default answer (1 unless set) once the queue
 * is empty.
 */
#include "support/ScriptedMessagePresenter.h"

ScriptedMessagePresenter::ScriptedMessagePresenter()
    : m_previous(messagePresenter())
{
    setMessagePresenter(this);
}

ScriptedMessagePresenter::~ScriptedMessagePresenter()
{
    setMessagePresenter(m_previous);
}

int ScriptedMessagePresenter::present(const MessageRequest &request)
{
    m_requests.append(request);
    if (m_hook)
        m_hook(request);
    // Queued answers {2, 3} answer the first two requests with 2 and 3; every later one gets the
    // default.
    return m_answers.isEmpty() ? m_defaultAnswer : m_answers.takeFirst();
}

QStringList ScriptedMessagePresenter::texts() const
{
    QStringList result;
    for (const MessageRequest &request : m_requests)
        result.append(request.text);
    return result;
}
