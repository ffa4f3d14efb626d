/*
 * Asks the kernel for the credentials of a local socket's peer through SO_PEERCRED and compares
 * the peer's user id with this process's effective user id. Where the platform lacks that option,
 * every peer counts as the same user.
 */
#include "core/platform/PeerCredentials.h"

#include <QLoggingCategory>

#include <sys/socket.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcPeer, "tolvane.platform.peer")

namespace PeerCredentials {

bool isSameUser(qintptr socketDescriptor)
{
#if defined(SO_PEERCRED)
    struct ucred credentials = {};
    socklen_t length = sizeof(credentials);
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
        qCWarning(lcPeer) << "cannot read the peer credentials of a local socket";
        return false;
    }
    return credentials.uid == ::geteuid();
#else
    Q_UNUSED(socketDescriptor);
    return true;
#endif
}

} // namespace PeerCredentials
