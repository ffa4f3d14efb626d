#pragma once

#include "MainTestDrive.h"

#include "support/FakeProcessTable.h"
#include "support/FakeScreens.h"
#include "support/ScriptedMessagePresenter.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class Tfrm_TolvanePlusMain;

// A window of another unit as the main bar sees it: opened by its open
// routine, closed by the bar; both are written to a shared log.
class FakeWindow : public QWidget
{
public:
    FakeWindow(const QString &name, QStringList *log)
        : m_log(log)
    {
        setObjectName(name);
    }
    int kind = 0;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QStringList *m_log;
};

// The main bar on a temporary drive with the host databases, one monitor of
// 1920x1080, scripted message boxes, a process table of the test's own and
// the other units' windows replaced by fake ones that log what is done.
class MainBarTest : public MainDriveTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Setting.ini (UTF-8 text, stored in the code page).
    void writeSettings(const QString &text);
    QString setting(const QString &key);
    // Links a fake window under its form name (and, for the portal and the
    // simple payment, their openers).
    void link(const QString &formName);
    Tfrm_TolvanePlusMain *createBar(int runMode);
    void showBar();
    FakeWindow *window(const QString &formName) const { return windows.value(formName); }

    ScriptedMessagePresenter messages;
    FakeProcessTable processes;
    FakeScreens screens{{FakeScreens::screen(QRect(0, 0, 1920, 1080), true)}};
    QStringList log;
    QHash<QString, QPointer<FakeWindow>> windows;
    QStringList easyApprTexts;
    QPointer<Tfrm_TolvanePlusMain> bar;
};
