// The web ordering portal: its addresses and exchange texts, and the window
// in its browser against the service's stand-in pages and the
// statement-exchange module's stand-in: the login's query, statements sent
// (in a frame and in the main frame), refused, answered short, cancelled,
// and frames that did not load a statement page.
#include "PanelDriveTest.h"

#include "core/Unit_Common.h"
#include "core/VxPharmINI.h"
#include "core/platform/CodePage.h"
#include "core/platform/SystemInfo.h"
#include "panels/PortalPages.h"
#include "panels/Unit_Orbisto.h"
#include "standins/webservice/HttpStandin.h"
#include "standins/webservice/PortalService.h"
#include "support/FakeClock.h"
#include "support/FakeScreens.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedMessagePresenter.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The encoding key. SetUp writes it into Keys.ini, so the window encodes with the same key the
// expectations pass to XorNumberEncode.
const QString kKey = QStringLiteral("K3y9Q2w7E5r1T");
// Folder on the test drive where SetUp writes Setting.ini and Keys.ini for the window to read.
const QString kProgram = QStringLiteral("RT4400V6/Contents/TolvanePlus/");
const QString kModuleFolder = QStringLiteral("RT4400V6/Dll/Orbisto/");
// Closing text of every not-received message; the refusal cases put the result code and a '|' in
// front of it, and the trailing blank is part of the expected text.
const QString kReceiveError = QStringLiteral("전표를 수신 완료중 오류가 발생했습니다. ");

using Fields = QList<QPair<QString, QString>>;

// Values are full of '&', '%', '#', '+', '=' and blanks so the address tests can show that each
// one is escaped and stays inside its own key.
PortalPages::Identity identity()
{
    PortalPages::Identity id;
    id.COMCODE = QStringLiteral("105-12-34567");
    id.NAME = QStringLiteral("A&B 100% 약국");
    id.COMNAME = QStringLiteral("김=약사+");
    id.POSTNO = QStringLiteral("04001");
    id.ADDR1 = QStringLiteral("서울 마포구 #27 & 28");
    id.ADDR2 = QStringLiteral("2층 50%");
    id.TEL = QStringLiteral("02-325-0147");
    id.UserID = QStringLiteral("RT0147");
    id.UserName = QStringLiteral("한서윤");
    id.E_MAIL = QStringLiteral("a+b@example.com");
    id.PHONE_NUM = QStringLiteral("010-0417-0147");
    id.JIBU_CODE = QStringLiteral("02");
    return id;
}

// The login's keys and values as the service reads them.
Fields expectedLogin(int kind, const PortalPages::Identity &id)
{
    // For kind 1, the mas_name and emp_email keys carry a trailing blank in their names, so the
    // expectation builds exactly those key names.
    const QString blank = kind == 1 ? QStringLiteral(" ") : QString();
    // Order matters because queryFields returns a list that is compared whole. The four number
    // fields (taxno, zipcode, tel, emp_tel) go through XorNumberEncode with the key, upjong, uptae
    // and fax stay empty, and the rest are sent as they are.
    return {{"pageInfo", QString::number(kind)},
            {"taxno", XorNumberEncode(id.COMCODE, kKey)},
            {"ename", id.NAME},
            {"mas_name" + blank, id.COMNAME},
            {"zipcode", XorNumberEncode(id.POSTNO, kKey)},
            {"addr1", id.ADDR1},
            {"addr2", id.ADDR2},
            {"upjong", ""},
            {"uptae", ""},
            {"tel", XorNumberEncode(id.TEL, kKey)},
            {"fax", ""},
            {"emp_code", id.UserID},
            {"emp_name", id.UserName},
            {"emp_email" + blank, id.E_MAIL},
            {"emp_tel", XorNumberEncode(id.PHONE_NUM, kKey)},
            {"jibu", id.JIBU_CODE}};
}

// The 23 fields of the exchange request of 16 December 2026 for the
// pharmacy of identity().
QStringList expectedRequest(const QString &time, const QString &statementNo)
{
    // All 23 fields start empty; only the code, type, date, time, "001", the business number at
    // index 8 and the statement number at index 22 are filled. The time is hours and minutes, so
    // 14:05:59 gives "1405".
    QStringList fields(23, QString());
    fields[0] = "1008200";
    fields[1] = "110";
    fields[2] = "20261216";
    fields[3] = time;
    fields[4] = "001";
    fields[8] = "105-12-34567";
    fields[22] = statementNo;
    return fields;
}

// FormActivate keeps x and moves the window so its 570-high frame is centred vertically on the
// monitor holding its left edge. For example, one 1080-high monitor gives a top of (1080 - 570) /
// 2 = 255.
TEST(PortalPlace, EveryActivationCentresTheTopOnTheMonitorOfTheLeftEdge)
{
    struct Case
    {
        const char *name;
        QList<ScreenInfo> monitors;
        QPoint place;
        int top; // expected
    };
    const ScreenInfo first = FakeScreens::screen(QRect(0, 0, 1920, 1080), true);
    // In the last case x = 50 lies left of the only monitor, which starts at 100, so no monitor
    // matches and the top stays 7.
    const Case cases[] = {
        {"one monitor", {first}, {300, 5}, (1080 - 570) / 2},
        {"second monitor below the first",
         {first, FakeScreens::screen(QRect(0, 1080, 1280, 1024))},
         {300, 1200},
         1080 + (1024 - 570) / 2},
        {"second monitor above the first",
         {first, FakeScreens::screen(QRect(0, -900, 1600, 900))},
         {300, -800},
         -900 + (900 - 570) / 2},
        {"second monitor to the right",
         {first, FakeScreens::screen(QRect(1920, 200, 1280, 1024))},
         {2000, 0},
         200 + (1024 - 570) / 2},
        {"left of every monitor: no change",
         {FakeScreens::screen(QRect(100, 0, 1920, 1080), true)},
         {50, 7},
         7},
    };
    // Each case installs its own screens and builds a fresh kind-2 window, sized before it is
    // placed, so the expected tops all use a height of 570.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FakeScreens screens(c.monitors);
        Tfrm_Orbisto portal(2);
        portal.resize(886, 570);
        portal.move(c.place);
        portal.FormActivate();
        EXPECT_EQ(portal.pos(), QPoint(c.place.x(), c.top));
    }
}

// For both kinds there are 16 keys and so exactly 15 '&' separators. Every '&' and '#' inside the
// identity must be escaped, and the decoded fields must equal expectedLogin.
TEST(PortalPages, LoginAddressCarriesEveryValueWholeInItsKey)
{
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        const QUrl url = PortalPages::loginUrl(QStringLiteral("svc.example:8080"), kind, identity(), kKey);
        ASSERT_TRUE(url.isValid());
        // toEncoded gives the percent-encoded bytes as they go over the wire, which is where a
        // stray '&' or '#' would show.
        const QByteArray text = url.toEncoded();
        EXPECT_TRUE(text.startsWith("http://svc.example:8080/WEBADD/rt4400LoginChck.jsp?pageInfo="));
        // Only the separators: no value adds a key, cuts the query or
        // starts a fragment.
        EXPECT_EQ(text.count('&'), 15);
        EXPECT_FALSE(text.contains('#'));
        EXPECT_EQ(PortalService::queryFields(text), expectedLogin(kind, identity()));
    }
}

// Only NAME is set. The trailing '&' in the expected bytes proves the ename value ends there, so
// nothing else leaked into it.
TEST(PortalPages, ValuesTravelInTheCodePage)
{
    PortalPages::Identity id;
    id.NAME = QStringLiteral("약국 ☺");
    const QByteArray query = PortalPages::encodeQuery(PortalPages::loginFields(2, id, kKey));
    // Hangul as its two windows-949 bytes, a character the code page lacks
    // as '?', the blank as %20.
    EXPECT_TRUE(query.contains("&ename=" + CodePage::toWindows949(QStringLiteral("약국")).toPercentEncoding()
                               + "%20%3F&"))
        << query.constData();
}

// Both the business number and the statement number pass through XorNumberEncode with the same
// key; the path is fixed.
TEST(PortalPages, ConfirmationAddressScramblesBothNumbers)
{
    const QUrl url = PortalPages::confirmUrl(QStringLiteral("127.0.0.1:81"), QStringLiteral("105-12-34567"),
                                             QStringLiteral("240103"), kKey);
    EXPECT_EQ(url.path(), QStringLiteral("/WEBADD/tradeStatement/receiveRT4400AppProc.jsp"));
    EXPECT_EQ(
        PortalService::queryFields(url.toEncoded()),
        (Fields{{"taxno", XorNumberEncode("105-12-34567", kKey)}, {"seq", XorNumberEncode("240103", kKey)}}));
}

// Pages are recognised by the service's authority, the exact-case path and the upper-case SEQ key.
// The number is everything after "SEQ=", so "SEQ=7&x=1" yields "7&x=1" and "SEQ=" yields an empty
// number while still being Sent.
TEST(PortalPages, StatementPagesAreKnownByTheServiceAddressAndPath)
{
    using P = PortalPages::StatementPage;
    const QString host = QStringLiteral("127.0.0.1:81");
    struct Case
    {
        const char *url;
        P::Kind kind;
        const char *number;
    } cases[] = {
        {"http://127.0.0.1:81/WEBADD/tradeStatement/sendRT4400.jsp?SEQ=240105", P::Sent, "240105"},
        {"http://127.0.0.1:81/WEBADD/tradeStatement/cancelRT4400.jsp?SEQ=12", P::Cancelled, "12"},
        {"http://127.0.0.1:81/WEBADD/tradeStatement/sendRT4400.jsp?SEQ=", P::Sent, ""},
        {"http://127.0.0.1:81/WEBADD/tradeStatement/sendRT4400.jsp?SEQ=7&x=1", P::Sent, "7&x=1"},
        // Case-sensitive path, another server, another key.
        {"http://127.0.0.1:81/webadd/tradeStatement/sendRT4400.jsp?SEQ=5", P::None, ""},
        {"http://127.0.0.1:82/WEBADD/tradeStatement/sendRT4400.jsp?SEQ=5", P::None, ""},
        {"http://127.0.0.1:81/WEBADD/tradeStatement/sendRT4400.jsp?seq=5", P::None, ""},
        {"http://127.0.0.1:81/WEBADD/tradeStatement/receiveRT4400AppProc.jsp?taxno=1", P::None, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        // The host given must equal the address's authority, so port 82 or the lower-case "webadd"
        // path give None.
        const P page = PortalPages::statementPage(host, QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(page.kind, c.kind);
        EXPECT_EQ(page.statementNo, QString::fromLatin1(c.number));
    }
    // An empty host against an address with an empty authority still gives None, so two empty
    // values never count as a match.
    EXPECT_EQ(
        PortalPages::statementPage(QString(), QUrl("http:///WEBADD/tradeStatement/sendRT4400.jsp?SEQ=5"))
            .kind,
        P::None);
}

// SplitReply appends each field that a '|' terminates and drops text after the last '|': "a||b"
// adds "a" and "", while "abc" and "" add nothing.
TEST(PortalPages, ReplyFieldsAndRequestFields)
{
    struct Case
    {
        const char *text;
        QStringList fields;
    } cases[] = {
        {"a||b", {"a", ""}}, {"|x|", {"", "x"}}, {"abc", {}}, {"", {}}, {"0000|", {"0000"}},
    };
    for (const Case &c : cases) {
        // The list starts with "kept" to show that SplitReply appends to a list instead of
        // replacing it.
        QStringList list{"kept"};
        SplitReply(list, QString::fromLatin1(c.text));
        EXPECT_EQ(list, QStringList{"kept"} + c.fields) << c.text;
    }
    // An index past the end, here 5 for a two-entry list, yields an empty string.
    EXPECT_EQ(ReplyField({"a", "b"}, 5), QString());

    // The value is trimmed to "x" and written three times, each time followed by '|'; a count of 0
    // gives no bytes at all.
    EXPECT_EQ(AppendFields(QStringLiteral("  x "), 3), QByteArray("x|x|x|"));
    EXPECT_EQ(AppendFields(QStringLiteral("x"), 0), QByteArray());
    // The text is converted to windows-949, so Hangul comes out in that code page and not in
    // UTF-8.
    EXPECT_EQ(AppendFields(QStringLiteral("약"), 1), CodePage::toWindows949(QStringLiteral("약|")));

    // The business number is trimmed before it lands in field 8, and the seconds are dropped from
    // the time. The request is the 23 fields joined by '|' with one more '|' at the end.
    const QByteArray request = BridgeRequestText(QStringLiteral(" 105-12-34567 "), QStringLiteral("240105"),
                                                 QDateTime(QDate(2026, 12, 16), QTime(14, 5, 59)));
    EXPECT_EQ(request, expectedRequest("1405", "240105").join('|').toLatin1() + '|');
}

// The window on a drive with the exchange module's stand-in, its pages
// served by the service's stand-in.
class PortalWindowTest : public PanelDriveTest
{
protected:
    void SetUp() override
    {
        PanelDriveTest::SetUp();
        PortalService::addPages(m_service);
        ASSERT_TRUE(m_service.listen());
        drive.writeFile(kProgram + QStringLiteral("Setting.ini"),
                        CodePage::toWindows949(QStringLiteral("[SiteSetting]\r\nServiceHost=%1\r\n"
                                                              "ExchangeServer=10.1.2.3\r\n")
                                                   .arg(m_service.authority())));
        // Keys.ini is written with owner-only read and write permissions.
        ASSERT_TRUE(drive.writeFile(kProgram + QStringLiteral("Keys.ini"),
                                    ("[NumberEncoding]\r\nKey=" + kKey + "\r\n").toLatin1(),
                                    QFile::ReadOwner | QFile::WriteOwner));
        QDir().mkpath(drive.path(kModuleFolder));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TOLVANE_BIN_DIR "/Orbisto32.so"),
                                drive.path(kModuleFolder + QStringLiteral("Orbisto32.so"))));
        // The global settings object is replaced for this test and reset in TearDown.
        VxPharmINI = std::make_unique<TVxPharmINI>(nullptr);
        const PortalPages::Identity id = identity();
        VxPharmINI->COMCODE = id.COMCODE;
        VxPharmINI->NAME = id.NAME;
        VxPharmINI->COMNAME = id.COMNAME;
        VxPharmINI->POSTNO = id.POSTNO;
        VxPharmINI->ADDR1 = id.ADDR1;
        VxPharmINI->ADDR2 = id.ADDR2;
        VxPharmINI->TEL = id.TEL;
        VxPharmINI->E_MAIL = id.E_MAIL;
        VxPharmINI->PHONE_NUM = id.PHONE_NUM;
        VxPharmINI->JIBU_CODE = id.JIBU_CODE;
        // 2148698765 is stored with trailing blanks, yet the accepted reply's supplier matches it
        // once. 3128107788 sits under two codes, one padded, and the double-supplier case expects
        // it to count twice.
        exec(
            QStringLiteral("INSERT INTO RT_BASE.CD_CUSTOM (CD_CD_CUSTOM, CD_NM_CUSTOM, CD_NO_BUSINESS) VALUES"
                           " ('W002', '푸른팜', '2148698765  '), ('W007', '둘약품', '3128107788'),"
                           " ('W008', '둘약품2', '3128107788  ')"));
        // 240103 has a stock number, 240104 an empty one, and row 0 has a stock entry although 0
        // names no statement; the cancel test relies on all three.
        exec(QStringLiteral("INSERT INTO RT_DRUG.WH_MAIN (WH_CD_SEQ, WH_NO_STOCK, WH_NO_ORDER) VALUES"
                            " (240103, '20261127-003', 'ORD1'), (240104, '', 'ORD2'), (0, '20261127-000', 'ORD0')"));
    }
    // The window is deleted first, then the settings object, then the drive.
    void TearDown() override
    {
        delete frm_Orbisto.data();
        VxPharmINI.reset();
        PanelDriveTest::TearDown();
    }

    void control(const QByteArray &text)
    {
        drive.writeFile(kModuleFolder + QStringLiteral("Orbisto32.standin.ini"), "[Standin]\r\n" + text);
    }
    QString address(const QString &path) const
    {
        return QStringLiteral("http://") + m_service.authority() + path;
    }

    // Opens the window and waits until the service has received the login request. On failure it
    // returns null and records a failed expectation, so callers assert on the result.
    Tfrm_Orbisto *open(int kind)
    {
        FormOpen_Orbisto(kind);
        Tfrm_Orbisto *portal = frm_Orbisto;
        EXPECT_TRUE(portal);
        if (portal) {
            EXPECT_TRUE(waitForRequest("/WEBADD/rt4400LoginChck.jsp"));
        }
        return portal;
    }
    // Loads an address into the main frame and waits until it has loaded.
    bool load(const QString &url)
    {
        // The spy is connected before setUrl so a fast loadFinished is not missed.
        QSignalSpy loaded(frm_Orbisto->wb1, &QWebEngineView::loadFinished);
        frm_Orbisto->wb1->setUrl(QUrl(url));
        // True once loadFinished arrives; that signal also comes for a failed load.
        return loaded.wait(15000);
    }
    // Polls for up to 15 seconds until at least count requests with exactly this path have
    // arrived; the path excludes the query, which is kept in target.
    bool waitForRequest(const QByteArray &path, int count = 1)
    {
        return QTest::qWaitFor([&] { return requests(path).size() >= count; }, 15000);
    }
    // Requests whose path equals the given one exactly, in arrival order.
    QList<HttpRequestRecord> requests(const QByteArray &path) const
    {
        QList<HttpRequestRecord> found;
        for (const HttpRequestRecord &r : m_service.requests()) {
            if (r.path == path)
                found.append(r);
        }
        return found;
    }
    // The exchange stand-in's record: one list of fields per call, after
    // the time.
    QList<QStringList> exchanges() const
    {
        // An empty or missing log gives an empty list, so tests can assert that no exchange
        // happened.
        QList<QStringList> calls;
        const QString text = QString::fromUtf8(drive.readFile(QStringLiteral("standins/exchange.log")));
        for (const QString &line : text.split('\n', Qt::SkipEmptyParts))
            calls.append(line.split('\t').mid(1));
        return calls;
    }
    // Clicks a link of the login page, which opens its page in the frame.
    void clickInFrame(const QString &kind, int statement)
    {
        // Clicks the first anchor whose href contains, say, "sendRT4400.jsp?SEQ=240105". The
        // script runs without waiting, so callers wait for the request that follows.
        frm_Orbisto->wb1->page()->runJavaScript(
            QStringLiteral("document.querySelector('a[href*=\"%1RT4400.jsp?SEQ=%2\"]').click()")
                .arg(kind)
                .arg(statement));
    }
    // The address of the login page's frame as its page sees it: "about:blank"
    // until a document has come into it, "other" once the frame holds a
    // document of another origin (the browser's error page).
    QString frameAddress()
    {
        // The answer may come after a wait that gave up.
        const auto address = std::make_shared<std::optional<QString>>();
        // The result lives in a shared pointer because the callback may run after a timeout has
        // returned, when a captured local would be gone.
        frm_Orbisto->wb1->page()->runJavaScript(
            QStringLiteral("(function () { try { return String(frames['work'].location.href); }"
                           " catch (e) { return 'other'; } })()"),
            [address](const QVariant &value) { *address = value.toString(); });
        // Returns an empty string if no answer came within 15 seconds.
        if (!QTest::qWaitFor([&] { return address->has_value(); }, 15000))
            return QString();
        return **address;
    }
    // Counts CD_BASE rows, or gives -1 if the query fails; 0 means no daily serial was handed out.
    int serialRows()
    {
        QSqlQuery query(database());
        return query.exec(QStringLiteral("SELECT COUNT(*) FROM RT_BASE.CD_BASE")) && query.next()
            ? query.value(0).toInt()
            : -1;
    }
    // Lets the browser finish whatever it is at.
    void settle() { QTest::qWait(300); }

    // Serves the portal pages and records every request for the checks.
    HttpStandin m_service;
    // Records each message the window asks for instead of showing it.
    ScriptedMessagePresenter m_messages;
    // The clock's time of 10:07 is what appears as "1007" in the exchange request.
    FakeClock m_clock{QDateTime(QDate(2026, 12, 16), QTime(10, 7))};
};

// Requests are cleared each round so value(0) is the login of that kind.
TEST_F(PortalWindowTest, OpensTheLoginWithThePharmacysIdentity)
{
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        m_service.clearRequests();
        Tfrm_Orbisto *portal = open(kind);
        ASSERT_TRUE(portal);
        EXPECT_EQ(portal->windowTitle(),
                  kind == 1 ? QStringLiteral("전자세금계산서") : QStringLiteral("전자거래명세서"));
        EXPECT_EQ(OrbistoKind(), kind);
        Fields expected = expectedLogin(kind, identity());
        // Without a login in this test the user's ID and name are empty.
        expected[11].second.clear();
        expected[12].second.clear();
        EXPECT_EQ(PortalService::queryFields(requests("/WEBADD/rt4400LoginChck.jsp").value(0).target),
                  expected);
    }
}

// The test waits for both the exchange log and the frame's page request, then settles so that any
// later confirmation or message would have happened before the checks.
TEST_F(PortalWindowTest, StatementSentInAFrameIsFetchedOnceAndNotConfirmed)
{
    ASSERT_TRUE(open(2));
    ASSERT_TRUE(load(address("/WEBADD/rt4400LoginChck.jsp?pageInfo=2")));
    clickInFrame("send", 240105);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !exchanges().isEmpty(); }, 15000));
    ASSERT_TRUE(waitForRequest("/WEBADD/tradeStatement/sendRT4400.jsp"));
    settle();

    ASSERT_EQ(exchanges().size(), 1);
    const QStringList call = exchanges().first();
    // The call carries "1", the ExchangeServer address from Setting.ini and "18002", followed by
    // the 23 request fields.
    EXPECT_EQ(
        call,
        (QStringList{"fnTessbartransaction", "1", "10.1.2.3", "18002"} + expectedRequest("1007", "240105")));
    // Accepted, its supplier registered once: the reply is kept, nothing is
    // said, and with nothing imported no confirmation is requested.
    const QStringList reply = frm_Orbisto->replyList();
    ASSERT_EQ(reply.size(), 28);
    EXPECT_EQ(reply[5], "0000");
    EXPECT_EQ(reply[24], "20261216");
    EXPECT_EQ(reply[27], "214-86-98765");
    EXPECT_TRUE(m_messages.requests().isEmpty()) << m_messages.texts().join('\n').toStdString();
    EXPECT_TRUE(requests("/WEBADD/tradeStatement/receiveRT4400AppProc.jsp").isEmpty());
    // No daily serial was given out for an import that does not happen.
    EXPECT_EQ(serialRows(), 0);
}

// The forged page rewrites its address with replaceState and fires its own load event, so the
// frame looks like a statement page without having loaded one.
TEST_F(PortalWindowTest, AFrameIsActedOnOnlyForAStatementPageItHasLoaded)
{
    ASSERT_TRUE(open(2));
    ASSERT_TRUE(load(address("/WEBADD/rt4400LoginChck.jsp?pageInfo=2")));
    // A page of the service that writes a statement page's address over its
    // own and raises a load event of its own: no statement page was loaded.
    HttpStandin::Route forged;
    forged.contentType = "text/html; charset=utf-8";
    forged.body = "<!DOCTYPE html><html><body><script>"
                  "history.replaceState(null, '', '/WEBADD/tradeStatement/sendRT4400.jsp?SEQ=240104');"
                  "window.dispatchEvent(new Event('load'));"
                  "console.log(location.href);"
                  "</script></body></html>";
    m_service.setRoute("/WEBADD/forged.jsp", forged);
    frm_Orbisto->wb1->page()->runJavaScript(QStringLiteral("frames['work'].location = '/WEBADD/forged.jsp'"));
    ASSERT_TRUE(waitForRequest("/WEBADD/forged.jsp"));
    // Polls until the forged address shows, so the checks below run after its fake load event.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameAddress().endsWith("SEQ=240104"); }, 15000));
    settle();
    EXPECT_TRUE(exchanges().isEmpty());

    // The service is gone when a statement's link is clicked: the frame's
    // load fails, and nothing is fetched.
    m_service.close();
    clickInFrame("send", 240105);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frameAddress() == QLatin1String("other"); }, 15000));
    settle();
    EXPECT_TRUE(exchanges().isEmpty());
    EXPECT_TRUE(m_messages.requests().isEmpty()) << m_messages.texts().join('\n').toStdString();
}

// A statement page loaded straight into the main frame leads to exactly one exchange, not one per
// load event.
TEST_F(PortalWindowTest, AStatementPageOfTheMainFrameIsActedOnOnce)
{
    ASSERT_TRUE(open(2));
    ASSERT_TRUE(load(address("/WEBADD/tradeStatement/sendRT4400.jsp?SEQ=240105")));
    settle();
    EXPECT_EQ(exchanges().size(), 1);
}

// "0", empty, non-numeric and negative numbers all count as no statement, so neither an exchange
// nor a message follows.
TEST_F(PortalWindowTest, SendPagesWithoutAStatementNumberFetchNothing)
{
    ASSERT_TRUE(open(2));
    for (const char *seq : {"0", "", "abc", "-5"}) {
        SCOPED_TRACE(seq);
        ASSERT_TRUE(load(address("/WEBADD/tradeStatement/sendRT4400.jsp?SEQ=" + QString::fromLatin1(seq))));
    }
    settle();
    EXPECT_TRUE(exchanges().isEmpty());
    EXPECT_TRUE(m_messages.requests().isEmpty());
}

TEST_F(PortalWindowTest, RefusedFailedAndShortRepliesSayTheStatementWasNotReceived)
{
    // The reply file has five fields, so the result code at index 5 is missing and reads empty.
    drive.writeFile(kModuleFolder + QStringLiteral("short.txt"), "1008200|110|20261216|1007|001|");
    struct Case
    {
        const char *control;
        QString text;
    } cases[] = {
        {"Code=E001\r\n", "E001|" + kReceiveError},
        {"Result=0\r\n", kReceiveError},
        // Five fields: the result code is missing and reads empty.
        {"Reply=short.txt\r\n", "|" + kReceiveError},
    };
    ASSERT_TRUE(open(2));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.control);
        m_messages.clear();
        control(c.control);
        ASSERT_TRUE(load(address("/WEBADD/tradeStatement/sendRT4400.jsp?SEQ=240105")));
        ASSERT_EQ(m_messages.requests().size(), 1);
        const MessageRequest &m = m_messages.requests().first();
        EXPECT_EQ(m.caption, QStringLiteral("확인"));
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.buttons, QStringList{QStringLiteral("확인")});
        // The icon is compared as the number 2.
        EXPECT_EQ(int(m.icon), 2);
    }
    settle();
    EXPECT_TRUE(requests("/WEBADD/tradeStatement/receiveRT4400AppProc.jsp").isEmpty());
}

// An accepted reply whose supplier is unknown, or whose number belongs to two suppliers, gives one
// message with one button. The second message ends with the number without dashes.
TEST_F(PortalWindowTest, AcceptedStatementOfAnUnknownOrDoubleSupplierAsksNothing)
{
    struct Case
    {
        const char *supplier;
        const char *caption;
        QString text;
    } cases[] = {
        {"999-99-99999", "확인", QStringLiteral("거래처 등록에 실패 했습니다.")},
        {"312-81-07788", "거래처 확인",
         QStringLiteral("같은 사업자번호로 2개이상 거래처가 등록 되었습니다.3128107788")},
    };
    ASSERT_TRUE(open(2));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.supplier);
        m_messages.clear();
        control(QByteArray("Supplier=") + c.supplier + "\r\n");
        ASSERT_TRUE(load(address("/WEBADD/tradeStatement/sendRT4400.jsp?SEQ=240105")));
        ASSERT_EQ(m_messages.requests().size(), 1);
        EXPECT_EQ(m_messages.requests().first().caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(m_messages.requests().first().text, c.text);
        EXPECT_EQ(m_messages.requests().first().buttons, QStringList{QStringLiteral("확인")});
    }
    settle();
    // Neither case hands out a daily serial or asks the service for a confirmation.
    EXPECT_EQ(serialRows(), 0);
    EXPECT_TRUE(requests("/WEBADD/tradeStatement/receiveRT4400AppProc.jsp").isEmpty());
}

// Only 240103 has a stock number, so only it produces the message naming its stock number, and the
// service is never called back.
TEST_F(PortalWindowTest, CancelledStatementIsNeverConfirmedAndItsStockEntryIsLeftToTheHost)
{
    ASSERT_TRUE(open(2));
    ASSERT_TRUE(load(address("/WEBADD/rt4400LoginChck.jsp?pageInfo=2")));
    // A stock entry: nothing cancelled it here, so the pharmacist is told to
    // cancel it in the host program and the service hears nothing.
    clickInFrame("cancel", 240103);
    ASSERT_TRUE(waitForRequest("/WEBADD/tradeStatement/cancelRT4400.jsp"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_messages.requests().isEmpty(); }, 15000));
    ASSERT_EQ(m_messages.requests().size(), 1);
    const MessageRequest &told = m_messages.requests().first();
    EXPECT_EQ(told.caption, QStringLiteral("확인"));
    EXPECT_EQ(told.text,
              QStringLiteral("거래명세서가 취소되었습니다.|입고내역(20261127-003)은 RT4400 프로그램에서 직접 "
                             "취소해 주십시오."));
    EXPECT_EQ(told.buttons, QStringList{QStringLiteral("확인")});
    EXPECT_EQ(told.icon, 2);
    // Statements without a stock entry, unknown ones, and pages that name no
    // statement (though an entry lies under number 0): nothing at all.
    m_messages.clear();
    // "0" is treated as naming no statement even though WH_MAIN has a row under 0.
    for (const char *seq : {"240104", "240199", "x", "0", "", "-3"})
        ASSERT_TRUE(load(address("/WEBADD/tradeStatement/cancelRT4400.jsp?SEQ=" + QString::fromLatin1(seq))));
    settle();
    EXPECT_TRUE(requests("/WEBADD/tradeStatement/receiveRT4400AppProc.jsp").isEmpty());
    EXPECT_TRUE(exchanges().isEmpty());
    EXPECT_TRUE(m_messages.requests().isEmpty());
}

// Runs only as root. The sandbox variable is removed for the open and restored before the checks,
// so later tests start with it as before.
TEST_F(PortalWindowTest, AsRootTheBrowserNeedsItsSandboxSwitchedOff)
{
    if (!SystemInfo::runsAsAdministrator())
        GTEST_SKIP() << "runs as root only";
    const QByteArray sandbox = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    FormOpen_Orbisto(2);
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", sandbox);
    // With the variable gone, no window is created and a single message explains why.
    EXPECT_FALSE(frm_Orbisto);
    EXPECT_EQ(m_messages.texts(),
              QStringList{QStringLiteral("관리자(root) 계정으로는 웹 브라우저를 열 수 없습니다.")});
}

} // namespace
