// What opening the scan image viewer costs: FormOpen_ImageView on a plain
// 4000 x 3000 scan into a viewer of the size of a 1920 x 1080 screen (the
// window made, placed and shown, the file read, decoded at the covering
// scale and smoothly fitted; the viewer of the iteration before was closed
// by its user, which stores its place, outside the time), against reading
// the same file and decoding it at that scale alone, and against reading it
// and decoding it at its full size. The heap is kept as the program keeps
// it. Each iteration times the three one after the other, so that they
// meet the same load of the machine. The open may take at most 1.2 times
// the scaled decode: that is what the viewer adds. Its ratio to the full
// decode is printed beside it for information only: how much the scale
// saves depends on the scan (its entropy decoding does not shrink with the
// scale, so on a dense scan at 3/8 or 1/2 it is more than half of a full
// decode). The exit status is 1 when the limit is over.
#include "BenchmarkMain.h"
#include "core/Unit_Const.h"
#include "core/platform/HeapRetention.h"
#include "core/platform/JpegDecoder.h"
#include "core/widgets/JpegView.h"
#include "panels/frm_ImageView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

const QString kSerial = QStringLiteral("20260315000001");
const QString kDay = QStringLiteral("20260315");
const QSize kScanSize(4000, 3000);
const QSize kScreenSized(1920, 1080);

// A scan as a scanner makes it: a grey-white page with lines of text and
// table rules, a little noise of the paper.
QByteArray scanJpeg()
{
    QImage page(kScanSize, QImage::Format_RGB32);
    page.fill(QColor(247, 246, 240));
    QPainter p(&page);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("NanumGothic"));
    font.setPixelSize(48);
    p.setFont(font);
    p.setPen(QColor(40, 40, 40));
    for (int line = 0; line < 50; ++line) {
        const int y = 150 + line * 55;
        p.drawText(
            200, y,
            QStringLiteral("처방 의약품 %1  아모디핀정5mg  1  3  7  테스트 줄 %2").arg(line).arg(line * 37));
        if (line % 5 == 0)
            p.drawLine(150, y + 12, 3850, y + 12);
    }
    p.end();
    quint32 seed = 12345;
    for (int i = 0; i < 400000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const int x = int(seed % quint32(kScanSize.width()));
        const int y = int((seed >> 12) % quint32(kScanSize.height()));
        page.setPixel(x, y, qRgb(225, 224, 218));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "JPG", 85);
    return bytes;
}

class Fixture
{
public:
    Fixture()
    {
        qputenv("TOLVANE_DRIVE_C", m_drive.path().toLocal8Bit());
        const QString folder = m_drive.filePath(QStringLiteral("ZORN_PREOCR/Image/") + kDay);
        const QString program = m_drive.filePath(QStringLiteral("RT4400V6/Contents/TolvanePlus"));
        QDir().mkpath(folder);
        QDir().mkpath(program);
        m_file = QDir(folder).filePath(kSerial + QStringLiteral(".Jpg"));
        QFile scan(m_file);
        m_ok = scan.open(QIODevice::WriteOnly) && scan.write(scanJpeg()) > 0;
        scan.close();
        QFile settings(QDir(program).filePath(QStringLiteral("Setting.ini")));
        m_ok = m_ok && settings.open(QIODevice::WriteOnly)
            && settings.write(QStringLiteral("[FormSetting]\r\nfrm_ImageView_L=0\r\nfrm_ImageView_T=0\r\n"
                                             "frm_ImageView_W=%1\r\nfrm_ImageView_H=%2\r\n")
                                  .arg(kScreenSized.width())
                                  .arg(kScreenSized.height())
                                  .toLatin1())
                > 0;
        TOptionSetting.Option1 = QStringLiteral("C:\\ZORN_PREOCR\\Image\\");
        TSelectedInfo.PRESERIAL = kSerial;
        TSelectedInfo.INDATE = kDay;
    }
    ~Fixture() { delete frm_ImageView.data(); }

    bool ok() const { return m_ok; }
    QByteArray read() const
    {
        QFile scan(m_file);
        return scan.open(QIODevice::ReadOnly) ? scan.readAll() : QByteArray();
    }

private:
    QTemporaryDir m_drive;
    QString m_file;
    bool m_ok = false;
};

std::unique_ptr<Fixture> theFixture;

void OpenViewer(benchmark::State &state)
{
    if (!theFixture)
        theFixture = std::make_unique<Fixture>();
    Fixture &f = *theFixture;
    FormOpen_ImageView();
    QCoreApplication::processEvents();
    if (!f.ok() || !frm_ImageView || frm_ImageView->imgView->isEmpty()) {
        state.SkipWithError("the viewer shows no scan");
        return;
    }
    const QSize fitted = frm_ImageView->imgView->fittedRect().size();
    const JpegDecoder::Scale scale = JpegDecoder::coveringScale(kScanSize, fitted);
    double open = 0;
    double scaled = 0;
    double full = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        FormOpen_ImageView();
        const qint64 opened = timer.nsecsElapsed();
        frm_ImageView->close();
        timer.restart();
        benchmark::DoNotOptimize(JpegDecoder::decode(f.read(), scale));
        const qint64 decodedScaled = timer.nsecsElapsed();
        timer.restart();
        benchmark::DoNotOptimize(JpegDecoder::decode(f.read()));
        const qint64 decodedFull = timer.nsecsElapsed();
        open += double(opened);
        scaled += double(decodedScaled);
        full += double(decodedFull);
        state.SetIterationTime(double(opened) / 1e9);
        QCoreApplication::processEvents();
    }
    const double iterations = double(state.iterations());
    state.counters["fitted_w"] = fitted.width();
    state.counters["fitted_h"] = fitted.height();
    state.counters["open_ms"] = open / iterations / 1e6;
    state.counters["scaled_ms"] = scaled / iterations / 1e6;
    state.counters["full_ms"] = full / iterations / 1e6;
}

BENCHMARK(OpenViewer)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    bench::CountersReporter reporter;
    bench::runBenchmarks(argc, argv, reporter, [] { theFixture.reset(); });
    if (reporter.summaries.empty())
        return 1;
    const bench::CountersReporter::Summary &measured = reporter.summaries.back();
    const double open = measured.counter("open_ms");
    const double scaled = measured.counter("scaled_ms");
    const double full = measured.counter("full_ms");
    const double toScaled = open / scaled;
    const double toFull = open / full;
    std::printf("opening the viewer %.2f ms, the scaled decode %.2f ms, the full decode %.2f ms:\n"
                "  %.2f times the scaled decode (at most 1.2); %.2f of the full decode (no limit)\n",
                open, scaled, full, toScaled, toFull);
    return toScaled <= 1.2 ? 0 : 1;
}
