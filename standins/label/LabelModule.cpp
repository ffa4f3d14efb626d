// The label module's stand-in, Tessbar_Yorvik.so in the program folder. It
// records every call in the demo drive's standins/label.log (StandinRecord):
//
//   TIME  Func_LabelPrt  ANSWER  FIELD1 ... FIELDn
//
// ANSWER "printed" (true) or "failed" (false); FIELDk are the fields of the
// text, split at "‡" (what follows the last "‡" is a field only when it is
// not empty).
//
// Control file Tessbar_Yorvik.standin.ini beside the module, [Standin]:
//   Fail=k   answers false at the k-th call of a run. A run starts when the
//            file is written; the module counts its calls in the file's key
//            Calls= (a new file or one without the key starts at 0).
#include "standins/record/StandinControl.h"
#include "standins/record/StandinRecord.h"

#include <QString>
#include <QStringList>

#include <string>

namespace {

const QChar kSeparator(0x2021); // "‡"

bool labelPrint(const char16_t *text)
{
    QString request = text ? QString::fromUtf16(text, qsizetype(std::char_traits<char16_t>::length(text)))
                           : QString();
    QStringList fields = request.split(kSeparator);
    if (fields.last().isEmpty())
        fields.removeLast();

    bool printed = true;
    StandinControl control(reinterpret_cast<const void *>(&labelPrint));
    if (control.exists() && control.hasKey(QStringLiteral("Fail"))) {
        const int call = control.integer(QStringLiteral("Calls"), 0) + 1;
        control.setInteger(QStringLiteral("Calls"), call);
        printed = call != control.integer(QStringLiteral("Fail"), 0);
    }
    StandinRecord::append(QStringLiteral("label"),
                          QStringList{QStringLiteral("Func_LabelPrt"),
                                      printed ? QStringLiteral("printed") : QStringLiteral("failed")}
                              + fields);
    return printed;
}

} // namespace

extern "C" bool Func_LabelPrt(const char16_t *text) noexcept
{
    try {
        return labelPrint(text);
    } catch (...) {
        return false;
    }
}
