#pragma once

#include <QString>
#include <QtGlobal>

// An outside module (a shared library) loaded by path for one use and freed
// when the object goes, also when the call in between throws:
//
//     Module module(QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\Tessbar_Yorvik.dll"));
//     if (!module.load()) ...
//     auto print = module.entryPoint<bool (*)(const char16_t *)>("Func_LabelPrt");
//     if (print) print(text);
//     // freed here
//
// The path is a Windows path ("C:\...", "\\server\...") or a local one. A
// name ending in ".dll" (any case) is the ".so" beside it; the file is found
// with HostPath::findExisting, so the case of its names does not matter.
// The library is bound at once (every symbol it needs resolved at load) and
// its symbols stay its own.
class Module
{
public:
    explicit Module(const QString &path = {});
    ~Module();
    Module(const Module &) = delete;
    Module &operator=(const Module &) = delete;
    Module(Module &&other) noexcept;
    Module &operator=(Module &&other) noexcept;

    // The local file for a Windows or local module path (".dll" mapped to
    // ".so"); empty when there is no such file.
    static QString localFile(const QString &path);
    // The file of the loaded library (or program) that holds the code or data
    // at `address`, as it was loaded (a link keeps its own path); empty when
    // no loaded file holds it. A module finds the files beside itself so.
    static QString fileContaining(const void *address);

    QString path() const { return m_path; }
    // Whether the module's file exists.
    bool fileExists() const;

    // Loads the module; true when it is loaded (also when it was already).
    // False with errorString() when the file is missing or is not a library
    // that loads.
    bool load();
    bool isLoaded() const { return m_handle != nullptr; }
    // Frees the module; a resolved entry point must not be called after.
    void unload();

    // The entry point of that name; nullptr when the module is not loaded or
    // has none (errorString() tells).
    QFunctionPointer resolve(const char *entryPoint);
    template<typename Function>
    Function entryPoint(const char *name)
    {
        return reinterpret_cast<Function>(resolve(name));
    }

    // The local file loaded (or found to load).
    QString fileName() const { return m_file; }
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_file;
    QString m_error;
    void *m_handle = nullptr;
};
