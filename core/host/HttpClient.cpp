/*
 * Sends HTTP requests and blocks the caller until each answer is in or given up. request() builds
 * each request with the fixed user agent, Accept header and a Qt transfer time-out. get() and
 * postForm() pass their reply to answer(), which runs wait() and then keeps the body. getToFile()
 * writes the body into a QSaveFile as it arrives and waits under the idle limit. wait() runs a
 * local event loop that a finish, a timer abort or the program's close ends, then turns the
 * reply's error and status into one Result.
 */
#include "core/host/HttpClient.h"

#include "core/ui/UserWait.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

Q_LOGGING_CATEGORY(lcHttp, "tolvane.http")

const QByteArray HttpClient::kUserAgent = QByteArrayLiteral("Mozilla/3.0 (compatible; Indy Library)");
const QByteArray HttpClient::kAccept = QByteArrayLiteral("text/html, */*");

HttpClient::HttpClient(QObject *parent)
    : QObject(parent)
{
}

QNetworkRequest HttpClient::request(const QUrl &url, int transferTimeoutMs) const
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, kUserAgent);
    request.setRawHeader("Accept", kAccept);
    // Qt's transfer time-out runs from the last bytes that moved.
    request.setTransferTimeout(transferTimeoutMs);
    return request;
}

// Each name and value is percent-encoded on its own and pairs are joined by '&'. For example, ("a
// b", "1&2") gives "a%20b=1%262", and an empty list gives an empty body.
QByteArray HttpClient::formEncode(const QList<QPair<QString, QString>> &fields)
{
    QByteArray body;
    for (const auto &field : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second);
    }
    return body;
}

HttpClient::Result HttpClient::wait(QNetworkReply *reply, Limit limit)
{
    Result result;
    if (!reply->isFinished()) {
        // Downloads to a file use the idle limit and every other request uses the whole limit.
        const int limitMs = limit == Limit::Idle ? m_idleTimeoutMs : m_timeoutMs;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Aborting makes the reply finish, so the finished signal also quits the loop on a
        // time-out.
        connect(&timer, &QTimer::timeout, &loop, [reply] { reply->abort(); });
        // Every arrival starts the idle time-out anew.
        if (limit == Limit::Idle)
            connect(reply, &QNetworkReply::downloadProgress, &timer,
                    [&timer, limitMs] { timer.start(limitMs); });
        timer.start(limitMs);
        // A wait like a message box's: nothing is rebuilt under it, and the
        // program's close gives the request up.
        bool givenUp = false;
        {
            const UserWait closable([reply, &givenUp] {
                givenUp = true;
                reply->abort();
            });
            // User input is excluded, so the bar takes no clicks during the wait, while network
            // and timer events still run.
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        if (givenUp) {
            result.error = QStringLiteral("given up as the program closes");
        } else if (!timer.isActive() && reply->error() == QNetworkReply::OperationCanceledError) {
            result.error = limit == Limit::Idle ? QStringLiteral("nothing arrived for %1 ms").arg(limitMs)
                                                : QStringLiteral("no answer within %1 ms").arg(limitMs);
        }
    }
    // A reply with no HTTP answer has no status attribute, so status becomes 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The transport error counts only when the status is not 2xx. For example, a 404 with an error
    // takes errorString(), and a 200 with an error stays ok.
    if (result.error.isEmpty() && reply->error() != QNetworkReply::NoError
        && (result.status < 200 || result.status > 299))
        result.error = reply->errorString();
    result.ok = result.error.isEmpty() && result.status >= 200 && result.status <= 299;
    // Status 0 with no error text gives "HTTP status 0".
    if (!result.ok && result.error.isEmpty())
        result.error = QStringLiteral("HTTP status %1").arg(result.status);
    if (!result.ok)
        qCInfo(lcHttp) << reply->request().url().toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo) << result.error;
    return result;
}

HttpClient::Result HttpClient::answer(QNetworkReply *reply)
{
    Result result = wait(reply);
    // An aborted reply is closed, so its body is skipped rather than read.
    result.body = reply->isOpen() ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return result;
}

HttpClient::Result HttpClient::get(const QUrl &url)
{
    return answer(m_manager.get(request(url, m_timeoutMs)));
}

HttpClient::Result HttpClient::postForm(const QUrl &url, const QList<QPair<QString, QString>> &fields)
{
    QNetworkRequest req = request(url, m_timeoutMs);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    return answer(m_manager.post(req, formEncode(fields)));
}

HttpClient::Result HttpClient::getToFile(const QUrl &url, const QString &localPath)
{
    QSaveFile file(localPath);
    // The target cannot be opened for writing, so no request is sent and the status stays 0.
    if (!file.open(QIODevice::WriteOnly)) {
        Result result;
        result.error = file.errorString();
        return result;
    }
    QNetworkReply *reply = m_manager.get(request(url, m_idleTimeoutMs));
    bool writeFailed = false;
    // Chunks are written as they arrive, which keeps memory small on long downloads. After the
    // first failed write, later chunks are still drained but not written.
    connect(reply, &QNetworkReply::readyRead, this, [&] {
        const QByteArray chunk = reply->readAll();
        if (!writeFailed && file.write(chunk) != chunk.size())
            writeFailed = true;
    });
    Result result = wait(reply, Limit::Idle);
    const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
    if (!writeFailed && file.write(rest) != rest.size())
        writeFailed = true;
    // The lambda captures the locals file and writeFailed by reference, so it is cut off before
    // they go out of scope.
    reply->disconnect(this);
    reply->deleteLater();
    // A good download whose write failed reports the file's error instead.
    if (result.ok && writeFailed) {
        result.ok = false;
        result.error = file.errorString();
    }
    if (!result.ok) {
        // Dropping the temporary file leaves localPath as it was.
        file.cancelWriting();
        return result;
    }
    // Only commit() replaces localPath, and a failed rename turns the result into a failure.
    if (!file.commit()) {
        result.ok = false;
        result.error = file.errorString();
    }
    return result;
}
