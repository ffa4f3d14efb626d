/*
 * Carries copy-data blocks to a window found by its class. A receiver registered in this process
 * gets the block directly; any other is reached through a local socket named after the class in a
 * private runtime folder. runtimeDir resolves, creates and checks that folder on every call, and
 * endpointPath joins it with a validated class name. findWindow and sendCopyData both try the
 * in-process receiver first, then the socket. The socket frame is a 4-byte big-endian length and
 * the block, answered by a single byte. decodeCopyData turns a block into text.
 */
#include "core/platform/WindowMessages.h"

#include "core/platform/CodePage.h"
#include "core/platform/CopyDataReceiver.h"
#include "core/platform/PeerCredentials.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcWindowMessages, "tolvane.platform.windowmessages")

namespace WindowMessages {

namespace {

QString defaultRuntimeDir()
{
    // XDG_RUNTIME_DIR is used only when it is an absolute path to an existing folder; otherwise
    // the folder is /tmp/tolvane-<effective uid>, e.g. /tmp/tolvane-1000.
    const QString xdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && QFileInfo(xdg).isDir())
        return QDir(xdg).filePath(QStringLiteral("tolvane"));
    return QStringLiteral("/tmp/tolvane-%1").arg(::geteuid());
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Checks the folder itself (not a link to it): ours alone.
bool checkPrivateFolder(const QString &path, QString *error)
{
    // lstat, not stat: a symbolic link to a folder fails S_ISDIR below and is refused.
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        *error = QStringLiteral("runtime folder %1: %2").arg(path, systemError(errno));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *error = QStringLiteral("runtime folder %1 is not a folder").arg(path);
        return false;
    }
    if (info.st_uid != ::geteuid()) {
        *error = QStringLiteral("runtime folder %1 belongs to another user").arg(path);
        return false;
    }
    // Any group or other permission bit refuses the folder; a folder of mode 0755 is reported as
    // "mode 755".
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        *error = QStringLiteral("runtime folder %1 is open to other users (mode %2)")
                     .arg(path, QString::number(info.st_mode & 07777, 8));
        return false;
    }
    return true;
}

SendResult sendThroughSocket(const QString &path, const QByteArray &block, int timeoutMs)
{
    // One deadline covers the connection, the write and the acknowledgment, so each wait below
    // gets only the time still left.
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(deadline.remainingTime()))) {
        const auto error = socket.error();
        // A socket file nobody listens on, or no file at all, counts as no window rather than as a
        // failure.
        if (error == QLocalSocket::ServerNotFoundError || error == QLocalSocket::ConnectionRefusedError)
            return SendResult::NoSuchWindow;
        qCWarning(lcWindowMessages) << "cannot connect to" << path << socket.errorString();
        return SendResult::Failed;
    }
    // The peer's credentials are checked before any byte goes out, so no part of the block is
    // written to another user's endpoint.
    if (!PeerCredentials::isSameUser(socket.socketDescriptor())) {
        qCWarning(lcWindowMessages) << "the endpoint" << path << "belongs to another user";
        socket.abort();
        return SendResult::Failed;
    }

    // A block of 5 bytes gives the frame 00 00 00 05 followed by those 5 bytes, 9 bytes in all.
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(quint32(block.size()), frame.data());
    frame.append(block);
    if (socket.write(frame) != frame.size()) {
        qCWarning(lcWindowMessages) << "cannot write to" << path << socket.errorString();
        return SendResult::Failed;
    }
    // write() only buffers the frame; this loop waits until every byte has left, or the deadline
    // runs out.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) {
            qCWarning(lcWindowMessages) << "writing to" << path << "failed:" << socket.errorString();
            return SendResult::Failed;
        }
    }
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime()))) {
            qCWarning(lcWindowMessages) << "no acknowledgment from" << path << socket.errorString();
            return SendResult::Failed;
        }
    }
    // Any answer other than kAck, kRefused included, ends as Failed.
    char answer = 0;
    socket.getChar(&answer);
    socket.abort();
    if (answer == kAck)
        return SendResult::Delivered;
    qCWarning(lcWindowMessages) << "the window at" << path << "refused a block of" << block.size() << "bytes";
    return SendResult::Failed;
}

} // namespace

bool isValidClassName(const QString &windowClass)
{
    // The name becomes a file name in the runtime folder; the allowed characters keep it a single
    // path component with no '/' or '.', and a leading '-' is refused.
    if (windowClass.isEmpty() || windowClass.size() > kMaxClassNameLength)
        return false;
    if (windowClass.at(0) == QLatin1Char('-'))
        return false;
    for (const QChar c : windowClass) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')
                        || u == '_' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

QString runtimeDir(QString *error)
{
    QString reason;
    QString path = qEnvironmentVariable("TOLVANE_RUNTIME_DIR");
    if (path.isEmpty())
        path = defaultRuntimeDir();
    // A relative path is resolved against the current folder and cleaned, so "a/../b" becomes
    // <current folder>/b.
    path = QDir::cleanPath(QDir::current().absoluteFilePath(path));

    const QByteArray local = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(local.constData(), &info) != 0) {
        // Only a missing folder is created, its parents first; EEXIST is accepted for a folder
        // another process made between lstat and mkdir. Any other lstat failure falls through to
        // the check below, which reports it.
        if (errno == ENOENT) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (::mkdir(local.constData(), 0700) != 0 && errno != EEXIST) {
                reason = QStringLiteral("cannot create the runtime folder %1: %2").arg(path, systemError(errno));
                qCWarning(lcWindowMessages).noquote() << reason;
                if (error)
                    *error = reason;
                return {};
            }
        }
    }
    // The check also runs on a folder that was just created or was already there, so owner, type
    // and mode are verified every time.
    if (!checkPrivateFolder(path, &reason)) {
        qCWarning(lcWindowMessages).noquote() << reason;
        if (error)
            *error = reason;
        return {};
    }
    return path;
}

QString endpointPath(const QString &windowClass, QString *error)
{
    if (!isValidClassName(windowClass)) {
        if (error)
            *error = QStringLiteral("invalid window class name \"%1\"").arg(windowClass);
        return {};
    }
    // runtimeDir fills *error itself when it refuses the folder.
    const QString dir = runtimeDir(error);
    if (dir.isEmpty())
        return {};
    return QDir(dir).filePath(windowClass);
}

QByteArray cutAtZero(const QByteArray &block)
{
    const qsizetype zero = block.indexOf('\0');
    // "AB\0C" gives "AB"; a block without a zero byte is returned whole.
    return zero < 0 ? block : block.left(zero);
}

QString decodeCopyData(const QByteArray &block)
{
    return CodePage::fromWindows949(cutAtZero(block));
}

bool findWindow(const QString &windowClass)
{
    if (!isValidClassName(windowClass))
        return false;
    // An in-process receiver answers without the runtime folder being looked at.
    if (CopyDataReceiver::findInProcess(windowClass))
        return true;
    const QString path = endpointPath(windowClass);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    QLocalSocket socket;
    socket.connectToServer(path);
    // The connection only proves that someone listens: no frame is sent, and it is aborted at
    // once.
    const bool answers = socket.waitForConnected(kSendTimeoutMs);
    socket.abort();
    return answers;
}

SendResult sendCopyData(const QString &windowClass, const QByteArray &block, int timeoutMs)
{
    if (!isValidClassName(windowClass))
        return SendResult::NoSuchWindow;
    // The size is checked before any lookup, so an oversized block fails even for a window in this
    // process.
    if (block.size() > kMaxBlockSize) {
        qCWarning(lcWindowMessages) << "a block of" << block.size() << "bytes is larger than"
                                    << kMaxBlockSize << "and is not sent to" << windowClass;
        return SendResult::Failed;
    }
    if (CopyDataReceiver *local = CopyDataReceiver::findInProcess(windowClass))
        return local->acceptBlock(block) ? SendResult::Delivered : SendResult::Failed;

    QString error;
    const QString path = endpointPath(windowClass, &error);
    // A refused runtime folder gives Failed, while a missing endpoint file gives NoSuchWindow.
    if (path.isEmpty())
        return SendResult::Failed;
    if (!QFileInfo::exists(path))
        return SendResult::NoSuchWindow;
    // qMax keeps a negative timeout from building a QDeadlineTimer that never expires.
    return sendThroughSocket(path, block, qMax(0, timeoutMs));
}

} // namespace WindowMessages
