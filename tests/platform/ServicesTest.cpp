/*
 * Checks the Services functions that query, start and stop services and wait on them, against
 * three ServiceControl backends. FakeServiceControl is scripted per service with states before and
 * after each request, and the Services calls made while it lives are expected to see that script.
 * EmbeddedServiceControl and SystemdServiceControl are put in with Services::setControl, which
 * hands back the previous control so each test can restore it. The systemd tests run
 * fixture_systemctl, which keeps unit states, start results and a log of its calls as files in a
 * temporary folder.
 */
#include "core/platform/EmbeddedServiceControl.h"
#include "core/platform/Services.h"
#include "core/platform/SystemdServiceControl.h"

#include "support/FakeServiceControl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using S = ServiceState;

namespace {

// kServer has a line in the fixture's unit map and kStray has none, so they stand for a mapped and
// an unmapped service; the embedded control reports only kServer as running.
const QString kServer = QStringLiteral("MSSQL$RT4405");
const QString kStray = QStringLiteral("MSSQL$RT4400");

// fixture_systemctl with its state folder and a unit map.
class SystemdTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before any SystemdServiceControl runs the fixture, which finds its state files and
        // calls.log through this variable. The map checks comment lines, blanks around names and
        // values, a case-insensitive duplicate whose first line must win, and two values that are
        // not plain unit names.
        qputenv("FAKE_SYSTEMCTL_DIR", QFile::encodeName(m_dir.path()));
        writeFile(QStringLiteral("units.conf"),
                  "# Windows service = systemd unit\n"
                  "  mssql$rt4405 = mssql-rt4405.service \n"
                  "MSSQL$RT4405=second.service\n"
                  "Bad=-H evil\n"
                  "Shell=a;b.service\n");
    }

    void TearDown() override { qunsetenv("FAKE_SYSTEMCTL_DIR"); }

    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(m_dir.path()).filePath(name));
        // An ASSERT in a helper ends only the helper, not the test, so a failed write shows here
        // and the test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QByteArray readFile(const QString &name) const
    {
        QFile file(QDir(m_dir.path()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList calls() const
    {
        // Each fixture_systemctl run adds one line with its arguments separated by tabs; a missing
        // log gives an empty list, which is how tests prove systemctl never ran.
        return QString::fromUtf8(readFile(QStringLiteral("calls.log"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    SystemdServiceControl control()
    {
        return SystemdServiceControl(QStringLiteral(TOLVANE_BIN_DIR "/fixture_systemctl"),
                                     QDir(m_dir.path()).filePath(QStringLiteral("units.conf")));
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST(Services, StartWaitsWhileStartingAndStopsAtOnceOtherwise)
{
    FakeServiceControl fake;
    auto &service = fake.service(kServer);
    service.states = {S::Stopped};
    service.afterStart = {S::StartPending, S::StartPending, S::Running};
    EXPECT_FALSE(Services::isRunning(QString(), kServer));
    EXPECT_TRUE(Services::startAndWait(QString(), kServer));
    EXPECT_TRUE(Services::isRunning(QString(), kServer));

    // A start that ends stopped (failed) or in an unknown state is not waited for.
    service.states = {S::Stopped};
    service.afterStart = {S::Stopped};
    // One clock spans the three failing starts and the refused one below; together they must end
    // within a second, so none of them may wait.
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Services::startAndWait(QString(), kServer));
    service.afterStart = {S::Unknown};
    EXPECT_FALSE(Services::startAndWait(QString(), kServer));
    EXPECT_FALSE(Services::startAndWait(QString(), QStringLiteral("NoSuchService")));
    // A refused request is not waited for either.
    service.states = {S::StartPending};
    // With accepts false the request itself fails, and startAndWait must give up at once even
    // though the state is StartPending.
    service.accepts = false;
    EXPECT_FALSE(Services::startAndWait(QString(), kServer));
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST(Services, WaitsAreBounded)
{
    FakeServiceControl fake;
    auto &service = fake.service(kStray);
    // The start never leaves StartPending and the stop never leaves StopPending, so both waits run
    // until the 300 ms limit; the 2000 ms ceiling shows the limit is kept.
    service.afterStart = {S::StartPending};
    service.afterStop = {S::Running, S::StopPending};

    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(Services::startAndWait(QString(), kStray, 300));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_LT(clock.elapsed(), 2000);
    // More than one query shows the wait polls rather than reading the state once.
    EXPECT_GT(service.queries, 1);

    clock.restart();
    EXPECT_FALSE(Services::stopAndWait(QString(), kStray, 300));
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST(Services, StopWaitsUntilStopped)
{
    FakeServiceControl fake;
    auto &service = fake.service(kStray);
    service.states = {S::Running};
    service.afterStop = {S::Running, S::StopPending, S::Stopped};
    // The machine name is handed to the control unchanged, as the first recorded call shows.
    EXPECT_TRUE(Services::stopAndWait(QStringLiteral("PC1"), kStray));
    EXPECT_EQ(fake.calls.first(), QStringLiteral("stop PC1 MSSQL$RT4400"));
    EXPECT_TRUE(Services::setStartOnDemand(QStringLiteral("PC1"), kStray));
    EXPECT_TRUE(service.startsOnDemand);

    service.afterStop = {S::Unknown};
    EXPECT_FALSE(Services::stopAndWait(QString(), kStray));
}

TEST(Services, EmbeddedEngineRunsAndHasNoOtherService)
{
    EmbeddedServiceControl embedded;
    // setControl returns the control in use; the last line puts it back, and since EXPECT failures
    // do not end the test that line is reached.
    ServiceControl *previous = Services::setControl(&embedded);
    EXPECT_EQ(Services::state(QStringLiteral("SERVER"), kServer), S::Running);
    // The embedded engine's name matches regardless of case and of the machine asked.
    EXPECT_EQ(Services::state(QString(), QStringLiteral("mssql$rt4405")), S::Running);
    EXPECT_TRUE(Services::startAndWait(QString(), kServer));
    // The embedded engine cannot be stopped, so only a start reports success.
    EXPECT_FALSE(Services::stopAndWait(QString(), kServer));
    EXPECT_EQ(Services::state(QString(), kStray), S::Unknown);
    EXPECT_FALSE(Services::isRunning(QString(), kStray));
    EXPECT_FALSE(Services::startAndWait(QString(), kStray));
    EXPECT_FALSE(Services::stopAndWait(QString(), kStray));
    EXPECT_FALSE(Services::setStartOnDemand(QString(), kStray));
    Services::setControl(previous);
}

TEST_F(SystemdTest, ServiceNamesMapToUnitsFromTheFile)
{
    SystemdServiceControl systemd = control();
    // The first line naming the service wins despite case and blanks, so the later second.service
    // line is ignored.
    EXPECT_EQ(systemd.unitFor(kServer), QStringLiteral("mssql-rt4405.service"));
    EXPECT_EQ(systemd.unitFor(kStray), QString());
    // Not unit names: ignored, so nothing can pass for an option.
    EXPECT_EQ(systemd.unitFor(QStringLiteral("Bad")), QString());
    EXPECT_EQ(systemd.unitFor(QStringLiteral("Shell")), QString());
    EXPECT_EQ(systemd.state(QString(), QStringLiteral("Bad")), S::Unknown);
    EXPECT_EQ(systemd.state(QString(), kStray), S::Unknown);
    // Unmapped and rejected names answer Unknown without running systemctl at all.
    EXPECT_TRUE(calls().isEmpty());

    // The file by the environment.
    qputenv("TOLVANE_SERVICE_UNITS", QFile::encodeName(QDir(m_dir.path()).filePath(QStringLiteral("units.conf"))));
    EXPECT_EQ(SystemdServiceControl().unitFor(kServer), QStringLiteral("mssql-rt4405.service"));
    qunsetenv("TOLVANE_SERVICE_UNITS");
}

TEST_F(SystemdTest, StatesAndRequestsGoThroughSystemctl)
{
    SystemdServiceControl systemd = control();
    // Each ActiveState is written to the unit's state file; reloading counts as running, failed as
    // stopped, and an unrecognised value such as maintenance as Unknown.
    const struct {
        const char *active;
        S state;
    } states[] = {{"active", S::Running},         {"reloading", S::Running},     {"activating", S::StartPending},
                  {"deactivating", S::StopPending}, {"inactive", S::Stopped},      {"failed", S::Stopped},
                  {"maintenance", S::Unknown}};
    for (const auto &c : states) {
        writeFile(QStringLiteral("mssql-rt4405.service"), c.active);
        EXPECT_EQ(systemd.state(QString(), kServer), c.state) << c.active;
    }
    // The double dash ends systemctl options, so a unit name can never be read as one.
    EXPECT_EQ(calls().first(), QStringLiteral("show\t--property=LoadState,ActiveState\t--\tmssql-rt4405.service"));

    // Start, through Services, as the login does it.
    writeFile(QStringLiteral("mssql-rt4405.service"), "inactive");
    writeFile(QStringLiteral("mssql-rt4405.service.start"), "active");
    ServiceControl *previous = Services::setControl(&systemd);
    // The own host name in upper case and localhost both count as this machine.
    EXPECT_TRUE(Services::startAndWait(QSysInfo::machineHostName().toUpper(), kServer));
    EXPECT_TRUE(calls().contains(QStringLiteral("start\t--no-ask-password\t--\tmssql-rt4405.service")));
    EXPECT_TRUE(Services::stopAndWait(QStringLiteral("localhost"), kServer));
    EXPECT_EQ(readFile(QStringLiteral("mssql-rt4405.service")), "inactive");
    EXPECT_TRUE(Services::setStartOnDemand(QString(), kServer));
    EXPECT_TRUE(QFile::exists(QDir(m_dir.path()).filePath(QStringLiteral("mssql-rt4405.service.disabled"))));

    // A start that fails.
    QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("mssql-rt4405.service.start")));
    EXPECT_FALSE(Services::startAndWait(QString(), kServer));
    Services::setControl(previous);

    // A unit that is not loaded, another machine, no systemctl.
    QFile::remove(QDir(m_dir.path()).filePath(QStringLiteral("mssql-rt4405.service")));
    EXPECT_EQ(systemd.state(QString(), kServer), S::Unknown);
    const qsizetype before = calls().size();
    EXPECT_EQ(systemd.state(QStringLiteral("OTHERPC"), kServer), S::Unknown);
    EXPECT_FALSE(systemd.requestStart(QStringLiteral("\\\\OTHERPC"), kServer, 1000));
    // Another machine, with or without leading backslashes, is answered without any systemctl
    // call.
    EXPECT_EQ(calls().size(), before);
    SystemdServiceControl missing(QStringLiteral("/nonexistent/systemctl"),
                                  QDir(m_dir.path()).filePath(QStringLiteral("units.conf")));
    EXPECT_EQ(missing.state(QString(), kServer), S::Unknown);
    EXPECT_FALSE(missing.requestStart(QString(), kServer, 1000));
}

TEST_F(SystemdTest, HangingSystemctlIsCutOff)
{
    // The hang file keeps the fixture from returning; requestStart must cut it off near its 300 ms
    // limit, well inside five seconds.
    writeFile(QStringLiteral("hang"), "");
    SystemdServiceControl systemd = control();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(systemd.requestStart(QString(), kServer, 300));
    EXPECT_LT(clock.elapsed(), 5000);
}
