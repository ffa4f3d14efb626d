/*
 * Wraps dlopen, dlsym and dlclose around one library path. load() maps the stored path to a local
 * file with localFile and opens it with every symbol bound at once and kept local. resolve() looks
 * up entry points in the open handle, and unload() or the destructor closes it. m_error carries
 * the text of the last failure. A move hands over the handle and leaves the source without one, so
 * each handle is closed once.
 */
#include "core/platform/Module.h"

#include "core/platform/HostPath.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <dlfcn.h>
#include <utility>

Q_LOGGING_CATEGORY(lcModule, "tolvane.platform.module")

namespace {

QString lastLoaderError()
{
    const char *text = ::dlerror();
    return text ? QString::fromLocal8Bit(text) : QStringLiteral("unknown error");
}

} // namespace

Module::Module(const QString &path)
    : m_path(path)
{
}

Module::~Module()
{
    unload();
}

Module::Module(Module &&other) noexcept
    : m_path(std::move(other.m_path))
    , m_file(std::move(other.m_file))
    , m_error(std::move(other.m_error))
    , m_handle(std::exchange(other.m_handle, nullptr))
{
}

Module &Module::operator=(Module &&other) noexcept
{
    if (this != &other) {
        // The handle held before is closed first, so it is not leaked when another module moves
        // in.
        unload();
        m_path = std::move(other.m_path);
        m_file = std::move(other.m_file);
        m_error = std::move(other.m_error);
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

QString Module::localFile(const QString &path)
{
    QString name = path.trimmed();
    if (name.isEmpty())
        return {};
    // "Lib.DLL" becomes "Lib.so"; chopped(4) drops the extension whatever its case.
    if (name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        name = name.chopped(4) + QStringLiteral(".so");
    const QString found = HostPath::findExisting(name);
    // A folder of that name does not count as the module.
    if (found.isEmpty() || !QFileInfo(found).isFile())
        return {};
    return QFileInfo(found).absoluteFilePath();
}

QString Module::fileContaining(const void *address)
{
    Dl_info info{};
    // dladdr answers 0 when no loaded object holds the address; an empty file name also counts as
    // none.
    if (!address || ::dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return {};
    return QFileInfo(QFile::decodeName(info.dli_fname)).absoluteFilePath();
}

bool Module::fileExists() const
{
    return !localFile(m_path).isEmpty();
}

bool Module::load()
{
    // A second load keeps the first handle and leaves m_file and m_error as they were.
    if (m_handle)
        return true;
    m_error.clear();
    m_file = localFile(m_path);
    if (m_file.isEmpty()) {
        m_error = QStringLiteral("module %1 not found").arg(m_path);
        qCInfo(lcModule).noquote() << m_error;
        return false;
    }
    ::dlerror();
    m_handle = ::dlopen(QFile::encodeName(m_file).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle) {
        m_error = QStringLiteral("module %1 does not load: %2").arg(m_file, lastLoaderError());
        qCWarning(lcModule).noquote() << m_error;
        return false;
    }
    return true;
}

void Module::unload()
{
    if (!m_handle)
        return;
    // m_handle is cleared even when dlclose fails, so the handle is never closed twice.
    if (::dlclose(m_handle) != 0)
        qCWarning(lcModule).noquote() << "module" << m_file << "does not unload:" << lastLoaderError();
    m_handle = nullptr;
}

QFunctionPointer Module::resolve(const char *entryPoint)
{
    if (!m_handle) {
        m_error = QStringLiteral("module %1 is not loaded").arg(m_path);
        return nullptr;
    }
    ::dlerror();
    void *symbol = ::dlsym(m_handle, entryPoint);
    if (!symbol) {
        m_error = QStringLiteral("module %1 has no entry point %2").arg(m_file, QString::fromLatin1(entryPoint));
        qCInfo(lcModule).noquote() << m_error;
        return nullptr;
    }
    // entryPoint casts this to the caller's function type, which must match the library's own
    // signature.
    return reinterpret_cast<QFunctionPointer>(symbol);
}
