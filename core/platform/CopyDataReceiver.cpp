/*
 * Lets a window class receive copy-data blocks from processes of the same user, over a local
 * socket named after the class. registerClass first takes a lock file for the class and then
 * listens. Each accepted connection carries one frame, a four-byte big-endian length and that many
 * bytes, and gets a one-byte answer (acknowledgement or refusal) before the receiver disconnects.
 * Accepted blocks reach copyDataReceived through the event loop. A static table maps each
 * registered class to its receiver, so code in the same process can find it with findInProcess and
 * call acceptBlock directly.
 */
#include "core/platform/CopyDataReceiver.h"

#include "core/platform/PeerCredentials.h"
#include "core/platform/WindowMessages.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QTimer>
#include <QtEndian>

#include <exception>

Q_LOGGING_CATEGORY(lcCopyData, "tolvane.platform.copydata")

QHash<QString, CopyDataReceiver *> CopyDataReceiver::s_registered;

namespace {

// The state of one connection while its frame comes in.
class Frame : public QObject
{
public:
    // The frame is parented to the socket, so it is deleted with its connection.
    explicit Frame(QLocalSocket *socket)
        : QObject(socket)
    {
    }

    QByteArray data;      // the length prefix, then the block as it arrives
    // Stays -1 until all four prefix bytes are in, which is how readFrame knows whether it is
    // reading the prefix or the block.
    qint64 expected = -1; // the block's length once the prefix is in
    // Set by finish, so bytes that arrive after the answer are ignored.
    bool done = false;
};

} // namespace

// The timeout starts at the shared default. A later change applies only to connections served
// after it, since serve starts each timer with the value current at that moment.
CopyDataReceiver::CopyDataReceiver(QObject *parent)
    : QObject(parent)
    , m_receiveTimeout(WindowMessages::kReceiveTimeoutMs)
{
}

CopyDataReceiver::~CopyDataReceiver()
{
    // Unregistering drops the table entry, the server and the lock, so the class is free for
    // another holder.
    unregister();
}

bool CopyDataReceiver::registerClass(const QString &windowClass)
{
    // Any earlier class of this receiver is dropped first, so one receiver holds at most one
    // class.
    unregister();
    m_error.clear();

    const QString path = WindowMessages::endpointPath(windowClass, &m_error);
    // An empty path means endpointPath could not form one; its reason is left in m_error.
    if (path.isEmpty())
        return false;

    // The lock says who holds the class; QLockFile removes a lock whose
    // process is gone, so a crashed window does not keep its class.
    auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
    // A stale time of 0 means the lock is not judged stale by its age, so a holder that is still
    // running keeps the class however long it runs.
    lock->setStaleLockTime(0);
    // tryLock(0) returns at once. On LockFailedError the holder's process id from getLockInfo goes
    // into the message; any other error gives the plain message.
    if (!lock->tryLock(0)) {
        qint64 pid = 0;
        QString host;
        QString application;
        lock->getLockInfo(&pid, &host, &application);
        m_error = lock->error() == QLockFile::LockFailedError
                      ? QStringLiteral("the window class %1 is registered already (process %2)")
                            .arg(windowClass)
                            .arg(pid)
                      : QStringLiteral("cannot lock the window class %1").arg(windowClass);
        qCWarning(lcCopyData).noquote() << m_error;
        return false;
    }

    // Whatever lies at the endpoint now is left over from an earlier holder.
    QLocalServer::removeServer(path);
    // UserAccessOption restricts the socket to the current user, and the pending queue is capped
    // at kMaxConnections.
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    server->setMaxPendingConnections(kMaxConnections);
    // On failure the local lock pointer still owns the lock and releases it when the function
    // returns, so a failed registration holds no class.
    if (!server->listen(path)) {
        m_error = QStringLiteral("cannot listen as window class %1: %2").arg(windowClass, server->errorString());
        qCWarning(lcCopyData).noquote() << m_error;
        delete server;
        return false;
    }
    connect(server, &QLocalServer::newConnection, this, &CopyDataReceiver::onNewConnection);

    // The members are set only after every step has succeeded, so any failure leaves the receiver
    // unregistered.
    m_server = server;
    m_lock = std::move(lock);
    m_class = windowClass;
    s_registered.insert(windowClass, this);
    return true;
}

void CopyDataReceiver::unregister()
{
    // The entry is removed only while it still points at this receiver, so another receiver's
    // entry for the same class stays.
    if (!m_class.isEmpty() && s_registered.value(m_class) == this)
        s_registered.remove(m_class);
    if (m_server) {
        // Closing removes the socket file; open connections go with the server.
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    // Open connections went with the server. Destroyed handlers that still run afterwards
    // decrement the count, and qMax keeps it at zero.
    m_connections = 0;
    m_lock.reset();
    m_class.clear();
}

QString CopyDataReceiver::windowClass() const
{
    return m_class;
}

QString CopyDataReceiver::errorString() const
{
    return m_error;
}

void CopyDataReceiver::setReceiveTimeout(int milliseconds)
{
    // At least 1 ms, so a value of 0 or below cannot reach the timer.
    m_receiveTimeout = qMax(1, milliseconds);
}

int CopyDataReceiver::receiveTimeout() const
{
    return m_receiveTimeout;
}

CopyDataReceiver *CopyDataReceiver::findInProcess(const QString &windowClass)
{
    return s_registered.value(windowClass, nullptr);
}

bool CopyDataReceiver::acceptBlock(const QByteArray &block)
{
    // A block over kMaxBlockSize gives false. Any other block is queued, so the signal fires later
    // from the event loop and not inside the caller's call.
    if (block.size() > WindowMessages::kMaxBlockSize)
        return false;
    QMetaObject::invokeMethod(this, [this, block] { emitBlock(block); }, Qt::QueuedConnection);
    return true;
}

void CopyDataReceiver::emitBlock(const QByteArray &block)
{
    // The bytes are cut at their first zero before decoding, and the signal carries both the
    // decoded text and the cut bytes.
    const QByteArray bytes = WindowMessages::cutAtZero(block);
    const QString text = WindowMessages::decodeCopyData(bytes);
    // An exception thrown by a handler is logged and swallowed, so it does not leave the queued
    // call into the event loop.
    try {
        emit copyDataReceived(text, bytes);
    } catch (const std::exception &e) {
        qCCritical(lcCopyData) << "a copy-data handler of" << m_class << "failed:" << e.what();
    } catch (...) {
        qCCritical(lcCopyData) << "a copy-data handler of" << m_class << "failed";
    }
}

void CopyDataReceiver::onNewConnection()
{
    // Drains all pending connections in one call, since one newConnection signal can stand for
    // several.
    while (m_server && m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        // Once kMaxConnections connections are being served, any further connection is aborted at
        // once.
        if (m_connections >= kMaxConnections) {
            qCWarning(lcCopyData) << m_class << "is serving" << m_connections << "connections; one more is closed";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // The peer's user is checked on the socket descriptor, and a peer of another user is
        // dropped before any byte is read.
        if (!PeerCredentials::isSameUser(socket->socketDescriptor())) {
            qCWarning(lcCopyData) << "a peer of another user connected to" << m_class << "and was dropped";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void CopyDataReceiver::serve(QLocalSocket *socket)
{
    // A connection counts from here until its socket is destroyed.
    ++m_connections;
    auto *frame = new Frame(socket);

    // Counted down once, whichever way the connection ends.
    connect(socket, &QObject::destroyed, this, [this] { m_connections = qMax(0, m_connections - 1); });
    // Disconnection deletes the socket, and with it the frame and the timer, which are its
    // children.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);

    // The single-shot timer limits how long a peer may take to send its whole frame; finish stops
    // it.
    auto *timer = new QTimer(socket);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, socket, [this, socket] {
        qCWarning(lcCopyData) << "a peer of" << m_class << "sent no whole frame in time and was dropped";
        socket->abort();
        socket->deleteLater();
    });
    timer->start(m_receiveTimeout);

    // The answer byte is written and flushed before the disconnect, and an acknowledgement goes
    // out before the block is queued for the signal.
    auto finish = [socket, frame, timer](char answer) {
        frame->done = true;
        timer->stop();
        socket->putChar(answer);
        socket->flush();
        socket->disconnectFromServer();
    };

    auto readFrame = [this, socket, frame, finish] {
        if (frame->done)
            return;
        // Only the missing prefix bytes are read, so the first block bytes stay in the socket. For
        // example, with 2 prefix bytes in and 3 more arriving, 2 complete the prefix and the third
        // is read below as block data.
        if (frame->expected < 0) {
            frame->data.append(socket->read(4 - frame->data.size()));
            if (frame->data.size() < 4)
                return;
            // A prefix of bytes 00 00 01 00 gives a length of 256.
            const quint32 length = qFromBigEndian<quint32>(frame->data.constData());
            // An oversized length is refused before any block bytes are buffered.
            if (length > quint32(WindowMessages::kMaxBlockSize)) {
                qCWarning(lcCopyData) << m_class << "refuses a block of" << length << "bytes";
                finish(WindowMessages::kRefused);
                return;
            }
            frame->expected = length;
            frame->data.clear();
            frame->data.reserve(length);
        }
        // Only the missing bytes are read, so bytes past the frame stay unread. A length of 0
        // completes the frame at once.
        frame->data.append(socket->read(frame->expected - frame->data.size()));
        if (frame->data.size() < frame->expected)
            return;
        finish(WindowMessages::kAck);
        acceptBlock(frame->data);
    };
    // The frame is the context object, so the handler is disconnected when the frame is deleted.
    connect(socket, &QLocalSocket::readyRead, frame, readFrame);
    // Bytes may have come with the connection already.
    if (socket->bytesAvailable() > 0)
        readFrame();
}
