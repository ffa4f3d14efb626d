#pragma once

#include <QByteArray>
#include <QString>

// Copy-data messages between windows, found by their window class.
//
// A window that receives copy-data (CopyDataReceiver) listens on a local
// socket named after its window class in the runtime folder. A sender finds
// the window by class and sends one byte block; the receiver answers with a
// one-byte acknowledgment and hands the block to its window on the
// user-interface thread.
//
// The frame on the socket:
//   sender:   4-byte length N (unsigned, big-endian), then N bytes
//   receiver: one byte, kAck when the block was taken, kRefused when not
//             (a length above kMaxBlockSize); then it closes the connection.
//
// The runtime folder is $TOLVANE_RUNTIME_DIR, by default
// $XDG_RUNTIME_DIR/tolvane or else /tmp/tolvane-<uid>. It is created with
// mode 0700; a folder that is a symbolic link, is owned by another user or is
// open to the group or others is refused.
namespace WindowMessages {

// The largest block a window takes (64 KiB). A larger block is refused:
// the sender answers Failed without connecting, and a receiver refuses a
// frame that announces more.
inline constexpr int kMaxBlockSize = 64 * 1024;
// How long a sender waits at most for the connection, the write and the
// acknowledgment together.
inline constexpr int kSendTimeoutMs = 5000;
// How long a receiver gives a connected peer to send its whole frame.
inline constexpr int kReceiveTimeoutMs = 5000;
// The longest window class name.
inline constexpr int kMaxClassNameLength = 64;

inline constexpr char kAck = 0x06;
inline constexpr char kRefused = 0x15;

enum class SendResult {
    Delivered,    // the window acknowledged the block
    NoSuchWindow, // no window of that class answers
    Failed,       // a window answered but the block did not get through
};

// Whether a window class name can name an endpoint: 1 to 64 characters of
// ASCII letters, digits, '_' and '-', not starting with '-'.
bool isValidClassName(const QString &windowClass);

// The runtime folder (see above), created when missing; empty when it is
// refused or cannot be made, with the reason in *error.
QString runtimeDir(QString *error = nullptr);

// Path of the endpoint of a window class; empty for an invalid name or a
// refused runtime folder (reason in *error).
QString endpointPath(const QString &windowClass, QString *error = nullptr);

// The text of a copy-data block: its bytes up to the first zero byte (all of
// them when there is none), decoded as windows-949 (CodePage): a lead byte
// whose trail byte does not fit becomes U+FFFD, a lead byte cut off at the
// end is dropped, bytes the code page leaves undefined decode as the
// converter maps them; nothing is refused.
QString decodeCopyData(const QByteArray &block);
// The bytes of a block up to its first zero byte.
QByteArray cutAtZero(const QByteArray &block);

// Whether a window of that class answers (in this process or another).
bool findWindow(const QString &windowClass);

// Sends one block to the window of that class and waits, at most timeoutMs,
// for its acknowledgment. Blocks the calling thread (no events are
// processed), as a synchronous window message does. A window registered in
// this process gets the block without the socket; its signal comes from the
// event loop after this returns.
SendResult sendCopyData(const QString &windowClass, const QByteArray &block,
                        int timeoutMs = kSendTimeoutMs);

} // namespace WindowMessages
