/*
 * Shows a web page's script boxes and file choice through the program's message and dialog
 * presenters, each dialog parented to the active window.
 */
#include "panels/ScriptDialogs.h"

#include "core/ui/DialogPresenter.h"
#include "core/ui/MessagePresenter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>

namespace ScriptDialogs {

void alert(const QString &text)
{
    showPlainMessage(text, QStringLiteral("확인"), MessageRequest::Icon::Information);
}

bool confirm(const QString &text)
{
    return showPlainMessage(text, QStringLiteral("확인"), MessageRequest::Icon::Question,
                            {QStringLiteral("확인"), QStringLiteral("취소")})
        == 1;
}

bool prompt(const QString &text, const QString &defaultValue, QString *result)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ScriptPrompt"));
    dialog.setWindowTitle(QStringLiteral("확인"));
    dialog.setLabelText(text);
    dialog.setTextValue(defaultValue);
    // When cancelled, *result is left untouched; a null result pointer still gives true when
    // accepted.
    if (execDialog(&dialog) != QDialog::Accepted)
        return false;
    if (result)
        *result = dialog.textValue();
    return true;
}

QStringList chooseFiles(bool multiple, const QStringList &oldFiles)
{
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("ScriptFileChoice"));
    dialog.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Only the first old file is preselected, turned into an absolute path.
    if (!oldFiles.isEmpty())
        dialog.selectFile(QFileInfo(oldFiles.first()).absoluteFilePath());
    if (execDialog(&dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

} // namespace ScriptDialogs
