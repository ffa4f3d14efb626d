// The main bar's HTTP client against the web stand-in: what goes over the
// wire, time-outs, and that a download replaces its file only on success.
#include "core/host/HttpClient.h"
#include "standins/webservice/HttpStandin.h"
#include "support/FormPost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Builds an http URL by putting the path straight after the server's authority, so every path
// given must begin with '/', and the server must already be listening so its authority names where
// it listens.
QUrl urlOf(const HttpStandin &server, const QString &path)
{
    return QUrl(QStringLiteral("http://%1%2").arg(server.authority(), path));
}

// Gives "<missing>" when the file can't be opened, so a download that left no file fails a content
// comparison instead of matching an empty body.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(HttpClientTest, PostSendsFormFieldsWithTheServiceHeaders)
{
    HttpStandin server;
    ASSERT_TRUE(server.listen());
    // The route answers 200 with a short body and a wait of 0 before it; the slow test below sets
    // that wait to 5000 ms.
    server.setRoute("/page", HttpStandin::Route{200, "text/html", "OK", 0});

    HttpClient client;
    // The values cover a code with '-' and '.', a name holding a space, the form separators '&',
    // '=' and '+' and a Hangul letter, and an empty value, in that order.
    const auto result = client.postForm(urlOf(server, "/page"),
                                        {{"IsCode", "123-45.6"}, {"Name", "a b&c=d+약"}, {"Empty", ""}});
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "OK");

    // Exactly one request is recorded: the post goes once, with no retry or extra request.
    ASSERT_EQ(server.requests().size(), 1);
    const HttpRequestRecord &r = server.requests().first();
    // The space becomes %20 rather than '+', each of '&', '=' and '+' is escaped so it can't split
    // or join fields, the Hangul letter goes as its UTF-8 bytes each escaped, and the empty field
    // still appears as "Empty=" in its place.
    ExpectFormPost(r, "/page", "IsCode=123-45.6&Name=a%20b%26c%3Dd%2B%EC%95%BD&Empty=");
    const auto fields = r.formFields();
    ASSERT_EQ(fields.size(), 3);
    // Decoding the recorded body gives the name back unchanged, so the escaping round-trips.
    EXPECT_EQ(fields[1].second, QStringLiteral("a b&c=d+약"));
}

TEST(HttpClientTest, ErrorStatusAndRefusedConnectionAreFailures)
{
    HttpStandin server;
    ASSERT_TRUE(server.listen());
    HttpClient client;

    // No route exists for this path; the server answers 404, and the result keeps that status
    // while ok is false.
    const auto missing = client.get(urlOf(server, "/nothing"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);

    // The URL is taken while the server listens, so it still names the closed port; status 0 marks
    // that no HTTP answer came at all.
    const QUrl closed = urlOf(server, "/page");
    server.close();
    const auto refused = client.get(closed);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.isEmpty());
}

TEST(HttpClientTest, SlowServerIsCutOffAtTheTimeOut)
{
    HttpStandin server;
    ASSERT_TRUE(server.listen());
    server.setRoute("/slow", HttpStandin::Route{200, "text/html", "late", 5000});

    HttpClient client;
    // 300 ms against a 5000 ms delay; the 4000 ms bound leaves room for a slow machine yet shows
    // the client stopped waiting long before the answer.
    client.setTimeout(300);
    QElapsedTimer clock;
    clock.start();
    const auto result = client.get(urlOf(server, "/slow"));
    EXPECT_FALSE(result.ok);
    EXPECT_LT(clock.elapsed(), 4000);
}

TEST(HttpClientTest, DownloadReplacesTheFileOnlyOnSuccess)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath("manual.mht");
    HttpStandin server;
    ASSERT_TRUE(server.listen());
    HttpClient client;

    // A failed answer creates no file and leaves no temporary file behind.
    auto result = client.getToFile(urlOf(server, "/manual"), target);
    // No route is set yet, so this is the 404 answer; Hidden is in the filter so a dot-named
    // temporary file would also be counted.
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

    const QByteArray big(300000, 'x');
    server.setRoute("/manual", HttpStandin::Route{200, "message/rfc822", big, 0});
    result = client.getToFile(urlOf(server, "/manual"), target);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(readAll(target), big);

    // A later failure keeps the file as it was.
    server.setRoute("/manual", HttpStandin::Route{500, "text/html", "broken", 0});
    // The route now fails with 500 after a good download, and the earlier file must keep its full
    // content.
    result = client.getToFile(urlOf(server, "/manual"), target);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(readAll(target), big);
}

TEST(HttpStandinTest, RecordsEveryRequestToItsFile)
{
    QTemporaryDir dir;
    HttpStandin server;
    ASSERT_TRUE(server.listen());
    server.setRecordFile(dir.filePath("record.log"));
    HttpClient client;
    client.postForm(urlOf(server, "/a"), {{"k", "v"}});
    client.get(urlOf(server, "/b?x=1"));

    ASSERT_EQ(server.requests().size(), 2);
    // The recorded path drops the query string, while the log keeps the request line as sent, with
    // "?x=1".
    EXPECT_EQ(server.requests()[1].path, "/b");
    const QByteArray log = readAll(dir.filePath("record.log"));
    EXPECT_TRUE(log.contains("POST /a HTTP/1.1"));
    // The form body stands on its own line in the log.
    EXPECT_TRUE(log.contains("\nk=v\n"));
    EXPECT_TRUE(log.contains("GET /b?x=1 HTTP/1.1"));
}

TEST(HttpClientTest, DownloadGivesUpOnlyWhenNothingArrivesForItsIdleTime)
{
    struct Case
    {
        const char *name;
        HttpStandin::Route route;
        bool ok;
    };
    const QByteArray body(3000, 'm');
    const Case cases[] = {
        // Two seconds in all, far over the request time-out, but a piece
        // comes every tenth of a second.
        {"slow and steady", HttpStandin::Route{200, "message/rfc822", body, 0, 1500}, true},
        {"silent past the idle time", HttpStandin::Route{200, "message/rfc822", body, 3000, 0}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, server and client, so a file or route from one case can't
        // reach the next.
        QTemporaryDir dir;
        const QString target = dir.filePath("manual.mht");
        HttpStandin server;
        ASSERT_TRUE(server.listen());
        server.setRoute("/manual", c.route);
        HttpClient client;
        // The 300 ms request time-out is far below the first case's two seconds, so that case
        // passes only if the time-out doesn't bound a download whose data keeps coming; the 1000
        // ms idle time ends a silent one.
        client.setTimeout(300);
        client.setIdleTimeout(1000);
        QElapsedTimer clock;
        clock.start();
        // The silent case waits 3000 ms before sending; finishing under 2500 ms shows the client
        // gave up near its idle time, and it must leave no file.
        const auto result = client.getToFile(urlOf(server, "/manual"), target);
        EXPECT_EQ(result.ok, c.ok) << result.error.toStdString();
        EXPECT_EQ(QFile::exists(target), c.ok);
        if (c.ok)
            EXPECT_EQ(readAll(target), body);
        else
            EXPECT_LT(clock.elapsed(), 2500);
    }
}
