/*
 * Builds, shows and prints the medication-guidance sheet of the selected prescription.
 * BuildGuidance runs one build at a time; build restores the templates, clears the pictogram hash
 * and the old pictogram files, reads the prescription with qry1, walks its drug lines with qry2
 * and uses qry3 and qryPic per line for pictograms, guidance texts and the unit, then fills the
 * drug template and the page template. LoadHtml gives the page's QTextDocument the pictograms that
 * pictograms() collected as image resources, so the hash must be filled before loading. PrintPage
 * prints that document and remembers the printer chosen in its dialog in a choice shared by the
 * whole file.
 */
#include "panels/frm_TakeMedi.h"

#include "core/FormatFloat.h"
#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/platform/Clock.h"
#include "core/platform/HostPath.h"
#include "core/platform/JpegDecoder.h"
#include "core/platform/Tag.h"
#include "core/ui/DialogPresenter.h"
#include "core/ui/MessagePresenter.h"
#include "core/ui/UserWait.h"
#include "panels/GuidancePage.h"
#include "panels/ResidentSex.h"

#include <QAction>
#include <QDir>
#include <QGroupBox>
#include <QLoggingCategory>
#include <QMenu>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcGuidance, "tolvane.panels.guidance")

QPointer<Tfrm_TakeMedi> frm_TakeMedi;

namespace {

const QString kCaption = QStringLiteral("복약지도");
const QString kBoxTitle = QStringLiteral(" 복약안내문 ");
const QString kPrintFailed = QStringLiteral("복약안내문을 인쇄할 수 없습니다.");

// The page's statements; every value enters as a bound parameter.
const QString kPrescription =
    QStringLiteral(" SELECT A.* FROM RT_PRES..PS_MAIN AS A "
                   "   INNER JOIN RT_BASE..CD_PERSON AS B ON A.CUSCODE = B.CUSCODE AND B.CUSACT = '1' "
                   "  WHERE A.PRESERIAL = :preserial ");
// ORDER BY SUB_SERIAL fixes the line order, and so the drug index that build puts into the
// pictogram file names.
const QString kDrugLines =
    QStringLiteral(" SELECT A.*, B.ETCNAME FROM RT_PRES..PS_SUB_PHARM AS A "
                   "   INNER JOIN RT_DRUG..CD_ETCGOODS AS B ON A.DRUGCODE = B.DRUGCODE "
                   "  WHERE A.PRESERIAL = :preserial ORDER BY SUB_SERIAL ");
const QString kPictogramGroup =
    QStringLiteral(" SELECT MZR_CODE FROM RT_DRUG..CD_ETCGOODS WHERE DRUGCODE = :drugcode ");
// TOP 3 with ORDER BY SEQ caps each drug at three pictograms, taken in SEQ order.
const QString kPictogramCodes = QStringLiteral(
    " SELECT TOP 3 PIC_CODE FROM RT_DRUG..CD_PICTOGRAM_SUB WHERE MZR_CODE = :mzrcode ORDER BY SEQ ");
const QString kPictogram =
    QStringLiteral(" SELECT TOP 1 PIC_IMG FROM RT_DRUG..CD_PICTOGRAM WHERE PIC_CODE = :piccode ");
// The unit of an external drug: its strength text without the unit, cut
// before its first '/'.
const QString kDrugUnit = QStringLiteral(
    " SELECT CASE WHEN CHARINDEX('/', REPLACE(EFFCTNAME, EFFCTUNIT, '')) > 0 THEN "
    "        LEFT(REPLACE(EFFCTNAME, EFFCTUNIT, ''), CHARINDEX('/', REPLACE(EFFCTNAME, EFFCTUNIT, '')) - 1) "
    "        ELSE REPLACE(EFFCTNAME, EFFCTUNIT, '') END AS DRUG_UNIT "
    "   FROM RT_DRUG..CD_ETCGOODS WHERE DRUGCODE = :drugcode ");
const QString kGuidanceTexts = QStringLiteral(" SELECT * FROM RT_DRUG..CD_MC WHERE DRUGCODE = :drugcode ");

// The pictogram files of the page, and only those.
const QRegularExpression kPictogramFile(QStringLiteral("^Pito_[0-9]+\\.jpg$"),
                                        QRegularExpression::CaseInsensitiveOption);

// The printer of the last print in this run, which the first print after
// a build goes to; none chosen yet: the system's default printer.
struct PrinterChoice
{
    bool chosen = false;
    QString printerName;
    QString outputFileName;
};
// Shared by every instance for the whole run; only a printer picked in the print dialog is stored
// here.
PrinterChoice g_printerChoice;

QString text(const AdoQuery *query, const char *field)
{
    return query->fieldByName(QString::fromLatin1(field)).asString();
}

// A number of a drug line; a value that is not one counts as 1.
double numberOrOne(const AdoField &field)
{
    if (field.isNull())
        return 1;
    if (AdoField::isNumber(field.value()))
        return field.asFloat();
    bool ok = false;
    const double value = field.asString().trimmed().toDouble(&ok);
    return ok ? value : 1;
}

// A text that is not a whole number counts as 0, which dosage treats like the value 0.
int integerOrZero(const AdoField &field)
{
    if (AdoField::isNumber(field.value()))
        return field.asInteger();
    bool ok = false;
    const int value = field.asString().toInt(&ok);
    return ok ? value : 0;
}

QFont pageFont()
{
    QFont font;
    // The families are tried in order, so the page still gets a Korean font where "굴림" is not
    // installed.
    font.setFamilies({QStringLiteral("굴림"), QStringLiteral("Gulim"), QStringLiteral("NanumGothic")});
    font.setPointSize(12);
    return font;
}

// The sex by the seventh character of the resident number (odd or none:
// "남"), "/" and the age at the prescription date.
QString sexAndAge(const QString &residentNo, const QString &date)
{
    // CalcPatientAge gets a copy of the resident number, and whatever it leaves in that copy
    // follows the slash; residentSex reads residentNo itself.
    QString age = residentNo;
    CalcPatientAge(age, date);
    return residentSex(residentNo, 1) + QLatin1Char('/') + age;
}

QString dottedDate(const QString &date)
{
    if (date.isEmpty())
        return QString();
    // A YYYYMMDD text becomes YYYY.MM.DD; a shorter text gives shorter or empty parts.
    return date.mid(0, 4) + QLatin1Char('.') + date.mid(4, 2) + QLatin1Char('.') + date.mid(6, 2);
}

} // namespace

Tfrm_TakeMedi::Tfrm_TakeMedi() : DockedPanel(QStringLiteral("frm_TakeMedi"))
{
    setWindowTitle(kCaption);
    createControls();
}

Tfrm_TakeMedi::~Tfrm_TakeMedi() = default;

void Tfrm_TakeMedi::createControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    grp1 = new QGroupBox(kBoxTitle, this);
    grp1->setObjectName(QStringLiteral("grp1"));
    setComponentTag(grp1, 9);
    outer->addWidget(grp1);
    auto *inner = new QVBoxLayout(grp1);
    inner->setContentsMargins(3, 3, 3, 3);
    embdwbWEB_MZR = new QTextBrowser(grp1);
    embdwbWEB_MZR->setObjectName(QStringLiteral("embdwbWEB_MZR"));
    embdwbWEB_MZR->setAccessibleName(kBoxTitle.trimmed());
    // Clicking a link does not navigate, so the shown page stays.
    embdwbWEB_MZR->setOpenLinks(false);
    // A custom menu is used so that the print action can be added to the standard one in
    // showContextMenu.
    embdwbWEB_MZR->setContextMenuPolicy(Qt::CustomContextMenu);
    inner->addWidget(embdwbWEB_MZR);
    connect(embdwbWEB_MZR, &QWidget::customContextMenuRequested, this, &Tfrm_TakeMedi::showContextMenu);

    actPrint = new QAction(QStringLiteral("인쇄"), this);
    actPrint->setObjectName(QStringLiteral("actPrint"));
    actPrint->setShortcut(QKeySequence::Print);
    // Ctrl+P fires only while the focus is inside this panel, not anywhere in the main window.
    actPrint->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Disabled until the first build has made a page to print.
    actPrint->setEnabled(false);
    addAction(actPrint);
    connect(actPrint, &QAction::triggered, this, &Tfrm_TakeMedi::PrintPage);

    // The queries are children of the panel and go with it.
    const auto query = [this](const char *name) {
        auto *q = new AdoQuery(this);
        q->setObjectName(QLatin1String(name));
        return q;
    };
    qry1 = query("qry1");
    qry2 = query("qry2");
    qry3 = query("qry3");
    qryPic = query("qryPic");
}

void Tfrm_TakeMedi::FormFirstShow()
{
    BuildGuidance();
}

QString Tfrm_TakeMedi::PictogramFolder()
{
    // Joined with backslash text; the callers pass the result through HostPath::toLocal before
    // touching the file system.
    return HostPath::join(HostPath::join(ProgramDir, QStringLiteral("ImgClip")), QStringLiteral("Temp\\"));
}

GuidancePrinter::PageSetup Tfrm_TakeMedi::pageSetup()
{
    GuidancePrinter::PageSetup setup;
    setup.marginMm = 19.05;
    setup.header = QStringLiteral("&w&b페이지 &p / &P");
    setup.footer = QStringLiteral("&u&b&d");
    // The page is loaded without a file or address and has no title.
    setup.address = QStringLiteral("about:blank");
    return setup;
}

void Tfrm_TakeMedi::BuildGuidance()
{
    if (TSelectedInfo.PRESERIAL.isEmpty())
        return;
    // A call made while a build runs, for example from an event loop started inside it, only marks
    // another pass, so two builds never share qry1 to qry3, the templates and the hash at once.
    if (m_building) {
        m_buildAgain = true;
        return;
    }
    m_building = true;
    do {
        m_buildAgain = false;
        build(TSelectedInfo.PRESERIAL);
    } while (m_buildAgain && !TSelectedInfo.PRESERIAL.isEmpty());
    m_building = false;
}

void Tfrm_TakeMedi::build(const QString &preserial)
{
    using namespace GuidancePage;
    MEM_Html_Head = pageTemplate();
    MEM_OneDrugInfo = drugTemplate();
    MEM_Empty = emptyTemplate();
    MEM_Html_Body.clear();
    // Clearing the hash keeps the previous prescription's pictograms out of the new page's
    // resources.
    m_pictograms.clear();

    // The folder of the pictogram files, without the files of earlier builds.
    const QString folder = HostPath::toLocal(PictogramFolder());
    // A missing folder is only logged: the page takes its images from m_pictograms in memory, not
    // from the files.
    if (!QDir().mkpath(folder))
        qCWarning(lcGuidance) << "cannot make the pictogram folder" << folder;
    const QDir pictures(folder);
    // System and hidden files are listed too, so a pictogram file with those attributes is removed
    // as well.
    for (const QString &name : pictures.entryList(QDir::Files | QDir::System | QDir::Hidden)) {
        if (kPictogramFile.match(name).hasMatch() && !QFile::remove(pictures.filePath(name)))
            qCWarning(lcGuidance) << "cannot remove the pictogram file" << pictures.filePath(name);
    }

    qry1->bindValue(QStringLiteral("preserial"), preserial);
    QueryOpen(qry1, kPrescription);
    const QString name = text(qry1, "PANAME");
    const QString date = text(qry1, "INDATE");
    const QString residentNo = text(qry1, "PANUM");
    const QString pharmacyName = TPharmSetting.NAME;
    const QString pharmacyTel = TPharmSetting.TEL;

    qry2->bindValue(QStringLiteral("preserial"), preserial);
    QueryOpen(qry2, kDrugLines);
    const int lineCount = qry2->recordCount();
    int drug = 0;
    // drug counts every line, skipped ones included, so a file name keeps the line's position in
    // the list.
    for (qry2->first(); !qry2->eof(); qry2->next(), ++drug) {
        const QString drugCode = text(qry2, "DRUGCODE");
        const QString drugName = text(qry2, "ETCNAME");
        // pictograms() reuses qry3, so it runs before qry3 is reopened for the guidance texts.
        const QStringList sources = pictograms(drug, drugCode);
        bool content = !drugName.isEmpty();

        qry3->bindValue(QStringLiteral("drugcode"), drugCode);
        QueryOpen(qry3, kGuidanceTexts);
        const QString efficacy = section(Section::Efficacy, lines(text(qry3, "INDIC_MEDI")));
        const QString directions = section(Section::Directions, lines(text(qry3, "GEN_MEDI")));
        const QString storage = section(Section::Storage, lines(text(qry3, "SAVE_MEDI")));
        // A line is shown when it has a name or any of the three texts; pictograms alone do not
        // keep it.
        content = content || !efficacy.isEmpty() || !directions.isEmpty() || !storage.isEmpty();
        if (!content)
            continue;
        // dosage() reopens qry3 for the unit; this is safe here because the three texts were
        // already copied out of qry3, and it reads the current row of qry2.
        MEM_Html_Body += fill(MEM_OneDrugInfo,
                              {{QStringLiteral("(약품명입력)"), drugNameLine(drugName, dosage(drugCode))},
                               {QStringLiteral("(식별이미지입력)"), pictogramParagraph(sources)},
                               {QStringLiteral("(이약은무슨약입력)"), efficacy},
                               {QStringLiteral("(이약은어떻게복용입력)"), directions},
                               {QStringLiteral("(이약은어떻게보관입력)"), storage}});
    }
    // Drug lines of which none has anything to show: the note that there is
    // no guidance for them.
    if (MEM_Html_Body.isEmpty() && lineCount > 0)
        MEM_Html_Body = MEM_Empty;

    const QString full = QStringLiteral("100%");
    // Only the database's texts are escaped; MEM_Html_Body is inserted as it is because it is
    // already HTML from the drug template.
    MEM_Html_Total = fill(MEM_Html_Head,
                          {{QStringLiteral("(성명입력)"), escaped(name)},
                           {QStringLiteral("(성별/연령입력)"), escaped(sexAndAge(residentNo, date))},
                           {QStringLiteral("(조제일자입력)"), escaped(dottedDate(date))},
                           {QStringLiteral("(약국명)"), escaped(pharmacyName)},
                           {QStringLiteral("(약국전화번호)"), escaped(pharmacyTel)},
                           {QStringLiteral("(약품들입력하는곳)"), MEM_Html_Body},
                           {QStringLiteral("POS_X_1"), full},
                           {QStringLiteral("POS_X_2"), full},
                           {QStringLiteral("POS_X_3"), full},
                           {QStringLiteral("POS_X_4"), full},
                           {QStringLiteral("POS_X_5"), full}});
    // Every build re-arms the direct print, so the first print after it goes without a dialog.
    m_printConfirmArmed = true;
    actPrint->setEnabled(true);
    // Loaded last, after pictograms() has filled m_pictograms for every drug line.
    LoadHtml(embdwbWEB_MZR, MEM_Html_Total);
}

QStringList Tfrm_TakeMedi::pictograms(int drug, const QString &drugCode)
{
    qry3->bindValue(QStringLiteral("drugcode"), drugCode);
    // A failed lookup or an empty MZR_CODE means no pictograms for the drug.
    if (!QueryOpen(qry3, kPictogramGroup))
        return {};
    const QString group = text(qry3, "MZR_CODE").trimmed();
    if (group.isEmpty())
        return {};
    qry3->bindValue(QStringLiteral("mzrcode"), group);
    QueryOpen(qry3, kPictogramCodes);
    QStringList codes;
    for (qry3->first(); !qry3->eof(); qry3->next())
        codes << text(qry3, "PIC_CODE");

    const QDir folder(HostPath::toLocal(PictogramFolder()));
    QStringList sources;
    int position = 0;
    for (const QString &code : codes) {
        ++position; // also for a code without a picture
        qryPic->bindValue(QStringLiteral("piccode"), code);
        // A failed open skips the code; an open with no picture still writes an empty file, logs a
        // warning and lists the source, though no image resource is added for it.
        if (!QueryOpen(qryPic, kPictogram))
            continue;
        const QByteArray bytes = qryPic->fieldByName(QStringLiteral("PIC_IMG")).asBytes();
        // Drug 2 at position 3 gives "Pito_23.Jpg".
        const QString file = folder.filePath(QStringLiteral("Pito_%1%2.Jpg").arg(drug).arg(position));
        QSaveFile saved(file);
        // QSaveFile replaces the file only on commit; a failed write is only logged, since the
        // page shows the image from memory.
        if (!saved.open(QIODevice::WriteOnly) || saved.write(bytes) != bytes.size() || !saved.commit())
            qCWarning(lcGuidance) << "cannot write the pictogram file" << file << ":" << saved.errorString();
        // The same URL text is listed for the page and used as the resource key, so the document
        // finds the image in memory.
        const QUrl source = QUrl::fromLocalFile(file);
        QImage image = JpegDecoder::decode(bytes);
        // Data the JPEG decoder rejects is tried with Qt's own image readers.
        if (image.isNull())
            image = QImage::fromData(bytes);
        if (image.isNull())
            qCWarning(lcGuidance) << "the pictogram" << code << "is no picture";
        else
            m_pictograms.insert(source, image);
        sources << source.toString();
    }
    return sources;
}

QString Tfrm_TakeMedi::dosage(const QString &drugCode)
{
    // INOUT_GUBUN 0, or no number, gives "1일" + QUAN_TIME + "회/" + DAYS + "일". Any other value
    // gives the total count with the unit: QUAN 2.5, QUAN_TIME 1 and DAYS 3 give 7.5 and then the
    // DRUG_UNIT text.
    if (integerOrZero(qry2->fieldByName(QStringLiteral("INOUT_GUBUN"))) == 0)
        return QStringLiteral("1일") + text(qry2, "QUAN_TIME") + QStringLiteral("회/") + text(qry2, "DAYS")
            + QStringLiteral("일");
    const double total = numberOrOne(qry2->fieldByName(QStringLiteral("QUAN")))
        * numberOrOne(qry2->fieldByName(QStringLiteral("QUAN_TIME")))
        * numberOrOne(qry2->fieldByName(QStringLiteral("DAYS")));
    qry3->bindValue(QStringLiteral("drugcode"), drugCode);
    QueryOpen(qry3, kDrugUnit);
    return FormatFloat(QStringLiteral("#.#"), total) + text(qry3, "DRUG_UNIT");
}

void Tfrm_TakeMedi::LoadHtml(QTextBrowser *browser, const QString &html)
{
    if (!browser)
        return;
    // A new document each load, parented to the browser, so a page never keeps the previous page's
    // images.
    auto *document = new QTextDocument(browser);
    document->setDocumentMargin(0);
    document->setDefaultFont(pageFont());
    // The resources are added before setHtml, so the images are found when the HTML is laid out.
    for (auto it = m_pictograms.cbegin(); it != m_pictograms.cend(); ++it)
        document->addResource(QTextDocument::ImageResource, it.key(), it.value());
    document->setHtml(GuidancePage::withoutSourceBlanks(html));
    browser->setDocument(document);
    // The widget's font does not reach this document: the page keeps its own.
    document->setDefaultFont(pageFont());
    // The old document is deleted only after the browser has switched to the new one, so the
    // browser never holds a deleted document.
    if (m_document && m_document != document)
        delete m_document.data();
    m_document = document;
}

void Tfrm_TakeMedi::PrintPage()
{
    // Nothing before the first build or once the document is gone.
    if (MEM_Html_Total.isEmpty() || !m_document)
        return;
    QPrinter printer(QPrinter::HighResolution);
    const GuidancePrinter::PageSetup setup = pageSetup();
    GuidancePrinter::prepare(&printer, setup);
    if (g_printerChoice.chosen) {
        // An empty remembered name leaves the printer that prepare set; the output file is set in
        // either case, and an empty one means printing to the printer itself.
        if (!g_printerChoice.printerName.isEmpty())
            printer.setPrinterName(g_printerChoice.printerName);
        printer.setOutputFileName(g_printerChoice.outputFileName);
    }
    // Only the first print after a build goes without the dialog, and only
    // to a printer already known.
    const bool straight =
        m_printConfirmArmed && (g_printerChoice.chosen || !QPrinterInfo::defaultPrinterName().isEmpty());
    // Disarmed before printing, so the next print asks even if this one is cancelled or fails.
    m_printConfirmArmed = false;
    if (!straight) {
        if (!choosePrinter(&printer, this))
            return;
        // Only a choice made in the dialog is remembered, including a print-to-file name.
        g_printerChoice = {true, printer.printerName(), printer.outputFileName()};
    }
    int pages = 0;
    // A failed print is logged and reported to the user with an error message box.
    if (!GuidancePrinter::print(*m_document, &printer, setup, Clock::now(), &pages)) {
        qCWarning(lcGuidance) << "cannot print to" << printer.printerName() << printer.outputFileName();
        showPlainMessage(kPrintFailed, QString(), MessageRequest::Icon::Error);
        return;
    }
    qCInfo(lcGuidance) << "printed" << pages << "pages to"
                       << (printer.outputFileName().isEmpty() ? printer.printerName()
                                                              : printer.outputFileName());
}

void Tfrm_TakeMedi::showContextMenu(const QPoint &at)
{
    // The menu returned by createStandardContextMenu belongs to the caller, so it is deleted after
    // it closes.
    QMenu *menu = embdwbWEB_MZR->createStandardContextMenu(at);
    menu->addSeparator();
    menu->addAction(actPrint);
    {
        // The menu's loop is a wait like a message box's: nothing is rebuilt
        // under it (the print it starts included), and the program's close
        // closes it.
        const QPointer<QMenu> shown(menu);
        const UserWait closable([shown] {
            if (shown)
                shown->close();
        });
        menu->exec(embdwbWEB_MZR->viewport()->mapToGlobal(at));
    }
    // Deleted after exec has returned and closable has gone out of scope.
    delete menu;
}

void FormOpen_TakeMedi()
{
    openDockedPanel(frm_TakeMedi);
}
