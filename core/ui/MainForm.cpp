/*
 * Keeps the main form in a function-local QPointer, so a destroyed form reads back as null.
 */
#include "core/ui/MainForm.h"

#include <QPointer>
#include <QWidget>

namespace {

QPointer<QWidget> &mainForm()
{
    static QPointer<QWidget> form;
    return form;
}

} // namespace

void setApplicationMainForm(QWidget *form)
{
    mainForm() = form;
}

QWidget *applicationMainForm()
{
    return mainForm().data();
}
