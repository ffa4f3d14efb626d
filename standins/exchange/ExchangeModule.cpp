// The statement-exchange module's stand-in, Orbisto32.so in
// "C:\RT4400V6\Dll\Orbisto\". It records every call in the demo drive's
// standins/exchange.log (StandinRecord):
//
//   TIME  fnTessbartransaction  RESULT  SERVER  PORT  FIELD1 ... FIELDn
//
// RESULT is the integer it answers; FIELDk the request's fields, split at
// "|" (what follows the last "|" is a field only when it is not empty).
// Texts are windows-949. It writes its reply into the caller's buffer:
// at most BufferSize - 1 bytes and a zero byte.
//
// Control file Orbisto32.standin.ini beside the module, [Standin]:
//   Reply=   a file (relative to the module's folder, or absolute) whose
//            bytes are the reply; default an accepting reply: 27 fields
//            closed by "|", field 5 the result code "0000", the others empty.
//   Result=  the integer to answer (default 1).
#include "standins/record/StandinControl.h"
#include "standins/record/StandinRecord.h"

#include "core/platform/CodePage.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdint>
#include <cstring>

namespace {

constexpr int kBufferSize = 61440;

QString ansi(const char *text)
{
    return text ? CodePage::fromWindows949(QByteArray(text)) : QString();
}

QByteArray acceptingReply()
{
    QStringList fields(27, QString());
    fields[4] = QStringLiteral("0000");
    return (fields.join(QLatin1Char('|')) + QLatin1Char('|')).toLatin1();
}

int32_t transaction(const char *server, const char *port, const char *request, char *reply)
{
    const StandinControl control(reinterpret_cast<const void *>(&transaction));
    QByteArray answer = acceptingReply();
    const QString replyFile = control.value(QStringLiteral("Reply"));
    if (!replyFile.isEmpty()) {
        QFile file(QDir(control.folder()).filePath(replyFile));
        answer = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    const int32_t result = control.integer(QStringLiteral("Result"), 1);
    if (reply) {
        const qsizetype length = qMin<qsizetype>(answer.size(), kBufferSize - 1);
        std::memcpy(reply, answer.constData(), size_t(length));
        reply[length] = '\0';
    }
    QStringList fields = ansi(request).split(QLatin1Char('|'));
    if (fields.last().isEmpty())
        fields.removeLast();
    StandinRecord::append(QStringLiteral("exchange"),
                          QStringList{QStringLiteral("fnTessbartransaction"), QString::number(result), ansi(server),
                                      ansi(port)}
                              + fields);
    return result;
}

} // namespace

extern "C" int32_t fnTessbartransaction(const char *server, const char *port, const char *request, char *reply,
                                        int32_t /*zero*/) noexcept
{
    try {
        return transaction(server, port, request, reply);
    } catch (...) {
        return 0;
    }
}
