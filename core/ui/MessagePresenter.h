#pragma once

#include <QString>
#include <QStringList>

// Every message box of the system goes through one presenter: the real one
// shows a modal dialog, a test installs one that records the request and
// answers a chosen button, so that nothing blocks on a dialog.
struct MessageRequest
{
    enum class Kind {
        User,  // the system's own message box (ShowUserMsg)
        Plain  // the platform's simple message box
    };
    enum class Icon { None = 0, Information = 1, Warning = 2, Error = 3, Question = 4 };

    Kind kind = Kind::Plain;
    QString caption;
    QString text;
    QStringList buttons; // captions, in order; the answer numbers them from 1
    int icon = 0;        // the caller's icon number, as it was given
};

class MessagePresenter
{
public:
    virtual ~MessagePresenter() = default;
    // Shows the message and returns the number of the pressed button, from 1;
    // 0 when the box was closed unanswered (the program's close).
    virtual int present(const MessageRequest &request) = 0;
};

// A presenter that shows the platform's own message box for every request.
class PlainDialogPresenter : public MessagePresenter
{
public:
    int present(const MessageRequest &request) override;
};

// The presenter in force when none is set: the system's own message box
// (TFrmUserMsg) for Kind::User, the platform's message box for Kind::Plain.
class DefaultMessagePresenter : public MessagePresenter
{
public:
    int present(const MessageRequest &request) override;

private:
    PlainDialogPresenter m_plain;
};

// The presenter in force; never null.
MessagePresenter *messagePresenter();
// Replaces the presenter (not owned); nullptr restores the default one.
void setMessagePresenter(MessagePresenter *presenter);

// The program's title, the caption of a plain message box given none (the
// program's name until one is set). It is not the application's display
// name, which the platform would put after every window's title.
void setApplicationTitle(const QString &title);
QString applicationTitle();

// Shows the platform's simple message box: one "확인" button unless others
// are given. Returns the number of the pressed button, from 1; 0 when the box
// was closed unanswered, and at once, without a box, once the program's
// close has begun (ProgramClose). No caller takes 0 for a yes.
int showPlainMessage(const QString &text, const QString &caption = QString(),
                     MessageRequest::Icon icon = MessageRequest::Icon::None,
                     const QStringList &buttons = {});
