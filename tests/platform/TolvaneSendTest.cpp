#include "core/platform/WindowMessages.h"

#include "support/TempDrive.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QtCore/qtestsupport_core.h>

#include <gtest/gtest.h>

namespace {

QString bin(const char *name)
{
    return QStringLiteral(TOLVANE_BIN_DIR "/") + QLatin1String(name);
}

// Runs tolvane-send with arguments (and input on its standard input) and
// answers its exit code; events of this process are processed meanwhile, so
// a window here can answer.
int send(const QStringList &arguments, QByteArray *errors = nullptr, const QByteArray &input = {})
{
    QProcess process;
    process.start(bin("tolvane-send"), arguments);
    if (!process.waitForStarted(5000))
        return -1;
    process.write(input);
    process.closeWriteChannel();
    if (!QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, 10000))
        return -2;
    if (errors)
        *errors = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -3;
}

class TolvaneSendTest : public TempDriveTest
{
};

} // namespace

TEST_F(TolvaneSendTest, DeliversToTheWindowOfARunningProgram)
{
    QProcess receiver;
    receiver.start(bin("fixture_receiver"), {QStringLiteral("TfrmRTMain6"), QStringLiteral("1")});
    ASSERT_TRUE(receiver.waitForStarted(5000));
    ASSERT_TRUE(receiver.waitForReadyRead(5000));
    ASSERT_EQ(receiver.readLine().trimmed(), "ready");

    // Shell characters are plain text here.
    EXPECT_EQ(send({QStringLiteral("TfrmRTMain6"), QStringLiteral("Chart1 약봉투 $(touch x);")}), 0);
    // It may have ended while tolvane-send was awaited.
    ASSERT_TRUE(receiver.state() == QProcess::NotRunning || receiver.waitForFinished(5000));
    EXPECT_EQ(receiver.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(receiver.readAllStandardOutput()), QStringLiteral("text:Chart1 약봉투 $(touch x);\n"));
}

TEST_F(TolvaneSendTest, ADashReadsTheTextFromStandardInput)
{
    // Card data kept off the command line; the line feed that ends the input
    // is not part of the text.
    const struct
    {
        QByteArray input;
        const char *received;
    } cases[] = {
        {"KWT9410123456781234=2912\n", "text:KWT9410123456781234=2912\n"},
        {"KWT9410123456781234=2912", "text:KWT9410123456781234=2912\n"},
        {"약봉투 -\r\n", "text:약봉투 -\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.input.constData());
        QProcess receiver;
        receiver.start(bin("fixture_receiver"), {QStringLiteral("TfrmRTMain6"), QStringLiteral("1")});
        ASSERT_TRUE(receiver.waitForStarted(5000));
        ASSERT_TRUE(receiver.waitForReadyRead(5000));
        ASSERT_EQ(receiver.readLine().trimmed(), "ready");
        EXPECT_EQ(send({QStringLiteral("TfrmRTMain6"), QStringLiteral("-")}, nullptr, c.input), 0);
        ASSERT_TRUE(receiver.state() == QProcess::NotRunning || receiver.waitForFinished(5000));
        EXPECT_EQ(QString::fromUtf8(receiver.readAllStandardOutput()), QString::fromUtf8(c.received));
    }
    // An input too long for a message is refused like a long argument.
    EXPECT_EQ(send({QStringLiteral("TfrmRTMain6"), QStringLiteral("-")}, nullptr,
                   QByteArray(WindowMessages::kMaxBlockSize, 'a')),
              2);
}

TEST_F(TolvaneSendTest, AnswersOneWithoutAWindowAndTwoForBadUse)
{
    QByteArray errors;
    EXPECT_EQ(send({QStringLiteral("TfrmRTMain6"), QStringLiteral("Close")}, &errors), 1);
    EXPECT_TRUE(errors.contains("no window")) << errors.constData();

    EXPECT_EQ(send({}), 2);
    EXPECT_EQ(send({QStringLiteral("TfrmRTMain6")}), 2);
    EXPECT_EQ(send({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}), 2);
    EXPECT_EQ(send({QStringLiteral("../TfrmRTMain6"), QStringLiteral("Close")}), 2);
    // The text and its zero byte must fit in one block.
    EXPECT_EQ(send({QStringLiteral("TfrmRTMain6"), QString(WindowMessages::kMaxBlockSize, QLatin1Char('a'))}), 2);
}

TEST_F(TolvaneSendTest, RefusalAfterConnectingAnswersThree)
{
    // A window that reads the length and refuses.
    QLocalServer server;
    ASSERT_TRUE(server.listen(WindowMessages::endpointPath(QStringLiteral("TfrmRTMain6"))));
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        QLocalSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
            socket->readAll();
            socket->putChar(WindowMessages::kRefused);
            socket->disconnectFromServer();
        });
    });
    EXPECT_EQ(send({QStringLiteral("TfrmRTMain6"), QStringLiteral("Close")}), 3);
}
