#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

// The dialogs a web page's scripts (alert, confirm, prompt) and file inputs
// ask for, run like every box and dialog of the program: through the
// message and dialog presenters, as waits (nothing is rebuilt under them),
// closed unanswered by the program's close, answered by tests.
namespace ScriptDialogs {

void alert(const QString &text);
// True only for "확인".
bool confirm(const QString &text);
// The text entered; false when cancelled.
bool prompt(const QString &text, const QString &defaultValue, QString *result);
// The files chosen (one unless multiple); none when cancelled.
QStringList chooseFiles(bool multiple, const QStringList &oldFiles);

} // namespace ScriptDialogs

// A web engine page (Page: QWebEnginePage) whose scripts' dialogs and file
// choice go through ScriptDialogs instead of the engine's own modal boxes.
template <class Page> class WithScriptDialogs : public Page
{
public:
    using Page::Page;

protected:
    void javaScriptAlert(const QUrl &, const QString &msg) override { ScriptDialogs::alert(msg); }
    bool javaScriptConfirm(const QUrl &, const QString &msg) override { return ScriptDialogs::confirm(msg); }
    bool javaScriptPrompt(const QUrl &, const QString &msg, const QString &defaultValue,
                          QString *result) override
    {
        return ScriptDialogs::prompt(msg, defaultValue, result);
    }
    QStringList chooseFiles(typename Page::FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &) override
    {
        return ScriptDialogs::chooseFiles(mode == Page::FileSelectOpenMultiple, oldFiles);
    }
};
