// A working day of the main program in one run: on a demo drive laid out by
// tolvane-demo, the main bar is created and shown as the program does it,
// then every docked panel and window is opened and closed again 200 times,
// through the bar's buttons where it has one (the action bar and the scan
// image viewer through their open routines). The resident memory of the
// process is read after every 50 rounds, once it is idle; after the first
// 50, by which the program has made what it keeps for the day, it may grow
// by at most 2 MB, else the exit status is 1.
#include "BenchmarkMain.h"
#include "core/Unit_Setting.h"
#include "core/platform/SystemInfo.h"
#include "core/ui/ClosedWindowHeap.h"
#include "core/ui/DialogPresenter.h"
#include "core/ui/MessagePresenter.h"
#include "core/ui/PaletteSharingStyle.h"
#include "core/widgets/GlowButton.h"
#include "main/BarWindows.h"
#include "main/Unit_TolvanePlusMain.h"
#include "panels/frm_ImageView.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const int kRounds = 200;
const int kReadEvery = 50;
const double kAllowedGrowthMb = 2.0;

// Every message box is answered with its first button, every dialog
// cancelled, every printer choice refused: a day without a user.
class Unattended : public MessagePresenter, public DialogPresenter
{
public:
    int present(const MessageRequest &) override { return 1; }
    int exec(QDialog *) override { return QDialog::Rejected; }
    bool choosePrinter(QPrinter *, QWidget *) override { return false; }
};

// The resident memory of this process in MB, from /proc.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Lets the event loop run what the opens and closes left: paints, the
// deferred deletes, timers due.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The resident memory once the program has gone idle after the last
// close, as between two of the pharmacist's actions: the free heap of the
// closed windows handed back.
double idleResidentMb()
{
    QTest::qWait(2 * ClosedWindowHeap::DelayMs);
    return residentMb();
}

class Day
{
public:
    bool start()
    {
        if (!m_drive.isValid() || !m_runtime.isValid())
            return fail("no temporary folder");
        QFile::setPermissions(m_runtime.path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcess demo;
        demo.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tolvane-demo")),
                   {QStringLiteral("--force"), m_drive.path()});
        if (!demo.waitForFinished(120000) || demo.exitCode() != 0)
            return fail("tolvane-demo did not lay out the drive");
        qputenv("TOLVANE_DRIVE_C", QFile::encodeName(m_drive.path()));
        qputenv("TOLVANE_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        setMessagePresenter(&m_unattended);
        setDialogPresenter(&m_unattended);

        // As the program starts (the heap is kept as the program keeps it
        // by the benchmarks' start).
        PaletteSharingStyle::install();
        ClosedWindowHeap::install();
        LinkBarWindows();
        m_bar = std::make_unique<Tfrm_TolvanePlusMain>();
        m_bar->setRunMode(Tfrm_TolvanePlusMain::RunDebug);
        if (m_bar->environment() != EnvironmentResult::Loaded)
            return fail("the main bar found no database on the demo drive");
        m_bar->show();
        if (!QTest::qWaitForWindowExposed(m_bar.get()))
            return fail("the main bar was not shown");
        settle();
        return true;
    }

    // Opens and closes every window once.
    void round()
    {
        for (const auto &[buttonName, form] : Tfrm_TolvanePlusMain::toggleButtons()) {
            auto *button = m_bar->findChild<GlowButton *>(buttonName);
            if (!button || !button->isVisible() || !button->isEnabled())
                continue;
            // Closed first where the start opened it, so that every round
            // opens each window anew.
            if (QWidget *window = MainBarLinks.instance(form); window && window->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
            QTest::mouseClick(button, Qt::LeftButton);
            settle();
            if (QWidget *window = MainBarLinks.instance(form); window && window->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
            settle();
        }
        // The action bar has no button; the image viewer opens from it.
        Tfrm_TolvanePlusMain::openWindow(QStringLiteral("frm_Button"));
        settle();
        if (QWidget *actionBar = MainBarLinks.instance(QStringLiteral("frm_Button")))
            actionBar->close();
        FormOpen_ImageView();
        settle();
        if (frm_ImageView)
            frm_ImageView->close();
        settle();
    }

    void finish()
    {
        if (m_bar)
            m_bar->close();
        settle();
        m_bar.reset();
        ReleaseEnvironment();
        // The windows the bar only hid go before the application object,
        // the portal's browser page among them (windows with a parent, a
        // combo box's list, go with it).
        QList<QPointer<QWidget>> windows;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (!window->parentWidget())
                windows.append(window);
        for (const QPointer<QWidget> &window : std::as_const(windows))
            delete window.data();
        settle();
        setMessagePresenter(nullptr);
        setDialogPresenter(nullptr);
    }

    const char *error() const { return m_error; }

private:
    bool fail(const char *error)
    {
        m_error = error;
        return false;
    }

    QTemporaryDir m_drive;
    QTemporaryDir m_runtime;
    Unattended m_unattended;
    std::unique_ptr<Tfrm_TolvanePlusMain> m_bar;
    const char *m_error = "";
};

void DayOfOpensAndCloses(benchmark::State &state)
{
    for (auto _ : state) {
        Day day;
        if (!day.start()) {
            state.SkipWithError(day.error());
            return;
        }
        state.counters["rss_start_mb"] = idleResidentMb();
        for (int round = 1; round <= kRounds; ++round) {
            day.round();
            if (round % kReadEvery == 0)
                state.counters["rss_" + std::to_string(round) + "_mb"] = idleResidentMb();
        }
        day.finish();
    }
}

BENCHMARK(DayOfOpensAndCloses)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char **argv)
{
    // The portal's embedded browser refuses to start as root with its
    // sandbox on; this run is a throw-away session.
    if (SystemInfo::runsAsAdministrator() && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    bench::CountersReporter reporter;
    bench::runBenchmarks(argc, argv, reporter, [] {});
    int result = reporter.failed ? 1 : 0;
    for (const bench::CountersReporter::Summary &summary : reporter.summaries) {
        std::printf("%s: resident memory at the start %.1f MB", summary.name.c_str(),
                    summary.counter("rss_start_mb"));
        for (int round = kReadEvery; round <= kRounds; round += kReadEvery)
            std::printf(", after %d rounds %.1f MB", round,
                        summary.counter(("rss_" + std::to_string(round) + "_mb").c_str()));
        const double growth = summary.counter(("rss_" + std::to_string(kRounds) + "_mb").c_str())
            - summary.counter(("rss_" + std::to_string(kReadEvery) + "_mb").c_str());
        std::printf("; %.1f MB after the first %d (at most %.0f)\n", growth, kReadEvery, kAllowedGrowthMb);
        if (growth > kAllowedGrowthMb)
            result = 1;
    }
    return result;
}
