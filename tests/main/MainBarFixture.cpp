/*
 * Sets up and tears down the main bar tests around a temporary drive. SetUp and TearDown both
 * reset the bar's global links, the window lock and the selection, so nothing one test leaves in
 * these globals reaches the next. link registers a FakeWindow under a form name in MainBarLinks;
 * the bar then opens it through the registered routine, which logs "open", and closing it logs
 * "close" to the same list. createBar and showBar build the bar in a given run mode and show it.
 */
#include "MainBarFixture.h"

#include "core/Unit_Const.h"
#include "core/Unit_Setting.h"
#include "core/platform/CodePage.h"
#include "core/platform/IniFile.h"
#include "main/BarWindows.h"
#include "main/Unit_Dummy.h"
#include "main/Unit_TolvanePlusMain.h"

#include <QCloseEvent>
#include <QCoreApplication>

void FakeWindow::closeEvent(QCloseEvent *event)
{
    m_log->append(QStringLiteral("close ") + objectName());
    // Accepting lets the close go through, so the window hides after its close is logged.
    event->accept();
}

void MainBarTest::SetUp()
{
    MainDriveTest::SetUp();
    // A fresh TMainBarLinks drops every open routine a previous test linked, so only links made by
    // this test answer the bar.
    MainBarLinks = TMainBarLinks();
    WindowLock = false;
    TSelectedInfo = TSelectedInfoRecord();
}

void MainBarTest::TearDown()
{
    // Deleting through QPointer::data() is harmless when the object is already gone, because
    // deleting a null pointer does nothing.
    delete bar.data();
    for (const auto &w : std::as_const(windows))
        delete w.data();
    windows.clear();
    delete frm_Dummy.data();
    MainBarLinks = TMainBarLinks();
    WindowLock = false;
    MainDriveTest::TearDown();
}

void MainBarTest::writeSettings(const QString &text)
{
    // The text is converted to code page 949 before it is stored, so the tests can write plain
    // UTF-8 literals.
    drive.writeFile("RT4400V6/Contents/TolvanePlus/Setting.ini", CodePage::toWindows949(text));
}

QString MainBarTest::setting(const QString &key)
{
    return IniFile(SettingIniPath()).readString(kFormSettingSection, key, QStringLiteral("<none>"));
}

void MainBarTest::link(const QString &formName)
{
    // open logs "open name" for kind 0 and "open name kind" otherwise; for example open(2) for
    // frm_Orbisto logs "open frm_Orbisto 2". It deletes any earlier window of that name first, so
    // the hash holds at most one window per name and each open shows a new one.
    auto open = [this, formName](int kind) {
        log.append(kind ? QStringLiteral("open %1 %2").arg(formName).arg(kind) : QStringLiteral("open ") + formName);
        delete windows.value(formName).data();
        auto *w = new FakeWindow(formName, &log);
        w->kind = kind;
        windows.insert(formName, w);
        w->show();
    };
    TBarWindowLink entry;
    entry.open = [open] { open(0); };
    // The QPointer clears itself when its window is deleted, so instance returns null for a
    // deleted window.
    entry.instance = [this, formName]() -> QWidget * { return windows.value(formName).data(); };
    MainBarLinks.windows.insert(formName, entry);
    if (formName == QLatin1String("frm_Orbisto")) {
        MainBarLinks.FormOpen_Orbisto = open;
        // OrbistoKind reports 0 while no portal window exists, otherwise the kind the window was
        // last opened with.
        MainBarLinks.OrbistoKind = [this] { return windows.value("frm_Orbisto") ? windows.value("frm_Orbisto")->kind : 0; };
    } else if (formName == QLatin1String("frm_EasyAppr")) {
        // The simple payment's opener records the text it was given before opening, so tests can
        // check what card data reached it.
        MainBarLinks.FormOpen_EasyAppr = [this, open](const QString &text) {
            easyApprTexts.append(text);
            open(0);
        };
    } else if (formName == QLatin1String("frm_Main_List")) {
        MainBarLinks.RefreshList = [this] { log.append(QStringLiteral("RefreshList")); };
    }
}

Tfrm_TolvanePlusMain *MainBarTest::createBar(int runMode)
{
    bar = new Tfrm_TolvanePlusMain();
    bar->setRunMode(runMode);
    return bar;
}

void MainBarTest::showBar()
{
    bar->show();
    // Processing events here lets work posted during the show run before the test inspects the
    // bar.
    QCoreApplication::processEvents();
}
