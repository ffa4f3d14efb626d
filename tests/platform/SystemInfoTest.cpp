/*
 * Checks how SystemInfo derives the computer name, picks an IPv4 address for a host and reports
 * screens. FakeNameResolver and FakeScreens stand in for the system's sources while they live, and
 * the last test shows the real screens return once FakeScreens is destroyed. One test reads the
 * real sources under the offscreen platform.
 */
#include "core/platform/SystemInfo.h"

#include "support/FakeNameResolver.h"
#include "support/FakeScreens.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

namespace {

TEST(SystemInfoTest, ComputerNameIsTheFirstLabelUpperCaseAtMostSixteen)
{
    // The name is the first dot-separated label, trimmed, upper-cased and cut to 16 characters:
    // pharmacy-counter-01 has 19, so it becomes PHARMACY-COUNTER.
    const std::pair<const char *, const char *> cases[] = {
        {"counter-pc", "COUNTER-PC"},
        {"pharmacy-counter-01", "PHARMACY-COUNTER"},
        {"exactly16chars-x", "EXACTLY16CHARS-X"},
        {"pc1.pharmacy.example", "PC1"},
        {" Pc2 ", "PC2"},
        {"", ""},
    };
    for (const auto &[host, expected] : cases)
        EXPECT_EQ(SystemInfo::computerNameOf(QString::fromUtf8(host)), QString::fromUtf8(expected)) << host;

    const FakeNameResolver resolver(QStringLiteral("pharmacy-counter-01.local"));
    // computerName applies the same rule to the resolver's host name.
    EXPECT_EQ(SystemInfo::computerName(), QStringLiteral("PHARMACY-COUNTER"));
}

TEST(SystemInfoTest, ResolvesToTheLastIPv4Address)
{
    FakeNameResolver resolver;
    resolver.setHost(QStringLiteral("server01"),
                     {QStringLiteral("192.168.0.10"), QStringLiteral("fe80::1"), QStringLiteral("10.0.0.5"),
                      QStringLiteral("2001:db8::5")});
    resolver.setHost(QStringLiteral("mapped"), {QStringLiteral("::ffff:172.16.1.2")});
    resolver.setHost(QStringLiteral("v6only"), {QStringLiteral("2001:db8::7")});
    resolver.setHost(QStringLiteral("localhost"), {QStringLiteral("127.0.0.1")});

    EXPECT_EQ(SystemInfo::resolveHostIP(QStringLiteral("SERVER01")), QStringLiteral("10.0.0.5"));
    // An IPv4-mapped IPv6 address counts as its IPv4 form.
    EXPECT_EQ(SystemInfo::resolveHostIP(QStringLiteral("mapped")), QStringLiteral("172.16.1.2"));
    EXPECT_EQ(SystemInfo::resolveHostIP(QStringLiteral("v6only")), QString());
    EXPECT_EQ(SystemInfo::resolveHostIP(QStringLiteral("nowhere")), QString());
    EXPECT_EQ(SystemInfo::resolveHostIP(QStringLiteral("  ")), QString());
    // Loopback is an answer for other names.
    EXPECT_EQ(SystemInfo::resolveHostIP(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
}

TEST(SystemInfoTest, OwnNameAnswersAnInterfaceAddressNotLoopback)
{
    FakeNameResolver resolver(QStringLiteral("pharmacy-counter-01.local"));
    // What /etc/hosts typically says of the machine's own name.
    resolver.setHost(QStringLiteral("pharmacy-counter-01.local"), {QStringLiteral("127.0.1.1")});
    resolver.setLocalAddresses({QStringLiteral("127.0.0.1"), QStringLiteral("192.168.0.21"),
                                QStringLiteral("fe80::2"), QStringLiteral("10.8.0.3"), QStringLiteral("::1")});

    // The full host name, its first label and the truncated computer name all count as the own
    // name.
    for (const QString &own : {QStringLiteral("pharmacy-counter-01.local"), QStringLiteral("PHARMACY-COUNTER-01"),
                               QStringLiteral("PHARMACY-COUNTER"), SystemInfo::computerName()})
        EXPECT_EQ(SystemInfo::resolveHostIP(own), QStringLiteral("10.8.0.3")) << own.toStdString();

    // Without a network only the loopback address remains.
    resolver.setLocalAddresses({QStringLiteral("127.0.0.1"), QStringLiteral("::1")});
    EXPECT_EQ(SystemInfo::resolveHostIP(SystemInfo::computerName()), QStringLiteral("127.0.0.1"));
}

TEST(SystemInfoTest, TheSystemsOwnSources)
{
    const QString name = SystemInfo::computerName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_LE(name.size(), 16);
    EXPECT_EQ(name, name.toUpper());
    EXPECT_EQ(SystemInfo::resolveHostIP(QStringLiteral("localhost")), QStringLiteral("127.0.0.1"));
    const QString own = SystemInfo::resolveHostIP(name);
    EXPECT_FALSE(own.isEmpty());
    EXPECT_TRUE(!QHostAddress(own).isLoopback() || own == QLatin1String("127.0.0.1")) << own.toStdString();
    // Only a 64-bit build proves the system is 64-bit; a 32-bit build decides nothing.
    if (sizeof(void *) == 8) {
        EXPECT_TRUE(SystemInfo::is64BitSystem());
    }

    // The offscreen platform's one screen.
    const QList<ScreenInfo> screens = SystemInfo::screens();
    ASSERT_EQ(screens.size(), QGuiApplication::screens().size());
    ASSERT_FALSE(screens.isEmpty());
    EXPECT_TRUE(screens.first().primary);
    EXPECT_EQ(screens.first().geometry, QGuiApplication::primaryScreen()->geometry());
    EXPECT_EQ(SystemInfo::workArea(), QGuiApplication::primaryScreen()->availableGeometry());
}

TEST(SystemInfoTest, ScreensCanBeReplaced)
{
    // Read before the fake so the count after its scope can be compared.
    const int realCount = SystemInfo::screenCount();
    {
        FakeScreens fake({FakeScreens::screen(QRect(0, 0, 1920, 1080), true, QRect(0, 0, 1920, 1040)),
                          FakeScreens::screen(QRect(1920, 0, 1280, 1024))});
        EXPECT_EQ(SystemInfo::screenCount(), 2);
        EXPECT_EQ(SystemInfo::screens().at(1).geometry.left(), 1920);
        EXPECT_EQ(SystemInfo::primaryScreen().geometry, QRect(0, 0, 1920, 1080));
        EXPECT_EQ(SystemInfo::workArea(), QRect(0, 0, 1920, 1040));

        // The primary one need not lead a provider's list.
        fake.setScreens({FakeScreens::screen(QRect(-1280, 0, 1280, 1024)),
                         FakeScreens::screen(QRect(0, 0, 1024, 768), true, QRect(0, 0, 1024, 728))});
        // The work area comes from the screen flagged primary, here the second in the list.
        EXPECT_EQ(SystemInfo::workArea(), QRect(0, 0, 1024, 728));

        fake.setScreens({});
        EXPECT_EQ(SystemInfo::screenCount(), 0);
        // With no screens the work area is a null rectangle.
        EXPECT_TRUE(SystemInfo::workArea().isNull());
    }
    EXPECT_EQ(SystemInfo::screenCount(), realCount);
}

} // namespace
