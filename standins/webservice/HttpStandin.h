#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrlQuery>

#include <functional>

class QTcpServer;
class QTcpSocket;

// One HTTP request as the stand-in received it.
struct HttpRequestRecord
{
    QByteArray method;  // "GET", "POST"
    QByteArray target;  // the request target as sent ("/path?query")
    QByteArray path;    // the target without its query
    QByteArray version; // "HTTP/1.1"
    QList<QPair<QByteArray, QByteArray>> headers; // in the order sent
    QByteArray body;

    // The first header of that name (compared case-insensitively); empty when none.
    QByteArray header(const QByteArray &name) const;
    // The body read as application/x-www-form-urlencoded fields
    // (urlEncodedFields, UTF-8).
    QList<QPair<QString, QString>> formFields() const;
};

// The fields of an application/x-www-form-urlencoded text, in order, empty
// pairs left out: each name and value percent-decoded ('+' is a blank) and
// its bytes read as text by `decode` (UTF-8 when there is none).
QList<QPair<QString, QString>> urlEncodedFields(const QByteArray &text,
                                                QString (*decode)(const QByteArray &bytes) = nullptr);

// A small HTTP/1.1 server for tests and the demo, standing in for the web
// ordering service and the download server. It listens on 127.0.0.1 (an
// ephemeral port unless one is given), answers each request from a fixed
// route table (404 for anything else), closes the connection after every
// answer and records every complete request. A request that is not HTTP, or
// announces a body above kMaxBody, gets 400 and is recorded with what was
// read.
class HttpStandin : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype kMaxHead = 64 * 1024;
    static constexpr qsizetype kMaxBody = 16 * 1024 * 1024;

    struct Route
    {
        int status = 200;
        QByteArray contentType = "text/html";
        QByteArray body;
        // Milliseconds to wait before answering (a slow peer, for time-outs).
        int delayMs = 0;
        // Above 0: the body goes out at about this many bytes a second, in
        // a piece every tenth of a second (a slow line); 0: all at once.
        int bytesPerSecond = 0;
    };

    explicit HttpStandin(QObject *parent = nullptr);
    ~HttpStandin() override;

    // Starts listening on 127.0.0.1:port (0 picks a free port).
    bool listen(quint16 port = 0);
    void close();
    quint16 port() const;
    // "127.0.0.1:port".
    QString authority() const;
    QString errorString() const;

    // Answers requests of any method for path (without query) with route.
    void setRoute(const QByteArray &path, const Route &route);
    // Answers requests for path with what the handler makes of each one.
    using Handler = std::function<Route(const HttpRequestRecord &request)>;
    void setHandler(const QByteArray &path, Handler handler);
    void removeRoute(const QByteArray &path);

    // Appends every request, as one block of text, to this file (the demo's
    // record of what the stand-in received). Empty switches it off.
    void setRecordFile(const QString &path);

    const QList<HttpRequestRecord> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const HttpRequestRecord &request);

private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const HttpRequestRecord &request, bool malformed);
    void record(const HttpRequestRecord &request);

    QTcpServer *m_server;
    QHash<QByteArray, Route> m_routes;
    QHash<QByteArray, Handler> m_handlers;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QList<HttpRequestRecord> m_requests;
    QString m_recordFile;
};
