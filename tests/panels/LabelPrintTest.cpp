// The label print through the label module's stand-in, on a small fixture
// prescription beside the detail panel: the texts of each mode with their
// fields in order, the sheets of nine lines, the printer choice and the
// paper's messages, a module that fails or does not load, and the label of
// one drug line with and without its drug-label row.
#include "PanelDriveTest.h"

#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/VxPharmINI.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/MemoryGrid.h"
#include "panels/LabelPrint.h"
#include "panels/Unit_Main_Detail.h"
#include "panels/frm_Button.h"
#include "support/LabelRows.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedMessagePresenter.h"

#include <QFile>
#include <QSqlQuery>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kSerial = QStringLiteral("20260315000001");
const QString kProgram = QStringLiteral("RT4400V6/Contents/TolvanePlus/");
const QString kResidentNo = QStringLiteral("9001012345678");

struct Paper
{
    const char *on = "1";
    const char *kind = "1";
    const char *byUsage = "0";
    const char *oneSheet = "0";
};

class LabelPrintTest : public PanelDriveTest
{
protected:
    void SetUp() override
    {
        PanelDriveTest::SetUp();
        TSelectedInfo = {};
        TLabelSetting = {};
        PregnancyCautionFlag = false;
        ASSERT_TRUE(QFile::copy(QStringLiteral(TOLVANE_BIN_DIR "/Tessbar_Yorvik.so"),
                                drive.path(kProgram + QStringLiteral("Tessbar_Yorvik.so"))));
        rows().customers();
        LabelRows::drugs(rows());
        prescription(kSerial);
        LabelRows::lines(rows(), kSerial);
        VxPharmINI = std::make_unique<TVxPharmINI>(nullptr);
        VxPharmINI->NAME = QStringLiteral("새솔약국");
        VxPharmINI->TEL = QStringLiteral("02-123-4567");
        TPharmSetting.NAME = QStringLiteral("새솔약국 본점");
        FormOpen_Main_Detail();
        select(kSerial);
    }
    void TearDown() override
    {
        delete frm_Button.data();
        delete frm_Main_Detail.data();
        ActionBarLinks = {};
        VxPharmINI.reset();
        TPharmSetting = {};
        TSelectedInfo = {};
        TLabelSetting = {};
        PregnancyCautionFlag = false;
        ActivePanelName.clear();
        PanelDriveTest::TearDown();
    }

    PrescriptionRows rows() { return PrescriptionRows(database()); }
    void prescription(const QString &serial)
    {
        PrescriptionRows::Prescription p;
        p.serial = serial;
        p.cuscode = QStringLiteral("C1");
        rows().prescription(p);
    }
    // What the list does at a selection, and the detail's lines.
    void select(const QString &serial)
    {
        TSelectedInfo.PRESERIAL = serial;
        TSelectedInfo.CUSCODE = QStringLiteral("C1");
        TSelectedInfo.INDATE = serial.left(8);
        TSelectedInfo.PANAME = QStringLiteral("김하나");
        TSelectedInfo.PANUM = kResidentNo;
        ActivePanelName = QStringLiteral("frm_Main_List");
        frm_Main_Detail->LoadDrugLines();
    }
    // The detail's line (from 0) clicked.
    void clickLine(int row)
    {
        frm_Main_Detail->rlgrd1->setCurrentCell(row, Tfrm_Main_Detail::DrugName);
        frm_Main_Detail->rlgrd1Click();
    }
    static void setPaper(int printer, const Paper &paper)
    {
        TLabelProfile &profile = TLabelSetting.Profile[printer - 1];
        profile.EnvelopePrint = QString::fromLatin1(paper.on);
        profile.EnvelopeSize = QString::fromLatin1(paper.kind);
        profile.UsagePrint = QString::fromLatin1(paper.byUsage);
        profile.OneSheetOnly = QString::fromLatin1(paper.oneSheet);
    }
    // Profile 1 only.
    static void paper(const Paper &paper)
    {
        TLabelSetting = {};
        setPaper(1, paper);
    }

    // The stand-in's record since the last call, one call a line: the answer
    // and the fields, joined by '|'.
    QStringList printed()
    {
        const QString text = QString::fromUtf8(drive.readFile(QStringLiteral("standins/label.log")));
        QStringList lines;
        for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines << line.section(QLatin1Char('\t'), 2).replace(QLatin1Char('\t'), QLatin1Char('|'));
        const QStringList fresh = lines.mid(m_seen);
        m_seen = int(lines.size());
        return fresh;
    }
    QStringList print()
    {
        PrintLabels();
        return printed();
    }
    // The head of every label of the fixture's customer.
    static QString age() { return GetCountingAge(kResidentNo); }

    ScriptedMessagePresenter messages;
    int m_seen = 0;
};

} // namespace

TEST_F(LabelPrintTest, EachModeSendsItsTextsWithTheFieldsInOrder)
{
    // A dosage-group label of the fixture: the head, dose|times|days, the
    // pharmacy and date, the number of six, usage|efficacy|kind|name.
    const auto group = [](const char *numbers, int number, const char *rest) {
        return "printed|LABEL1|김하나|" + age() + "|여|" + QString::fromUtf8(numbers)
               + "|새솔약국|02-123-4567|20260315|" + QString::number(number) + " / 6|" + QString::fromUtf8(rest);
    };
    // Dosage groups without usage groups: a group of one drug carries no
    // count of others; numbers as the program writes them.
    paper({"1", "1", "0", "0"});
    EXPECT_EQ(print(), (QStringList{
                           group("|2|14", 1, "취침 전|위장보호|내복약|위장정"),
                           group("|3|7", 2, "식후 30분|해열진통|내복약|아세펜정500mg"),
                           group("|3|5", 3, "식후 30분||내복약|록소펜정60mg^[외1약품]"),
                           group("|3|4", 4, "식후 30분||내복약|코푸시럽"),
                           group("|2|3", 5, "환부에 바름|피부염|외용약|베타손크림"),
                           group("|1|2", 6, "환부에 바름||외용약|무피연고"),
                       }));
    // By usage: every name carries its count of others; syrups and external
    // drugs their whole dose; one label per external drug, also for
    // 베타손크림 with its three guidance rows.
    paper({"1", "1", "1", "0"});
    EXPECT_EQ(print(), (QStringList{
                           group("|2|14", 1, "취침 전||내복약|위장정^[외0약품]"),
                           group("|3|7", 2, "식후 30분||내복약|아세펜정500mg^[외0약품]"),
                           group("|3|5", 3, "식후 30분||내복약|록소펜정60mg^[외1약품]"),
                           group("5|3|4", 4, "식후 30분|S|시럽제|코푸시럽^[외0약품]"),
                           group("1|2|3", 5, "0.05|피부염|외용약|베타손크림^[외0약품]"),
                           group("2|1|2", 6, "10||외용약|무피연고^[외0약품]"),
                       }));
    // One sheet only on the group paper: the first label alone.
    paper({"1", "1", "0", "1"});
    ASSERT_EQ(print().size(), 1);

    // The sheet paper: the header, then five fields a line in line order,
    // closed by one more "‡" (recorded as an empty last field).
    const QString sheet = "Label1|7|김하나|" + age()
        + "|여|새솔약국|02-123-4567|20260315"
          "|1|3|7|내복약|아세펜정500mg|1|3|5|내복약|록소펜정60mg|2|3|5|내복약|레바미정100mg"
          "|5.5|3|4|시럽|코푸시럽|0.5|2|14|내복약|위장정||||외용약|베타손크림||||외용약|무피연고|";
    paper({"1", "6", "0", "1"});
    EXPECT_EQ(print(), QStringList{"printed|" + sheet});
    paper({"1", "6", "0", "0"});
    EXPECT_EQ(print(), QStringList{"printed|" + sheet});
    // Any other one-sheet value on the sheet paper prints the groups.
    paper({"1", "6", "0", "2"});
    EXPECT_EQ(print().size(), 6);

    // The second printer, chosen in the choice box, names itself.
    TLabelSetting = {};
    setPaper(1, {"1", "1", "0", "0"});
    setPaper(2, {"1", "6", "1", "0"});
    messages.queueAnswers({2});
    const QStringList second = print();
    ASSERT_EQ(second.size(), 1);
    EXPECT_TRUE(second.first().startsWith(QStringLiteral("printed|Label2|7|김하나|")))
        << second.first().toStdString();
}

TEST_F(LabelPrintTest, SheetsOfNineLinesBreakAfterEveryNinthLine)
{
    paper({"1", "6", "0", "0"});
    const struct
    {
        int lines;
        QList<int> sheets; // lines on each text
    } cases[] = {{8, {8}}, {9, {9}}, {10, {9, 1}}, {18, {9, 9}}, {19, {9, 9, 1}}, {30, {9, 9, 9, 3}}};
    int serial = 10;
    for (const auto &c : cases) {
        const QString preserial = QStringLiteral("202603150000%1").arg(serial++);
        prescription(preserial);
        for (int n = 1; n <= c.lines; ++n)
            LabelRows::line(rows(), preserial, n, QStringLiteral("D1"), 1, 3, n, QStringLiteral("식후"),
                            QStringLiteral("0"));
        select(preserial);
        QList<int> sheets;
        int firstDays = 1;
        for (const QString &text : print()) {
            const QStringList fields = text.split(u'|');
            // The answer, the header of eight fields, five fields a line and
            // the closing "‡" of every sheet.
            ASSERT_EQ((fields.size() - 10) % 5, 0) << text.toStdString();
            EXPECT_EQ(fields.last(), "") << "closed: " << text.toStdString();
            EXPECT_EQ(fields.at(2), QString::number(c.lines)) << "the count is of all lines";
            EXPECT_EQ(fields.at(11), QString::number(firstDays)) << "lines follow on in order";
            sheets << int(fields.size() - 10) / 5;
            firstDays += sheets.last();
        }
        EXPECT_EQ(sheets, c.sheets) << c.lines << " lines";
    }
}

TEST_F(LabelPrintTest, AFailedLabelEndsThePrintAndAMissingModuleIsToldOnce)
{
    paper({"1", "1", "0", "0"});
    drive.writeFile(kProgram + QStringLiteral("Tessbar_Yorvik.standin.ini"), "[Standin]\r\nFail=2\r\n");
    const QStringList calls = print();
    ASSERT_EQ(calls.size(), 2);
    EXPECT_TRUE(calls.at(0).startsWith(QStringLiteral("printed|")));
    EXPECT_TRUE(calls.at(1).startsWith(QStringLiteral("failed|LABEL1|김하나|"))) << calls.at(1).toStdString();
    EXPECT_EQ(messages.texts(), QStringList{"라벨 출력 실패"});
    messages.clear();

    ASSERT_TRUE(QFile::remove(drive.path(kProgram + QStringLiteral("Tessbar_Yorvik.so"))));
    EXPECT_TRUE(print().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{"라벨출력 모듈 로드에 실패했습니다."});
}

TEST_F(LabelPrintTest, TheSingleDrugLabelReadsTheDrugsLabelRowOrMakesIt)
{
    auto labelRows = [this] {
        QStringList list;
        QSqlQuery q(database());
        q.exec(QStringLiteral("SELECT LB_DRUGCODE, LENGTH(LB_DRUGCODE), LB_DRUG, LB_DAN, LB_SAVE, LB_PRINT_OP,"
                              " LB_INPUT_OP FROM RT_DRUG.CD_LABEL ORDER BY LB_DRUGCODE"));
        while (q.next()) {
            QStringList fields;
            for (int c = 0; c < 7; ++c)
                fields << q.value(c).toString();
            list << fields.join(u'|');
        }
        return list;
    };
    paper({"1", "3"});
    // The list active: a drug has to be chosen first.
    EXPECT_TRUE(print().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{"출력할 약품을 선택해주세요."});
    messages.clear();

    // A drug with its label row: the row's texts, the detail's numbers.
    clickLine(0);
    EXPECT_EQ(print(), QStringList{"printed|LABEL1|김하나|아세펜정500mg|1|3|7|500|실온 보관|03/15|해열진통제|새솔약국 본점|IN"});
    // An external drug for the first time: a row of its own name and strength.
    clickLine(5);
    EXPECT_EQ(print(), QStringList{"printed|LABEL1|김하나|베타손크림|1|2|3|0.05||03/15||새솔약국 본점|OUT"});

    // Marked for pregnancy caution: the label shows the mark, the row keeps
    // the drug's own name for every later customer.
    PregnancyCautionFlag = true;
    frm_Main_Detail->LoadDrugLines();
    clickLine(1);
    EXPECT_EQ(print(), QStringList{"printed|LABEL1|김하나|(임부)록소펜정60mg|1|3|5|60||03/15||새솔약국 본점|IN"});
    PregnancyCautionFlag = false;
    frm_Main_Detail->LoadDrugLines();
    clickLine(1);
    EXPECT_EQ(print(), QStringList{"printed|LABEL1|김하나|록소펜정60mg|1|3|5|60||03/15||새솔약국 본점|IN"});

    // A drug code with a trailing blank is looked up and stored trimmed.
    rows().exec(QStringLiteral("INSERT INTO RT_DRUG.CD_ETCGOODS (DRUGCODE, ETCNAME, EFFCTNAME, EFFCTUNIT)"
                               " VALUES ('D8', '콜드정', '2mg', 'mg'), ('D9', '', '', '')"));
    const QString other = QStringLiteral("20260315000002");
    prescription(other);
    LabelRows::line(rows(), other, 1, QStringLiteral("D8 "), 1, 2, 3, QStringLiteral("식후"), QStringLiteral("0"));
    LabelRows::line(rows(), other, 2, QStringLiteral("D9"), 1, 2, 3, QStringLiteral("식후"), QStringLiteral("0"));
    select(other);
    clickLine(0);
    EXPECT_EQ(print(), QStringList{"printed|LABEL1|김하나|콜드정|1|2|3|2||03/15||새솔약국 본점|IN"});
    // Printed again, it finds the row it made.
    EXPECT_EQ(print().size(), 1);
    EXPECT_EQ(labelRows(), (QStringList{"D1|2|아세펜정|500|실온 보관|1|1", "D2|2|록소펜정60mg|60||0|0",
                                        "D4|2|베타손크림|0.05||0|0", "D8|2|콜드정|2||0|0"}));

    // A line without a name has nothing to print.
    clickLine(1);
    EXPECT_TRUE(print().isEmpty());
    EXPECT_EQ(messages.texts(), QStringList{"출력할 내용이 없습니다."});
}

TEST_F(LabelPrintTest, ThePrinterChoiceAndThePaperDecideWhatIsPrinted)
{
    // Both printers on: the choice names each paper; "취소" prints nothing.
    TLabelSetting = {};
    setPaper(1, {"1", "1"});
    setPaper(2, {"1", "3"});
    messages.queueAnswers({3});
    EXPECT_TRUE(print().isEmpty());
    ASSERT_EQ(messages.requests().size(), 1);
    const MessageRequest &choice = messages.requests().first();
    EXPECT_EQ(choice.caption, QStringLiteral("출력선택"));
    EXPECT_EQ(choice.text, QStringLiteral("출력할 프린터를 선택해주세요."));
    EXPECT_EQ(choice.buttons, (QStringList{"라벨1 (8.0x5.0mm)", "라벨2 (2.0x4.0mm)", "취소"}));
    EXPECT_EQ(choice.icon, 1);
    messages.clear();

    const struct
    {
        Paper first;
        Paper second;
        const char *active;
        int calls;
        const char *message;
    } cases[] = {
        {{"0", "1"}, {"0", "3"}, "frm_Main_List", 0, "라벨용지 설정을 확인해 주세요."},
        {{"1", "x"}, {"1", "0"}, "frm_Main_List", 0, "라벨용지 설정을 확인해 주세요."},
        {{"0", "1"}, {"1", "6", "0", "1"}, "frm_Main_List", 1, nullptr},   // printer 2 alone
        {{"1", "5"}, {"0"}, "frm_Main_List", 0, "출력할 약품을 선택해주세요."},
        {{"1", "2"}, {"0"}, "frm_Main_List", 0, nullptr},                  // an unnamed paper, no drug chosen
        {{"1", "2"}, {"0"}, "frm_Main_Detail", 1, nullptr},                // ... one drug chosen
    };
    for (const auto &c : cases) {
        TLabelSetting = {};
        setPaper(1, c.first);
        setPaper(2, c.second);
        ActivePanelName = QString::fromLatin1(c.active);
        EXPECT_EQ(print().size(), c.calls) << c.first.kind << " " << c.second.kind << " " << c.active;
        EXPECT_EQ(messages.texts(), c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList())
            << c.first.kind << " " << c.second.kind;
        messages.clear();
    }

    // Without a selection, or without drug lines, nothing happens.
    paper({"1", "1"});
    TSelectedInfo.PRESERIAL.clear();
    EXPECT_TRUE(print().isEmpty());
    select(QStringLiteral("20260315000099"));
    EXPECT_TRUE(print().isEmpty());
    EXPECT_TRUE(messages.texts().isEmpty());

    // The action bar's label button prints once the label print is linked.
    select(kSerial);
    ActionBarLinks.PrintLabels = PrintLabels;
    FormOpen_Button();
    ASSERT_TRUE(frm_Button->btn1->isEnabled());
    QTest::mouseClick(frm_Button->btn1, Qt::LeftButton);
    EXPECT_EQ(printed().size(), 6);
}
