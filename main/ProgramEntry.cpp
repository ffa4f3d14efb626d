/*
 * Turns the command line into a run mode and drives the program's single run: global set-up, the
 * main bar, then either the message loop or a reported start-up failure. The bar's constructor
 * performs the start-up load, and environment() reports its result, which picks one of three
 * outcomes. RunTolvanePlus needs the QApplication already built. On every path, mode 0 included,
 * the bar is deleted and the environment released before the status is returned.
 */
#include "main/ProgramEntry.h"

#include "core/Unit_MsgBox.h"
#include "core/Unit_Setting.h"
#include "core/platform/HeapRetention.h"
#include "core/platform/TerminateSignal.h"
#include "core/ui/ClosedWindowHeap.h"
#include "core/ui/MessagePresenter.h"
#include "core/ui/PaletteSharingStyle.h"
#include "main/BarWindows.h"
#include "main/Unit_TolvanePlusMain.h"

#include <QApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcEntry, "tolvane.entry")

int RunModeOf(const QStringList &arguments)
{
    // value(0) gives an empty string for an empty list, so no arguments fall through to RunNone.
    // The comparison is case-sensitive, so "run" is RunNone too.
    const QString first = arguments.value(0);
    if (first == QLatin1String("RUN"))
        return Tfrm_TolvanePlusMain::RunNormal;
    if (first == QLatin1String("DEBUG"))
        return Tfrm_TolvanePlusMain::RunDebug;
    return Tfrm_TolvanePlusMain::RunNone;
}

int RunTolvanePlus(QApplication &app, const QStringList &arguments)
{
    setApplicationTitle(QStringLiteral("톨베인PLUS"));
    // The global installs run before the bar is constructed, because its constructor already
    // builds widgets and runs the start-up load. LinkBarWindows in particular fills the link table
    // the bar's buttons consult when they are created.
    RetainFreedHeap();
    PaletteSharingStyle::install();
    ClosedWindowHeap::install();
    LinkBarWindows();

    auto *bar = new Tfrm_TolvanePlusMain();
    const int mode = RunModeOf(arguments);
    bar->setRunMode(mode);

    int status = 0;
    // Mode 0 skips the switch entirely: status stays 0, nothing is shown and no message box
    // appears.
    if (mode > 0) {
        switch (bar->environment()) {
        case EnvironmentResult::Loaded: {
            // The close has stored and reported: the program ends, whatever
            // window is still up (a quit could be refused by one).
            QObject::connect(
                bar, &Tfrm_TolvanePlusMain::closed, &app, [] { QCoreApplication::exit(0); },
                Qt::QueuedConnection);
            // The session's end (a shutdown, a logout) closes the bar as its
            // close button does, after a running payment; a second signal
            // is the same close.
            const TerminateSignal terminate;
            QObject::connect(&terminate, &TerminateSignal::received, bar, [bar] { bar->close(); });
            bar->show();
            status = app.exec();
            break;
        }
        case EnvironmentResult::NoHostIni:
            qCWarning(lcEntry) << "no host INI; the program ends";
            ShowUserMsg(QStringLiteral("확인"),
                        QStringLiteral("\n호스트 프로그램의 설정 파일(RT4400V6.INI)을 찾을 수 없습니다.\r"
                                       "RT4400 설치를 확인한 뒤 다시 실행해주세요.\r프로그램을 종료합니다."),
                        QStringLiteral("확인"), 2);
            // Both failure outcomes return 1 without entering the message loop.
            status = 1;
            break;
        case EnvironmentResult::NoConnection:
            qCWarning(lcEntry) << "no database login worked; the program ends";
            ShowUserMsg(QStringLiteral("확인"),
                        QStringLiteral("\n데이터베이스에 연결할 수 없습니다.\r"
                                       "데이터베이스 서버와 로그인 설정을 확인한 뒤 다시 실행해주세요.\r"
                                       "프로그램을 종료합니다."),
                        QStringLiteral("확인"), 2);
            status = 1;
            break;
        }
    }
    // Reached after every outcome. The bar is freed before the environment it loaded is released.
    delete bar;
    ReleaseEnvironment();
    return status;
}
