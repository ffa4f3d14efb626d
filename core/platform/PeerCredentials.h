#pragma once

#include <QtGlobal>

// Who is at the other end of a connected local socket.
namespace PeerCredentials {

// Whether the peer of a connected local socket runs as the user of this
// process (its effective user id). Where the platform cannot tell, true.
bool isSameUser(qintptr socketDescriptor);

} // namespace PeerCredentials
