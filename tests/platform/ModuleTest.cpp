/*
 * Tests Module, which maps a Windows DLL path to the shared library of the same name on the test
 * drive, loads it and resolves entry points. Before each test a fixture library is copied in as
 * Tessbar_Test.so. Its Func_Count returns a counter that starts again at 1 only after a fresh
 * load, so firstCount() shows whether an earlier Module really released the library. The tests
 * cover case-insensitive path mapping, repeated loads, failed lookups, release on destruction, on
 * exceptions and on moves, and files that are missing or are not libraries.
 */
#include "core/platform/Module.h"

#include "support/TempDrive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Count = int (*)();
using Add = int (*)(int, int);

// A Windows path as the program would pass it; Module maps it onto the test drive, with .so in
// place of .dll.
const QString kModuleDll = QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\Tessbar_Test.dll");

class ModuleTest : public TempDriveTest
{
protected:
    void SetUp() override
    {
        QDir().mkpath(drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus")));
        // The copy is asserted, so a missing fixture stops the test at set-up rather than showing
        // up later as a load failure.
        ASSERT_TRUE(QFile::copy(QStringLiteral(TOLVANE_BIN_DIR "/fixture_module.so"),
                                drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus/Tessbar_Test.so"))));
    }

    // Loads the module afresh and answers its first count.
    int firstCount()
    {
        // The Module is local, so its library is released when this returns. -1 marks a failed
        // load and -2 a missing entry point.
        Module module(kModuleDll);
        if (!module.load())
            return -1;
        const auto count = module.entryPoint<Count>("Func_Count");
        return count ? count() : -2;
    }
};

} // namespace

TEST_F(ModuleTest, WindowsDllPathLoadsTheSharedLibraryBesideIt)
{
    // Every part of the path matches ignoring case, and the result keeps the case of the files on
    // disk.
    EXPECT_EQ(Module::localFile(QStringLiteral("c:\\rt4400v6\\CONTENTS\\tolvaneplus\\TESSBAR_TEST.DLL")),
              drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus/Tessbar_Test.so")));
    Module module(kModuleDll);
    EXPECT_TRUE(module.fileExists());
    ASSERT_TRUE(module.load()) << qPrintable(module.errorString());
    EXPECT_TRUE(module.isLoaded());
    // Loading a module that is already loaded still reports success.
    EXPECT_TRUE(module.load());

    const auto count = module.entryPoint<Count>("Func_Count");
    const auto add = module.entryPoint<Add>("Func_Add");
    ASSERT_TRUE(count && add);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(add(2, 40), 42);

    // A failed resolve returns null and names the symbol in errorString, and the library stays
    // loaded.
    EXPECT_EQ(module.resolve("Func_KiccCashWork"), nullptr);
    EXPECT_TRUE(module.errorString().contains(QStringLiteral("Func_KiccCashWork")));
    // Still usable after a missing entry point.
    EXPECT_EQ(count(), 3);

    module.unload();
    EXPECT_FALSE(module.isLoaded());
    EXPECT_EQ(module.resolve("Func_Count"), nullptr);
    // Really unloaded: a new load starts the counter again.
    EXPECT_EQ(firstCount(), 1);
    EXPECT_EQ(firstCount(), 1);
}

TEST_F(ModuleTest, FreedWhenTheCallThrows)
{
    try {
        Module module(kModuleDll);
        ASSERT_TRUE(module.load());
        module.entryPoint<Count>("Func_Count")();
        // The throw unwinds through the Module's destructor, which has to release the library;
        // firstCount() returning 1 shows it did.
        throw std::runtime_error("the call failed");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(firstCount(), 1);

    // Moving hands the library on; it is freed once.
    Module first(kModuleDll);
    ASSERT_TRUE(first.load());
    first.entryPoint<Count>("Func_Count")();
    // After the move only second holds the library, so the counter goes on at 2. Assigning an
    // empty Module then releases it.
    Module second = std::move(first);
    EXPECT_FALSE(first.isLoaded());
    EXPECT_EQ(second.entryPoint<Count>("Func_Count")(), 2);
    second = Module();
    EXPECT_EQ(firstCount(), 1);
}

TEST_F(ModuleTest, MissingFilesAndFilesThatAreNotLibraries)
{
    // A file with an expected name that is not a library: it exists, yet load fails.
    drive.writeFile(QStringLiteral("RT4400V6/Contents/TolvanePlus/Tessbar_Yorvik.so"), "MZ this is not a library");
    // A directory named like the library, which fileExists reports as absent.
    QDir().mkpath(drive.path(QStringLiteral("RT4400V6/Dll/Orbisto/Orbisto32.so")));

    const struct {
        QString path;
        bool exists;
    } cases[] = {
        {QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\Tessbar_TolvanePlus.dll"), false},
        {QStringLiteral("C:\\RT4400V6\\Dll\\Orbisto\\Orbisto32.dll"), false},
        {QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\Tessbar_Yorvik.dll"), true},
        {drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus/Tessbar_Yorvik.so")), true},
        {QString(), false},
    };
    // In every case load fails, the module stays unloaded with an error text, and resolve returns
    // null; only fileExists differs.
    for (const auto &c : cases) {
        Module module(c.path);
        EXPECT_EQ(module.fileExists(), c.exists) << qPrintable(c.path);
        EXPECT_FALSE(module.load()) << qPrintable(c.path);
        EXPECT_FALSE(module.isLoaded());
        EXPECT_FALSE(module.errorString().isEmpty());
        EXPECT_EQ(module.resolve("Func_LabelPrt"), nullptr);
    }

    // A local path ending in ".dll" maps the same way.
    Module local(drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus/tessbar_test.dll")));
    // The lower-case name finds Tessbar_Test.so, so names on a local path also match ignoring
    // case.
    EXPECT_TRUE(local.load()) << qPrintable(local.errorString());
}
