// The start-up load reads about 170 keys of the host INI one by one, and a
// panel writes its geometry and column widths key by key when it closes.
#include "core/platform/CodePage.h"
#include "core/platform/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString hostIni(const QTemporaryDir &dir)
{
    QString text;
    for (int s = 0; s < 8; ++s) {
        text += QStringLiteral("[섹션%1]\r\n").arg(s);
        for (int k = 0; k < 40; ++k)
            text += QStringLiteral("설정키_%1 = 값 %2\r\n").arg(k).arg(k * s);
        text += QStringLiteral("\r\n");
    }
    const QString path = dir.filePath(QStringLiteral("RT4400V6.INI"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(CodePage::toWindows949(text));
    return path;
}

void readKey(benchmark::State &state)
{
    QTemporaryDir dir;
    const IniFile ini(hostIni(dir));
    int k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ini.readString(QStringLiteral("섹션5"), QStringLiteral("설정키_%1").arg(k % 40)));
        ++k;
    }
}
BENCHMARK(readKey);

void readKeyOfAChangedFile(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = hostIni(dir);
    for (auto _ : state) {
        const IniFile ini(path); // a fresh object parses the file
        benchmark::DoNotOptimize(ini.readString(QStringLiteral("섹션5"), QStringLiteral("설정키_7")));
    }
}
BENCHMARK(readKeyOfAChangedFile);

void writeKey(benchmark::State &state)
{
    QTemporaryDir dir;
    IniFile ini(hostIni(dir));
    int k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ini.writeInteger(QStringLiteral("섹션5"), QStringLiteral("설정키_3"), ++k));
}
BENCHMARK(writeKey)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
