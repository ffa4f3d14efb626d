/*
 * Sends every message request through the installed presenter, or else a built-in default, and
 * shows plain requests as a QMessageBox whose buttons answer from 1. showPlainMessage builds the
 * request, returns 0 without a box once the close has begun, and holds a UserWait while the
 * presenter runs.
 */
#include "core/ui/MessagePresenter.h"

#include "core/Unit_MsgBox.h"
#include "core/ui/ModalWindowFrame.h"
#include "core/ui/ProgramClose.h"
#include "core/ui/UserWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Not owned; while null, the function-local DefaultMessagePresenter answers.
MessagePresenter *g_presenter = nullptr;

QString &title()
{
    static QString text;
    return text;
}

QMessageBox::Icon toQtIcon(int icon)
{
    switch (static_cast<MessageRequest::Icon>(icon)) {
    case MessageRequest::Icon::Information: return QMessageBox::Information;
    case MessageRequest::Icon::Warning: return QMessageBox::Warning;
    case MessageRequest::Icon::Error: return QMessageBox::Critical;
    case MessageRequest::Icon::Question: return QMessageBox::Question;
    case MessageRequest::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

int PlainDialogPresenter::present(const MessageRequest &request)
{
    // Kept above the window it belongs to, which it blocks.
    QMessageBox box(toQtIcon(request.icon), request.caption.isEmpty() ? applicationTitle() : request.caption,
                    request.text, QMessageBox::NoButton, ModalWindowFrame::owner());
    ModalWindowFrame::keep(&box, nullptr);
    // An empty list still gets one button, so first() and last() below always have a button.
    const QStringList captions = request.buttons.isEmpty() ? QStringList{QStringLiteral("확인")}
                                                           : request.buttons;
    QList<QAbstractButton *> buttons;
    for (const QString &caption : captions)
        buttons.append(box.addButton(caption, QMessageBox::AcceptRole));
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first()));
    box.setEscapeButton(buttons.last());
    // When the wait is ended, the lambda marks the box unanswered and ends its loop, so the answer
    // is 0 whatever button the box reports.
    bool unanswered = false;
    {
        const UserWait closable([&] {
            unanswered = true;
            box.done(0);
        });
        box.exec();
    }
    // An index of -1 (no clicked button of ours) answers 0; the second of three captions answers
    // 2.
    const qsizetype index = buttons.indexOf(box.clickedButton());
    return unanswered || index < 0 ? 0 : static_cast<int>(index) + 1;
}

int DefaultMessagePresenter::present(const MessageRequest &request)
{
    if (request.kind == MessageRequest::Kind::User)
        return presentUserMessageBox(request);
    return m_plain.present(request);
}

void setApplicationTitle(const QString &text)
{
    title() = text;
}

QString applicationTitle()
{
    // An empty stored title falls back to the application's name, so setting an empty text
    // restores it.
    return title().isEmpty() ? QCoreApplication::applicationName() : title();
}

MessagePresenter *messagePresenter()
{
    static DefaultMessagePresenter fallback;
    return g_presenter ? g_presenter : &fallback;
}

void setMessagePresenter(MessagePresenter *presenter)
{
    g_presenter = presenter;
}

int showPlainMessage(const QString &text, const QString &caption, MessageRequest::Icon icon,
                     const QStringList &buttons)
{
    MessageRequest request;
    request.kind = MessageRequest::Kind::Plain;
    request.caption = caption;
    request.text = text;
    request.buttons = buttons.isEmpty() ? QStringList{QStringLiteral("확인")} : buttons;
    request.icon = static_cast<int>(icon);
    // Once the close has begun, no box is shown and the unanswered answer, 0, comes back at once.
    if (ProgramClose::begun())
        return 0;
    const UserWait wait;
    return messagePresenter()->present(request);
}
