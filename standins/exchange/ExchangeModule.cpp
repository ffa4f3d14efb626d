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
//   Reply=    a file (relative to the module's folder, or absolute) whose
//             bytes are the reply; default the reply below.
//   Result=   the integer to answer (default 1).
//   Code=     the result code of the default reply (default "0000", accepted).
//   Supplier= the supplier's business number in the default reply (default
//             "214-86-98765", a supplier of the demo drive).
// The default reply has 28 fields, each closed by "|" (counting from 0):
// 0-4 the request's first five fields, 5 the result code, 8 the pharmacy's
// business number (request field 9), 22 the statement number (request field
// 23), 24 the statement's date (the request's date), 27 the supplier's
// business number; the others empty.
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

QByteArray defaultReply(const QStringList &request, const StandinControl &control)
{
    QStringList fields(28, QString());
    for (int i = 0; i < 5; ++i)
        fields[i] = request.value(i);
    const QString code = control.value(QStringLiteral("Code"));
    fields[5] = code.isEmpty() ? QStringLiteral("0000") : code;
    fields[8] = request.value(8);
    fields[22] = request.value(22);
    fields[24] = request.value(2);
    const QString supplier = control.value(QStringLiteral("Supplier"));
    fields[27] = supplier.isEmpty() ? QStringLiteral("214-86-98765") : supplier;
    return CodePage::toWindows949(fields.join(QLatin1Char('|')) + QLatin1Char('|'));
}

int32_t transaction(const char *server, const char *port, const char *request, char *reply)
{
    const StandinControl control(reinterpret_cast<const void *>(&transaction));
    QStringList fields = ansi(request).split(QLatin1Char('|'));
    if (fields.last().isEmpty())
        fields.removeLast();
    QByteArray answer = defaultReply(fields, control);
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
