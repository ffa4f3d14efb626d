#include "core/platform/CodePage.h"
#include "core/platform/CopyDataReceiver.h"
#include "core/platform/WindowMessages.h"

#include "support/TempDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using WindowMessages::SendResult;

namespace {

// For Close the header is 00 00 00 05, followed by the five bytes.
QByteArray frame(const QByteArray &block)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(block.size()), bytes.data());
    return bytes + block;
}

// Only a header, so the receiver's refusal can be tested on the announced length alone, with no
// body sent.
QByteArray frameWithLength(quint32 length)
{
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(length, bytes.data());
    return bytes;
}

// A client that talks to a receiver in this process without blocking it.
struct Peer
{
    explicit Peer(const QString &path)
    {
        // Connects asynchronously; the receiver in this process accepts only once the test lets
        // the event loop run.
        socket.connectToServer(path);
    }

    // The one-byte answer, once it came; -1 while none.
    int answer()
    {
        // The answer is read once and kept, so it stays available after the receiver has closed
        // the socket.
        if (received.isEmpty())
            received = socket.readAll();
        // The cast through quint8 keeps byte values above 127 from turning negative and looking
        // like no answer.
        return received.isEmpty() ? -1 : int(quint8(received.at(0)));
    }

    bool waitForAnswer(int ms = 3000)
    {
        // qWaitFor processes events while it waits, which is what lets a receiver in this process
        // read and answer.
        return QTest::qWaitFor([this] { return answer() >= 0; }, ms);
    }

    QLocalSocket socket;
    QByteArray received;
};

QString path(const QString &windowClass)
{
    return WindowMessages::endpointPath(windowClass);
}

QString fixture(const char *name)
{
    return QStringLiteral(TOLVANE_BIN_DIR "/") + QLatin1String(name);
}

// Starts the receiver fixture and waits for its "ready" line.
std::unique_ptr<QProcess> startReceiver(const QStringList &arguments)
{
    auto process = std::make_unique<QProcess>();
    process->start(fixture("fixture_receiver"), arguments);
    if (!process->waitForStarted(5000))
        return nullptr;
    // The ready line can arrive in several reads, so each wait gets its own five seconds until a
    // whole line is there.
    while (!process->canReadLine()) {
        if (!process->waitForReadyRead(5000))
            return nullptr;
    }
    // Any failure, a timeout or another first line gives nullptr for the caller to assert on.
    if (process->readLine().trimmed() != "ready")
        return nullptr;
    return process;
}

// The blocks a receiver hands out.
struct Received
{
    explicit Received(CopyDataReceiver *receiver)
    {
        // The receiver is the connection's context, so the slot goes away with the receiver.
        QObject::connect(receiver, &CopyDataReceiver::copyDataReceived, receiver,
                         [this](const QString &text, const QByteArray &bytes) {
                             texts << text;
                             blocks << bytes;
                         });
    }

    qsizetype count() const { return texts.size(); }
    bool wait(qsizetype n = 1, int ms = 2000)
    {
        return QTest::qWaitFor([&] { return texts.size() >= n; }, ms);
    }

    QStringList texts;
    QList<QByteArray> blocks;
};

class WindowMessagesTest : public TempDriveTest
{
};

} // namespace

TEST(WindowMessagesNames, ClassNamesMustBePlainFileNames)
{
    // A class name becomes a file name in the runtime folder, so names with separators, a leading
    // dot or dash, blanks, shell characters, a backslash, a .lock ending, non-ASCII letters or a
    // zero byte are refused.
    for (const char *valid : {"TfrmRTMain6", "Tfrm_TolvanePlusMain", "a", "A-1_b"})
        EXPECT_TRUE(WindowMessages::isValidClassName(QString::fromLatin1(valid))) << valid;
    const QString tooLong(WindowMessages::kMaxClassNameLength + 1, QLatin1Char('a'));
    for (const QString &invalid :
         {QString(), QStringLiteral("a/b"), QStringLiteral(".."), QStringLiteral(".hidden"), QStringLiteral("a b"),
          QStringLiteral("a;b"), QStringLiteral("$(rm)"), QStringLiteral("-x"), QStringLiteral("a\\b"),
          QStringLiteral("x.lock"), QStringLiteral("창"), QString::fromLatin1("a\0b", 3), tooLong})
        EXPECT_FALSE(WindowMessages::isValidClassName(invalid)) << qPrintable(invalid);
    // Exactly kMaxClassNameLength characters is still valid; one more is not.
    EXPECT_TRUE(WindowMessages::isValidClassName(QString(WindowMessages::kMaxClassNameLength, QLatin1Char('a'))));
}

TEST(WindowMessagesDecoding, BlocksAreCutAtTheFirstZeroAndDecoded)
{
    // Without a zero byte the whole block is the text.
    EXPECT_EQ(WindowMessages::decodeCopyData("Close"), QStringLiteral("Close"));
    // Text ends at the first zero byte; a leading zero gives empty text.
    EXPECT_EQ(WindowMessages::decodeCopyData(QByteArray("Close\0garbage", 13)), QStringLiteral("Close"));
    EXPECT_EQ(WindowMessages::decodeCopyData(QByteArray("\0Close", 6)), QString());
    EXPECT_EQ(WindowMessages::decodeCopyData(QByteArray()), QString());
    const QByteArray hangul = CodePage::toWindows949(QStringLiteral("KWT홍길동"));
    // Blocks are decoded as Windows-949, so the encoded Hangul comes back unchanged.
    EXPECT_EQ(WindowMessages::decodeCopyData(hangul + '\0'), QStringLiteral("KWT홍길동"));
}

TEST(WindowMessagesDecoding, InvalidWindows949BytesBecomeReplacementCharacters)
{
    // A lead byte with a trail byte that does not fit, bytes the code page
    // leaves undefined, and a lead byte cut off at the end.
    const QString text = WindowMessages::decodeCopyData(QByteArray("ab\xC8 x\xFF\xFF" "cd\xC8", 10));
    EXPECT_TRUE(text.startsWith(QStringLiteral("ab\uFFFD x"))) << qPrintable(text);
    EXPECT_TRUE(text.endsWith(QStringLiteral("cd"))) << qPrintable(text);
    // Nine characters: ab, the replacement and the space with x make five, the two undefined bytes
    // two more, cd two, and the cut-off lead byte at the end adds none.
    EXPECT_EQ(text.size(), 9) << qPrintable(text);
}

TEST_F(WindowMessagesTest, RuntimeFolderIsPrivateAndCheckedBeforeUse)
{
    QTemporaryDir base;
    const QString fresh = QDir(base.path()).filePath(QStringLiteral("a/b/run"));
    // A missing folder is created together with its parents.
    qputenv("TOLVANE_RUNTIME_DIR", QFile::encodeName(fresh));
    EXPECT_EQ(WindowMessages::runtimeDir(), fresh);
    const auto permissions = QFileInfo(fresh).permissions();
    EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    // Only the owner may read, write or enter the folder.
    EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));

    // Open to others: refused, and nothing registers or sends there.
    QFile::setPermissions(fresh, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                     | QFileDevice::ReadOther | QFileDevice::ExeOther);
    QString error;
    // Once others can read and enter it the folder is refused with an error naming why, and both
    // registering and sending fail instead of using it.
    EXPECT_EQ(WindowMessages::runtimeDir(&error), QString());
    EXPECT_TRUE(error.contains(QStringLiteral("open to other users"))) << qPrintable(error);
    CopyDataReceiver receiver;
    EXPECT_FALSE(receiver.registerClass(QStringLiteral("TfrmRTMain6")));
    EXPECT_FALSE(receiver.errorString().isEmpty());
    EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("TfrmRTMain6"), "x"), SendResult::Failed);

    // A symbolic link in place of the folder: refused.
    const QString target = QDir(base.path()).filePath(QStringLiteral("target"));
    QDir().mkpath(target);
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString link = QDir(base.path()).filePath(QStringLiteral("link"));
    // The link's target is private, yet the link itself is refused.
    ASSERT_TRUE(QFile::link(target, link));
    qputenv("TOLVANE_RUNTIME_DIR", QFile::encodeName(link));
    EXPECT_EQ(WindowMessages::runtimeDir(&error), QString());
    EXPECT_TRUE(error.contains(QStringLiteral("not a folder"))) << qPrintable(error);

    // A file in place of the folder: refused.
    const QString file = QDir(base.path()).filePath(QStringLiteral("file"));
    QFile(file).open(QIODevice::WriteOnly);
    qputenv("TOLVANE_RUNTIME_DIR", QFile::encodeName(file));
    // A plain file in its place gives an empty path too.
    EXPECT_EQ(WindowMessages::runtimeDir(), QString());
}

TEST_F(WindowMessagesTest, DefaultRuntimeFolderLiesInTheUsersRuntimeFolder)
{
    QTemporaryDir xdg;
    const QByteArray oldXdg = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("TOLVANE_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(xdg.path()));
    const QString dir = WindowMessages::runtimeDir();
    // XDG_RUNTIME_DIR is restored right after the call, before the checks.
    qputenv("XDG_RUNTIME_DIR", oldXdg);
    // Without TOLVANE_RUNTIME_DIR the folder is tolvane inside XDG_RUNTIME_DIR, and it is created.
    EXPECT_EQ(dir, QDir(xdg.path()).filePath(QStringLiteral("tolvane")));
    EXPECT_TRUE(QFileInfo(dir).isDir());
}

TEST_F(WindowMessagesTest, WindowInThisProcessGetsTheBlockFromTheEventLoop)
{
    CopyDataReceiver receiver;
    ASSERT_TRUE(receiver.registerClass(QStringLiteral("Tfrm_TolvanePlusMain"))) << qPrintable(receiver.errorString());
    Received spy(&receiver);
    EXPECT_TRUE(WindowMessages::findWindow(QStringLiteral("Tfrm_TolvanePlusMain")));

    const QByteArray block = CodePage::toWindows949(QStringLiteral("KWT카드")) + '\0';
    EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("Tfrm_TolvanePlusMain"), block), SendResult::Delivered);
    // Delivered comes back before the handler runs: the signal is emitted later from the event
    // loop.
    EXPECT_EQ(spy.count(), 0);
    ASSERT_TRUE(spy.wait());
    EXPECT_EQ(spy.texts.at(0), QStringLiteral("KWT카드"));
    // The bytes handed out lack the trailing zero, while the text is decoded from them.
    EXPECT_EQ(spy.blocks.at(0), block.chopped(1));
}

TEST_F(WindowMessagesTest, BlockUpToTheLimitIsTakenALargerOneRefused)
{
    CopyDataReceiver receiver;
    ASSERT_TRUE(receiver.registerClass(QStringLiteral("Limit")));
    Received spy(&receiver);

    const QByteArray full(WindowMessages::kMaxBlockSize, 'a');
    const QByteArray over(WindowMessages::kMaxBlockSize + 1, 'a');
    // A block one byte over the limit is failed by the sender and refused by acceptBlock alike.
    EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("Limit"), over), SendResult::Failed);
    EXPECT_FALSE(receiver.acceptBlock(over));

    // Through the socket: the whole block arrives; a frame announcing more is
    // refused before any of it is read.
    Peer fits(path(QStringLiteral("Limit")));
    fits.socket.write(frame(full));
    Peer tooLong(path(QStringLiteral("Limit")));
    tooLong.socket.write(frameWithLength(WindowMessages::kMaxBlockSize + 1));
    Peer huge(path(QStringLiteral("Limit")));
    huge.socket.write(frameWithLength(0xFFFFFFFFu));
    // All three peers are connected at once; the two oversized headers are refused from the length
    // alone, so only the full block is emitted.
    ASSERT_TRUE(fits.waitForAnswer());
    ASSERT_TRUE(tooLong.waitForAnswer());
    ASSERT_TRUE(huge.waitForAnswer());
    EXPECT_EQ(fits.answer(), WindowMessages::kAck);
    EXPECT_EQ(tooLong.answer(), WindowMessages::kRefused);
    EXPECT_EQ(huge.answer(), WindowMessages::kRefused);
    ASSERT_TRUE(spy.wait());
    EXPECT_EQ(spy.blocks.at(0).size(), WindowMessages::kMaxBlockSize);
    // A short wait gives a wrongly accepted block time to show up in the count.
    QTest::qWait(50);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(WindowMessagesTest, FrameInPiecesAndSeveralSendersAtOnce)
{
    CopyDataReceiver receiver;
    ASSERT_TRUE(receiver.registerClass(QStringLiteral("TfrmRTMain6")));
    Received spy(&receiver);

    // Ten peers, each writing its frame a byte at a time, interleaved.
    std::vector<std::unique_ptr<Peer>> peers;
    std::vector<QByteArray> frames;
    for (int i = 0; i < 10; ++i) {
        peers.push_back(std::make_unique<Peer>(path(QStringLiteral("TfrmRTMain6"))));
        // Every frame is 15 bytes, the 4-byte header plus Chart3, four digits and a zero, so
        // frames[0] sets the loop length for all ten.
        frames.push_back(frame("Chart3" + QByteArray::number(1000 + i) + '\0'));
    }
    // Writing one byte to each peer in turn forces the receiver to keep a partial frame for every
    // connection at the same time.
    for (qsizetype at = 0; at < frames[0].size(); ++at) {
        for (size_t i = 0; i < peers.size(); ++i) {
            peers[i]->socket.write(frames[i].mid(at, 1));
            peers[i]->socket.flush();
        }
        QTest::qWait(2);
    }
    for (auto &peer : peers) {
        ASSERT_TRUE(peer->waitForAnswer());
        EXPECT_EQ(peer->answer(), WindowMessages::kAck);
    }
    // Waits for all ten texts; arrival order is not fixed, hence the sort.
    ASSERT_TRUE(spy.wait(10));
    QStringList texts = spy.texts;
    texts.sort();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(texts.at(i), QStringLiteral("Chart3%1").arg(1000 + i));
}

TEST_F(WindowMessagesTest, SilentPeerIsDroppedWithoutHoldingOthersUp)
{
    CopyDataReceiver receiver;
    // Peers that do not finish a frame within 200 ms are to be dropped.
    receiver.setReceiveTimeout(200);
    ASSERT_TRUE(receiver.registerClass(QStringLiteral("TfrmRTMain6")));
    Received spy(&receiver);

    Peer silent(path(QStringLiteral("TfrmRTMain6")));
    Peer partial(path(QStringLiteral("TfrmRTMain6")));
    // Six bytes are the 4-byte header and Cl, leaving Close unfinished.
    partial.socket.write(frame("Close").left(6));
    Peer talker(path(QStringLiteral("TfrmRTMain6")));
    talker.socket.write(frame("Close"));
    // The talker is answered while the other two are still pending.
    ASSERT_TRUE(talker.waitForAnswer());
    EXPECT_EQ(talker.answer(), WindowMessages::kAck);

    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return silent.socket.state() == QLocalSocket::UnconnectedState
                   && partial.socket.state() == QLocalSocket::UnconnectedState;
        },
        3000));
    // Both dropped peers get no answer byte and produce no text.
    EXPECT_EQ(silent.answer(), -1);
    EXPECT_EQ(partial.answer(), -1);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.texts.at(0), QStringLiteral("Close"));
}

TEST_F(WindowMessagesTest, ExceptionOfAHandlerDoesNotEscape)
{
    CopyDataReceiver receiver;
    ASSERT_TRUE(receiver.registerClass(QStringLiteral("Thrower")));
    int calls = 0;
    QObject::connect(&receiver, &CopyDataReceiver::copyDataReceived, [&calls] {
        ++calls;
        throw std::runtime_error("handler failed");
    });
    // Sending still reports Delivered, and the handler's throw must not leave the receiver, as the
    // test runs on afterwards.
    EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("Thrower"), "x"), SendResult::Delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 1; }, 2000));
}

TEST_F(WindowMessagesTest, NoWindowAndStaleEndpointsAnswerNoSuchWindow)
{
    EXPECT_FALSE(WindowMessages::findWindow(QStringLiteral("TfrmRTMain6")));
    EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("TfrmRTMain6"), "Chart1"), SendResult::NoSuchWindow);
    // An invalid class name is reported as no such window rather than a failure.
    EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("../x"), "Chart1"), SendResult::NoSuchWindow);

    // A file at the endpoint that nobody listens on.
    QFile stale(path(QStringLiteral("TfrmRTMain6")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    EXPECT_FALSE(WindowMessages::findWindow(QStringLiteral("TfrmRTMain6")));
    // A plain file at the endpoint, with nobody listening, counts as no window.
    EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("TfrmRTMain6"), "Chart1"), SendResult::NoSuchWindow);
}

TEST_F(WindowMessagesTest, ReceiverThatNeverAnswersIsAFailureWithinTheTimeOut)
{
    // Listens but never reads or answers.
    QLocalServer server;
    ASSERT_TRUE(server.listen(path(QStringLiteral("Mute"))));
    // A listener that never answers makes the send fail once the 300 ms time-out passes.
    EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("Mute"), "Close", 300), SendResult::Failed);
}

TEST_F(WindowMessagesTest, OneWindowPerClassWhileItLives)
{
    CopyDataReceiver first;
    ASSERT_TRUE(first.registerClass(QStringLiteral("TfrmRTMain6")));
    CopyDataReceiver second;
    EXPECT_FALSE(second.registerClass(QStringLiteral("TfrmRTMain6")));
    // The second registration fails while the first lives, and its error says so.
    EXPECT_TRUE(second.errorString().contains(QStringLiteral("registered already"))) << qPrintable(second.errorString());

    // The first one still gets the messages.
    Received spy(&first);
    EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("TfrmRTMain6"), "x"), SendResult::Delivered);
    EXPECT_TRUE(spy.wait());

    first.unregister();
    // unregister removes the endpoint file, freeing the class.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("TfrmRTMain6"))));
    EXPECT_TRUE(second.registerClass(QStringLiteral("TfrmRTMain6"))) << qPrintable(second.errorString());

    // A window of another process holds its class too.
    auto other = startReceiver({QStringLiteral("Tfrm_TolvanePlusMain"), QStringLiteral("1")});
    ASSERT_TRUE(other);
    CopyDataReceiver third;
    EXPECT_FALSE(third.registerClass(QStringLiteral("Tfrm_TolvanePlusMain")));
    // The fixture started with 1 ends after this one message, so bye lets it finish.
    EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("Tfrm_TolvanePlusMain"), "bye"), SendResult::Delivered);
    EXPECT_TRUE(other->waitForFinished(5000));
}

TEST_F(WindowMessagesTest, ClassLeftBehindByACrashedProgramIsTakenOver)
{
    QProcess crashed;
    // With --crash the fixture prints ready and ends without cleaning up, so its socket and lock
    // stay behind.
    crashed.start(fixture("fixture_receiver"), {QStringLiteral("--crash"), QStringLiteral("TfrmRTMain6")});
    ASSERT_TRUE(crashed.waitForFinished(5000));
    ASSERT_EQ(crashed.readAllStandardOutput().trimmed(), "ready");
    // Its socket and lock are still there.
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("TfrmRTMain6"))));
    // Nobody listens, so the class has no window though its file remains.
    EXPECT_FALSE(WindowMessages::findWindow(QStringLiteral("TfrmRTMain6")));

    CopyDataReceiver receiver;
    // Registering takes over the leftover endpoint, and the new receiver gets messages.
    ASSERT_TRUE(receiver.registerClass(QStringLiteral("TfrmRTMain6"))) << qPrintable(receiver.errorString());
    Received spy(&receiver);
    EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("TfrmRTMain6"), "Chart1"), SendResult::Delivered);
    EXPECT_TRUE(spy.wait());
}

TEST_F(WindowMessagesTest, WindowOfAnotherProcessGetsTheText)
{
    auto receiver = startReceiver({QStringLiteral("TfrmRTMain6"), QStringLiteral("2")});
    ASSERT_TRUE(receiver);
    EXPECT_TRUE(WindowMessages::findWindow(QStringLiteral("TfrmRTMain6")));
    const QByteArray text = CodePage::toWindows949(QStringLiteral("Chart320240105001 약국"));
    EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("TfrmRTMain6"), text + '\0'), SendResult::Delivered);
    // The second block is cut at its zero byte, so only Chart1 is printed; after two messages the
    // fixture started with 2 ends with code 0.
    EXPECT_EQ(WindowMessages::sendCopyData(QStringLiteral("TfrmRTMain6"), QByteArray("Chart1\0x", 8)),
              SendResult::Delivered);
    ASSERT_TRUE(receiver->waitForFinished(5000));
    EXPECT_EQ(receiver->exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(receiver->readAllStandardOutput()),
              QStringLiteral("text:Chart320240105001 약국\ntext:Chart1\n"));
}
