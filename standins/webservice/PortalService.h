#pragma once

#include "standins/webservice/HttpStandin.h"

#include <QList>
#include <QPair>
#include <QString>

// The pages of the web ordering service's portal, for the demo and tests:
//   /WEBADD/rt4400LoginChck.jsp     the login: greets the pharmacy and user
//                                   its query names and, for trade
//                                   statements (pageInfo=2), lists the demo
//                                   statements, each with a link that sends
//                                   it and one that cancels it; those pages
//                                   open in a frame of the page
//   /WEBADD/tradeStatement/sendRT4400.jsp?SEQ=n, cancelRT4400.jsp?SEQ=n
//                                   what the service shows after sending or
//                                   cancelling statement n
//   /WEBADD/tradeStatement/receiveRT4400AppProc.jsp
//                                   the confirmation: shows the taxno and seq
//                                   it received
// Every request is recorded by the server (its query as sent).
namespace PortalService {

// The demo statements the login page lists.
struct Statement
{
    int number;
    const char *supplier;
    const char *date; // "yyyy-MM-dd"
};
QList<Statement> demoStatements();

void addPages(HttpStandin &server);

// The query of a request's target, percent-decoded and read as windows-949
// (as the portal sends it), keys and values in order.
QList<QPair<QString, QString>> queryFields(const QByteArray &target);

} // namespace PortalService
