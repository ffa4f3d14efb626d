/*
 * Imitates enough of a SQL Server endpoint on the loopback address for the program's driver to
 * connect, log in and run statements, and records each step in the "tds" record. listen opens the
 * TCP server and optionally a UDP browser port, which answers instance lookups with the TCP port.
 * acceptConnection gives each socket a numbered Session. readSocket reassembles packets into
 * messages, and handleMessage sends each message to the prelogin, login, request or transaction
 * handler, which answer with fixed token streams. Options can refuse logins, leave connections
 * unanswered, drop one after a number of statements, report row counts or hold answers behind a
 * lock wait.
 */
#include "standins/tds/TdsStandin.h"

#include "standins/record/StandinRecord.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>

namespace {

// Packet types.
constexpr quint8 kSqlBatch = 0x01;
// Message types as they appear in the first byte of each packet header.
constexpr quint8 kRpc = 0x03;
constexpr quint8 kReply = 0x04;
constexpr quint8 kAttention = 0x06;
constexpr quint8 kTransactionManager = 0x0E;
constexpr quint8 kLogin7 = 0x10;
constexpr quint8 kPrelogin = 0x12;

// Tokens.
constexpr quint8 kReturnStatus = 0x79;
constexpr quint8 kError = 0xAA;
constexpr quint8 kLoginAck = 0xAD;
constexpr quint8 kEnvChange = 0xE3;
constexpr quint8 kDone = 0xFD;
constexpr quint8 kDoneProc = 0xFE;
constexpr quint8 kDoneInProc = 0xFF;

// Status bits of a DONE token: More says further tokens follow, Count that the row count is valid,
// and Attention acknowledges a cancel.
constexpr quint16 kDoneMore = 0x0001;
constexpr quint16 kDoneError = 0x0002;
constexpr quint16 kDoneCount = 0x0010;
constexpr quint16 kDoneAttention = 0x0020;

// Every packet starts with an 8-byte header; replies are cut so that no packet is larger than the
// 4096 bytes announced at login.
constexpr int kHeaderSize = 8;
constexpr int kPacketSize = 4096;

// Little-endian, as TDS carries integers inside messages; the caller must make sure two bytes
// exist at `at`.
quint16 readU16(const QByteArray &data, qsizetype at)
{
    return quint16(quint8(data.at(at)) | quint8(data.at(at + 1)) << 8);
}

// Two 16-bit halves, with the second shifted up: the bytes 01 00 00 00 give 1.
quint32 readU32(const QByteArray &data, qsizetype at)
{
    return quint32(readU16(data, at)) | quint32(readU16(data, at + 2)) << 16;
}

void appendU16(QByteArray &out, quint16 value)
{
    out.append(char(value & 0xff));
    out.append(char(value >> 8));
}

void appendU32(QByteArray &out, quint32 value)
{
    appendU16(out, quint16(value & 0xffff));
    appendU16(out, quint16(value >> 16));
}

// UCS-2 text of `chars` characters at a byte offset; empty when it does not
// lie inside the data.
QString ucs2(const QByteArray &data, qsizetype at, qsizetype chars)
{
    // Example: 3 characters at offset 10 need bytes 10 to 15, so 16 bytes of data are enough,
    // while 15 give an empty text.
    if (at < 0 || chars <= 0 || at + 2 * chars > data.size())
        return {};
    QString text;
    text.reserve(chars);
    for (qsizetype i = 0; i < chars; ++i)
        text.append(QChar(readU16(data, at + 2 * i)));
    return text;
}

QByteArray toUcs2(const QString &text)
{
    QByteArray out;
    for (const QChar c : text)
        appendU16(out, c.unicode());
    return out;
}

// A length byte counting characters, then the text; a text is cut to 255 characters so that its
// count fits the byte.
QByteArray bVarchar(const QString &text)
{
    const QString cut = text.left(255);
    return char(cut.size()) + toUcs2(cut);
}

// The same as bVarchar with a 16-bit little-endian count, so a text is cut to 65535 characters.
QByteArray usVarchar(const QString &text)
{
    const QString cut = text.left(0xffff);
    QByteArray out;
    appendU16(out, quint16(cut.size()));
    return out + toUcs2(cut);
}

// A login's password as LOGIN7 carries it: each byte's halves swapped and
// XORed with 0xA5.
QString decodePassword(const QByteArray &data, qsizetype at, qsizetype chars)
{
    if (at < 0 || chars <= 0 || at + 2 * chars > data.size())
        return {};
    QByteArray plain = data.mid(at, 2 * chars);
    // This undoes the client's encoding by XORing first and then swapping the halves back: a
    // stored 0xB3 XOR 0xA5 is 0x16, which swaps to 0x61.
    for (char &b : plain) {
        const quint8 x = quint8(b) ^ 0xA5;
        b = char(quint8(x << 4 | x >> 4));
    }
    return ucs2(plain, 0, chars);
}

// An ENVCHANGE token: the token byte, the body's 16-bit length, then the change type and the new
// and old values as byte-length texts.
QByteArray envChange(quint8 type, const QString &newValue, const QString &oldValue)
{
    QByteArray body = char(type) + bVarchar(newValue) + bVarchar(oldValue);
    QByteArray out(1, char(kEnvChange));
    appendU16(out, quint16(body.size()));
    return out + body;
}

// A DONE-family token: status, command and row count. From TDS 7.2 on, the count is 64-bit,
// written as the 32-bit value followed by four zero bytes.
QByteArray done(quint8 token, quint16 status, bool wideCount, quint16 command = 0, quint32 rows = 0)
{
    QByteArray out(1, char(token));
    appendU16(out, status);
    appendU16(out, command); // current command
    appendU32(out, rows);    // row count
    if (wideCount)
        appendU32(out, 0);
    return out;
}

// The server's command code of a statement that changes rows (UPDATE,
// INSERT, DELETE), as its DONE carries it; 0 for any other statement.
quint16 changingCommand(const QString &statement)
{
    // Only the first word after optional spaces is matched, so a statement that starts with a
    // comment or WITH gives 0.
    static const QRegularExpression changing(QStringLiteral("^\\s*(UPDATE|INSERT|DELETE)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = changing.match(statement);
    if (!match.hasMatch())
        return 0;
    const QString verb = match.captured(1).toUpper();
    return verb == QLatin1String("UPDATE") ? 0xC5 : verb == QLatin1String("INSERT") ? 0xC3 : 0xC4;
}

// The reply message split into packets.
QByteArray replyPackets(const QByteArray &payload)
{
    QByteArray out;
    qsizetype at = 0;
    quint8 id = 1;
    // A do-while loop, so that an empty payload still produces one header-only packet marked as
    // last.
    do {
        const qsizetype size = qMin<qsizetype>(payload.size() - at, kPacketSize - kHeaderSize);
        // Each packet carries at most 4088 payload bytes. Example: 5000 bytes give packets of 4096
        // and 920 bytes with ids 1 and 2, and only the second has status 0x01 (end of message).
        const bool last = at + size >= payload.size();
        const quint16 length = quint16(size + kHeaderSize);
        out.append(char(kReply));
        out.append(char(last ? 0x01 : 0x00));
        // Unlike the integers inside a message, the header's length is big-endian.
        out.append(char(length >> 8));
        out.append(char(length & 0xff));
        out.append('\0');
        out.append('\0'); // server process 0
        // The packet id is a byte and wraps after 255.
        out.append(char(id++));
        out.append('\0');
        out.append(payload.mid(at, size));
        at += size;
    } while (at < payload.size());
    return out;
}

// Skips the ALL_HEADERS of a request (TDS 7.2 and later).
qsizetype afterHeaders(const QByteArray &payload, bool hasHeaders)
{
    if (!hasHeaders || payload.size() < 4)
        return 0;
    // The first four bytes give the total length of the headers, counting themselves. A value
    // below 4 or beyond the payload is treated as no headers, and the request is then read from
    // offset 0.
    const quint32 total = readU32(payload, 0);
    return total >= 4 && total <= quint32(payload.size()) ? qsizetype(total) : 0;
}

// The leading NVARCHAR and NTEXT values among an RPC's parameters starting at `at`
// (the declarations and statement of sp_prepexec, the statement of
// sp_executesql, ...), passing over integer parameters; they end at the
// first parameter of another kind.
QStringList textParameters(const QByteArray &p, qsizetype at)
{
    QStringList texts;
    // Each parameter is a name (a count of characters, then UCS-2), a status byte, a type byte,
    // then data that depends on the type.
    while (at + 3 <= p.size()) {
        at += 1 + 2 * quint8(p.at(at)); // name
        at += 1;                        // status
        if (at + 1 > p.size())
            break;
        const quint8 type = quint8(p.at(at++));
        if (type == 0x26) { // INTN: maximum length, then the value's length and bytes
            if (at + 2 > p.size())
                break;
            // Skips the maximum-length byte, then the value's length byte and that many bytes.
            at += 1;
            at += 1 + quint8(p.at(at));
            continue;
        }
        if (type == 0x38) { // INT4
            at += 4;
            continue;
        }
        if (type == 0x63) { // NTEXT: maximum length, collation, the value's length and text
            if (at + 13 > p.size())
                break;
            // Skips the 4-byte maximum length and the 5-byte collation. A value length of
            // 0xFFFFFFFF marks NULL, which is kept as an empty entry so that later texts keep
            // their positions.
            at += 4 + 5;
            const quint32 bytes = readU32(p, at);
            at += 4;
            if (bytes == 0xffffffff) {
                texts << QString();
                continue;
            }
            // The byte count is halved, so an odd last byte is left out of the text, though it is
            // still skipped.
            texts << ucs2(p, at, qsizetype(bytes / 2));
            at += qsizetype(bytes);
            continue;
        }
        // Any other type ends the scan, since its length is unknown here; later parameters are
        // ignored.
        if (type != 0xE7 || at + 7 > p.size()) // NVARCHAR: maximum length, collation, value
            break;
        const quint16 maxLength = readU16(p, at);
        at += 2 + 5;
        // A maximum length of 0xFFFF marks the MAX form, which is read chunk by chunk below.
        // Otherwise a 16-bit byte length follows, and 0xFFFF in it means NULL.
        if (maxLength != 0xffff) {
            if (at + 2 > p.size())
                break;
            const quint16 bytes = readU16(p, at);
            at += 2;
            if (bytes == 0xffff) {
                texts << QString();
                continue;
            }
            texts << ucs2(p, at, bytes / 2);
            at += bytes;
            continue;
        }
        // Partly length-prefixed: total length, then chunks up to a zero one.
        at += 8;
        QByteArray value;
        while (at + 4 <= p.size()) {
            const quint32 chunk = readU32(p, at);
            at += 4;
            // A zero chunk ends the value. A chunk that runs past the data also ends it, and what
            // was gathered so far is kept.
            if (chunk == 0 || at + qsizetype(chunk) > p.size())
                break;
            value.append(p.mid(at, chunk));
            at += chunk;
        }
        texts << ucs2(value, 0, value.size() / 2);
    }
    return texts;
}

QString rpcProcedureName(quint16 id)
{
    // Procedures that an RPC may name by number instead of by text; any other number is shown as
    // "procedure N".
    static const QHash<quint16, QString> names = {
        {1, QStringLiteral("sp_cursor")},         {2, QStringLiteral("sp_cursoropen")},
        {3, QStringLiteral("sp_cursorprepare")},  {4, QStringLiteral("sp_cursorexecute")},
        {5, QStringLiteral("sp_cursorprepexec")}, {6, QStringLiteral("sp_cursorunprepare")},
        {7, QStringLiteral("sp_cursorfetch")},    {8, QStringLiteral("sp_cursoroption")},
        {9, QStringLiteral("sp_cursorclose")},    {10, QStringLiteral("sp_executesql")},
        {11, QStringLiteral("sp_prepare")},       {12, QStringLiteral("sp_execute")},
        {13, QStringLiteral("sp_prepexec")},      {14, QStringLiteral("sp_prepexecrpc")},
        {15, QStringLiteral("sp_unprepare")},
    };
    return names.value(id, QStringLiteral("procedure %1").arg(id));
}

QString connectionField(int number)
{
    return QStringLiteral("connection %1").arg(number);
}

} // namespace

TdsStandin::TdsStandin(const Options &options, QObject *parent) : QObject(parent), m_options(options) { }

TdsStandin::~TdsStandin() = default;

bool TdsStandin::listen(QString *error)
{
    // Only the loopback address is bound, so only this PC can connect.
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress::LocalHost, m_options.port)) {
        if (error)
            *error = QStringLiteral("TCP port %1: %2").arg(m_options.port).arg(m_server->errorString());
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, &TdsStandin::acceptConnection);
    // A browser port of 0 means no UDP browser is opened.
    if (m_options.browserPort != 0) {
        m_browser = new QUdpSocket(this);
        if (!m_browser->bind(QHostAddress::LocalHost, m_options.browserPort)) {
            if (error)
                *error = QStringLiteral("UDP port %1: %2")
                             .arg(m_options.browserPort)
                             .arg(m_browser->errorString());
            // The TCP server is already listening at this point and stays so; the false return
            // only reports the UDP failure.
            return false;
        }
        connect(m_browser, &QUdpSocket::readyRead, this, &TdsStandin::readBrowser);
    }
    return true;
}

quint16 TdsStandin::port() const
{
    // 0 before listen. After it, this is the port actually bound, which is the one the system
    // chose when Options.port was 0.
    return m_server ? m_server->serverPort() : 0;
}

void TdsStandin::record(const QStringList &fields)
{
    StandinRecord::append(QStringLiteral("tds"), fields);
}

void TdsStandin::readBrowser()
{
    while (m_browser->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_browser->receiveDatagram();
        const QByteArray data = datagram.data();
        if (data.isEmpty())
            continue;
        const quint8 kind = quint8(data.at(0));
        QString asked;
        // 0x04 asks for one instance, named in the rest of the datagram up to a zero byte; 0x02
        // and 0x03 are answered for this instance as for every instance.
        if (kind == 0x04) {
            QByteArray name = data.mid(1);
            const qsizetype zero = name.indexOf('\0');
            if (zero >= 0)
                name.truncate(zero);
            asked = QString::fromLatin1(name);
        } else if (kind != 0x02 && kind != 0x03) {
            record({QStringLiteral("browser"),
                    QStringLiteral("request 0x%1").arg(kind, 2, 16, QLatin1Char('0')),
                    QStringLiteral("not answered")});
            continue;
        }
        // Instance names are compared without regard to case; a different name gets no answer,
        // only a record line.
        if (kind == 0x04 && asked.compare(m_options.instance, Qt::CaseInsensitive) != 0) {
            record({QStringLiteral("browser"), asked, QStringLiteral("no such instance")});
            continue;
        }
        const QByteArray text = QStringLiteral("ServerName;LOCALHOST;InstanceName;%1;IsClustered;No;"
                                               "Version;15.0.2000.5;tcp;%2;;")
                                    .arg(m_options.instance)
                                    .arg(port())
                                    .toLatin1();
        // The answer is a 0x05 byte, a 16-bit little-endian length, then the semicolon-separated
        // text that names this instance and its TCP port.
        QByteArray answer(1, char(0x05));
        appendU16(answer, quint16(text.size()));
        answer.append(text);
        m_browser->writeDatagram(answer, datagram.senderAddress(), quint16(datagram.senderPort()));
        record({QStringLiteral("browser"), kind == 0x04 ? asked : QStringLiteral("(every instance)"),
                QStringLiteral("port %1").arg(port())});
    }
}

void TdsStandin::acceptConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        Session session;
        // The number counts every connection, silent ones included, so a record's connection
        // number is its order of arrival.
        session.number = ++m_connections;
        // A silent socket gets no session and no handlers: its data is never read and its closing
        // is not recorded.
        if (m_options.silent) {
            // Held open (a child of the server), never answered: the client
            // waits for its answer.
            record({QStringLiteral("connect"), connectionField(session.number), QStringLiteral("silent")});
            continue;
        }
        m_sessions.insert(socket, session);
        record({QStringLiteral("connect"), connectionField(session.number)});
        // The handlers capture only the socket pointer and look the session up each time, because
        // the session may already have been removed.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readSocket(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            const auto it = m_sessions.find(socket);
            if (it != m_sessions.end()) {
                QStringList fields{QStringLiteral("closed"), connectionField(it->number)};
                if (!it->loginSeen)
                    fields << QStringLiteral("before a login");
                record(fields);
                m_sessions.erase(it);
            }
            // The socket is deleted later rather than at once, since this runs inside the socket's
            // own signal.
            socket->deleteLater();
        });
    }
}

void TdsStandin::readSocket(QTcpSocket *socket)
{
    auto it = m_sessions.find(socket);
    if (it == m_sessions.end())
        return;
    // Bytes collect per session. A packet is taken only once its whole length has arrived, and
    // only a packet with status bit 0x01 hands the gathered message on. Example: a message sent as
    // packets of 4096 and 920 bytes is handled once, after the second packet.
    it->buffer.append(socket->readAll());
    while (it->buffer.size() >= kHeaderSize) {
        const quint8 type = quint8(it->buffer.at(0));
        const quint8 status = quint8(it->buffer.at(1));
        const int length = quint8(it->buffer.at(2)) << 8 | quint8(it->buffer.at(3));
        // A length below the header size would never consume the buffer, so the connection is cut
        // instead.
        if (length < kHeaderSize) {
            record({QStringLiteral("error"), connectionField(it->number),
                    QStringLiteral("a packet length below 8")});
            socket->abort();
            return;
        }
        if (it->buffer.size() < length)
            return;
        it->message.append(it->buffer.mid(kHeaderSize, length - kHeaderSize));
        it->buffer.remove(0, length);
        if (!(status & 0x01))
            continue;
        // The message is copied and cleared before handling, so any data read afterwards starts a
        // fresh message.
        const QByteArray payload = it->message;
        it->message.clear();
        handleMessage(socket, *it, type, payload);
        // The handler may have closed the socket.
        it = m_sessions.find(socket);
        if (it == m_sessions.end() || socket->state() != QAbstractSocket::ConnectedState)
            return;
    }
}

// Batches, RPCs and transaction requests are served only after an accepted login. Any of them
// before that, and any other message type, is recorded and the connection is aborted.
void TdsStandin::handleMessage(QTcpSocket *socket, Session &session, quint8 type, const QByteArray &payload)
{
    switch (type) {
    case kPrelogin: handlePrelogin(socket, session, payload); return;
    case kLogin7: handleLogin(socket, session, payload); return;
    case kSqlBatch:
    case kRpc:
        if (!session.loggedIn)
            break;
        handleRequest(socket, session, type == kRpc, payload);
        return;
    case kTransactionManager:
        if (!session.loggedIn)
            break;
        handleTransaction(socket, session, payload);
        return;
    case kAttention:
        // Clearing lockWait makes the pending timer find no matching wait, so the held answer is
        // never sent. Every attention is acknowledged with a DONE carrying the attention bit,
        // whether or not anything was waiting.
        if (session.lockWait != 0) {
            // The cancel ends the statement's wait for the lock: its answer
            // is not sent.
            session.lockWait = 0;
            session.waitingReply.clear();
            record({QStringLiteral("attention"), connectionField(session.number),
                    QStringLiteral("ends a lock wait")});
        } else {
            record({QStringLiteral("attention"), connectionField(session.number)});
        }
        socket->write(replyPackets(done(kDone, kDoneAttention, session.tdsVersion >= 0x72000000)));
        return;
    default: break;
    }
    record({QStringLiteral("error"), connectionField(session.number),
            QStringLiteral("message type 0x%1 not expected here").arg(type, 2, 16, QLatin1Char('0'))});
    socket->abort();
}

void TdsStandin::handlePrelogin(QTcpSocket *socket, Session &session, const QByteArray &payload)
{
    QString instance;
    // -1 in the record means the client sent no encryption option.
    int encryption = -1;
    // The client's option table is made of 5-byte entries (token, big-endian offset, big-endian
    // length) and ends at 0xFF. Only encryption (0x01) and the instance (0x02) are read, and only
    // for the record. An entry that points past the payload stops the scan.
    for (qsizetype at = 0; at + 5 <= payload.size() && quint8(payload.at(at)) != 0xFF; at += 5) {
        const quint8 option = quint8(payload.at(at));
        const int offset = quint8(payload.at(at + 1)) << 8 | quint8(payload.at(at + 2));
        const int length = quint8(payload.at(at + 3)) << 8 | quint8(payload.at(at + 4));
        if (offset + length > payload.size())
            break;
        if (option == 0x01 && length >= 1)
            encryption = quint8(payload.at(offset));
        if (option == 0x02) {
            QByteArray name = payload.mid(offset, length);
            const qsizetype zero = name.indexOf('\0');
            if (zero >= 0)
                name.truncate(zero);
            instance = QString::fromLatin1(name);
        }
    }
    record({QStringLiteral("prelogin"), connectionField(session.number),
            QStringLiteral("instance ") + instance, QStringLiteral("encryption %1").arg(encryption)});

    // Version 15.0.2000, no encryption, the instance matches, no MARS.
    struct Option
    {
        quint8 token;
        QByteArray data;
    };
    const QList<Option> options = {
        {0x00, QByteArray("\x0f\x00\x07\xd0\x00\x00", 6)},
        {0x01, QByteArray(1, char(0x02))},
        {0x02, QByteArray(1, '\0')},
        {0x03, QByteArray()},
        {0x04, QByteArray(1, '\0')},
    };
    QByteArray table;
    QByteArray data;
    // The reply's table is five entries plus the terminator, 26 bytes, so the data starts at
    // offset 26. The first option's 6 bytes take offsets 26 to 31 and the next option's byte is at
    // 32.
    const int tableSize = int(options.size()) * 5 + 1;
    for (const Option &o : options) {
        const int offset = tableSize + int(data.size());
        table.append(char(o.token));
        table.append(char(offset >> 8));
        table.append(char(offset & 0xff));
        table.append(char(o.data.size() >> 8));
        table.append(char(o.data.size() & 0xff));
        data.append(o.data);
    }
    table.append(char(0xFF));
    socket->write(replyPackets(table + data));
}

void TdsStandin::handleLogin(QTcpSocket *socket, Session &session, const QByteArray &p)
{
    // 94 bytes is the fixed part of LOGIN7, and all the offsets read below lie in it; a shorter
    // message aborts the connection.
    if (p.size() < 94) {
        record({QStringLiteral("error"), connectionField(session.number),
                QStringLiteral("a LOGIN7 of %1 bytes").arg(p.size())});
        socket->abort();
        return;
    }
    // Set even for a refused login, so the closing record no longer says "before a login".
    session.loginSeen = true;
    const quint32 clientVersion = readU32(p, 4);
    // LOGIN7 carries the version little-endian, LOGINACK big-endian.
    session.tdsVersion = (clientVersion & 0xff) << 24 | (clientVersion & 0xff00) << 8
        | (clientVersion >> 8 & 0xff00) | clientVersion >> 24;
    // Any value outside 0x71000000 to 0x74000004 becomes 0x74000004. The session's version then
    // decides the wide row counts and the skipping of ALL_HEADERS (7.2 and above).
    if (session.tdsVersion > 0x74000004 || session.tdsVersion < 0x71000000)
        session.tdsVersion = 0x74000004;
    // Bit 0x80 of the byte at offset 25 marks integrated security; then neither the user list nor
    // any password is checked.
    const bool integrated = quint8(p.at(25)) & 0x80;
    // Each text field is a 16-bit offset and a character count at the given position of the fixed
    // part; a field outside the message reads as empty.
    auto field = [&p](int at) { return ucs2(p, readU16(p, at), readU16(p, at + 2)); };
    const QString host = field(36);
    const QString user = field(40);
    const QString password = decodePassword(p, readU16(p, 44), readU16(p, 46));
    const QString application = field(48);
    // The driver writes "host\instance" with a zero in place of the
    // backslash; the record keeps the text a user writes.
    const QString server = field(52).replace(QChar(0), QLatin1Char('\\'));
    const QString database = field(68);

    QString passwordCheck = QStringLiteral("password not checked");
    bool accepted = true;
    if (integrated) {
        accepted = !m_options.refuseIntegrated;
    } else {
        // Users are looked up in lower case, so the keys of refusedUsers and passwords only match
        // when they are in lower case.
        const QString key = user.toLower();
        if (m_options.refusedUsers.contains(key))
            accepted = false;
        const auto expected = m_options.passwords.constFind(key);
        // A user with no expected password is accepted whatever is sent, unless it is refused. The
        // record shows only whether the password matched, never the password itself.
        if (expected != m_options.passwords.constEnd()) {
            const bool matches = *expected == password;
            passwordCheck = matches ? QStringLiteral("password matches") : QStringLiteral("password differs");
            accepted = accepted && matches;
        }
    }
    record({QStringLiteral("login"), connectionField(session.number),
            QStringLiteral("user ") + (integrated ? QStringLiteral("(integrated security)") : user),
            QStringLiteral("database ") + database, QStringLiteral("application ") + application,
            QStringLiteral("host ") + host, QStringLiteral("server ") + server, passwordCheck,
            accepted ? QStringLiteral("accepted") : QStringLiteral("refused")});

    const bool wideCount = session.tdsVersion >= 0x72000000;
    QByteArray reply;
    if (!accepted) {
        // A refusal is an ERROR token followed by a DONE with the error bit, after which the
        // server closes its side.
        QByteArray body;
        appendU32(body, 18456);
        body.append(char(1));  // state
        body.append(char(14)); // class
        body.append(usVarchar(QStringLiteral("Login failed for user '%1'.").arg(user)));
        body.append(bVarchar(m_options.instance));
        body.append(bVarchar(QString()));
        // The line number is 32-bit from TDS 7.2 on and 16-bit before.
        if (wideCount)
            appendU32(body, 1);
        else
            appendU16(body, 1);
        reply.append(char(kError));
        appendU16(reply, quint16(body.size()));
        reply.append(body);
        reply.append(done(kDone, kDoneError, wideCount));
        socket->write(replyPackets(reply));
        // Unlike abort, disconnectFromHost first sends what has been written, so the client
        // receives the error.
        socket->disconnectFromHost();
        return;
    }
    session.loggedIn = true;
    // The reply announces the database (type 1, "master" when the login named none) and the packet
    // size (type 4), then LOGINACK with the session's version, then a DONE.
    reply.append(
        envChange(1, database.isEmpty() ? QStringLiteral("master") : database, QStringLiteral("master")));
    reply.append(envChange(4, QString::number(kPacketSize), QString::number(kPacketSize)));
    QByteArray ack;
    ack.append(char(1)); // T-SQL
    ack.append(char(session.tdsVersion >> 24));
    ack.append(char(session.tdsVersion >> 16 & 0xff));
    ack.append(char(session.tdsVersion >> 8 & 0xff));
    ack.append(char(session.tdsVersion & 0xff));
    ack.append(bVarchar(QStringLiteral("Microsoft SQL Server")));
    ack.append(QByteArray("\x0f\x00\x07\xd0", 4));
    reply.append(char(kLoginAck));
    appendU16(reply, quint16(ack.size()));
    reply.append(ack);
    reply.append(done(kDone, 0, wideCount));
    socket->write(replyPackets(reply));
}

// Transaction requests are only recorded and answered with a plain DONE, so nothing actually
// begins or ends. Requests 5, 7 and 8 are named; any other number is shown as it is, and so is -1
// for a payload too short to hold one.
void TdsStandin::handleTransaction(QTcpSocket *socket, Session &session, const QByteArray &payload)
{
    const bool wideCount = session.tdsVersion >= 0x72000000;
    const qsizetype at = afterHeaders(payload, wideCount);
    const int request = at + 2 <= payload.size() ? readU16(payload, at) : -1;
    QString kind;
    switch (request) {
    case 5: kind = QStringLiteral("begin"); break;
    case 7: kind = QStringLiteral("commit"); break;
    case 8: kind = QStringLiteral("rollback"); break;
    default: kind = QStringLiteral("request %1").arg(request); break;
    }
    record({QStringLiteral("transaction"), connectionField(session.number), kind});
    socket->write(replyPackets(done(kDone, 0, wideCount)));
}

bool TdsStandin::dropNow()
{
    // One count shared by the statements of every connection. With dropAfter 2 the third counted
    // statement is dropped; m_dropped makes this happen only once per TdsStandin, and a negative
    // dropAfter never drops.
    ++m_batches;
    if (m_dropped || m_options.dropAfter < 0 || m_batches <= m_options.dropAfter)
        return false;
    m_dropped = true;
    return true;
}

void TdsStandin::handleRequest(QTcpSocket *socket, Session &session, bool rpc, const QByteArray &payload)
{
    const bool wideCount = session.tdsVersion >= 0x72000000;
    qsizetype at = afterHeaders(payload, wideCount);
    QStringList fields{QStringLiteral("batch"), connectionField(session.number)};
    if (rpc) {
        fields.first() = QStringLiteral("rpc");
        if (at + 2 > payload.size()) {
            fields << QString();
        } else {
            const quint16 nameLength = readU16(payload, at);
            at += 2;
            // An RPC names its procedure either by text (a length, then UCS-2) or by a 16-bit
            // number when the length is 0xFFFF; two bytes of option flags follow before the
            // parameters.
            if (nameLength == 0xffff && at + 2 <= payload.size()) {
                fields << rpcProcedureName(readU16(payload, at));
                at += 2;
            } else {
                fields << ucs2(payload, at, nameLength);
                at += 2 * qsizetype(nameLength);
            }
            at += 2; // option flags
            // sp_prepexec and sp_prepare carry the declarations of the
            // parameters before the statement.
            const QString procedure = fields.constLast();
            const bool declarationsFirst =
                procedure == QLatin1String("sp_prepexec") || procedure == QLatin1String("sp_prepare");
            const QStringList texts = textParameters(payload, at);
            // For sp_prepexec and sp_prepare the second text is the statement; for other
            // procedures, such as sp_executesql, it is the first.
            const QString text = texts.value(declarationsFirst ? 1 : 0);
            if (!text.isEmpty())
                fields << text;
        }
    } else {
        // A batch is the whole rest of the payload read as UCS-2; an odd last byte is left out.
        fields << ucs2(payload, at, (payload.size() - at) / 2);
    }
    // The driver's own cursor calls (its look at the server when a
    // connection opens) are not the program's statements.
    const bool counted = !rpc || !fields.value(2).startsWith(QLatin1String("sp_cursor"));
    // A dropped statement is recorded as "dropped" and the connection is aborted without any
    // answer.
    if (counted && dropNow()) {
        fields.first() = QStringLiteral("dropped");
        record(fields);
        socket->abort();
        return;
    }
    record(fields);
    // A row count is reported only when rowsAffected is 0 or more and the statement starts with
    // UPDATE, INSERT or DELETE. The statement is field 3 of an RPC record (after the procedure
    // name) and field 2 of a batch record.
    const quint16 command = m_options.rowsAffected >= 0 ? changingCommand(fields.value(rpc ? 3 : 2)) : 0;
    const bool counts = command != 0;
    const quint16 status = counts ? kDoneCount : 0;
    const quint32 rows = counts ? quint32(m_options.rowsAffected) : 0;
    QByteArray reply;
    // An RPC reply is an optional DONEINPROC carrying the count and the More bit, then
    // RETURNSTATUS 0 and a DONEPROC; a batch gets a single DONE.
    if (rpc) {
        if (counts) {
            // More tokens follow: the return status and DONEPROC.
            reply.append(done(kDoneInProc, kDoneMore | status, wideCount, command, rows));
        }
        reply.append(char(kReturnStatus));
        appendU32(reply, 0);
        reply.append(done(kDoneProc, 0, wideCount));
    } else {
        reply = done(kDone, status, wideCount, command, rows);
    }
    const QString text = fields.mid(2).join(QLatin1Char(' '));
    // A statement is held when its recorded text, procedure name included, contains any entry of
    // locked: with locked holding "CD_SUNAB", every statement naming that table waits.
    const bool locked = std::any_of(m_options.locked.cbegin(), m_options.locked.cend(),
                                    [&text](const QString &held) { return text.contains(held); });
    if (!locked) {
        socket->write(replyPackets(reply));
        return;
    }
    // Behind another session's lock: answered after the wait, unless a
    // cancel ends it first.
    session.waitingReply = replyPackets(reply);
    // Each wait gets a new number, so the timer of a wait that an attention ended, or that a later
    // wait of the same session replaced, finds another number and sends nothing.
    const quint64 wait = ++m_lockWaits;
    session.lockWait = wait;
    // The QPointer becomes null when the socket is deleted, so a timer that outlives its
    // connection does nothing.
    QTimer::singleShot(m_options.lockWaitMs, this, [this, held = QPointer<QTcpSocket>(socket), wait] {
        if (!held)
            return;
        const auto it = m_sessions.find(held.data());
        if (it == m_sessions.end() || it->lockWait != wait)
            return;
        it->lockWait = 0;
        held->write(it->waitingReply);
        it->waitingReply.clear();
    });
}
