#include "standins/webservice/HttpStandin.h"

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

// Only the four statuses used here have a real phrase; any other, such as 302, goes out as "302
// Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

} // namespace

// A linear scan in sending order where the first match wins, so a repeated header yields its first
// value; a missing header and an empty value both give an empty array.
QByteArray HttpRequestRecord::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

// Splits on '&' and skips empty pieces, so "a=1&&b" gives two fields. A piece without '=' becomes
// a name with an empty value. The value is cut at the first '=', so "k=x=y" gives value "x=y".
QList<QPair<QString, QString>> urlEncodedFields(const QByteArray &text, QString (*decode)(const QByteArray &bytes))
{
    const auto decoded = [decode](const QByteArray &part) {
        // '+' becomes a blank before percent-decoding, so "%2B" still ends up as a literal '+';
        // the copy is needed because replace() works in place and part is const.
        const QByteArray bytes = QByteArray::fromPercentEncoding(QByteArray(part).replace('+', ' '));
        return decode ? decode(bytes) : QString::fromUtf8(bytes);
    };
    QList<QPair<QString, QString>> fields;
    for (const QByteArray &pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        const qsizetype eq = pair.indexOf('=');
        fields.append(eq < 0 ? qMakePair(decoded(pair), QString())
                             : qMakePair(decoded(pair.left(eq)), decoded(pair.mid(eq + 1))));
    }
    return fields;
}

QList<QPair<QString, QString>> HttpRequestRecord::formFields() const
{
    return urlEncodedFields(body);
}

HttpStandin::HttpStandin(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &HttpStandin::onNewConnection);
}

HttpStandin::~HttpStandin() = default;

bool HttpStandin::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

void HttpStandin::close()
{
    m_server->close();
}

quint16 HttpStandin::port() const
{
    // Gives 0 while not listening; after listen(0) it is the port the system chose.
    return m_server->serverPort();
}

QString HttpStandin::authority() const
{
    return QStringLiteral("127.0.0.1:%1").arg(port());
}

QString HttpStandin::errorString() const
{
    return m_server->errorString();
}

void HttpStandin::setRoute(const QByteArray &path, const Route &route)
{
    // A second route for the same path replaces the first; a handler for that path still takes
    // precedence in answer().
    m_routes.insert(path, route);
}

void HttpStandin::setHandler(const QByteArray &path, Handler handler)
{
    m_handlers.insert(path, std::move(handler));
}

void HttpStandin::removeRoute(const QByteArray &path)
{
    m_routes.remove(path);
    // Drops both kinds of entry, so the path falls back to 404.
    m_handlers.remove(path);
}

void HttpStandin::setRecordFile(const QString &path)
{
    m_recordFile = path;
}

void HttpStandin::onNewConnection()
{
    // One newConnection signal can stand for several queued sockets, so the loop drains them all.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_buffers.insert(socket, QByteArray());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            // deleteLater because the socket is still emitting the signal that runs this lambda.
            socket->deleteLater();
        });
    }
}

void HttpStandin::onReadyRead(QTcpSocket *socket)
{
    auto it = m_buffers.find(socket);
    // answer() removes the entry, so bytes arriving after a reply land here and are dropped.
    if (it == m_buffers.end())
        return; // answered already; the rest is ignored
    it->append(socket->readAll());
    const QByteArray &data = *it;

    const qsizetype headEnd = data.indexOf("\r\n\r\n");
    HttpRequestRecord request;
    if (headEnd < 0) {
        // With no blank line within kMaxHead bytes, the request is answered 400 and recorded with
        // the raw bytes as its body; a shorter partial head waits for more data.
        if (data.size() > kMaxHead) {
            request.body = data;
            answer(socket, request, true);
        }
        return;
    }

    // Lines are split on '\n' and trimmed, so both CRLF and bare LF heads are accepted.
    const QList<QByteArray> lines = data.left(headEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    // The request line needs exactly three blank-separated parts and an "HTTP/" version, so "GET
    // /" is malformed; method, target and path then stay empty.
    bool malformed = requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/");
    if (!malformed) {
        request.method = requestLine[0];
        request.target = requestLine[1];
        request.version = requestLine[2];
        const qsizetype q = request.target.indexOf('?');
        request.path = q < 0 ? request.target : request.target.left(q);
    }
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        // A line without a colon, or one that starts with it, marks the request malformed, but the
        // loop goes on so that every other header is still recorded.
        if (colon <= 0) {
            malformed = true;
            continue;
        }
        request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    qsizetype length = 0;
    const QByteArray lengthText = request.header("Content-Length");
    if (!lengthText.isEmpty()) {
        bool ok = false;
        length = lengthText.toLongLong(&ok);
        // A non-numeric, negative or above-16 MiB length makes the request malformed with length
        // 0, so it is answered at once instead of waiting for a body.
        if (!ok || length < 0 || length > kMaxBody) {
            malformed = true;
            length = 0;
        }
    }
    // Example: the head ends at offset 100, 150 bytes are buffered and Content-Length is 80; 150 -
    // 104 = 46 < 80, so it waits.
    if (!malformed && data.size() - (headEnd + 4) < length)
        return; // the body is still coming
    // Bytes past the announced length are not kept.
    request.body = data.mid(headEnd + 4, length);
    answer(socket, request, malformed);
}

void HttpStandin::answer(QTcpSocket *socket, const HttpRequestRecord &request, bool malformed)
{
    // Removing the buffer first makes any later readyRead on this socket return early.
    m_buffers.remove(socket);
    record(request);

    Route route;
    if (malformed) {
        route.status = 400;
        route.body = "bad request";
    } else if (auto handler = m_handlers.constFind(request.path); handler != m_handlers.constEnd()) {
        route = (*handler)(request);
    } else if (auto it = m_routes.constFind(request.path); it != m_routes.constEnd()) {
        route = *it;
    } else {
        route.status = 404;
        route.body = "not found";
    }

    const QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonPhrase(route.status)
        + "\r\nContent-Type: " + route.contentType
        + "\r\nContent-Length: " + QByteArray::number(route.body.size()) + "\r\nConnection: close\r\n\r\n";
    // send may run later from a timer, after the client has left and the socket has been deleted;
    // the QPointer turns that into a no-op.
    QPointer<QTcpSocket> guarded(socket);
    auto send = [guarded, head, body = route.body, rate = route.bytesPerSecond] {
        if (!guarded)
            return;
        // disconnectFromHost waits until the pending bytes are written before it closes.
        if (rate <= 0 || body.isEmpty()) {
            guarded->write(head + body);
            guarded->disconnectFromHost();
            return;
        }
        guarded->write(head);
        constexpr int kTickMs = 100;
        // Example: 2500 bytes a second gives 250 bytes per 100 ms tick; any rate below 10 still
        // sends one byte a tick.
        const qsizetype piece = qMax<qsizetype>(1, rate * kTickMs / 1000);
        // Parenting the timer to the socket ends it when the socket is deleted.
        auto *ticks = new QTimer(guarded);
        // The lambda's captures are const, so the running offset lives in a shared counter that
        // every tick advances.
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(ticks, &QTimer::timeout, guarded, [guarded, ticks, body, piece, sent] {
            guarded->write(body.mid(*sent, piece));
            *sent += piece;
            if (*sent >= body.size()) {
                ticks->stop();
                guarded->disconnectFromHost();
            }
        });
        ticks->start(kTickMs);
    };
    if (route.delayMs > 0)
        QTimer::singleShot(route.delayMs, this, send);
    else
        send();
    // Emitted as soon as the reply is chosen, before a delayed or throttled body has gone out.
    emit requestReceived(request);
}

void HttpStandin::record(const HttpRequestRecord &request)
{
    // Requests are kept in memory even when no file is set; if the file cannot be opened, only the
    // file copy is skipped.
    m_requests.append(request);
    if (m_recordFile.isEmpty())
        return;
    QFile file(m_recordFile);
    if (!file.open(QIODevice::Append))
        return;
    // One block per request: "--- " with an ISO time, the request line, the headers, a blank line,
    // then the body. A malformed request gives an empty request line.
    QByteArray text = "--- " + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n'
                      + request.method + ' ' + request.target + ' ' + request.version + '\n';
    for (const auto &h : request.headers)
        text += h.first + ": " + h.second + '\n';
    text += '\n' + request.body + "\n";
    file.write(text);
}
