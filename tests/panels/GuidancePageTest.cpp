// The medication-guidance page under the offscreen platform on a small
// fixture of host rows: the sheet of a prescription of several drugs with
// their pictograms and guidance texts, a drug without pictograms, an
// external drug's dosage, values with '<', '&' and quotes, the pictogram
// files, a drug line with nothing to show, and the print to a PDF file
// through the print seam with its page count, header and footer; no line of
// the sheet drawn over by the next, on screen and on the printed page.
#include "PanelDriveTest.h"
#include "PeriodBar.h"

#include "core/Unit_Const.h"
#include "core/ui/QtTranslations.h"
#include "panels/GuidancePrinter.h"
#include "panels/frm_TakeMedi.h"
#include "standins/host/DemoPictograms.h"
#include "support/AccessibleNames.h"
#include "support/FakeClock.h"
#include "support/PrescriptionRows.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogPresenter.h"
#include "support/ScriptedMessagePresenter.h"
#include "support/ToolRun.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QTextLayout>
#include <QTextTable>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

const QString kFolder = QStringLiteral("RT4400V6/Contents/TolvanePlus/ImgClip/Temp/");

// The cell of the table a block stands in (none outside tables).
QPair<const QTextTable *, int> cellOf(const QTextBlock &block)
{
    const QTextCursor at(block);
    const auto *table = qobject_cast<const QTextTable *>(at.currentFrame());
    if (!table)
        return {nullptr, -1};
    const QTextTableCell cell = table->cellAt(block.position());
    return {table, cell.row() * table->columns() + cell.column()};
}

// What of the laid-out sheet lies over what: for every name line ("● ..."),
// where its glyphs reach (from its lines' baselines and the glyph extents
// of each font in it, on the device the document is laid out for) against
// its own block and the blocks before and after it; and every block of a
// table cell whose rectangle reaches into the next block of that cell.
// One line each; empty when nothing overlaps.
QString overlaps(const QTextDocument &document)
{
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    QPaintDevice *device = layout->paintDevice();
    const auto metrics = [device](const QFont &font) {
        return device ? QFontMetricsF(font, device) : QFontMetricsF(font);
    };
    const auto describe = [](const QTextBlock &block, const QRectF &rect) {
        return QStringLiteral("\"%1\" %2..%3")
            .arg(block.text().left(20))
            .arg(rect.top(), 0, 'f', 2)
            .arg(rect.bottom(), 0, 'f', 2);
    };
    QStringList found;
    int names = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF rect = layout->blockBoundingRect(block);
        const QTextBlock next = block.next();
        if (next.isValid() && cellOf(next) == cellOf(block) && cellOf(block).first) {
            const QRectF nextRect = layout->blockBoundingRect(next);
            if (rect.bottom() > nextRect.top() + 0.01)
                found << QStringLiteral("block %1 reaches into %2")
                             .arg(describe(block, rect), describe(next, nextRect));
        }
        if (!block.text().startsWith(QStringLiteral("●")))
            continue;
        ++names;
        // The glyphs' extent, line by line.
        qreal top = rect.bottom();
        qreal bottom = rect.top();
        const QTextLayout *lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const qreal baseline = rect.top() + line.y() + line.ascent();
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                const int from = qMax(fragment.position(), block.position() + line.textStart());
                const int to = qMin(fragment.position() + fragment.length(),
                                    block.position() + line.textStart() + line.textLength());
                if (from >= to)
                    continue;
                const QString text = fragment.text().mid(from - fragment.position(), to - from);
                const QRectF glyphs = metrics(fragment.charFormat().font()).boundingRect(text);
                top = qMin(top, baseline + glyphs.top());
                bottom = qMax(bottom, baseline + glyphs.bottom());
            }
        }
        const QRectF before = layout->blockBoundingRect(block.previous());
        const QRectF after = layout->blockBoundingRect(next);
        const QString glyphs = QStringLiteral("the glyphs of \"%1\" (%2..%3)")
                                   .arg(block.text())
                                   .arg(top, 0, 'f', 2)
                                   .arg(bottom, 0, 'f', 2);
        if (top < rect.top() - 0.01 || bottom > rect.bottom() + 0.01)
            found << glyphs + QStringLiteral(" leave their block ") + describe(block, rect);
        if (top < before.bottom() - 0.01)
            found << glyphs + QStringLiteral(" reach into ") + describe(block.previous(), before);
        if (bottom > after.top() + 0.01)
            found << glyphs + QStringLiteral(" reach into ") + describe(next, after);
    }
    if (names == 0)
        found << QStringLiteral("no name line");
    return found.join(QLatin1Char('\n'));
}

class GuidancePageTest : public PanelDriveTest
{
protected:
    void SetUp() override
    {
        PanelDriveTest::SetUp();
        TSelectedInfo = {};
        TPharmSetting = {};
        TPharmSetting.NAME = QStringLiteral("새봄&<약국>");
        TPharmSetting.TEL = QStringLiteral("02-123-4567");
        rows().exec(QStringLiteral("INSERT INTO RT_BASE.CD_PERSON (CUSCODE, CUSACT, PANAME, PANUM) VALUES"
                                   " ('C1', '1', 'x', ''), ('C2', '1', 'x', ''), ('C9', '0', 'x', '')"));
        // Five pictogram codes of which the first three count; the second
        // has no picture.
        picture("PA", 0);
        picture("PC", 1);
        picture("PD", 2);
        picture("PF", 3);
        for (int seq = 1; seq <= 5; ++seq) {
            const char *codes[] = {"PA", "PB", "PC", "PD", "PE"};
            rows().exec(
                QStringLiteral(
                    "INSERT INTO RT_DRUG.CD_PICTOGRAM_SUB (MZR_CODE, PIC_CODE, SEQ) VALUES ('G1', ?, ?)"),
                {QString::fromLatin1(codes[seq - 1]), seq});
        }
        rows().exec(QStringLiteral(
            "INSERT INTO RT_DRUG.CD_PICTOGRAM_SUB (MZR_CODE, PIC_CODE, SEQ) VALUES ('G2', 'PF', 1)"));
        drug("D1", "타이레놀<정>500mg", "G1", "500mg", "mg");
        drug("D2", "연고 \"A&B\"", " ", "20g튜브/개", "20g");
        drug("D3", "소화제", "G2", "1정", "1");
        drug("D4", "", "", "", "");
        guidance("D1", "해열 & 진통\r\n<두통>에 씁니다", "1일 3회\r\n\r\n식후 30분", "실온 보관\r\n");
        guidance("D3", "", "식후", "");
    }
    void TearDown() override
    {
        delete frm_TakeMedi.data();
        TSelectedInfo = {};
        TPharmSetting = {};
        PanelDriveTest::TearDown();
    }

    PrescriptionRows rows() { return PrescriptionRows(database()); }
    void picture(const char *code, int shape)
    {
        rows().exec(QStringLiteral("INSERT INTO RT_DRUG.CD_PICTOGRAM (PIC_CODE, PIC_IMG) VALUES (?, ?)"),
                    {QString::fromLatin1(code), DemoPictograms::jpeg(shape)});
    }
    void drug(const char *code, const char *name, const char *group, const char *strength, const char *unit)
    {
        rows().exec(QStringLiteral(
                        "INSERT INTO RT_DRUG.CD_ETCGOODS (DRUGCODE, ETCNAME, MZR_CODE, EFFCTNAME, EFFCTUNIT)"
                        " VALUES (?, ?, ?, ?, ?)"),
                    {QString::fromLatin1(code), QString::fromUtf8(name), QString::fromLatin1(group),
                     QString::fromUtf8(strength), QString::fromUtf8(unit)});
    }
    void guidance(const char *code, const QString &efficacy, const QString &directions,
                  const QString &storage)
    {
        rows().exec(
            QStringLiteral(
                "INSERT INTO RT_DRUG.CD_MC (DRUGCODE, INDIC_MEDI, GEN_MEDI, SAVE_MEDI) VALUES (?, ?, ?, ?)"),
            {QString::fromLatin1(code), efficacy, directions, storage});
    }
    void prescription(const QString &serial, const QString &cuscode, const QString &name,
                      const QString &panum)
    {
        rows().exec(QStringLiteral("INSERT INTO RT_PRES.PS_MAIN (PRESERIAL, INDATE, CUSCODE, PANAME, PANUM)"
                                   " VALUES (?, '20260315', ?, ?, ?)"),
                    {serial, cuscode, name, panum});
    }
    void line(const QString &serial, int number, const char *code, const QVariant &quan, double times,
              double days, const char *inout)
    {
        rows().exec(
            QStringLiteral(
                "INSERT INTO RT_PRES.PS_SUB_PHARM (PRESERIAL, SUB_SERIAL, DRUGCODE, QUAN, QUAN_TIME,"
                " DAYS, INOUT_GUBUN) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {serial, number, QString::fromLatin1(code), quan, times, days, QString::fromLatin1(inout)});
    }

    // The panel opened for the prescription.
    Tfrm_TakeMedi *open(const QString &serial)
    {
        TSelectedInfo.PRESERIAL = serial;
        FormOpen_TakeMedi();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(frm_TakeMedi));
        return frm_TakeMedi;
    }
    QString shownText() const { return frm_TakeMedi->embdwbWEB_MZR->toPlainText(); }
    // The image sources of the page, in order.
    QStringList images() const
    {
        QStringList names;
        const QTextDocument *document = frm_TakeMedi->embdwbWEB_MZR->document();
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat())
                    names << format.toImageFormat().name();
            }
        }
        return names;
    }
    QStringList pictogramFiles() const
    {
        return QDir(drive.path(kFolder)).entryList(QDir::Files, QDir::Name);
    }

    // The text pdftotext reads from the file, page by page (form feeds),
    // without the blanks, which it does not place reliably between Hangul
    // (nor name: some come as control characters).
    static QString pdfText(const QString &pdf)
    {
        const ToolRun run =
            runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_EQ(run.exitCode, 0) << "pdftotext (poppler-utils) is needed: " << run.err.toStdString();
        return squeezed(run.out);
    }
    static QString squeezed(QString text)
    {
        static const QRegularExpression blanks(QStringLiteral("[ \\x01-\\x0b\\x0d-\\x1f]+"));
        // Its Hangul may come as separate jamo.
        return text.remove(blanks).normalized(QString::NormalizationForm_C);
    }
    static int pdfPages(const QString &pdf)
    {
        const ToolRun run = runTool(QStringLiteral("pdfinfo"), {pdf});
        EXPECT_EQ(run.exitCode, 0) << "pdfinfo (poppler-utils) is needed: " << run.err.toStdString();
        for (const QString &l : run.out.split(QLatin1Char('\n'))) {
            if (l.startsWith(QLatin1String("Pages:")))
                return l.mid(6).trimmed().toInt();
        }
        return -1;
    }

    FakeClock clock{QDateTime(QDate(2026, 3, 15), QTime(11, 30))};
    PeriodBar bar{QDate(2026, 3, 15)};
    ScriptedMessagePresenter messages;
    ScriptedDialogPresenter dialogs;
};

TEST_F(GuidancePageTest, TheSheetShowsEveryDrugWithItsPictogramsAndTextsAndEscapesEveryValue)
{
    const QString serial = QStringLiteral("20260315000001");
    prescription(serial, QStringLiteral("C1"), QStringLiteral("홍<길>&\"동\""),
                 QStringLiteral("9001011234567"));
    line(serial, 1, "D1", 1, 3, 5, "0");
    line(serial, 2, "D3", 2, 2, 3, "0");
    line(serial, 3, "D2", 0.5, 1, 1, "1");
    // Files an earlier build left, and files that are not the page's.
    ASSERT_TRUE(drive.writeFile(kFolder + QStringLiteral("Pito_99.Jpg"), "old"));
    ASSERT_TRUE(drive.writeFile(kFolder + QStringLiteral("scan.Jpg"), "other"));
    ASSERT_TRUE(drive.writeFile(QStringLiteral("RT4400V6/Contents/TolvanePlus/logo.Jpg"), "program's"));

    Tfrm_TakeMedi *page = open(serial);
    EXPECT_EQ(page->windowTitle(), QStringLiteral("복약지도"));
    EXPECT_EQ(page->frameGeometry(), QRect(200, 200, 457, 627));
    const QString text = shownText();
    for (const char *expected :
         {"복약 안내문", "환자성명 : 홍<길>&\"동\"(남/36세)", "조제일자 : 2026.03.15",
          "본 복약안내문은 참고용으로", "● 타이레놀<정>500mg ········· 1일3회/5일",
          "1. 이 약은 무슨 약입니까?", "해열 & 진통", "<두통>에 씁니다", "2. 이 약은 어떻게 복용해야 하나요?",
          "식후 30분", "◆ 이 약은 어떻게 보관해야 하나요?", "실온 보관", "소화제 ········· 1일2회/3일",
          "연고 \"A&B\" ········· .5튜브", "새봄&<약국>", "Tel.", "02-123-4567"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
    // In drug-line order; the directions keep their empty line.
    EXPECT_LT(text.indexOf(QStringLiteral("타이레놀")), text.indexOf(QStringLiteral("소화제")));
    EXPECT_LT(text.indexOf(QStringLiteral("소화제")), text.indexOf(QStringLiteral("연고")));
    EXPECT_TRUE(text.contains(QStringLiteral("1일 3회\n   \n   식후 30분")));
    EXPECT_FALSE(page->MEM_Html_Total.contains(QStringLiteral("<정>")));
    EXPECT_FALSE(page->MEM_Html_Total.contains(QStringLiteral("(약품명입력)")));
    // The external drug has neither pictograms nor texts; 소화제 has only directions.
    EXPECT_EQ(text.count(QStringLiteral("1. 이 약은 무슨 약입니까?")), 1);
    EXPECT_EQ(text.count(QStringLiteral("2. 이 약은 어떻게 복용해야 하나요?")), 2);

    // The pictograms: the first three codes of the first drug, of which the
    // second has no picture, and the one of the second drug; each in the
    // page and written as its file, the earlier build's file gone.
    const QString folder = drive.path(kFolder);
    const QStringList expected = {
        QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("Pito_01.Jpg"))).toString(),
        QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("Pito_03.Jpg"))).toString(),
        QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("Pito_11.Jpg"))).toString()};
    EXPECT_EQ(images(), expected);
    EXPECT_EQ(pictogramFiles(),
              QStringList({QStringLiteral("Pito_01.Jpg"), QStringLiteral("Pito_03.Jpg"),
                           QStringLiteral("Pito_11.Jpg"), QStringLiteral("scan.Jpg")}));
    EXPECT_EQ(drive.readFile(kFolder + QStringLiteral("Pito_03.Jpg")), DemoPictograms::jpeg(1));
    EXPECT_EQ(drive.readFile(QStringLiteral("RT4400V6/Contents/TolvanePlus/logo.Jpg")), "program's");
    const QTextDocument *document = page->embdwbWEB_MZR->document();
    for (const QString &source : expected) {
        const QImage image = document->resource(QTextDocument::ImageResource, QUrl(source)).value<QImage>();
        EXPECT_EQ(image.size(), QSize(118, 200)) << source.toStdString();
    }
    EXPECT_TRUE(namedForScreenReaders(page));
    EXPECT_TRUE(messages.requests().isEmpty());

    // The page as it is shown, to look at.
    EXPECT_TRUE(page->grab().save(QDir::temp().filePath(QStringLiteral("tolvane_guidance_page.png"))));
}

// The name lines are drawn whole: no line of a drug's block, nor the next
// drug's, is drawn over the lower part of a name (descenders, the dosage's
// '/'), on screen at the panel's width and at a width that wraps the names,
// and on the printed page; the blocks stay close together.
TEST_F(GuidancePageTest, NoLineOfTheSheetIsDrawnOverTheNextOnScreenAndInPrint)
{
    const QString serial = QStringLiteral("20260315000008");
    prescription(serial, QStringLiteral("C1"), QStringLiteral("정겹게"), QStringLiteral("9001011234567"));
    drug("D5", "레보세진정5mg", "G2", "5mg", "mg");
    guidance("D5", "알레르기 비염", "1일 1회 취침 전", "습기를 피해 보관");
    line(serial, 1, "D1", 1, 3, 5, "0");
    line(serial, 2, "D5", 1, 1, 7, "0");
    Tfrm_TakeMedi *page = open(serial);
    const QTextDocument *shown = page->embdwbWEB_MZR->document();
    EXPECT_EQ(shownText().count(QStringLiteral("●")), 2);
    EXPECT_EQ(overlaps(*shown), QString()) << "at the width " << shown->textWidth();
    EXPECT_TRUE(page->grab().save(QDir::temp().filePath(QStringLiteral("tolvane_guidance_names.png"))));

    // Close together: from one drug's name to the next only the drug's own
    // lines and a gap of less than a line of the name's size.
    const QAbstractTextDocumentLayout *layout = shown->documentLayout();
    QList<QTextBlock> names;
    for (QTextBlock block = shown->begin(); block.isValid(); block = block.next()) {
        if (block.text().startsWith(QStringLiteral("●")))
            names << block;
    }
    ASSERT_EQ(names.size(), 2);
    const QRectF spacer = layout->blockBoundingRect(names[1].previous());
    const QRectF secondName = layout->blockBoundingRect(names[1]);
    EXPECT_GT(spacer.height(), 0);
    EXPECT_LT(spacer.height(), secondName.height());

    // Narrow enough that each name takes two lines.
    page->resize(200, page->height());
    QCoreApplication::processEvents();
    ASSERT_GT(names[1].layout()->lineCount(), 1);
    EXPECT_EQ(overlaps(*shown), QString()) << "at the width " << shown->textWidth();

    // The printed page: the document as the print lays it out.
    QTemporaryDir out;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out.filePath(QStringLiteral("names.pdf")));
    GuidancePrinter::prepare(&printer, Tfrm_TakeMedi::pageSetup());
    const std::unique_ptr<QTextDocument> printed = GuidancePrinter::printLayout(*shown, &printer);
    ASSERT_EQ(printed->documentLayout()->paintDevice(), &printer);
    EXPECT_EQ(overlaps(*printed), QString()) << "at the width " << printed->pageSize().width();
}

// With Qt's texts in Korean, as the programs start, the page's context menu
// reads Korean: Qt's own entries translated, the page's "인쇄" as it is.
TEST_F(GuidancePageTest, TheContextMenuReadsKoreanBesideThePrint)
{
    ASSERT_EQ(QtTranslations::install().size(), 1);
    const QString serial = QStringLiteral("20260315000009");
    prescription(serial, QStringLiteral("C1"), QStringLiteral("메뉴님"), QStringLiteral("9001011234567"));
    line(serial, 1, "D3", 1, 1, 1, "0");
    Tfrm_TakeMedi *page = open(serial);
    QStringList entries;
    QTimer::singleShot(50, page, [&entries] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (const QAction *action : menu->actions()) {
            if (!action->isSeparator())
                entries << action->text().section(QLatin1Char('\t'), 0, 0);
        }
        menu->close();
    });
    emit page->embdwbWEB_MZR->customContextMenuRequested(QPoint(20, 20));
    qDeleteAll(qApp->findChildren<QTranslator *>(QString(), Qt::FindDirectChildrenOnly));
    EXPECT_EQ(entries,
              QStringList({QStringLiteral("복사(&C)"), QStringLiteral("링크 주소 복사(&L)"),
                           QStringLiteral("모두 선택"), QStringLiteral("인쇄")}));
}

TEST_F(GuidancePageTest, APlaceholderInAValueStaysAsItIs)
{
    const QString serial = QStringLiteral("20260315000002");
    prescription(serial, QStringLiteral("C1"), QStringLiteral("(약국명)POS_X_1"),
                 QStringLiteral("9501012345678"));
    line(serial, 1, "D3", 1, 1, 1, "0");
    open(serial);
    const QString text = shownText();
    EXPECT_TRUE(text.contains(QStringLiteral("환자성명 : (약국명)POS_X_1(여/31세)"))) << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("새봄&<약국>")), 1);
}

TEST_F(GuidancePageTest, TheDosageOfAnExternalLineIsItsProductWithTheUnit)
{
    const QString serial = QStringLiteral("20260315000007");
    prescription(serial, QStringLiteral("C1"), QStringLiteral("연고님"), QStringLiteral("9001011234567"));
    line(serial, 1, "D2", 0.5, 1, 1, "1");                 // ".5": the picture drops the leading zero
    line(serial, 2, "D2", 0, 2, 3, "1");                   // 0: the unit alone
    line(serial, 3, "D2", QString(), 2, 3, "1");           // an empty dose counts as 1
    line(serial, 4, "D2", QStringLiteral("x"), 2, 3, "1"); // so does one that is no number
    line(serial, 5, "D2", 1.25, 2, 1, "1");
    line(serial, 6, "D2", 2, 3, 4, "0"); // internal: times and days
    open(serial);
    QStringList dosages;
    static const QRegularExpression nameLine(QStringLiteral("········· ([^\\n]*)"));
    for (auto it = nameLine.globalMatch(shownText()); it.hasNext();)
        dosages << it.next().captured(1).trimmed();
    EXPECT_EQ(
        dosages,
        QStringList({QStringLiteral(".5튜브"), QStringLiteral("튜브"), QStringLiteral("6튜브"),
                     QStringLiteral("6튜브"), QStringLiteral("2.5튜브"), QStringLiteral("1일3회/4일")}));
}

TEST_F(GuidancePageTest, LinesWithNothingToShowAndPrescriptionsWithoutLines)
{
    // Only a line without a name and without texts: the note of no guidance.
    prescription(QStringLiteral("20260315000003"), QStringLiteral("C1"), QStringLiteral("김없음"),
                 QStringLiteral("12"));
    line(QStringLiteral("20260315000003"), 1, "D4", 1, 1, 1, "0");
    open(QStringLiteral("20260315000003"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("해당하는 약품의 복약지도 내용이 없습니다.")));
    // A resident number too short for an age: "남" and no age.
    EXPECT_TRUE(shownText().contains(QStringLiteral("김없음(남/)")));
    EXPECT_TRUE(images().isEmpty());

    // No drug lines at all: the patient line, the notices and the pharmacy, nothing between.
    prescription(QStringLiteral("20260315000004"), QStringLiteral("C2"), QStringLiteral("이빈칸"),
                 QStringLiteral("9001012345678"));
    open(QStringLiteral("20260315000004"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("이빈칸")));
    EXPECT_FALSE(shownText().contains(QStringLiteral("해당하는 약품")));
    EXPECT_FALSE(shownText().contains(QStringLiteral("●")));

    // A customer who is not active: empty name and date, the page all the same.
    prescription(QStringLiteral("20260315000005"), QStringLiteral("C9"), QStringLiteral("숨은이"),
                 QStringLiteral("9001012345678"));
    open(QStringLiteral("20260315000005"));
    EXPECT_TRUE(shownText().contains(QStringLiteral("환자성명 : (남/)")));
    EXPECT_FALSE(shownText().contains(QStringLiteral("숨은이")));

    // No selection: an empty page that cannot be printed.
    TSelectedInfo = {};
    FormOpen_TakeMedi();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_TakeMedi));
    EXPECT_TRUE(shownText().isEmpty());
    EXPECT_FALSE(frm_TakeMedi->printConfirmArmed());
    EXPECT_FALSE(frm_TakeMedi->actPrint->isEnabled());
    frm_TakeMedi->PrintPage();
    EXPECT_EQ(dialogs.printerRequests(), 0);
}

TEST_F(GuidancePageTest, PrintsThroughThePrintSeamWithItsHeaderAndFooterAndOnlyTheFirstPrintGoesStraight)
{
    const QString serial = QStringLiteral("20260315000006");
    prescription(serial, QStringLiteral("C1"), QStringLiteral("박인쇄"), QStringLiteral("9001011234567"));
    QStringList many;
    for (int n = 1; n <= 70; ++n)
        many << QStringLiteral("복용 안내 %1번째 줄").arg(n);
    guidance("D2", QString(), many.join(QStringLiteral("\r\n")), QString());
    line(serial, 1, "D1", 1, 3, 5, "0");
    line(serial, 2, "D2", 1, 2, 7, "1");
    Tfrm_TakeMedi *page = open(serial);
    EXPECT_TRUE(page->printConfirmArmed());

    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("guidance.pdf"));
    QList<QPageLayout> layouts;
    dialogs.setPrinterHandler([&](QPrinter *printer) {
        layouts << printer->pageLayout();
        printer->setOutputFileName(pdf);
        return true;
    });
    // No printer is known yet: even the first print asks for one.
    page->actPrint->trigger();
    ASSERT_EQ(dialogs.printerRequests(), 1);
    EXPECT_FALSE(page->printConfirmArmed());
    ASSERT_EQ(layouts.size(), 1);
    EXPECT_EQ(layouts.first().orientation(), QPageLayout::Portrait);
    EXPECT_NEAR(layouts.first().margins(QPageLayout::Millimeter).left(), 19.05, 0.01);
    EXPECT_NEAR(layouts.first().margins(QPageLayout::Millimeter).bottom(), 19.05, 0.01);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const int pages = pdfPages(pdf);
    EXPECT_EQ(pages, 2);
    const QStringList printed = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(printed.size(), 2);
    for (int p = 0; p < 2; ++p) {
        EXPECT_TRUE(printed[p].contains(QStringLiteral("페이지%1/2").arg(p + 1))) << printed[p].toStdString();
        EXPECT_TRUE(printed[p].contains(QStringLiteral("about:blank")));
        EXPECT_TRUE(printed[p].contains(QStringLiteral("2026-03-15")));
    }
    EXPECT_TRUE(printed[0].contains(QStringLiteral("박인쇄")));
    EXPECT_TRUE(printed[1].contains(QStringLiteral("복용안내70번째줄")));
    // The header above the page's text, the footer below it.
    EXPECT_LT(printed[0].indexOf(QStringLiteral("페이지1/2")),
              printed[0].indexOf(QStringLiteral("복약안내문")));
    EXPECT_GT(printed[1].indexOf(QStringLiteral("about:blank")),
              printed[1].indexOf(QStringLiteral("02-123-4567")));
    // The first page as a picture, to look at.
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-f"),
             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), pdf,
             QDir::temp().filePath(QStringLiteral("tolvane_guidance_print"))});

    // A second print of the same build asks again.
    QFile::remove(pdf);
    page->PrintPage();
    EXPECT_EQ(dialogs.printerRequests(), 2);
    EXPECT_TRUE(QFileInfo::exists(pdf));

    // A new build: its first print goes straight to the printer last chosen.
    QFile::remove(pdf);
    page->BuildGuidance();
    EXPECT_TRUE(page->printConfirmArmed());
    page->PrintPage();
    EXPECT_EQ(dialogs.printerRequests(), 2);
    EXPECT_EQ(pdfPages(pdf), 2);
    EXPECT_FALSE(page->printConfirmArmed());
    // Cancelled: nothing printed.
    QFile::remove(pdf);
    dialogs.setPrinterHandler([](QPrinter *) { return false; });
    page->PrintPage();
    EXPECT_EQ(dialogs.printerRequests(), 3);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(messages.requests().isEmpty());
}

} // namespace
