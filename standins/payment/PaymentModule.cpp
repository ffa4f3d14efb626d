// The payment module's stand-in, Tessbar_TolvanePlus.so in the program
// folder, with the maker's four entry points. It records every call in the
// demo drive's standins/payment.log (StandinRecord), one line each:
//
//   TIME  Func_KiccCardWork  MODE  ANSWER  FIELD1 ... FIELDn
//   TIME  Func_KiccCashWork  MODE  ANSWER  FIELD1 ... FIELDn
//   TIME  Func_KiccCardRead  NUMBER
//   TIME  Func_KiccPresPrint KIND  PRESERIAL  TITLE
//
// FIELDk are the request's fields (each closed by "‡" in the request). The
// card number (field 8 of a card request) and the identity number of a cash
// receipt (field 8 of a cash request) are masked; the track (field 9) is
// never written: a track given shows as "(track)". NUMBER is the masked card
// number of the card read, empty when no card was read.
//
// ANSWER: "declined" for a request that has its layout, "malformed" (also
// declined) for one that does not: too few or too many fields for its
// layout, an item part that does not add up, a total of 0 or less, or an
// empty card or identity number. This stand-in makes no approvals yet: it
// answers false to every approval and cancellation.
//
// Control file Tessbar_TolvanePlus.standin.ini beside the module, [Standin]:
//   CardRead=  the text Func_KiccCardRead answers, card number, "=" and the
//              rest of the track; when the key is missing a fixed test card,
//              when it is empty no card read (the empty text).
#include "standins/record/StandinControl.h"
#include "standins/record/StandinRecord.h"

#include "core/platform/CodePage.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace {

const QString kRecord = QStringLiteral("payment");
const QChar kSeparator(0x2021); // "‡"
// The test card of the demo: a card number that no card company issues.
const QString kTestCard = QStringLiteral("9410123456781234=2912101123456789");

// The card read's text stays in the module's memory until the caller has
// copied it; the module is freed after the call.
char16_t g_cardRead[512];

QStringList requestFields(const char16_t *request)
{
    if (!request)
        return {};
    QString text = QString::fromUtf16(request, qsizetype(std::char_traits<char16_t>::length(request)));
    QStringList fields = text.split(kSeparator);
    // Every field is closed by the separator: what follows the last one is
    // no field (empty in a well-formed text).
    const QString rest = fields.takeLast();
    if (!rest.isEmpty())
        fields << rest + QStringLiteral("(unclosed)");
    return fields;
}

bool readNumber(const QString &field, long long &value)
{
    bool ok = false;
    value = field.toLongLong(&ok);
    return ok;
}

// Whether the fields have the layout of their request: approvals (mode 1)
// `fixed` fields and the item part (a count, then six fields per item),
// cancellations (mode 0) exactly `fixed` fields; a total above 0 and a
// number to charge.
bool wellFormed(const QStringList &fields, int mode, int fixed)
{
    if (fields.size() < fixed)
        return false;
    if (mode == 1) {
        long long items = 0;
        if (fields.size() <= fixed || !readNumber(fields.at(fixed), items) || items < 0
            || fields.size() != fixed + 1 + 6 * items)
            return false;
    } else if (mode != 0 || fields.size() != fixed) {
        return false;
    }
    long long total = 0;
    if (!readNumber(fields.at(5), total) || total <= 0)
        return false;
    return !fields.at(7).trimmed().isEmpty();
}

bool work(const char *entry, int32_t mode, const char16_t *request, int fixed)
{
    QStringList fields = requestFields(request);
    const bool formed = wellFormed(fields, mode, fixed);
    if (fields.size() > 7)
        fields[7] = StandinRecord::maskNumber(fields.at(7));
    if (fields.size() > 8 && !fields.at(8).isEmpty())
        fields[8] = QStringLiteral("(track)");
    QStringList line{QString::fromLatin1(entry), QString::number(mode),
                     formed ? QStringLiteral("declined") : QStringLiteral("malformed")};
    StandinRecord::append(kRecord, line + fields);
    return false;
}

QString ansi(const char *text)
{
    return text ? CodePage::fromWindows949(QByteArray(text)) : QString();
}

} // namespace

extern "C" {

bool Func_KiccCardWork(int32_t mode, const char16_t *request) noexcept
{
    try {
        return work("Func_KiccCardWork", mode, request, 13);
    } catch (...) {
        return false;
    }
}

bool Func_KiccCashWork(int32_t mode, const char16_t *request) noexcept
{
    try {
        return work("Func_KiccCashWork", mode, request, 14);
    } catch (...) {
        return false;
    }
}

const char16_t *Func_KiccCardRead() noexcept
{
    g_cardRead[0] = 0;
    try {
        const StandinControl control(reinterpret_cast<const void *>(&Func_KiccCardRead));
        const QString text = control.hasKey(QStringLiteral("CardRead")) ? control.value(QStringLiteral("CardRead"))
                                                                        : kTestCard;
        const qsizetype length = qMin<qsizetype>(text.size(), qsizetype(std::size(g_cardRead)) - 1);
        std::memcpy(g_cardRead, text.utf16(), size_t(length) * sizeof(char16_t));
        g_cardRead[length] = 0;
        StandinRecord::append(kRecord, {QStringLiteral("Func_KiccCardRead"),
                                        StandinRecord::maskNumber(text.section(QLatin1Char('='), 0, 0))});
    } catch (...) {
    }
    return g_cardRead;
}

void Func_KiccPresPrint(int32_t kind, const char *serial, const char *title) noexcept
{
    try {
        StandinRecord::append(kRecord, {QStringLiteral("Func_KiccPresPrint"), QString::number(kind), ansi(serial),
                                        ansi(title)});
    } catch (...) {
    }
}

} // extern "C"
