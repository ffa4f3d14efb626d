// The scan image viewer under the offscreen platform on scans the tests
// write into a scan folder: a plain scan, a packed one, both, none, an
// archive that does not unpack, other prescriptions' entries in an archive,
// and the viewer's place and size.
#include "PeriodBar.h"

#include "core/Unit_Const.h"
#include "core/platform/IniFile.h"
#include "core/platform/Tag.h"
#include "core/widgets/JpegView.h"
#include "panels/frm_ImageView.h"
#include "standins/host/ScanArchive.h"
#include "support/AccessibleNames.h"
#include "support/ScriptedMessagePresenter.h"
#include "support/TempDrive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The serial of the selected prescription. Its leading digits match kDay, and the scan's file name
// is this serial followed by .Jpg or .Jp_.
const QString kSerial = QStringLiteral("20260315000001");
const QString kDay = QStringLiteral("20260315");
// This is the scan folder for kDay, relative to the temporary drive. writePlain, writePacked and
// folder() all work inside it.
const QString kFolder = QStringLiteral("ZORN_PREOCR/Image/20260315/");
const QString kSettings = QStringLiteral("RT4400V6/Contents/TolvanePlus/Setting.ini");
// writeKeys stores this password in Keys.ini, and writePacked packs archives with it. When the two
// differ, an archive fails to unpack.
const QByteArray kPassword = "Hx4!rTq9#Lm2Wz7";
// These are the exact texts the scripted presenter must record. kNoImage is expected when no scan
// is found, and kFailed when an archive does not unpack.
const QString kNoImage = QStringLiteral("처방전 이미지를 찾을 수 없습니다");
const QString kFailed = QStringLiteral("압축해제를 실패했습니다. 자료를 확인하세요.");

// A page of one colour with a dark band at the top, as a JPEG.
QByteArray page(const QColor &colour, const QSize &size = QSize(700, 990))
{
    // The dark band covers the top tenth of the page: rows 0 to 98 of the default 990. The middle
    // pixel that shownColour samples therefore keeps the fill colour.
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    for (int y = 0; y < size.height() / 10; ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(20, 20, 20));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG at quality 85 is lossy, so the decoded colours drift slightly. For that reason near()
    // compares with a tolerance instead of testing for equality.
    image.save(&buffer, "JPG", 85);
    return bytes;
}

class ImageViewTest : public TempDriveTest
{
protected:
    // Every test starts with the scan root set, kSerial selected for kDay and the right password
    // stored. A test only writes the scans it needs.
    void SetUp() override
    {
        TOptionSetting.Option1 = QStringLiteral("C:\\ZORN_PREOCR\\Image\\");
        select(kSerial, kDay);
        writeKeys(kPassword);
    }
    void TearDown() override
    {
        // The global viewer is deleted and both globals are reset. This keeps one test's window,
        // selection or options from leaking into the next.
        delete frm_ImageView.data();
        TSelectedInfo = {};
        TOptionSetting = {};
    }

    void select(const QString &serial, const QString &date)
    {
        // The whole struct is reset first, so no field of an earlier selection survives a new one.
        TSelectedInfo = {};
        TSelectedInfo.PRESERIAL = serial;
        TSelectedInfo.INDATE = date;
        TSelectedInfo.CUSCODE = QStringLiteral("C1");
    }
    void writeKeys(const QByteArray &password)
    {
        const QString name = QStringLiteral("RT4400V6/Contents/TolvanePlus/Keys.ini");
        // Each call overwrites Keys.ini with owner-only permissions. A later call can therefore
        // swap in a wrong password mid-test.
        ASSERT_TRUE(drive.writeFile(name, "[ScanArchive]\r\nPassword=" + password + "\r\n",
                                    QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    }
    void writePlain(const QByteArray &jpeg, const QString &serial = kSerial)
    {
        ASSERT_TRUE(drive.writeFile(kFolder + serial + QStringLiteral(".Jpg"), jpeg));
    }
    void writePacked(const QList<ScanArchive::Entry> &entries, const QString &serial = kSerial)
    {
        // ScanArchive::write needs the folder to exist, while writePlain relies on drive.writeFile
        // for that.
        QDir().mkpath(drive.path(kFolder));
        QString error;
        ASSERT_TRUE(ScanArchive::write(drive.path(kFolder + serial + QStringLiteral(".Jp_")), entries,
                                       kPassword, &error))
            << error.toStdString();
    }
    static ScanArchive::Entry entry(const QString &name, const QByteArray &jpeg)
    {
        // Each entry is a plain file, named by its UTF-8 path inside the archive.
        return {name.toUtf8(), jpeg, ScanArchive::Entry::Kind::File};
    }

    // The files of the scan folder with their sizes and times: what the
    // viewer must leave as it found it.
    QStringList folder() const
    {
        QStringList list;
        const QDir dir(drive.path(kFolder));
        // Hidden and system files are listed too, so a temporary file left by unpacking would show
        // up. The list is sorted by name, and size plus millisecond time reveal any rewrite of an
        // existing file.
        for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            list << info.fileName() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
                    + info.lastModified().toString(Qt::ISODateWithMs);
        return list;
    }

    Tfrm_ImageView *open()
    {
        // FormOpen_ImageView replaces the global frm_ImageView. Waiting for exposure lets geometry
        // and the first paint settle before the checks read them.
        FormOpen_ImageView();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frm_ImageView));
        return frm_ImageView;
    }
    // The colour in the middle of the picture shown.
    QColor shownColour() const
    {
        const QImage shown = frm_ImageView->imgView->shownImage();
        // A null image gives an invalid QColor, which near() always rejects. An empty viewer
        // therefore never matches a colour.
        return shown.isNull() ? QColor() : QColor(shown.pixel(shown.width() / 2, shown.height() / 2));
    }
    static bool near(const QColor &a, const QColor &b)
    {
        // Each channel may differ by up to 29, which absorbs the JPEG loss.
        return a.isValid() && std::abs(a.red() - b.red()) < 30 && std::abs(a.green() - b.green()) < 30
            && std::abs(a.blue() - b.blue()) < 30;
    }

    // The bar is the reference point for the stored place that the viewer reads and writes.
    PeriodBar bar{QDate(2026, 3, 15)};
    // The presenter records message boxes instead of showing them, so the tests can count and
    // inspect them.
    ScriptedMessagePresenter messages;
};

TEST_F(ImageViewTest, APlainScanIsShownFittedAndStays)
{
    writePlain(page(QColor(200, 230, 255)));
    const QStringList before = folder();
    Tfrm_ImageView *viewer = open();
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("처방전 이미지 뷰어"));
    EXPECT_EQ(componentTag(viewer), 1102);
    EXPECT_TRUE(near(shownColour(), QColor(200, 230, 255)));
    // Matching sizes show that the picture is scaled to the fitted rectangle, not drawn at its
    // full 700 x 990.
    EXPECT_EQ(viewer->imgView->shownImage().size(), viewer->imgView->fittedRect().size());
    EXPECT_EQ(viewer->imgView->toolTip(), QStringLiteral("더블 클릭 하면 화면이 닫힙니다."));
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(folder(), before);
    EXPECT_TRUE(namedForScreenReaders(viewer));

    // A double click closes it.
    QTest::mouseDClick(viewer->imgView, Qt::LeftButton);
    EXPECT_FALSE(viewer->isVisible());
}

TEST_F(ImageViewTest, APackedScanIsReadFromItsArchiveWithoutWritingTheFolder)
{
    // Another prescription's scan in the same archive, and an entry that
    // would leave the folder: neither lands anywhere.
    writePacked({entry(kSerial + QStringLiteral(".Jpg"), page(QColor(255, 220, 180))),
                 entry(QStringLiteral("20260315000009.Jpg"), page(Qt::black)),
                 entry(QStringLiteral("../escape.Jpg"), page(Qt::black))});
    // The snapshot is taken after the archive is written, so any difference afterwards comes from
    // the viewer.
    const QStringList before = folder();
    open();
    EXPECT_TRUE(near(shownColour(), QColor(255, 220, 180)));
    EXPECT_TRUE(messages.requests().isEmpty());
    EXPECT_EQ(folder(), before);
    // The relative entry would resolve one level up, into the Image folder itself.
    EXPECT_FALSE(QFile::exists(drive.path(QStringLiteral("ZORN_PREOCR/Image/escape.Jpg"))));
}

TEST_F(ImageViewTest, WithBothThePackedScanIsShownAndThePlainOneIsLeftAlone)
{
    const QByteArray plain = page(QColor(200, 230, 255));
    writePlain(plain);
    writePacked({entry(kSerial + QStringLiteral(".Jpg"), page(QColor(255, 220, 180)))});
    const QStringList before = folder();
    open();
    // With both files present, the archive's page wins over the plain file of the same serial.
    EXPECT_TRUE(near(shownColour(), QColor(255, 220, 180)));
    EXPECT_EQ(folder(), before);
    EXPECT_EQ(drive.readFile(kFolder + kSerial + QStringLiteral(".Jpg")), plain);

    // An archive that does not unpack (the password is not the scanner's):
    // its message, then the plain scan of the same name.
    writeKeys("not-the-password");
    open();
    // The first open recorded nothing, so this single text is the failure message alone.
    EXPECT_EQ(messages.texts(), QStringList{kFailed});
    EXPECT_TRUE(near(shownColour(), QColor(200, 230, 255)));
    EXPECT_EQ(folder(), before);
}

TEST_F(ImageViewTest, WithoutAScanTheViewerSaysSoAndStaysEmpty)
{
    struct Case
    {
        QString serial;
        QString date;
    };
    // Every case must yield exactly one error message and leave an empty but visible viewer.
    const Case cases[] = {
        {kSerial, kDay},                                                // no file
        {QStringLiteral("20260101000001"), QStringLiteral("20260101")}, // no date folder
        {QStringLiteral("..\\20260315000001"), kDay},                   // not a serial
        {kSerial, QStringLiteral("2026031")},                           // not a date
        {QString(), QString()},                                         // no selection
    };
    // A scan for a different serial keeps the folder from being empty.
    writePlain(page(Qt::white), QStringLiteral("20260315000002"));
    // A directory named like kSerial's archive must not be taken for a scan.
    QDir().mkpath(drive.path(QStringLiteral("ZORN_PREOCR/Image/20260315/20260315000001.Jp_")));
    for (const Case &c : cases) {
        // The presenter is cleared each round because the size check expects exactly one request.
        messages.clear();
        select(c.serial, c.date);
        Tfrm_ImageView *viewer = open();
        ASSERT_EQ(messages.requests().size(), 1) << c.serial.toStdString();
        const MessageRequest &shown = messages.requests().first();
        EXPECT_EQ(shown.kind, MessageRequest::Kind::Plain);
        EXPECT_EQ(shown.text, kNoImage);
        EXPECT_EQ(shown.caption, QStringLiteral("확인"));
        EXPECT_EQ(shown.icon, int(MessageRequest::Icon::Error));
        EXPECT_TRUE(viewer->isVisible());
        EXPECT_TRUE(viewer->imgView->isEmpty());
    }
}

TEST_F(ImageViewTest, OpeningAgainReplacesTheWindowWithTheNewSelectionsScan)
{
    writePlain(page(QColor(200, 230, 255)));
    writePlain(page(QColor(190, 255, 190)), QStringLiteral("20260315000002"));
    // The QPointer becomes null when the first window is deleted, which shows that opening again
    // replaced it.
    QPointer<Tfrm_ImageView> first = open();
    select(QStringLiteral("20260315000002"), kDay);
    Tfrm_ImageView *second = open();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(near(shownColour(), QColor(190, 255, 190)));
    // A file that is no picture leaves the viewer empty, without a message.
    ASSERT_TRUE(drive.writeFile(kFolder + QStringLiteral("20260315000002.Jpg"), "not a picture"));
    second = open();
    EXPECT_TRUE(second->imgView->isEmpty());
    // None of the three opens, including the one on a broken file, produced a message.
    EXPECT_TRUE(messages.requests().isEmpty());
}

TEST_F(ImageViewTest, PlaceAndSizeComeFromTheKeysRelativeToTheBar)
{
    writePlain(page(Qt::white));
    bar.move(100, 50);
    // Nothing stored: the default size, centred on the screen.
    Tfrm_ImageView *viewer = open();
    // 480 x 674 is the default size used when nothing is stored.
    EXPECT_EQ(viewer->size(), QSize(480, 674));
    EXPECT_EQ(viewer->frameGeometry().center(),
              QGuiApplication::primaryScreen()->availableGeometry().center());

    // Closing stores the place relative to the bar and the size.
    viewer->move(400, 150);
    viewer->resize(600, 700);
    viewer->close();
    const IniFile stored(drive.path(kSettings));
    const QString section = QStringLiteral("FormSetting");
    EXPECT_EQ(stored.readInteger(section, QStringLiteral("frm_ImageView_L"), -99), 300);
    EXPECT_EQ(stored.readInteger(section, QStringLiteral("frm_ImageView_T"), -99), 100);
    EXPECT_EQ(stored.readInteger(section, QStringLiteral("frm_ImageView_W"), -99), 600);
    EXPECT_EQ(stored.readInteger(section, QStringLiteral("frm_ImageView_H"), -99), 700);

    // After the bar moves, the stored offsets are added to its new place: 120 + 300 = 420 and 60 +
    // 100 = 160.
    bar.move(120, 60);
    viewer = open();
    EXPECT_EQ(viewer->frameGeometry().topLeft(), QPoint(420, 160));
    EXPECT_EQ(viewer->size(), QSize(600, 700));

    // A stored size of 0 gives the default size at the stored place.
    viewer->hide();
    // W=0 discards both stored dimensions, even H=500, while the place still applies: 10 + 120 =
    // 130 and 0 + 60 = 60.
    ASSERT_TRUE(drive.writeFile(kSettings,
                                "[FormSetting]\r\nfrm_ImageView_L=10\r\nfrm_ImageView_T=0\r\n"
                                "frm_ImageView_W=0\r\nfrm_ImageView_H=500\r\n"));
    viewer = open();
    EXPECT_EQ(viewer->frameGeometry().topLeft(), QPoint(130, 60));
    EXPECT_EQ(viewer->size(), QSize(480, 674));
}

TEST(JpegView, ALargeScanIsDecodedAtTheScaleThatCoversTheFittedSize)
{
    JpegView view;
    view.resize(480, 674);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(view.setJpeg(page(QColor(240, 240, 200), QSize(4000, 3000))));
    // 4000 x 3000 fitted into 480 x 674: 480 x 360, covered by 1/8 (500 x 375).
    EXPECT_EQ(view.fittedRect(), QRect(0, 157, 480, 360));
    EXPECT_EQ(view.shownImage().size(), QSize(480, 360));
    // Comparing num * 8 with denom checks for a ratio of 1/8 without assuming the fraction is
    // reduced.
    EXPECT_EQ(view.decodedScale().num * 8, view.decodedScale().denom);
    // Same 4:3 shape, so the fitted rectangle fills the view. 1/2 gives 2000 x 1500, which covers
    // 1600 x 1200; 1/4 would give only 1000 x 750.
    view.resize(1600, 1200);
    EXPECT_EQ(view.shownImage().size(), QSize(1600, 1200));
    EXPECT_EQ(view.decodedScale().num * 2, view.decodedScale().denom); // 2000 x 1500
}

} // namespace
