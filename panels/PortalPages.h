#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrl>

// The addresses of the web ordering service's pages that the portal window
// opens and recognises, and the texts of its statement exchange.
//
// The service reads its query values as windows-949 text. Every value (and
// every key name) is encoded to that code page, where a character the code
// page lacks becomes '?', and percent-encoded byte by byte, so that no value
// can end its key or add one ('&', '=', '#', '%', '+' travel as %26, %3D,
// %23, %25, %2B); the address is put together from those encoded parts.
namespace PortalPages {

inline const QString kLoginPath = QStringLiteral("/WEBADD/rt4400LoginChck.jsp");
inline const QString kSendPrefix = QStringLiteral("/WEBADD/tradeStatement/sendRT4400.jsp?SEQ=");
inline const QString kCancelPrefix = QStringLiteral("/WEBADD/tradeStatement/cancelRT4400.jsp?SEQ=");
inline const QString kConfirmPath = QStringLiteral("/WEBADD/tradeStatement/receiveRT4400AppProc.jsp");

// The kinds of portal: electronic tax invoices and electronic trade
// statements.
inline constexpr int kTaxInvoices = 1;
inline constexpr int kTradeStatements = 2;

// The pharmacy and user the portal logs in with, as the pharmacy record and
// the login hold them.
struct Identity
{
    QString COMCODE; // business registration number
    QString NAME;    // pharmacy name
    QString COMNAME;
    QString POSTNO;
    QString ADDR1;
    QString ADDR2;
    QString TEL;
    QString UserID; // the host user
    QString UserName;
    QString E_MAIL;
    QString PHONE_NUM; // mobile number
    QString JIBU_CODE;
};

using Fields = QList<QPair<QString, QString>>;

// "http://" followed by the service's host (host or host:port).
QString serviceAddress(const QString &host);

// The login's keys and values in the service's order; the business,
// postcode, telephone and mobile numbers scrambled with XorNumberEncode
// under the key. Kind 1 names two of its keys with a blank before their
// "=" ("mas_name ", "emp_email "), as the service's invoice pages expect.
Fields loginFields(int kind, const Identity &identity, const QString &key);

// "key=value&key=value...", each key and value in windows-949 and
// percent-encoded.
QByteArray encodeQuery(const Fields &fields);

// The login page with the identity query.
QUrl loginUrl(const QString &host, int kind, const Identity &identity, const QString &key);

// The confirmation page of a statement: "?taxno=" the scrambled business
// number, "&seq=" the scrambled statement number (as the page named it).
QUrl confirmUrl(const QString &host, const QString &comCode, const QString &statementNo, const QString &key);

// A statement page of the service that the portal reacts to.
struct StatementPage
{
    enum Kind { None, Sent, Cancelled };
    Kind kind = None;
    // The rest of the address after "SEQ=".
    QString statementNo;
};
// Which statement page an address is, compared case-sensitively with the
// service's address and the page's path.
StatementPage statementPage(const QString &host, const QUrl &url);

// The statement number of a page as a number: 0 when it is not one.
int statementNumber(const QString &statementNo);

} // namespace PortalPages

// `Count` times the trimmed value followed by "|", in windows-949; empty for
// a count of 0 or less.
QByteArray AppendFields(const QString &Value, int Count);

// Appends to the list, for each "|" from left to right, the text before it
// (an empty field for "||" or a leading "|"); the text after the last "|"
// is dropped, a text without "|" adds nothing.
void SplitReply(QStringList &List, const QString &Text);

// The field of a reply, counting from 0; empty when the reply has fewer
// fields.
QString ReplyField(const QStringList &List, int Index);

// The statement-exchange request for a sent statement: 23 fields, each
// closed by "|": "1008200", "110", the date "yyyymmdd", the time "HHmm",
// "001", three empty ones, the business number, thirteen empty ones, the
// statement number.
QByteArray BridgeRequestText(const QString &ComCode, const QString &StatementNo, const QDateTime &Now);
