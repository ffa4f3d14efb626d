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
// or it gives up, processing the events of the thread meanwhile but not user
// input, so the bar takes no clicks while it waits. The wait is a UserWait:
// the background refreshes are held back while it runs, and the program's
// close gives a running request up. A request gives up when
// it has taken its time-out; a download to a file only when nothing has
// arrived for its idle time-out, however long the whole takes. It sends the
// user agent "Mozilla/3.0 (compatible; Indy Library)" and accepts
// "text/html, */*", as the web ordering service expects.
class HttpClient : public QObject
{
    Q_OBJECT

public:
    static constexpr int kDefaultTimeoutMs = 10000;
    static constexpr int kDefaultIdleTimeoutMs = 30000;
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
    // The longest a download to a file may go without receiving anything,
    // connection included.
    void setIdleTimeout(int milliseconds) { m_idleTimeoutMs = milliseconds; }
    int idleTimeout() const { return m_idleTimeoutMs; }

    Result get(const QUrl &url);
    // POST with the fields form-encoded (application/x-www-form-urlencoded),
    // in their order.
    Result postForm(const QUrl &url, const QList<QPair<QString, QString>> &fields);
    // GET whose body goes to localPath through a temporary file beside it: the
    // file is replaced only when the whole answer came with a 2xx status;
    // otherwise it is left as it was. It gives up only after the idle
    // time-out without data.
    Result getToFile(const QUrl &url, const QString &localPath);

    // The fields as an application/x-www-form-urlencoded body.
    static QByteArray formEncode(const QList<QPair<QString, QString>> &fields);

private:
    enum class Limit { Whole, Idle };
    QNetworkRequest request(const QUrl &url, int transferTimeoutMs) const;
    // Waits for the reply and fills the result (not the body): within the
    // time-out for the whole request, or until the idle time-out passes
    // without data.
    Result wait(QNetworkReply *reply, Limit limit = Limit::Whole);
    // Waits for the reply, keeps its body and lets the reply go.
    Result answer(QNetworkReply *reply);

    QNetworkAccessManager m_manager;
    int m_timeoutMs = kDefaultTimeoutMs;
    int m_idleTimeoutMs = kDefaultIdleTimeoutMs;
};
