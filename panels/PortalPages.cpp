/*
 * Builds the addresses of the ordering service's pages and the pipe-separated texts of its
 * statement exchange. For loginUrl and confirmUrl, the code gathers key–value pairs, and
 * encodeQuery turns each key and value into percent-encoded windows-949 bytes. pageUrl then joins
 * these bytes after the service address and path. statementPage works the other way: it runs both
 * the browser's address and each expected prefix through QUrl, so that the two are compared in the
 * same normalised form. AppendFields builds the request fields, and SplitReply and ReplyField read
 * a reply.
 */
#include "panels/PortalPages.h"

#include "core/Unit_Common.h"
#include "core/platform/CodePage.h"

#include <utility>

namespace PortalPages {

namespace {

QByteArray encoded(const QString &text)
{
    // With no exempt characters, only ASCII letters, digits, '-', '.', '_' and '~' stay as they
    // are; every other byte, including each byte of a two-byte Korean character, becomes %XX.
    return CodePage::toWindows949(text).toPercentEncoding();
}

// Strict parsing makes an address with a malformed host invalid rather than repaired.
QUrl pageUrl(const QString &host, const QString &path, const QByteArray &query)
{
    // Every part is plain ASCII by now: the address takes it byte for byte.
    return QUrl::fromEncoded(serviceAddress(host).toLatin1() + path.toLatin1() + '?' + query,
                             QUrl::StrictMode);
}

// The address text as compared: the form the browser gives, with its host
// in the normalised form an address gets.
QString addressText(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

} // namespace

QString serviceAddress(const QString &host)
{
    return QStringLiteral("http://") + host;
}

Fields loginFields(int kind, const Identity &identity, const QString &key)
{
    // Any kind other than kTaxInvoices, including an unknown number, gets the key names without
    // the trailing blank; the kind itself is sent unchanged as pageInfo.
    const bool invoices = kind == kTaxInvoices;
    return {
        {QStringLiteral("pageInfo"), QString::number(kind)},
        {QStringLiteral("taxno"), XorNumberEncode(identity.COMCODE, key)},
        {QStringLiteral("ename"), identity.NAME},
        {invoices ? QStringLiteral("mas_name ") : QStringLiteral("mas_name"), identity.COMNAME},
        {QStringLiteral("zipcode"), XorNumberEncode(identity.POSTNO, key)},
        {QStringLiteral("addr1"), identity.ADDR1},
        {QStringLiteral("addr2"), identity.ADDR2},
        {QStringLiteral("upjong"), QString()},
        {QStringLiteral("uptae"), QString()},
        {QStringLiteral("tel"), XorNumberEncode(identity.TEL, key)},
        {QStringLiteral("fax"), QString()},
        {QStringLiteral("emp_code"), identity.UserID},
        {QStringLiteral("emp_name"), identity.UserName},
        {invoices ? QStringLiteral("emp_email ") : QStringLiteral("emp_email"), identity.E_MAIL},
        {QStringLiteral("emp_tel"), XorNumberEncode(identity.PHONE_NUM, key)},
        {QStringLiteral("jibu"), identity.JIBU_CODE},
    };
}

QByteArray encodeQuery(const Fields &fields)
{
    QByteArray query;
    for (const auto &[name, value] : fields) {
        // The separator goes only between pairs, so {{"a","1"},{"b","x&y"}} gives "a=1&b=x%26y",
        // and an empty list gives an empty query, leaving the address ending in '?'.
        if (!query.isEmpty())
            query += '&';
        query += encoded(name) + '=' + encoded(value);
    }
    return query;
}

QUrl loginUrl(const QString &host, int kind, const Identity &identity, const QString &key)
{
    return pageUrl(host, kLoginPath, encodeQuery(loginFields(kind, identity, key)));
}

QUrl confirmUrl(const QString &host, const QString &comCode, const QString &statementNo, const QString &key)
{
    return pageUrl(host, kConfirmPath,
                   encodeQuery({{QStringLiteral("taxno"), XorNumberEncode(comCode, key)},
                                {QStringLiteral("seq"), XorNumberEncode(statementNo, key)}}));
}

StatementPage statementPage(const QString &host, const QUrl &url)
{
    const QString text = addressText(url);
    // The send prefix is tried first; an address matching neither prefix falls through to None.
    for (const auto &[prefix, kind] :
         {std::pair{kSendPrefix, StatementPage::Sent}, std::pair{kCancelPrefix, StatementPage::Cancelled}}) {
        // The prefix goes through the same QUrl normalisation as the address, so differences in
        // host spelling that QUrl normalises away do not prevent a match.
        const QString start = addressText(QUrl(serviceAddress(host) + prefix));
        // An empty host never matches. Everything after "SEQ=" is kept, so an address ending
        // "SEQ=123&x=1" gives "123&x=1".
        if (!host.isEmpty() && text.startsWith(start))
            return {kind, text.mid(start.size())};
    }
    return {};
}

int statementNumber(const QString &statementNo)
{
    bool ok = false;
    // Empty text, text that is not a whole number such as "123&x=1", and values outside int all
    // give 0.
    const int number = statementNo.toInt(&ok);
    return ok ? number : 0;
}

} // namespace PortalPages

QByteArray AppendFields(const QString &Value, int Count)
{
    QByteArray text;
    // The value is trimmed and encoded once and then repeated, so AppendFields(QString(), 3) gives
    // "|||".
    const QByteArray field = CodePage::toWindows949(Value.trimmed()) + '|';
    for (int i = 0; i < Count; ++i)
        text += field;
    return text;
}

void SplitReply(QStringList &List, const QString &Text)
{
    qsizetype start = 0;
    // Each pass takes the text from the character after the previous bar up to the next bar:
    // "A|B||C" gives "A", "B" and "", and "C" is dropped.
    for (qsizetype bar = Text.indexOf(QLatin1Char('|')); bar >= 0;
         bar = Text.indexOf(QLatin1Char('|'), start)) {
        List.append(Text.mid(start, bar - start));
        start = bar + 1;
    }
}

QString ReplyField(const QStringList &List, int Index)
{
    // An index that is negative or beyond the list gives an empty string.
    return List.value(Index);
}

QByteArray BridgeRequestText(const QString &ComCode, const QString &StatementNo, const QDateTime &Now)
{
    // The date and time both come from the single Now passed in, so they cannot straddle a minute
    // change; the field count is 1+1+1+1+1+3+1+13+1 = 23.
    return AppendFields(QStringLiteral("1008200"), 1) + AppendFields(QStringLiteral("110"), 1)
        + AppendFields(Now.toString(QStringLiteral("yyyyMMdd")), 1)
        + AppendFields(Now.toString(QStringLiteral("HHmm")), 1) + AppendFields(QStringLiteral("001"), 1)
        + AppendFields(QString(), 3) + AppendFields(ComCode, 1) + AppendFields(QString(), 13)
        + AppendFields(StatementNo, 1);
}
