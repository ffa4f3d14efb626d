// The settings dialog opened from the main bar: its controls loaded from and
// saved to Setting.ini, the restart for another screen mode, the display
// programs started anew, the layout reset with the glue to the bar, the
// waiting list cleared and the start-up load run again under open panels.
#include "MainBarFixture.h"

#include "core/LOGIN_CLASS.h"
#include "core/Magnetic.h"
#include "core/Unit_Const.h"
#include "core/VxPharmINI.h"
#include "core/db/AdoQuery.h"
#include "core/platform/IniFile.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/MemoryGrid.h"
#include "main/BarWindows.h"
#include "main/Unit_Config.h"
#include "main/Unit_Dummy.h"
#include "main/Unit_TolvanePlusMain.h"
#include "panels/Unit_Main_Detail.h"
#include "panels/Unit_Main_List.h"
#include "panels/frm_Button.h"
#include "panels/frm_Main_Sub.h"
#include "payment/Unit_CardCash.h"
#include "standins/host/ScopedConnection.h"
#include "support/AccessibleNames.h"
#include "support/QStringPrinter.h"
#include "support/ScriptedDialogPresenter.h"
#include "support/WindowMouse.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

const QString kProgramFolder = QStringLiteral("RT4400V6/Contents/TolvanePlus");

// Extends MainBarTest with the settings dialog registered by name, and with a scripted presenter
// that hands each shown dialog to the next queued handler.
class ConfigBarTest : public MainBarTest
{
protected:
    void SetUp() override
    {
        MainBarTest::SetUp();
        // The getter reads frm_Config each time it is called, so the bar always reaches the
        // current dialog, or null before the first opening.
        MainBarLinks.windows.insert(
            QStringLiteral("frm_Config"),
            {FormOpen_Config, [] { return static_cast<QWidget *>(frm_Config.data()); }});
    }
    void TearDown() override
    {
        // Deleting the dialog before the base teardown lets the next test build a new one;
        // deleting a null pointer does nothing when no test opened it.
        delete frm_Config.data();
        MainBarTest::TearDown();
    }

    // Creates and shows the bar on the Setting.ini text given.
    void startBar(const QString &settings)
    {
        // Settings are written before the bar is created so that the bar and the dialog read this
        // text and nothing left from another test.
        writeSettings(settings);
        createBar(Tfrm_TolvanePlusMain::RunNormal);
        showBar();
    }
    // Opens the dialog with the bar's button; the handler works it while
    // it is shown. The button is lit meanwhile and unlit after.
    void openConfig(const std::function<void(Tfrm_Config *)> &work)
    {
        // lit is captured by reference and set inside the handler, so it stays false and fails the
        // check below if no dialog is ever shown.
        bool lit = false;
        dialogs.queue([&](QDialog *dialog) {
            // Equal cache keys mean the button is showing the same pixmap as its hot picture at
            // the moment the dialog is up.
            lit = bar->btn_Config->picture().cacheKey() == bar->btn_Config->hotPicture().cacheKey();
            work(static_cast<Tfrm_Config *>(dialog));
        });
        // The click returns only after the dialog closes, so every handler in this file ends by
        // closing it, with btn4Click, btn4 or Button1.
        QTest::mouseClick(bar->btn_Config, Qt::LeftButton);
        EXPECT_TRUE(lit) << "the settings button is lit while the dialog is up";
        // After the dialog closes, the button shows its disabled picture, which is what unlit
        // means here.
        EXPECT_EQ(bar->btn_Config->picture().cacheKey(), bar->btn_Config->disabledPicture().cacheKey());
    }
    // A program in the program folder that writes its name into started.log
    // when it starts.
    void installDisplayProgram(const QString &name)
    {
        // The script appends its own name to started.log, so the log records which programs were
        // started and in what order.
        const QString path = drive.path(kProgramFolder + QLatin1Char('/') + name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The log path is single-quoted in the script so that spaces in the drive path do not
        // split the argument.
        file.write(QStringLiteral("#!/bin/sh\necho %1 >> '%2'\n").arg(name, startedLog()).toUtf8());
        file.close();
        // Only the owner gets execute permission, which is enough for the tests to run the script.
        ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QString startedLog() const { return drive.path(QStringLiteral("started.log")); }
    // Returns the started program names in launch order; a log that does not exist yet gives an
    // empty list, meaning nothing has started.
    QStringList started() const
    {
        QFile file(startedLog());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // SkipEmptyParts drops the empty piece after the final newline, so
        // "Patronview\nTwinview\n" gives two names.
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Handlers run in the order they are queued, one for each dialog shown; openConfig and the
    // layout test queue one before each opening.
    ScriptedDialogPresenter dialogs;
};

// One row per Setting.ini text: the radio buttons and box states the first showing must display.
// The radio fields hold object names that are looked up with findChild.
struct LoadCase
{
    const char *name;
    const char *settings;
    const char *fontSize;   // the ticked font size
    const char *screenMode; // the ticked screen mode
    int screenSize;         // the drop-down's entry
    const char *display;    // the ticked display program
    // Expected ticks of chk39 and chk40. The save rows show that chk39 stands for FontDisplay=0
    // and chk40 for FontDisplay=1.
    bool fullNames, maskedNames;
};

// Traced through the rows: FontSize 10 or 12 ticks rb12 or rb13; ScreenMode 2 ticks rb2;
// ScreenSize 2 selects entry 1; CustomMode 0, 1 and 2 tick rb5, rb3 and rb4. A missing key behaves
// like 0, so empty text ticks rb5 and chk39.
const LoadCase kLoads[] = {
    {"NoSectionShowsTheDefaults", "", "rb12", "rb1", 0, "rb5", true, false},
    {"EveryOtherChoice",
     "[FormSetting]\nFontSize=12\nScreenMode=2\nScreenSize=2\nCustomMode=2\nFontDisplay=1\n", "rb13", "rb2",
     1, "rb4", false, true},
    {"SharedMonitor", "[FormSetting]\nFontSize=10\nCustomMode=1\n", "rb12", "rb1", 0, "rb3", true, false},
    // Values the dialog does not offer leave the designed choices and no
    // name box ticked.
    {"UnknownValuesKeepTheDesign",
     "[FormSetting]\nFontSize=14\nScreenMode=3\nScreenSize=5\nCustomMode=9\nFontDisplay=7\n", "rb12", "rb1",
     0, "rb3", false, false},
};

// Lets gtest print the case by its name in failure messages instead of dumping its raw fields.
void PrintTo(const LoadCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConfigLoadTest : public ConfigBarTest, public ::testing::WithParamInterface<LoadCase>
{ };

} // namespace

TEST_P(ConfigLoadTest, TheFirstShowPutsTheStoredValuesIntoTheControls)
{
    const LoadCase &c = GetParam();
    startBar(QString::fromUtf8(c.settings));
    openConfig([&](Tfrm_Config *dialog) {
        // findChild returns null for a name the dialog lacks, so a mistyped name in a row crashes
        // here instead of failing the check.
        EXPECT_TRUE(dialog->findChild<QRadioButton *>(QLatin1String(c.fontSize))->isChecked());
        EXPECT_TRUE(dialog->findChild<QRadioButton *>(QLatin1String(c.screenMode))->isChecked());
        EXPECT_EQ(dialog->cbb5->currentIndex(), c.screenSize);
        EXPECT_TRUE(dialog->findChild<QRadioButton *>(QLatin1String(c.display))->isChecked());
        EXPECT_EQ(dialog->chk39->isChecked(), c.fullNames);
        EXPECT_EQ(dialog->chk40->isChecked(), c.maskedNames);
        // chk37 and chk38 are one-shot requests, the layout reset and the waiting-list clear, so
        // they start unticked whatever the settings say.
        EXPECT_FALSE(dialog->chk37->isChecked());
        EXPECT_FALSE(dialog->chk38->isChecked());
        // btn4Click closes without storing, as the close-button test shows, so the file stays as
        // each row wrote it.
        dialog->btn4Click();
    });
}

// The generator names each instance after its case; gtest needs these names to be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Config, ConfigLoadTest, ::testing::ValuesIn(kLoads),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConfigBarTest, TheDialogShowsItsOnePageCentredAndNamed)
{
    // Primary monitor 1920x1080 at the origin; a second monitor 1280x1024 to its right and
    // starting 200 pixels lower.
    screens.setScreens({FakeScreens::screen(QRect(0, 0, 1920, 1080), true),
                        FakeScreens::screen(QRect(1920, 200, 1280, 1024))});
    // L=2000 places the bar 80 pixels into the second monitor, so the dialog has to follow the
    // bar's monitor and not the primary one.
    startBar("[FormSetting]\nReload=0\nfrm_TolvanePlusMain_L=2000\nfrm_TolvanePlusMain_T=250\n"
             "frm_TolvanePlusMain_W=1024\n");
    ASSERT_EQ(bar->geometry().topLeft(), QPoint(2000, 250));
    openConfig([&](Tfrm_Config *dialog) {
        EXPECT_EQ(dialog->objectName(), "frm_Config");
        EXPECT_EQ(dialog->windowTitle(), "환경설정");
        EXPECT_EQ(dialog->size(), QSize(630, 648));
        // A single page, with its tab bar hidden, so the page fills the dialog with no tab to
        // click.
        EXPECT_EQ(dialog->pgc1->count(), 1);
        EXPECT_FALSE(dialog->pgc1->tabBar()->isVisible());
        EXPECT_EQ(dialog->pgc1->currentWidget(), dialog->ts1);
        EXPECT_EQ(dialog->cbb5->itemText(0), "1920x1080(Full HD)");
        EXPECT_EQ(dialog->cbb5->itemText(1), "1280x720(HD)");
        EXPECT_EQ(dialog->Button1->geometry(), QRect(448, 613, 85, 30));
        EXPECT_EQ(dialog->btn4->geometry(), QRect(541, 613, 85, 30));
        // Centred on the bar across, on the bar's monitor from its own top
        // down.
        EXPECT_EQ(dialog->frameGeometry().left(), 2000 + (1024 - dialog->frameGeometry().width()) / 2);
        // Across, the dialog is centred on the bar's 1024 width: a frame 650 wide gives 2000 + 187
        // = 2187. Down, it is centred in the monitor's 1024 height measured from that monitor's
        // top at 200.
        EXPECT_EQ(dialog->frameGeometry().top(), 200 + (1024 - dialog->frameGeometry().height()) / 2);
        EXPECT_TRUE(namedForScreenReaders(dialog));
        const QImage shot = dialog->grab().toImage();
        // The grab is saved to the temp folder so the look can be inspected by eye; the save's
        // success is also checked.
        EXPECT_TRUE(shot.save(QDir::temp().filePath(QStringLiteral("tolvane_settings_dialog.png"))));
        // "저장" and "닫기" are buttons to the eye: a frame along their edges
        // and a face of their own on the white dialog.
        for (const QWidget *button :
             {static_cast<QWidget *>(dialog->Button1), static_cast<QWidget *>(dialog->btn4)}) {
            SCOPED_TRACE(button->accessibleName().toStdString());
            const QRect place = button->geometry();
            // Three samples per button: the left edge at mid-height, the bottom edge at mid-width,
            // and a point 4 in from the left and 3 up from the bottom, on the face. None may be
            // plain white.
            EXPECT_NE(shot.pixelColor(place.left(), place.center().y()), QColor(Qt::white));
            EXPECT_NE(shot.pixelColor(place.center().x(), place.bottom()), QColor(Qt::white));
            EXPECT_NE(shot.pixelColor(place.left() + 4, place.bottom() - 3), QColor(Qt::white));
        }
        dialog->btn4Click();
    });
}

TEST_F(ConfigBarTest, TheNameBoxesExcludeEachOther)
{
    // FontDisplay=7 matches neither box, so the test starts with both unticked, as the
    // unknown-values load row also shows.
    startBar("[FormSetting]\nFontDisplay=7\n");
    openConfig([&](Tfrm_Config *dialog) {
        ASSERT_FALSE(dialog->chk39->isChecked());
        ASSERT_FALSE(dialog->chk40->isChecked());
        QTest::mouseClick(dialog->chk39, Qt::LeftButton);
        EXPECT_TRUE(dialog->chk39->isChecked());
        EXPECT_FALSE(dialog->chk40->isChecked());
        // Unticking chk39 ticks chk40, so after any click exactly one of the two is ticked; the
        // pair never returns to neither.
        QTest::mouseClick(dialog->chk39, Qt::LeftButton);
        EXPECT_FALSE(dialog->chk39->isChecked());
        EXPECT_TRUE(dialog->chk40->isChecked());
        QTest::mouseClick(dialog->chk40, Qt::LeftButton);
        EXPECT_TRUE(dialog->chk39->isChecked());
        EXPECT_FALSE(dialog->chk40->isChecked());
        dialog->btn4Click();
    });
}

namespace {

// One save row: the starting Setting.ini text, the clicks made in the dialog, the drop-down entry
// picked, and the five values expected in the file.
struct SaveCase
{
    const char *name;
    const char *settings;
    // Looked up as QAbstractButton so the same list can hold radio buttons and check boxes.
    QStringList clicks; // object names clicked in turn
    int screenSize;     // the drop-down's entry chosen
    // Expected keys: FontSize, ScreenMode, ScreenSize, CustomMode, FontDisplay.
    QStringList saved;
};

// Traces: entry 0 saves ScreenSize 1 and entry 1 saves 2. In IndividualMonitorMaskedNames, a
// missing FontDisplay ticks chk39, and clicking it flips to chk40, so 1 is stored; in
// EveryControlChanged, FontDisplay=1 ticks chk40, the click moves to chk39, and 0 is stored.
const SaveCase kSaves[] = {
    // A size of 9 shows as "보통" and is stored as 10.
    {"UnchangedWritesTheShownChoices",
     "[FormSetting]\nFontSize=9\nFontDisplay=1\n",
     {},
     0,
     {"10", "1", "1", "0", "1"}},
    {"EveryControlChanged",
     "[FormSetting]\nFontDisplay=1\n",
     {"rb13", "rb3", "chk39"},
     1,
     {"12", "1", "2", "1", "0"}},
    {"IndividualMonitorMaskedNames",
     "[FormSetting]\nFontSize=12\nCustomMode=1\n",
     {"rb12", "rb4", "chk39"},
     0,
     {"10", "1", "1", "2", "1"}},
    {"NoDisplayProgram",
     "[FormSetting]\nCustomMode=2\nScreenSize=2\n",
     {"rb5"},
     1,
     {"10", "1", "2", "0", "0"}},
    // Neither name box ticked: FontDisplay stays as stored.
    {"NeitherNameBoxKeepsTheValue", "[FormSetting]\nFontDisplay=5\n", {}, 0, {"10", "1", "1", "0", "5"}},
};

void PrintTo(const SaveCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConfigSaveTest : public ConfigBarTest, public ::testing::WithParamInterface<SaveCase>
{ };

} // namespace

TEST_P(ConfigSaveTest, SavingWritesTheControlsAndKeepsTheFontName)
{
    const SaveCase &c = GetParam();
    // Every settings text ends in a newline, so FontName lands on its own line. No control shows
    // the font name, so saving must carry it over unchanged.
    startBar(QString::fromUtf8(c.settings) + QStringLiteral("FontName=나눔고딕\n"));
    openConfig([&](Tfrm_Config *dialog) {
        for (const QString &name : c.clicks)
            QTest::mouseClick(dialog->findChild<QAbstractButton *>(name), Qt::LeftButton);
        // The entry is set directly rather than through a mouse pick; the dialog reads it when
        // Button1 is clicked.
        dialog->cbb5->setCurrentIndex(c.screenSize);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        // Saving closes the dialog itself, so the click below returns.
        EXPECT_FALSE(dialog->isVisible());
    });
    const QStringList keys{"FontSize", "ScreenMode", "ScreenSize", "CustomMode", "FontDisplay"};
    QStringList saved;
    for (const QString &key : keys)
        saved << setting(key);
    EXPECT_EQ(saved, c.saved);
    // Reload=0 marks a save that changes no screen mode and so asks for no restart.
    EXPECT_EQ(setting("Reload"), "0");
    EXPECT_EQ(setting("FontName"), "나눔고딕");
    EXPECT_EQ(TFormSetting.FontName, "나눔고딕");
    // The in-memory settings must match what was written, so the program uses the new values
    // without reading the file again.
    EXPECT_EQ(TFormSetting.FontSize, c.saved.at(0).toInt());
    EXPECT_EQ(TFormSetting.CustomMode, c.saved.at(3).toInt());
    EXPECT_TRUE(messages.requests().isEmpty()) << "no message without a restart";
    EXPECT_TRUE(bar->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Config, ConfigSaveTest, ::testing::ValuesIn(kSaves),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ConfigBarTest, TheCloseButtonStoresNothingAndTheNextOpeningKeepsTheControls)
{
    startBar("[FormSetting]\nFontSize=10\n");
    // Raw bytes are compared, so any write, even of the same values, would show up as a
    // difference.
    const QByteArray before = drive.readFile(kProgramFolder + QStringLiteral("/Setting.ini"));
    openConfig([&](Tfrm_Config *dialog) {
        QTest::mouseClick(dialog->rb13, Qt::LeftButton);
        QTest::mouseClick(dialog->rb4, Qt::LeftButton);
        QTest::mouseClick(dialog->chk38, Qt::LeftButton);
        QTest::mouseClick(dialog->btn4, Qt::LeftButton);
    });
    EXPECT_EQ(drive.readFile(kProgramFolder + QStringLiteral("/Setting.ini")), before);
    EXPECT_EQ(TFormSetting.FontSize, 10);

    // The same dialog again: the settings are not loaded a second time.
    writeSettings("[FormSetting]\nFontSize=10\nCustomMode=1\n");
    // QPointer becomes null if the dialog is destroyed, so the identity check below also fails
    // when a new dialog is built.
    QPointer<Tfrm_Config> first = frm_Config;
    openConfig([&](Tfrm_Config *dialog) {
        EXPECT_EQ(dialog, first.data());
        EXPECT_TRUE(dialog->rb13->isChecked());
        EXPECT_TRUE(dialog->rb4->isChecked());
        EXPECT_TRUE(dialog->chk38->isChecked());
        dialog->btn4Click();
    });
}

TEST_F(ConfigBarTest, AnotherScreenModeStoresTheCountersAndEndsWithoutTheCloseSteps)
{
    for (const char *form : {"frm_Main_List", "frm_Main_Sub", "frm_Main_Detail", "frm_Button"})
        link(form);
    startBar("[FormSetting]\nScreenMode=2\nCustomMode=1\n");
    bar->setGeometry(40, 20, 1000, 98);
    // Preset day counters, so the stored options below can be traced back to these values.
    TReportRecord.ChartCashCnt = 3;
    TReportRecord.ChartCashAmt = 12500;
    // Fake running processes with ids 21 and 22; the stop order below is checked against these
    // ids.
    processes.add("Twinview", 21);
    processes.add("Patronview", 22);
    // Installed after the bar started, so only a launch made after the save could write to the
    // log.
    installDisplayProgram("Patronview");
    // Cleared so that only steps taken from the dialog onward are recorded.
    log.clear();
    QSignalSpy ended(bar.data(), &Tfrm_TolvanePlusMain::closed);

    openConfig([&](Tfrm_Config *dialog) {
        ASSERT_TRUE(dialog->rb2->isChecked());
        QTest::mouseClick(dialog->rb1, Qt::LeftButton);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    // rb1 is stored as ScreenMode 1, and Reload=1 marks that a restart was asked for.
    EXPECT_EQ(setting("ScreenMode"), "1");
    EXPECT_EQ(setting("Reload"), "1");
    ASSERT_EQ(messages.requests().size(), 1);
    const MessageRequest &notice = messages.requests().first();
    EXPECT_EQ(notice.caption, "확인");
    EXPECT_EQ(notice.text,
              "변경사항을 적용하시려면 프로그램을 다시 실행하셔야 합니다.\r프로그램이 종료됩니다.");
    EXPECT_EQ(notice.icon, 5);
    // Both display programs are stopped, Patronview (22) before Twinview (21).
    EXPECT_EQ(processes.terminated, (QList<qint64>{22, 21})) << "Patronview, then Twinview";
    EXPECT_EQ(ended.count(), 1);

    // The day's counters are stored; nothing else of the close runs.
    EXPECT_EQ(option("ChartUseDate"), QDate::currentDate().toString("yyyyMMdd"));
    EXPECT_EQ(option("ChartCashCnt"), "3");
    EXPECT_EQ(option("ChartCashAmt"), "12500");
    EXPECT_EQ(setting("frm_TolvanePlusMain_L"), "<none>");
    EXPECT_TRUE(log.isEmpty()) << log.join(", ").toStdString();
    // Gives any launched script time to write its name before the log is read.
    QTest::qWait(300);
    EXPECT_TRUE(started().isEmpty()) << "no display program is started";

    // A close after it is no second end.
    bar->close();
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(setting("frm_TolvanePlusMain_L"), "<none>");
}

TEST_F(ConfigBarTest, SavingStopsBothDisplayProgramsAndStartsTheChosenOne)
{
    installDisplayProgram("Patronview");
    installDisplayProgram("Twinview");
    startBar("[FormSetting]\nCustomMode=1\n");
    // With CustomMode=1 the start-up launches Patronview alone; the wait lasts up to 5000 ms for
    // the script to log it.
    ASSERT_TRUE(WindowMouse::waitUntil([&] { return started() == QStringList{"Patronview"}; }, 5000));
    processes.add("Patronview", 31);
    processes.add("Twinview", 32);
    // Cleared so that only the stops made by the save are compared below.
    processes.terminated.clear();

    openConfig([&](Tfrm_Config *dialog) {
        ASSERT_TRUE(dialog->rb3->isChecked());
        // rb4 is CustomMode 2: both programs are stopped, Patronview (31) then Twinview (32), and
        // Twinview is then started, so the log lists both names.
        QTest::mouseClick(dialog->rb4, Qt::LeftButton);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    EXPECT_EQ(processes.terminated, (QList<qint64>{31, 32}));
    EXPECT_TRUE(WindowMouse::waitUntil([&] { return started().size() == 2; }, 5000));
    EXPECT_EQ(started(), (QStringList{"Patronview", "Twinview"}));
    EXPECT_EQ(setting("CustomMode"), "2");

    // "사용 안함": both stopped, none started.
    processes.add("Twinview", 33);
    processes.terminated.clear();
    openConfig([&](Tfrm_Config *dialog) {
        QTest::mouseClick(dialog->rb5, Qt::LeftButton);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    EXPECT_EQ(processes.terminated, (QList<qint64>{33}));
    QTest::qWait(300);
    // Still two names: rb5 stores CustomMode 0 and starts no program.
    EXPECT_EQ(started().size(), 2);
    EXPECT_TRUE(bar->isVisible());
}

TEST_F(ConfigBarTest, TheWaitingListResetClearsTodaysWaitingRowsOnly)
{
    const QString today = QDate::currentDate().toString("yyyyMMdd");
    const QString yesterday = QDate::currentDate().addDays(-1).toString("yyyyMMdd");
    {
        ScopedConnection db(drive.path(QStringLiteral("RT4400V6/DATA/RT_PRES.sqlite")));
        QString error;
        // Today: A waiting (1), B (2), C (3) and D (0); yesterday: E (1) and F (2). Only A and B
        // should be reset.
        ASSERT_TRUE(db.execScript(
            QStringLiteral("INSERT INTO CD_MONITOR (INDATE, PRESERIAL, CFLAG, STATE_TIME) VALUES "
                           "('%1', 'A', '1', '08:00:00'), ('%1', 'B', '2', '08:01:00'), "
                           "('%1', 'C', '3', '08:02:00'), ('%1', 'D', '0', '08:03:00'), "
                           "('%2', 'E', '1', '17:00:00'), ('%2', 'F', '2', '17:01:00');")
                .arg(today, yesterday),
            &error))
            << error.toStdString();
    }
    startBar("");
    openConfig([&](Tfrm_Config *dialog) {
        QTest::mouseClick(dialog->chk38, Qt::LeftButton);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        // The box is unticked once the clear has run, so the next save does not clear again.
        EXPECT_FALSE(dialog->chk38->isChecked()) << "the request is cleared once acted on";
    });

    ScopedConnection db(drive.path(QStringLiteral("RT4400V6/DATA/RT_PRES.sqlite")));
    QSqlQuery q(db.database());
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT PRESERIAL, CFLAG, STATE_TIME FROM CD_MONITOR ORDER BY PRESERIAL")));
    QStringList rows;
    QStringList cleared;
    while (q.next()) {
        const QString serial = q.value(0).toString();
        // The cleared rows get a new time, which cannot be predicted, so only their flags are
        // compared exactly and their times are checked in the loop below.
        if (serial == "A" || serial == "B") {
            rows << serial + q.value(1).toString();
            cleared << q.value(2).toString();
        } else {
            rows << serial + q.value(1).toString() + q.value(2).toString();
        }
    }
    // A and B go to 0; C and D keep their flags and times; yesterday's E and F are untouched even
    // though they are flagged 1 and 2.
    EXPECT_EQ(rows, (QStringList{"A0", "B0", "C308:02:00", "D008:03:00", "E117:00:00", "F217:01:00"}));
    for (const QString &time : cleared) {
        // Eight characters is the hh:mm:ss form of the stored times.
        EXPECT_EQ(time.size(), 8);
        EXPECT_NE(time, "08:00:00");
    }
}

namespace {

// The real panels on the demo drive.
class ConfigPanelsTest : public ConfigBarTest
{
protected:
    // Uses the demo drive, so the panels load real rows.
    bool wantsDemo() const override { return true; }
    void SetUp() override
    {
        ConfigBarTest::SetUp();
        // Registers the real panel windows with the bar, so the bar opens them when it starts.
        LinkBarWindows();
    }
    void TearDown() override
    {
        // The panels are deleted and both link tables emptied, so the next test starts with no
        // panel and no leftover link.
        delete frm_Button.data();
        delete frm_CardCash.data();
        delete frm_Main_Sub.data();
        delete frm_Main_Detail.data();
        delete frm_Main_List.data();
        MainListLinks = {};
        ActionBarLinks = {};
        ConfigBarTest::TearDown();
    }
    // True only for a snapping window that the magnetic list holds at an index above 0 and marks
    // as glued; any other widget counts as not glued.
    bool glued(const QWidget *window) const
    {
        const auto *snapping = qobject_cast<const SnapWindow *>(window);
        const int index = snapping ? MagneticInstance->IndexOfWindow(snapping->handle()) : -1;
        return index > 0 && MagneticInstance->Entries()[index].Glued;
    }
};

} // namespace

TEST_F(ConfigPanelsTest, TheLoadAgainReplacesTheLoginAndPharmacyAndThePanelsGoOn)
{
    startBar("");
    ASSERT_TRUE(frm_Main_List && frm_Main_Detail && frm_Main_Sub && frm_CardCash);
    QTest::mouseClick(bar->btn3, Qt::LeftButton);
    // The row count before the load again, compared with the count after it.
    const int listed = frm_Main_List->ADOQM->recordCount();
    ASSERT_GT(listed, 0);

    // The list's query took the string of the load before, which the new
    // login no longer gives.
    const QString loaded = DbConnString;
    // Appending ";" makes this string differ from the one a fresh load produces, so the checks
    // below show that the load put its own string back.
    DbConnString = loaded + QStringLiteral(";");
    frm_Main_List->ADOQM->setConnectionString(DbConnString);
    const TLOGIN_CLASS *oldLogin = LOGIN_CLASS.get();
    ASSERT_TRUE(VxPharmINI);
    const QString oldName = VxPharmINI->NAME;
    // A new pharmacy name in the base database lets the test see that the load read the pharmacy
    // again.
    ASSERT_TRUE(execBase(QStringLiteral("UPDATE APT_PHARM SET NAME = '새이름약국';")));

    openConfig([&](Tfrm_Config *dialog) {
        // Closing the dialog is the only step taken before the checks that the start-up load ran
        // again.
        EXPECT_FALSE(dialog->isFirstShow());
        dialog->btn4Click();
    });
    EXPECT_NE(LOGIN_CLASS.get(), oldLogin);
    ASSERT_TRUE(LOGIN_CLASS && LOGIN_CLASS->MainConnection);
    ASSERT_TRUE(VxPharmINI);
    EXPECT_EQ(VxPharmINI->NAME, "새이름약국") << "was " << oldName.toStdString();
    EXPECT_EQ(TPharmSetting.NAME, "새이름약국");
    EXPECT_EQ(DbConnString, loaded);
    EXPECT_EQ(frm_Main_List->ADOQM->connectionString(), loaded);
    // The dialog's own query follows the new connection string too.
    EXPECT_EQ(frm_Config->qry1->connectionString(), loaded);

    // The panels opened before the load work on.
    ClearSelectedInfo();
    QTest::mouseClick(bar->btn3, Qt::LeftButton);
    EXPECT_EQ(frm_Main_List->ADOQM->recordCount(), listed) << frm_Main_List->ADOQM->lastError().toStdString();
    EXPECT_FALSE(TSelectedInfo.PRESERIAL.isEmpty());
    EXPECT_GT(frm_Main_Detail->rlgrd1->rowCount(), 0);
}

TEST_F(ConfigPanelsTest, TheLayoutResetPutsThePanelsBackAndTheyFollowTheBar)
{
    startBar("");
    ASSERT_TRUE(frm_Main_Detail && frm_Main_Sub && frm_Main_List && frm_CardCash && frm_Button);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_Main_List));
    // Moved about, the notes closed, the detail's pane narrowed.
    bar->move(100, 60);
    frm_Main_Detail->setGeometry(300, 400, 500, 300);
    frm_Main_Detail->setPaneSize(100);
    frm_Main_List->setGeometry(900, 700, 600, 250);
    frm_CardCash->move(1500, 300);
    frm_Button->move(1300, 100);
    // The notes panel is closed; the reset must open a new one, which the QPointer below tells
    // apart from the old one.
    frm_Main_Sub->close();
    QPointer<Tfrm_Main_Sub> closedNotes = frm_Main_Sub;
    // Recomputes the glue after the moves, so the list starts out unglued.
    MagneticInstance->UpdateGlue();
    ASSERT_FALSE(glued(frm_Main_List));

    openConfig([&](Tfrm_Config *dialog) {
        QTest::mouseClick(dialog->chk37, Qt::LeftButton);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
        EXPECT_FALSE(dialog->chk37->isChecked());
    });
    EXPECT_EQ(bar->geometry(), QRect(0, 0, 1024, 98));
    ASSERT_TRUE(frm_Main_Sub);
    EXPECT_NE(frm_Main_Sub.data(), closedNotes.data()) << "the closed notes are opened anew";
    EXPECT_TRUE(frm_Main_Sub->isVisible());
    // Top row at y 98, 361 high: 584 + 128 + 312 = 1024 across. Bottom row at 459 (98 + 361), 290
    // high: 657 + 367 = 1024.
    const QList<QPair<QWidget *, QRect>> places{{frm_Main_Detail, {0, 98, 584, 361}},
                                                {frm_Button, {584, 98, 128, 361}},
                                                {frm_CardCash, {712, 98, 312, 361}},
                                                {frm_Main_List, {0, 459, 657, 290}},
                                                {frm_Main_Sub, {657, 459, 367, 290}}};
    for (const auto &[window, place] : places) {
        EXPECT_EQ(window->geometry(), place) << window->objectName().toStdString();
        EXPECT_TRUE(glued(window)) << window->objectName().toStdString();
    }
    EXPECT_EQ(frm_Main_Detail->paneSize(), 245);

    // A drag of the bar carries them all.
    const auto dragBar = [&] {
        // The grip point is 50, 30 inside img1, and the drag goes there in two steps of +40, +20,
        // so the bar, which starts at 0, 0, ends at 80, 40.
        const QPoint grip = bar->img1->mapToGlobal(QPoint(50, 30));
        WindowMouse::drag(bar->img1, {50, 30}, {grip + QPoint(40, 20), grip + QPoint(80, 40)});
        ASSERT_TRUE(WindowMouse::waitUntil([&] { return bar->geometry().topLeft() == QPoint(80, 40); }));
        for (const auto &[window, place] : places)
            EXPECT_TRUE(WindowMouse::waitUntil([&] {
                return window->geometry().topLeft() == place.topLeft() + QPoint(80, 40);
            })) << window->objectName().toStdString();
    };
    dragBar();

    // Again with every panel open, the dialog opened by its routine alone:
    // no window registers with the snapping and no click on the bar tells
    // it of a change, and still the glue follows the new layout.
    frm_Main_List->setGeometry(900, 700, 600, 250);
    frm_Main_Sub->move(1200, 300);
    MagneticInstance->UpdateGlue();
    ASSERT_FALSE(glued(frm_Main_List));
    // Queued by hand because FormOpen_Config is called directly here, not through the bar's
    // button.
    dialogs.queue([](QDialog *shown) {
        auto *dialog = static_cast<Tfrm_Config *>(shown);
        QTest::mouseClick(dialog->chk37, Qt::LeftButton);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    FormOpen_Config();
    for (const auto &[window, place] : places) {
        EXPECT_EQ(window->geometry(), place) << window->objectName().toStdString();
        EXPECT_TRUE(glued(window)) << window->objectName().toStdString();
    }
    dragBar();
}

TEST_F(ConfigPanelsTest, TheLayoutResetInTheDispensingRoom)
{
    // ScreenMode=2 lays out the panels without the card panel.
    startBar("[FormSetting]\nScreenMode=2\n");
    ASSERT_TRUE(frm_Main_Detail && frm_Main_List && frm_Button);
    ASSERT_FALSE(frm_CardCash);
    frm_Main_List->setGeometry(900, 700, 600, 250);
    frm_Main_Detail->setPaneSize(200);

    // The request needs the screen mode in effect ticked.
    openConfig([&](Tfrm_Config *dialog) {
        QTest::mouseClick(dialog->chk37, Qt::LeftButton);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    });
    EXPECT_FALSE(frm_CardCash) << "no card panel in the dispensing room";
    // Detail fills the left column from 98 down to 768. On the right, the button panel (454 to
    // 582) and the notes (582 to 1024) sit above the list, 307 high down to 405, and the list runs
    // from 405 to 768.
    EXPECT_EQ(frm_Main_Detail->geometry(), QRect(0, 98, 454, 670));
    EXPECT_EQ(frm_Main_Detail->paneSize(), 1);
    EXPECT_EQ(frm_Main_List->geometry(), QRect(454, 405, 570, 363));
    EXPECT_EQ(frm_Main_Sub->geometry(), QRect(582, 98, 442, 307));
    EXPECT_EQ(frm_Button->geometry(), QRect(454, 98, 128, 307));
}

TEST_F(ConfigBarTest, ALoadAgainWithoutAWorkingLoginSaysSo)
{
    startBar("");
    ASSERT_TRUE(messages.requests().isEmpty());
    // The engine can no longer open the base database it probes every login on.
    for (const char *file : {"RT4400V6/DATA/RT_BASE.sqlite-wal", "RT4400V6/DATA/RT_BASE.sqlite-shm"})
        QFile::remove(drive.path(file));
    // The removed WAL and SHM files and 4096 bytes of 'x' leave a base database file the engine
    // cannot open.
    ASSERT_TRUE(drive.writeFile("RT4400V6/DATA/RT_BASE.sqlite", QByteArray(4096, 'x')));

    // Closing the dialog runs the load again, which now fails and reports it in one message.
    openConfig([&](Tfrm_Config *dialog) { dialog->btn4Click(); });
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().first().text,
              "\n데이터베이스에 연결할 수 없습니다.\r"
              "데이터베이스 서버와 로그인 설정을 확인한 뒤 프로그램을 다시 실행해주세요.");
    EXPECT_EQ(messages.requests().first().icon, 2);
    // The bar stays up after the failed load.
    EXPECT_TRUE(bar->isVisible());
}
