#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>

class QNetworkReply;
class QNetworkRequest;

// The main bar's HTTP client (idhtp1): the close-time report and the download
// of the user manual. Each request blocks its caller until the answer is in
// or the time-out has passed, processing the events of the thread meanwhile
// but not user input, so the bar takes no clicks while it waits. It sends the
// user agent "Mozilla/3.0 (compatible; Indy Library)" and accepts
// "text/html, */*", as the web ordering service expects.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultTimeoutMs = 10000;
    static const QByteArray kUserAgent;
    static const QByteArray kAccept;

    struct Result
    {
        bool ok = false;  // the request went through and the answer's status is 2xx
        int status = 0;   // the HTTP status; 0 when no answer came
        QByteArray body;  // the answer's body (not kept by getToFile)
        QString error;    // why it was not ok
    };

    explicit HttpClient(QObject *parent = nullptr);

    // The longest a request may take, connection included.
    void setTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int timeout() const { return m_timeoutMs; }

    Result get(const QUrl &url);
    // POST with the fields form-encoded (application/x-www-form-urlencoded),
    // in their order.
    Result postForm(const QUrl &url, const QList<QPair<QString, QString>> &fields);
    // GET whose body goes to localPath through a temporary file beside it: the
    // file is replaced only when the whole answer came with a 2xx status;
    // otherwise it is left as it was.
    Result getToFile(const QUrl &url, const QString &localPath);

    // The fields as an application/x-www-form-urlencoded body.
    static QByteArray formEncode(const QList<QPair<QString, QString>> &fields);

private:
    QNetworkRequest request(const QUrl &url) const;
    // Waits for the reply within the time-out and fills the result (not the body).
    Result wait(QNetworkReply *reply);
    // Waits for the reply, keeps its body and lets the reply go.
    Result answer(QNetworkReply *reply);

    QNetworkAccessManager m_manager;
    int m_timeoutMs = kDefaultTimeoutMs;
};
