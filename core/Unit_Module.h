#pragma once

#include "core/platform/Module.h"

#include <QString>

#include <cstdint>
#include <optional>

// The three outside modules the system calls: the maker's payment module
// (card approvals, cash receipts, card reads, medication-guidance sheets),
// the label module and the statement-exchange module of the web ordering
// service. Each is loaded right before a use and freed right after it, also
// when the call raises: a module is never kept loaded between uses.
//
// Every caller goes through the call routines below (callCardWork, ...),
// which load the module with its loader, make the one call and free the
// module. The loaders keep the module's record (its handle and entry points)
// for that one use.

// The modules' files, as Windows paths ("X.dll" is the shared library
// "X.so" beside it).
extern const QString PayModuleFile;    // C:\RT4400V6\Contents\TolvanePlus\Tessbar_TolvanePlus.dll
extern const QString LabelModuleFile;  // C:\RT4400V6\Contents\TolvanePlus\Tessbar_Yorvik.dll
extern const QString BridgeModuleFile; // C:\RT4400V6\Dll\Orbisto\Orbisto32.dll

// The entry points. UTF-16 texts are zero-terminated char16_t texts,
// single-byte texts zero-terminated windows-949.
using TFunc_KiccCardWork = bool (*)(int32_t Mode, const char16_t *Request);
using TFunc_KiccCashWork = bool (*)(int32_t Mode, const char16_t *Request);
using TFunc_KiccCardRead = const char16_t *(*)();
using TFunc_KiccPresPrint = void (*)(int32_t Kind, const char *PreSerial, const char *Title);
using TFunc_LabelPrt = bool (*)(const char16_t *Text);
using TfnTessbartransaction = int32_t (*)(const char *Server, const char *Port, const char *Request,
                                          char *Reply, int32_t Zero);

// The reply buffer the statement-exchange module writes into.
inline constexpr int BridgeReplySize = 61440;

// The record of each module: its handle and entry points while one use
// holds it loaded.
struct TPayModule
{
    Module Handle{PayModuleFile};
    TFunc_KiccCardWork Func_KiccCardWork = nullptr;
    TFunc_KiccCashWork Func_KiccCashWork = nullptr;
    TFunc_KiccCardRead Func_KiccCardRead = nullptr;
    TFunc_KiccPresPrint Func_KiccPresPrint = nullptr;
};

struct TLabelModule
{
    Module Handle{LabelModuleFile};
    TFunc_LabelPrt Func_LabelPrt = nullptr;
};

struct TBridgeModule
{
    Module Handle{BridgeModuleFile};
    TfnTessbartransaction fnTessbartransaction = nullptr;
};

extern TPayModule PayModule;
extern TLabelModule LabelModule;
extern TBridgeModule BridgeModule;

// Loads the payment module and looks its four entry points up in the order
// Func_KiccCardWork, Func_KiccCashWork, Func_KiccCardRead,
// Func_KiccPresPrint, each only when the ones before it were found. True
// when all four are there; otherwise the module is freed, the record holds
// no entry point and the message box "결제모듈 로드에 실패했습니다." is shown.
bool LoadPayModule();
// Loads the label module with Func_LabelPrt; on failure the message box
// "라벨출력 모듈 로드에 실패했습니다.".
bool LoadLabelModule();
// Loads the statement-exchange module with fnTessbartransaction. A file that
// is there but does not load or lacks the entry point gives the platform's
// message box "Orbisto 시스템 Load중 오류가 났습니다."; a missing file gives
// false without a message. Either way the process's current folder is the
// host folder HostDir afterwards.
bool LoadBridgeModule();

// Free a module and clear its record's entry points.
void FreePayModule();
void FreeLabelModule();
void FreeBridgeModule();

// The calls, each one use: the loader (with its message when it fails), the
// entry point, the module freed. A result without a value: the module did
// not load and nothing was called.

// Func_KiccCardWork / Func_KiccCashWork with the mode (1 approve or issue,
// 0 cancel) and the request text.
std::optional<bool> callCardWork(int32_t Mode, const QString &Request);
std::optional<bool> callCashWork(int32_t Mode, const QString &Request);
// Func_KiccCardRead: the text it answers, copied before the module is
// freed; a null answer is the empty text.
std::optional<QString> callCardRead();
// Func_KiccPresPrint with the kind, the prescription serial and the title
// in the code page. False when the module did not load.
bool callPresPrint(int32_t Kind, const QString &PreSerial, const QString &Title);
// Func_LabelPrt with the request text.
std::optional<bool> callLabelPrt(const QString &Text);

// fnTessbartransaction with the server address, the port and the request
// in the code page, a zeroed reply buffer of BridgeReplySize bytes and 0.
struct TBridgeReply
{
    int32_t Result = 0;
    // The reply buffer up to its first zero byte, at most the whole buffer,
    // decoded from the code page.
    QString Text;
};
std::optional<TBridgeReply> callTessbartransaction(const QString &Server, const QString &Port,
                                                   const QString &Request);
