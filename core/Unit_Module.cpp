/*
 * Loads each outside module only for the span of one call. Every call routine runs the module's
 * loader, then the entry point, and frees the module afterwards through a scope guard, so an
 * exception or an early return still unloads it. Each loader frees first, then loads the handle
 * and resolves its entry points into the shared record; on any failure it frees again and reports.
 * Texts go to the modules as zero-terminated UTF-16 or windows-949 bytes. Those buffers are held
 * in locals until the entry point returns.
 */
#include "core/Unit_Module.h"

#include "core/Unit_Const.h"
#include "core/Unit_MsgBox.h"
#include "core/platform/CodePage.h"
#include "core/platform/HostPath.h"

#include <QDir>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <cstring>
#include <string>

Q_LOGGING_CATEGORY(lcModules, "tolvane.modules")

// The files come before the records that name them.
const QString PayModuleFile = QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\Tessbar_TolvanePlus.dll");
const QString LabelModuleFile = QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\Tessbar_Yorvik.dll");
const QString BridgeModuleFile = QStringLiteral("C:\\RT4400V6\\Dll\\Orbisto\\Orbisto32.dll");

TPayModule PayModule;
TLabelModule LabelModule;
TBridgeModule BridgeModule;

namespace {

template <typename Function>
bool lookUp(Module &module, Function &entry, const char *name)
{
    // A lookup counts as found only when entryPoint gives a non-null pointer, and the field keeps
    // whatever it returned.
    entry = module.entryPoint<Function>(name);
    return entry != nullptr;
}

// A zero-terminated UTF-16 text, as the modules take it.
const char16_t *utf16(const QString &text)
{
    return reinterpret_cast<const char16_t *>(text.utf16());
}

// A text of the code page, zero-terminated, as the modules take it.
QByteArray ansi(const QString &text)
{
    return CodePage::toWindows949(text);
}

} // namespace

bool LoadPayModule()
{
    // Unloads any earlier handle and clears the pointers, so each use starts from a fresh load.
    FreePayModule();
    TPayModule &m = PayModule;
    // The && chain stops at the first miss. If Func_KiccCashWork is absent, Func_KiccCardRead and
    // Func_KiccPresPrint are never looked up.
    const bool loaded = m.Handle.load() && lookUp(m.Handle, m.Func_KiccCardWork, "Func_KiccCardWork")
                        && lookUp(m.Handle, m.Func_KiccCashWork, "Func_KiccCashWork")
                        && lookUp(m.Handle, m.Func_KiccCardRead, "Func_KiccCardRead")
                        && lookUp(m.Handle, m.Func_KiccPresPrint, "Func_KiccPresPrint");
    if (loaded)
        return true;
    // Clears any pointers found before the miss, such as Func_KiccCardWork, so no entry point
    // outlives the unloaded module.
    FreePayModule();
    ShowUserMsg(QStringLiteral("확인"), QStringLiteral("결제모듈 로드에 실패했습니다."), QStringLiteral("확인"), 3);
    return false;
}

bool LoadLabelModule()
{
    FreeLabelModule();
    TLabelModule &m = LabelModule;
    if (m.Handle.load() && lookUp(m.Handle, m.Func_LabelPrt, "Func_LabelPrt"))
        return true;
    FreeLabelModule();
    ShowUserMsg(QStringLiteral("확인"), QStringLiteral("라벨출력 모듈 로드에 실패했습니다."), QStringLiteral("확인"), 3);
    return false;
}

bool LoadBridgeModule()
{
    FreeBridgeModule();
    TBridgeModule &m = BridgeModule;
    bool loaded = false;
    // A missing file skips the load and the message, but the current folder is still changed
    // below.
    if (m.Handle.fileExists()) {
        loaded = m.Handle.load() && lookUp(m.Handle, m.fnTessbartransaction, "fnTessbartransaction");
        if (!loaded) {
            FreeBridgeModule();
            showPlainMessage(QStringLiteral("Orbisto 시스템 Load중 오류가 났습니다."), QStringLiteral("확인"),
                             MessageRequest::Icon::Error);
        }
    }
    // The module may look for its own files in the current folder.
    const QString hostFolder = HostPath::toLocal(HostDir);
    // An empty or unusable host folder is only logged; the result depends on the load alone.
    if (hostFolder.isEmpty() || !QDir::setCurrent(hostFolder))
        qCWarning(lcModules).noquote() << "the current folder cannot be the host folder" << hostFolder;
    return loaded;
}

void FreePayModule()
{
    PayModule.Handle.unload();
    PayModule.Func_KiccCardWork = nullptr;
    PayModule.Func_KiccCashWork = nullptr;
    PayModule.Func_KiccCardRead = nullptr;
    PayModule.Func_KiccPresPrint = nullptr;
}

void FreeLabelModule()
{
    LabelModule.Handle.unload();
    LabelModule.Func_LabelPrt = nullptr;
}

void FreeBridgeModule()
{
    BridgeModule.Handle.unload();
    BridgeModule.fnTessbartransaction = nullptr;
}

namespace {

// The member pointer lets card and cash work share one body, since both entry points have the same
// signature.
std::optional<bool> payWork(TFunc_KiccCardWork TPayModule::*entry, int32_t Mode, const QString &Request)
{
    if (!LoadPayModule())
        return std::nullopt;
    // The guard runs after the return value is computed, so the module is freed only once the call
    // has returned.
    const auto freed = qScopeGuard([] { FreePayModule(); });
    return (PayModule.*entry)(Mode, utf16(Request));
}

} // namespace

std::optional<bool> callCardWork(int32_t Mode, const QString &Request)
{
    return payWork(&TPayModule::Func_KiccCardWork, Mode, Request);
}

std::optional<bool> callCashWork(int32_t Mode, const QString &Request)
{
    return payWork(&TPayModule::Func_KiccCashWork, Mode, Request);
}

std::optional<QString> callCardRead()
{
    if (!LoadPayModule())
        return std::nullopt;
    const auto freed = qScopeGuard([] { FreePayModule(); });
    // The returned pointer points into the module's memory and is valid only until the guard frees
    // it.
    const char16_t *answer = PayModule.Func_KiccCardRead();
    if (!answer)
        return QString();
    // The text lives in the module: copied before the module goes.
    return QString::fromUtf16(answer, qsizetype(std::char_traits<char16_t>::length(answer)));
}

bool callPresPrint(int32_t Kind, const QString &PreSerial, const QString &Title)
{
    if (!LoadPayModule())
        return false;
    const auto freed = qScopeGuard([] { FreePayModule(); });
    // Kept as locals so the zero-terminated bytes stay alive until the entry point returns.
    const QByteArray serial = ansi(PreSerial);
    const QByteArray title = ansi(Title);
    // The entry point returns nothing, so true only means the module loaded and the call was made.
    PayModule.Func_KiccPresPrint(Kind, serial.constData(), title.constData());
    return true;
}

std::optional<bool> callLabelPrt(const QString &Text)
{
    if (!LoadLabelModule())
        return std::nullopt;
    const auto freed = qScopeGuard([] { FreeLabelModule(); });
    return LabelModule.Func_LabelPrt(utf16(Text));
}

std::optional<TBridgeReply> callTessbartransaction(const QString &Server, const QString &Port,
                                                   const QString &Request)
{
    if (!LoadBridgeModule())
        return std::nullopt;
    const auto freed = qScopeGuard([] { FreeBridgeModule(); });
    const QByteArray server = ansi(Server);
    const QByteArray port = ansi(Port);
    const QByteArray request = ansi(Request);
    // The buffer is zeroed so that any part the module leaves unwritten reads as the end of the
    // text.
    QByteArray buffer(BridgeReplySize, '\0');
    TBridgeReply reply;
    reply.Result = BridgeModule.fnTessbartransaction(server.constData(), port.constData(), request.constData(),
                                                      buffer.data(), 0);
    // A reply that fills the buffer without a zero byte ends at the buffer's end.
    const void *end = std::memchr(buffer.constData(), '\0', size_t(buffer.size()));
    // For example, a zero at offset 12 gives length 12; with no zero the full 61440 bytes are
    // decoded.
    const qsizetype length = end ? static_cast<const char *>(end) - buffer.constData() : buffer.size();
    reply.Text = CodePage::fromWindows949(buffer.left(length));
    return reply;
}
