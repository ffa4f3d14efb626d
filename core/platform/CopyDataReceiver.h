#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;

// The copy-data side of a window: registered under its window class, it takes
// the blocks that WindowMessages::sendCopyData sends to that class and hands
// each one to the window from the event loop of the user-interface thread.
//
// One window per class: while a window of a class is registered, in this
// process or another, a second registration of that class fails. A class
// left behind by a process that ended without unregistering (its lock and
// socket files still in the runtime folder) is taken over.
//
// Only peers that run as the same user are served: the socket is the user's
// only, and each connection's peer credentials are checked.
//
// The acknowledgment tells the sender that the whole block was taken; the
// window handles it afterwards, from the event loop, so a sender never waits
// on a handler (one that opens a modal window, say). A peer gets
// receiveTimeout() to send its frame; a frame announcing more than
// WindowMessages::kMaxBlockSize is refused unread; bytes after the frame are
// ignored.
class CopyDataReceiver : public QObject
{
    Q_OBJECT

public:
    explicit CopyDataReceiver(QObject *parent = nullptr);
    ~CopyDataReceiver() override;

    // Registers under windowClass. False, with errorString(), for an invalid
    // class name, a refused runtime folder, a class held by a live window or
    // a socket that cannot listen. A receiver already registered is
    // unregistered first.
    bool registerClass(const QString &windowClass);
    void unregister();

    QString windowClass() const;
    QString errorString() const;

    // How long a connected peer may take to send its frame (default
    // WindowMessages::kReceiveTimeoutMs); a peer that takes longer is dropped.
    void setReceiveTimeout(int milliseconds);
    int receiveTimeout() const;

    // Takes one block as if it had come through the socket: false (and
    // nothing emitted) for a block above WindowMessages::kMaxBlockSize.
    // copyDataReceived follows from the event loop.
    bool acceptBlock(const QByteArray &block);

    // The receiver of this process registered under windowClass, if any.
    static CopyDataReceiver *findInProcess(const QString &windowClass);

    // The most connections served at once; further ones are closed at once.
    static constexpr int kMaxConnections = 32;

signals:
    // text: the block cut at its first zero byte, decoded as windows-949;
    // bytes: the cut bytes.
    void copyDataReceived(const QString &text, const QByteArray &bytes);

private:
    void onNewConnection();
    void serve(QLocalSocket *socket);
    void emitBlock(const QByteArray &block);

    QLocalServer *m_server = nullptr;
    std::unique_ptr<QLockFile> m_lock;
    QString m_class;
    QString m_error;
    int m_receiveTimeout;
    int m_connections = 0;

    static QHash<QString, CopyDataReceiver *> s_registered;
};
