/*
 * Tests AnsiText's byte-based cutting and the loading of the host INI into the global TVxPersonSet
 * and TVxPrtDrvINI records. Each fixture test writes RT4400V6/RT4400V6.INI to a temporary drive in
 * windows-949 with CR LF. It then calls LoadHostIniSettings, and LoadHostPrinterSettings where
 * printer keys matter. TVxPersonSet.HostDir gives the loaders the folder to read. The records
 * persist between loads, so SetUp and TearDown clear them, and tests load twice to see what a
 * second load keeps and what it resets.
 */
#include "core/VxPersonSet.h"
#include "core/VxPrtDrvINI.h"
#include "core/host/AnsiText.h"
#include "core/host/HostIniSettings.h"
#include "core/platform/CodePage.h"

#include "support/TempDrive.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// A host INI laid out as the host suite writes it: windows-949, CR LF.
QByteArray hostIni(const QStringList &lines)
{
    // The last line also ends in CR LF, and the text is encoded to windows-949 bytes.
    return CodePage::toWindows949(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

class HostIniSettingsTest : public TempDriveTest
{
protected:
    void SetUp() override
    {
        // The records are globals, so values from an earlier test would otherwise leak in.
        TVxPersonSet.clear();
        TVxPrtDrvINI.clear();
        // HostDir is the Windows folder the loaders read the INI from; clearing it, as the last
        // test does, makes them read nothing.
        TVxPersonSet.HostDir = QStringLiteral("C:\\RT4400V6");
    }
    void TearDown() override
    {
        TVxPersonSet.clear();
        TVxPrtDrvINI.clear();
        TVxPersonSet.HostDir.clear();
    }

    void writeHostIni(const QStringList &lines)
    {
        ASSERT_TRUE(drive.writeFile(QStringLiteral("RT4400V6/RT4400V6.INI"), hostIni(lines)));
    }

    // With a host INI in place, the printer loader is expected to report success.
    static void loadBoth()
    {
        LoadHostIniSettings();
        EXPECT_TRUE(LoadHostPrinterSettings());
    }
};

TEST(AnsiText, CutsAtCharacterBoundariesOfTheCodePage)
{
    struct Case { QString text; int bytes; QString expected; };
    // Each Hangul syllable takes two bytes, so a limit of 3 keeps "가" and drops the half
    // character. "1가" at 2 bytes keeps only "1". Thai ก is not in the code page and becomes a
    // one-byte '?'. The euro sign does not fit in one byte.
    const Case cases[] = {
        {QStringLiteral("10"), 1, QStringLiteral("1")},
        {QStringLiteral("가나"), 2, QStringLiteral("가")},
        {QStringLiteral("가나"), 3, QStringLiteral("가")},
        {QStringLiteral("1가"), 2, QStringLiteral("1")},
        {QStringLiteral("가"), 1, QString()},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("ab가"), 10, QStringLiteral("ab가")},
        // A character the code page lacks is a single '?'.
        {QStringLiteral("กx"), 1, QStringLiteral("?")},
        {QStringLiteral("€"), 1, QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AnsiText::left(c.text, c.bytes), c.expected) << c.text.toStdString() << " " << c.bytes;
    // Three Hangul syllables at two bytes each, plus two ASCII bytes, make 8.
    EXPECT_EQ(AnsiText::byteLength(QStringLiteral("홍길동ab")), 8);
}

TEST(HostIniRecord, EachKeyNamesOneField)
{
    for (const HostIniRecord *record : {static_cast<const HostIniRecord *>(&TVxPersonSet),
                                        static_cast<const HostIniRecord *>(&TVxPrtDrvINI)}) {
        QSet<QString> names;
        for (const HostIniKey &key : record->keys()) {
            // Names are case-folded, so keys that differ only in letter case count as duplicates.
            const QString name = key.key.toString().toCaseFolded();
            EXPECT_FALSE(names.contains(name)) << name.toStdString();
            names.insert(name);
        }
    }
    // Pins the key counts, so adding or dropping a key must update these numbers.
    EXPECT_EQ(TVxPersonSet.keys().size(), 165u);
    EXPECT_EQ(TVxPrtDrvINI.keys().size(), 34u);
}

TEST_F(HostIniSettingsTest, MissingKeysTakeTheBuiltInDefaults)
{
    writeHostIni({QStringLiteral("[개인별 설정내용]"), QStringLiteral("EP=1")});
    loadBoth();

    // Only EP comes from the file; every other value here is a built-in default, and some defaults
    // are empty.
    EXPECT_EQ(TVxPersonSet.text(u"EP"), QStringLiteral("1"));
    EXPECT_EQ(TVxPersonSet.text(u"기본출력형태"), QString());
    EXPECT_EQ(TVxPersonSet.text(u"과거조제록검색기간"), QStringLiteral("6"));
    EXPECT_EQ(TVxPersonSet.text(u"KT다중바코드 단말기PORT"), QStringLiteral("COM01"));
    EXPECT_EQ(TVxPersonSet.text(u"다중바코드 단말기속도"), QStringLiteral("br115200"));
    EXPECT_EQ(TVxPersonSet.text(u"빠른실행_07"), QStringLiteral("현금/카드 승인관리"));
    EXPECT_EQ(TVxPersonSet.text(u"빠른실행_08"), QString());
    EXPECT_FALSE(TVxPersonSet.boolean(u"적정재고 부족알림"));
    EXPECT_EQ(TVxPersonSet.integer(u"적정재고 부족알림수준"), 50);
    EXPECT_EQ(TVxPersonSet.integer(u"MZRPLUS_복약안내문출력주의사항줄번호"), 5);
    EXPECT_TRUE(TVxPersonSet.text(u"MZRPLUS_검토내용").startsWith(QStringLiteral("환자의 처방전을 검토한 결과")));
    EXPECT_EQ(TVxPersonSet.text(u"KICC_IP"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(TVxPersonSet.text(u"SMART카드포트번호"), QStringLiteral("5801"));
    EXPECT_EQ(TVxPersonSet.text(u"데이타 백업숫자"), QStringLiteral("15개"));
    EXPECT_EQ(TVxPersonSet.text(u"BACKUPDIR"), QStringLiteral("C:\\RT4400V6\\DATA_BACKUP"));
    EXPECT_EQ(TVxPersonSet.text(u"BACKUPSUNC"), QStringLiteral("0"));
    EXPECT_EQ(TVxPersonSet.text(u"OCR이미지저장위치"), QStringLiteral("C:\\ZORN_PREOCR\\Image"));

    // Without [라벨프린터출력]: "1" for the default-usage, sheet-count and
    // dedicated-form keys of both profiles, "0" for the rest.
    const QStringList ones = {"라벨기본용법출력", "라벨기본용법출력_1", "라벨용지출력장수",
                              "라벨용지출력장수_1", "요르빅전용양식", "요르빅전용양식_1"};
    // Counts the keys in the label section and checks each one's default.
    int labelKeys = 0;
    for (const HostIniKey &key : TVxPrtDrvINI.keys()) {
        if (key.section != HostIniKeys::kLabelSection)
            continue;
        ++labelKeys;
        const QString name = key.key.toString();
        EXPECT_EQ(TVxPrtDrvINI.text(key.key), ones.contains(name) ? QStringLiteral("1") : QStringLiteral("0"))
            << name.toStdString();
    }
    // 28 label keys across both profiles.
    EXPECT_EQ(labelKeys, 28);
    // Printer names have no default and stay empty in both records.
    for (QStringView printer : HostIniKeys::kPrinterNames) {
        EXPECT_EQ(TVxPersonSet.text(printer), QString());
        EXPECT_EQ(TVxPrtDrvINI.text(printer), QString());
    }
}

TEST_F(HostIniSettingsTest, ValuesAreCutToTheirCapacityAndConverted)
{
    writeHostIni({
        QStringLiteral("[개인별 설정내용]"),
        QStringLiteral("EP=10"),                      // flag: one character
        QStringLiteral("POS시스템설정=가나"),          // 2 bytes: one Hangul character
        QStringLiteral("처방전유효기간=1가"),          // 2 bytes: the Hangul one does not fit
        QStringLiteral("기본출력형태=가"),             // 1 byte: nothing fits
        QStringLiteral("SMART카드주소=192.168.100.200:9"),
        QStringLiteral("POS시리얼포트=포트 이름이 아주 긴 텍스트"),
        QStringLiteral("KICC_IP=10.20.30.40.50.60.70"),
        QStringLiteral("적정재고 부족알림=2"),
        QStringLiteral("적정재고 부족알림수준=많이"),
        QStringLiteral("MZRPLUS_복약안내문출력주의사항줄번호= 7 "),
        QStringLiteral("[백업파일폴더]"),
        QStringLiteral("데이타 백업숫자=20"),
        QStringLiteral("BACKUPDIR=E:\\백업"),
    });
    LoadHostIniSettings();

    // EP holds one character, so "10" becomes "1".
    EXPECT_EQ(TVxPersonSet.text(u"EP"), QStringLiteral("1"));
    EXPECT_EQ(TVxPersonSet.text(u"POS시스템설정"), QStringLiteral("가"));
    EXPECT_EQ(TVxPersonSet.text(u"처방전유효기간"), QStringLiteral("1"));
    EXPECT_EQ(TVxPersonSet.text(u"기본출력형태"), QString());
    EXPECT_EQ(TVxPersonSet.text(u"SMART카드주소"), QStringLiteral("192.168.100.200"));
    // These two fields have room for their whole values.
    EXPECT_EQ(TVxPersonSet.text(u"POS시리얼포트"), QStringLiteral("포트 이름이 아주 긴 텍스트"));
    EXPECT_EQ(TVxPersonSet.text(u"KICC_IP"), QStringLiteral("10.20.30.40.50.60.70"));
    // "2" reads as true, while "예" below reads as false.
    EXPECT_TRUE(TVxPersonSet.boolean(u"적정재고 부족알림"));
    // A value that is not a number falls back to the default, 50.
    EXPECT_EQ(TVxPersonSet.integer(u"적정재고 부족알림수준"), 50);
    // Surrounding spaces are ignored, so " 7 " reads as 7.
    EXPECT_EQ(TVxPersonSet.integer(u"MZRPLUS_복약안내문출력주의사항줄번호"), 7);
    // Keys under [백업파일폴더] are read too and replace the default "15개".
    EXPECT_EQ(TVxPersonSet.text(u"데이타 백업숫자"), QStringLiteral("20"));
    EXPECT_EQ(TVxPersonSet.text(u"BACKUPDIR"), QStringLiteral("E:\\백업"));

    writeHostIni({QStringLiteral("[개인별 설정내용]"), QStringLiteral("적정재고 부족알림=예")});
    LoadHostIniSettings();
    EXPECT_FALSE(TVxPersonSet.boolean(u"적정재고 부족알림"));
}

TEST_F(HostIniSettingsTest, SecondLoadKeepsValuesWithoutDefaultAndRestoresDefaults)
{
    writeHostIni({
        QStringLiteral("[개인별 설정내용]"),
        QStringLiteral("고객 입력방식=2"),
        QStringLiteral("빠른실행_09=약품검색"),
        QStringLiteral("과거조제록검색기간=3"),
        QStringLiteral("빠른실행_01=고객"),
        QStringLiteral("[출력프린터설정]"),
        QStringLiteral("라벨출력=Label A"),
        QStringLiteral("영수증상하조절=5"),
        QStringLiteral("[라벨프린터출력]"),
        QStringLiteral("라벨용지출력장수=3"),
        QStringLiteral("라벨출력위치_X=12"),
    });
    // The first load sets values without defaults, values with defaults, a printer name and label
    // settings.
    loadBoth();
    EXPECT_EQ(TVxPersonSet.text(u"과거조제록검색기간"), QStringLiteral("3"));
    EXPECT_EQ(TVxPrtDrvINI.text(u"라벨용지출력장수"), QStringLiteral("3"));

    writeHostIni({QStringLiteral("[개인별 설정내용]"), QStringLiteral("EP=1")});
    // On the second load, keys without a default keep their earlier values. Keys with a default go
    // back to it, for example 과거조제록검색기간 from 3 back to 6 and 라벨용지출력장수 from 3 back to 1.
    loadBoth();
    EXPECT_EQ(TVxPersonSet.text(u"고객 입력방식"), QStringLiteral("2"));
    EXPECT_EQ(TVxPersonSet.text(u"빠른실행_09"), QStringLiteral("약품검색"));
    // 영수증상하조절 sits under [출력프린터설정] and reaches TVxPersonSet only through loadBoth, that is,
    // through the printer loader.
    EXPECT_EQ(TVxPersonSet.text(u"영수증상하조절"), QStringLiteral("5"));
    EXPECT_EQ(TVxPersonSet.text(u"과거조제록검색기간"), QStringLiteral("6"));
    EXPECT_EQ(TVxPersonSet.text(u"빠른실행_01"), QStringLiteral("처방조제"));
    EXPECT_EQ(TVxPrtDrvINI.text(u"라벨용지출력장수"), QStringLiteral("1"));
    EXPECT_EQ(TVxPrtDrvINI.text(u"라벨출력위치_X"), QStringLiteral("0"));
    // A printer key missing from the file leaves the previous name in both.
    EXPECT_EQ(TVxPersonSet.text(u"라벨출력"), QStringLiteral("Label A"));
    EXPECT_EQ(TVxPrtDrvINI.text(u"라벨출력"), QStringLiteral("Label A"));
}

TEST_F(HostIniSettingsTest, PrinterNamesMissingAtTheFirstReadTakeThePrinterRecords)
{
    // The printer record already names an envelope printer, and the person record holds a
    // different, older name.
    TVxPrtDrvINI.setValue(u"봉투출력", QStringLiteral("Envelope"));
    TVxPersonSet.setValue(u"봉투출력", QStringLiteral("Old"));
    writeHostIni({QStringLiteral("[출력프린터설정]"), QStringLiteral("영수증출력=Receipt")});
    LoadHostIniSettings();
    // The file lacks 봉투출력, so the name is taken from TVxPrtDrvINI and replaces "Old".
    EXPECT_EQ(TVxPersonSet.text(u"봉투출력"), QStringLiteral("Envelope"));
    EXPECT_EQ(TVxPersonSet.text(u"영수증출력"), QStringLiteral("Receipt"));
    // A name read from the file goes only into TVxPersonSet, not into the printer record.
    EXPECT_EQ(TVxPrtDrvINI.text(u"영수증출력"), QString());
    // [출력프린터설정] flags are the printer loader's.
    EXPECT_EQ(TVxPersonSet.text(u"영수증상하조절"), QString());
}

TEST_F(HostIniSettingsTest, ScanImageFolderRule)
{
    struct Case { QString ocr; std::optional<QString> folder; QString expected; };
    // With OCR set to "1" or "2", the folder gets a trailing backslash, and a missing or empty
    // folder becomes the default folder with a backslash. With "0", the folder is kept as written,
    // and a missing one becomes the default without a backslash. An empty OCR value with an empty
    // folder stays empty.
    const Case cases[] = {
        {QStringLiteral("1"), QStringLiteral("D:\\Scan"), QStringLiteral("D:\\Scan\\")},
        {QStringLiteral("1"), QStringLiteral("D:\\Scan\\"), QStringLiteral("D:\\Scan\\")},
        {QStringLiteral("1"), QString(), QStringLiteral("C:\\ZORN_PREOCR\\Image\\")},
        {QStringLiteral("1"), std::nullopt, QStringLiteral("C:\\ZORN_PREOCR\\Image\\")},
        {QStringLiteral("2"), QStringLiteral("E:\\스캔"), QStringLiteral("E:\\스캔\\")},
        {QStringLiteral("0"), std::nullopt, QStringLiteral("C:\\ZORN_PREOCR\\Image")},
        {QStringLiteral("0"), QStringLiteral("D:\\Scan"), QStringLiteral("D:\\Scan")},
        {QString(), QString(), QString()},
    };
    for (const Case &c : cases) {
        QStringList lines = {QStringLiteral("[개인별 설정내용]"), QStringLiteral("OCR입력시스템=") + c.ocr};
        if (c.folder)
            lines << QStringLiteral("OCR이미지저장위치=") + *c.folder;
        writeHostIni(lines);
        LoadHostIniSettings();
        EXPECT_EQ(TVxPersonSet.text(u"OCR이미지저장위치"), c.expected)
            << c.ocr.toStdString() << " " << c.folder.value_or(QStringLiteral("<missing>")).toStdString();
    }
}

TEST_F(HostIniSettingsTest, MissingFileOrHostFolderReadsNothing)
{
    // No INI has been written yet, so nothing is read and EP keeps 7. Defaults are not applied
    // either, so the folder and label values stay empty.
    TVxPersonSet.setValue(u"EP", QStringLiteral("7"));
    LoadHostIniSettings();
    EXPECT_FALSE(LoadHostPrinterSettings());
    EXPECT_EQ(TVxPersonSet.text(u"EP"), QStringLiteral("7"));
    EXPECT_EQ(TVxPersonSet.text(u"OCR이미지저장위치"), QString());
    EXPECT_EQ(TVxPrtDrvINI.text(u"라벨용지출력장수"), QString());

    writeHostIni({QStringLiteral("[개인별 설정내용]"), QStringLiteral("EP=1")});
    // The file now exists, but with HostDir cleared neither loader finds it.
    TVxPersonSet.HostDir.clear();
    LoadHostIniSettings();
    EXPECT_FALSE(LoadHostPrinterSettings());
    EXPECT_EQ(TVxPersonSet.text(u"EP"), QStringLiteral("7"));
}

} // namespace
