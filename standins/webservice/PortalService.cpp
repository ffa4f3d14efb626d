/*
 * Builds the portal's pages as HttpStandin handlers. addPages registers four paths; each handler
 * reads its query through queryFields, which decodes the bytes as windows-949, and wraps its HTML
 * with page(). The login page lists demoStatements with send and cancel links that open in its
 * iframe named "work", where statementPage answers them. Every value taken from a query is
 * HTML-escaped before it goes into a page.
 */
#include "standins/webservice/PortalService.h"

#include "core/platform/CodePage.h"

#include <QByteArray>
#include <QStringList>

namespace PortalService {

namespace {

// The handlers match the request path exactly and case-sensitively, without the query.
const QByteArray kLoginPath = "/WEBADD/rt4400LoginChck.jsp";
const QByteArray kSendPath = "/WEBADD/tradeStatement/sendRT4400.jsp";
const QByteArray kCancelPath = "/WEBADD/tradeStatement/cancelRT4400.jsp";
const QByteArray kConfirmPath = "/WEBADD/tradeStatement/receiveRT4400AppProc.jsp";

const char *const kStyle = "body{font-family:sans-serif;margin:16px;color:#222}"
                           "h1{font-size:20px;border-bottom:2px solid #2a6ebb;padding-bottom:6px}"
                           "table{border-collapse:collapse;width:100%}"
                           "th,td{border:1px solid #bbb;padding:4px 8px;text-align:left}"
                           "th{background:#e8f0fa}a{margin-right:10px}"
                           "iframe{width:100%;height:90px;border:1px solid #bbb;margin-top:12px}";

// Returns the first field with that name; a missing field and an empty one both give an empty
// string.
QString field(const QList<QPair<QString, QString>> &fields, const QString &name)
{
    for (const auto &[key, value] : fields) {
        if (key == name)
            return value;
    }
    return {};
}

// The title is escaped here but content is inserted as given, so callers escape request values
// themselves.
HttpStandin::Route page(const QString &title, const QString &content)
{
    HttpStandin::Route route;
    route.contentType = "text/html; charset=utf-8";
    route.body = (QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>")
                  + title.toHtmlEscaped() + QStringLiteral("</title><style>") + QLatin1String(kStyle)
                  + QStringLiteral("</style></head><body>") + content + QStringLiteral("</body></html>"))
                     .toUtf8();
    return route;
}

HttpStandin::Route loginPage(const HttpRequestRecord &request)
{
    const auto fields = queryFields(request.target);
    // Only pageInfo exactly "2" gives the statement list; any other value, or none, gives the
    // other title and a page with no table.
    const bool statements = field(fields, QStringLiteral("pageInfo")) == QLatin1String("2");
    const QString title = statements ? QStringLiteral("전자거래명세서") : QStringLiteral("전자세금계산서");
    QString content = QStringLiteral("<h1>") + title + QStringLiteral("</h1><p>")
        + field(fields, QStringLiteral("ename")).toHtmlEscaped() + QStringLiteral(" · ")
        + field(fields, QStringLiteral("emp_name")).toHtmlEscaped() + QStringLiteral(" 님</p>");
    if (!statements) {
        content += QStringLiteral("<p>발행된 세금계산서가 없습니다.</p>");
        return page(title, content);
    }
    content += QStringLiteral("<table><tr><th>명세서 번호</th><th>거래처</th><th>일자</th><th></th></tr>");
    // Each row's links carry SEQ=number, such as sendRT4400.jsp?SEQ=240105, and target="work"
    // loads the answer into the iframe added after the table.
    for (const Statement &s : demoStatements()) {
        const QString number = QString::number(s.number);
        content += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>"
                                  "<a target=\"work\" href=\"%4?SEQ=%1\">수신</a>"
                                  "<a target=\"work\" href=\"%5?SEQ=%1\">취소</a></td></tr>")
                       .arg(number, QString::fromUtf8(s.supplier), QString::fromUtf8(s.date),
                            QString::fromLatin1(kSendPath), QString::fromLatin1(kCancelPath));
    }
    content += QStringLiteral("</table><iframe name=\"work\" title=\"처리 결과\"></iframe>");
    return page(title, content);
}

HttpStandin::Route statementPage(const HttpRequestRecord &request, const QString &done)
{
    // The key is case-sensitive: "SEQ" here, while confirmPage reads lowercase "seq".
    const QString number = field(queryFields(request.target), QStringLiteral("SEQ"));
    return page(done,
                QStringLiteral("<p>명세서 ") + number.toHtmlEscaped() + QStringLiteral(" ") + done
                    + QStringLiteral("</p>"));
}

HttpStandin::Route confirmPage(const HttpRequestRecord &request)
{
    const auto fields = queryFields(request.target);
    return page(QStringLiteral("수신 확인"),
                QStringLiteral("<h1>수신 확인</h1><p>taxno ")
                    + field(fields, QStringLiteral("taxno")).toHtmlEscaped() + QStringLiteral("<br>seq ")
                    + field(fields, QStringLiteral("seq")).toHtmlEscaped() + QStringLiteral("</p>"));
}

} // namespace

// Builds a new list on each call, with the highest number first.
QList<Statement> demoStatements()
{
    return {
        {240105, "푸른팜", "2026-12-16"}, {240104, "푸른팜", "2026-12-12"}, {240103, "푸른팜", "2026-11-27"}};
}

// setHandler replaces any earlier handler for these paths, and handlers win over routes for the
// same path.
void addPages(HttpStandin &server)
{
    server.setHandler(kLoginPath, loginPage);
    server.setHandler(kSendPath, [](const HttpRequestRecord &r) {
        return statementPage(r, QStringLiteral("전송되었습니다."));
    });
    server.setHandler(kCancelPath, [](const HttpRequestRecord &r) {
        return statementPage(r, QStringLiteral("취소되었습니다."));
    });
    server.setHandler(kConfirmPath, confirmPage);
}

// A target without '?' gives no fields.
QList<QPair<QString, QString>> queryFields(const QByteArray &target)
{
    const qsizetype mark = target.indexOf('?');
    if (mark < 0)
        return {};
    // After percent-decoding, the bytes are read as windows-949 rather than UTF-8; the captureless
    // lambda converts to the plain function pointer that urlEncodedFields takes.
    return urlEncodedFields(target.mid(mark + 1),
                            [](const QByteArray &bytes) { return CodePage::fromWindows949(bytes); });
}

} // namespace PortalService
