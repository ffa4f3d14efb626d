/*
 * Builds and runs the settings dialog for the screen settings. Construction lays out
 * fixed-geometry controls and drawn previews. The first programmatic show calls LoadConfig, which
 * reruns the start-up load, repoints queries that still used the old connection string and copies
 * TFormSetting into the controls. The save button runs SaveConfig, which writes the controls back
 * and accepts, and then applySettings. applySettings either ends the program for a restart when
 * the screen mode changed, or restarts the customer display and performs the optional layout reset
 * and waiting-list clear. FormOpen_Config keeps one instance and lights the bar's button around
 * the modal run.
 */
#include "main/Unit_Config.h"

#include "core/Magnetic.h"
#include "core/Unit_Const.h"
#include "core/Unit_MsgBox.h"
#include "core/Unit_Setting.h"
#include "core/db/AdoQuery.h"
#include "core/host/MonitorTable.h"
#include "core/platform/Clock.h"
#include "core/platform/IniFile.h"
#include "core/platform/SystemInfo.h"
#include "core/platform/Tag.h"
#include "core/ui/DialogPresenter.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/WordingPicture.h"
#include "main/BarWindows.h"
#include "main/Unit_Dummy.h"
#include "main/Unit_TolvanePlusMain.h"
#include "panels/DockedPanel.h"
#include "panels/DockedPanelEntry.h"
#include "panels/DockedPanelPlacement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>

Q_LOGGING_CATEGORY(lcConfig, "tolvane.config")

QPointer<Tfrm_Config> frm_Config;

namespace {

// Object name of the bar's toggle button that setBarButtonLit lights and unlights. It must equal
// the name the bar gives that button.
const QString kConfigButton = QStringLiteral("btn_Config");
// Fixed client size. The page control's height of 605 and the buttons at y 613 (height 30) fit
// inside it.
constexpr int kClientWidth = 630;
constexpr int kClientHeight = 648;

const QColor kFrameInk(0x33, 0x66, 0x99);
const QColor kPanelGround(0xDD, 0xEB, 0xF7);
const QColor kBarGround(0x87, 0xCE, 0xEB);

// Both spellings of the family are listed so either installed name matches. A pixel size, not a
// point size, keeps the fixed layout from growing with screen DPI.
QFont dialogFont()
{
    QFont font(QStringLiteral("나눔고딕"));
    font.setFamilies({QStringLiteral("나눔고딕"), QStringLiteral("NanumGothic")});
    font.setPixelSize(12);
    return font;
}

// A preview drawn as a small screen: the rectangles are the windows on it,
// in a 1024 x 768 (screen modes) or 16:9 (displays) screen scaled to size.
QPixmap preview(const QSize &size, const QSize &screen, const QList<QPair<QRect, QString>> &windows)
{
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kFrameInk, 1));
    painter.setBrush(QColor(0xF4, 0xF7, 0xFA));
    painter.drawRect(QRect(QPoint(0, 0), size - QSize(1, 1)));
    // One pixel of frame on each side is left out of the scale. For a 200 x 150 preview of a 1024
    // x 768 screen, sx = 198 / 1024 ≈ 0.193 and sy = 148 / 768 ≈ 0.193, so the 98-pixel-high bar
    // becomes int(98 * 0.193) = 18 pixels.
    const double sx = double(size.width() - 2) / screen.width();
    const double sy = double(size.height() - 2) / screen.height();
    QFont font = dialogFont();
    font.setPixelSize(10);
    painter.setFont(font);
    bool first = true;
    for (const auto &[rect, wording] : windows) {
        // Truncation can shrink a narrow window to zero. qMax keeps at least one pixel, so every
        // rectangle is still drawn.
        const QRect scaled(1 + int(rect.x() * sx), 1 + int(rect.y() * sy), qMax(1, int(rect.width() * sx)),
                           qMax(1, int(rect.height() * sy)));
        // Only the first entry gets the bar's colour and every later one the panel colour, so
        // callers list the bar first.
        painter.setBrush(first ? kBarGround : kPanelGround);
        painter.drawRect(scaled.adjusted(0, 0, -1, -1));
        // The pen turns black only for the label and goes back to the frame ink for the next
        // rectangle's outline.
        painter.setPen(Qt::black);
        painter.drawText(scaled, Qt::AlignCenter | Qt::TextWordWrap, wording);
        painter.setPen(QPen(kFrameInk, 1));
        first = false;
    }
    return picture;
}

QLabel *makePreview(QWidget *parent, const char *name, const QRect &place, const QString &wording,
                    const QPixmap &picture)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setPixmap(picture);
    label->setAccessibleName(wording);
    return label;
}

// A radio button or check box as wide as its caption: a click beside the
// caption is no click on it.
template <class Choice>
Choice *makeChoice(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    auto *choice = new Choice(caption, parent);
    choice->setObjectName(QLatin1String(name));
    choice->setAccessibleName(caption.trimmed());
    choice->setGeometry(place);
    // The given width only bounds the place. The resize keeps the height but takes the caption's
    // own width from sizeHint.
    choice->resize(choice->sizeHint().width(), place.height());
    return choice;
}

QRadioButton *makeRadio(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    return makeChoice<QRadioButton>(parent, name, caption, place);
}

QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &caption, const QRect &place)
{
    return makeChoice<QCheckBox>(parent, name, caption, place);
}

QGroupBox *makeGroup(QWidget *parent, const char *name, const QString &title, const QRect &place)
{
    auto *group = new QGroupBox(title, parent);
    group->setObjectName(QLatin1String(name));
    group->setAccessibleName(title.trimmed());
    group->setGeometry(place);
    return group;
}

GlowButton *makeButton(QWidget *parent, const char *name, const QString &wording, const QRect &place)
{
    auto *button = new GlowButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    button->setCursor(Qt::PointingHandCursor);
    // The dialog applies no control style, so its buttons carry their face
    // in their pictures.
    setWordingPictures(button, wording, 13, WordingGround::Button);
    return button;
}

// The queries of the open windows that took the connection string of the
// load before (their first show's style gave it them) run on the new
// login's from now on; a query with a connection of its own keeps it.
void repointQueries(const QString &previous, const QString &current)
{
    // Only top-level widgets and their descendants are searched, so a query not parented into a
    // window is left alone. A query changes only when it has no connection object and its string
    // equals the previous one exactly.
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        const QList<AdoQuery *> queries = window->findChildren<AdoQuery *>();
        for (AdoQuery *query : queries) {
            if (!query->connection() && query->connectionString() == previous)
                query->setConnectionString(current);
        }
    }
}

void setBarButtonLit(bool lit)
{
    // Does nothing before the bar exists or after it is destroyed, since the QPointer is null
    // then.
    if (frm_TolvanePlusMain)
        frm_TolvanePlusMain->setButtonLit(kConfigButton, lit);
}

} // namespace

Tfrm_Config::Tfrm_Config(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_Config"));
    setComponentTag(this, 107);
    setWindowTitle(QStringLiteral("환경설정"));
    setFixedSize(kClientWidth, kClientHeight);
    setFont(dialogFont());
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    createControls();
}

Tfrm_Config::~Tfrm_Config()
{
    if (frm_Config == this)
        frm_Config = nullptr;
}

void Tfrm_Config::createControls()
{
    constexpr int border = 2;
    // The queries are children of the dialog. Their connection strings are set in LoadConfig, not
    // here.
    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));
    qry2 = new AdoQuery(this);
    qry2->setObjectName(QStringLiteral("qry2"));

    // The page control fills the dialog above its two buttons; its page
    // tabs are hidden, so the one page is all there is.
    pgc1 = new QTabWidget(this);
    pgc1->setObjectName(QStringLiteral("pgc1"));
    pgc1->setGeometry(border, border, kClientWidth - 2 * border, 605);
    pgc1->setDocumentMode(true);
    ts1 = new QWidget();
    ts1->setObjectName(QStringLiteral("ts1"));
    ts1->setAccessibleName(QStringLiteral("화면설정"));
    ts1->setAutoFillBackground(true);
    ts1->setPalette(palette());
    pgc1->addTab(ts1, QStringLiteral("화면설정"));
    pgc1->tabBar()->hide();

    // Both mode previews scale a 1024 x 768 screen. The rectangles are the window places of each
    // layout, with the bar first; entries with an empty string are drawn unlabelled.
    const QSize modePreview(200, 150);
    const QSize screenMode(1024, 768);

    // The main screen: the two screen modes with their layouts.
    grp1 = makeGroup(ts1, "grp1", QStringLiteral(" 메인 화면 설정      "), {10, 8, 604, 232});
    rb1 = makeRadio(grp1, "rb1", QStringLiteral("카운터용"), {40, 26, 200, 20});
    rb2 = makeRadio(grp1, "rb2", QStringLiteral("조제실용"), {330, 26, 200, 20});
    img1 = makePreview(grp1, "img1", QRect(QPoint(40, 50), modePreview), QStringLiteral("카운터용 화면"),
                       preview(modePreview, screenMode,
                               {{{0, 0, 1024, 98}, QStringLiteral("메인")},
                                {{0, 98, 584, 361}, QStringLiteral("조제상세")},
                                {{584, 98, 128, 361}, QString()},
                                {{712, 98, 312, 361}, QStringLiteral("카드/현금")},
                                {{0, 459, 657, 290}, QStringLiteral("처방조제현황")},
                                {{657, 459, 367, 290}, QStringLiteral("특이사항")}}));
    img2 = makePreview(grp1, "img2", QRect(QPoint(330, 50), modePreview), QStringLiteral("조제실용 화면"),
                       preview(modePreview, screenMode,
                               {{{0, 0, 1024, 98}, QStringLiteral("메인")},
                                {{0, 98, 454, 670}, QStringLiteral("조제상세")},
                                {{454, 98, 128, 307}, QString()},
                                {{582, 98, 442, 307}, QStringLiteral("특이사항")},
                                {{454, 405, 570, 363}, QStringLiteral("처방조제현황")}}));
    // The caption's trailing spaces widen sizeHint and so the box's clickable width. The
    // accessible name trims them.
    chk37 = makeCheck(grp1, "chk37", QStringLiteral("창위치/크기 초기화        "), {40, 206, 250, 20});

    // The customer display: which program, its screen size, the waiting
    // list and how names are shown.
    grp2 = makeGroup(ts1, "grp2", QStringLiteral(" 고객 화면 설정     "), {10, 248, 604, 270});
    rb5 = makeRadio(grp2, "rb5", QStringLiteral("사용 안함"), {40, 26, 200, 20});
    rb3 = makeRadio(grp2, "rb3", QStringLiteral("공용모니터"), {40, 52, 200, 20});
    rb4 = makeRadio(grp2, "rb4", QStringLiteral("개별모니터"), {330, 52, 200, 20});
    // The display previews squeeze a 16:9 full-HD screen into 200 x 113 pixels, so both axes scale
    // by about 0.103 (198 / 1920 and 111 / 1080).
    const QSize displayPreview(200, 113);
    const QSize fullHd(1920, 1080);
    img3 = makePreview(grp2, "img3", QRect(QPoint(40, 76), displayPreview), QStringLiteral("공용모니터 화면"),
                       preview(displayPreview, fullHd,
                               {{{0, 0, 1920, 160}, QStringLiteral("약국명")},
                                {{0, 160, 760, 920}, QStringLiteral("대기고객")},
                                {{760, 160, 1160, 920}, QStringLiteral("조제완료")}}));
    img4 =
        makePreview(grp2, "img4", QRect(QPoint(330, 76), displayPreview), QStringLiteral("개별모니터 화면"),
                    preview(displayPreview, fullHd,
                            {{{0, 0, 1920, 160}, QStringLiteral("약국명")},
                             {{0, 160, 760, 920}, QStringLiteral("대기고객")},
                             {{760, 160, 1160, 920}, QStringLiteral("조제완료 고객 안내")}}));
    cbb5 = new QComboBox(grp2);
    cbb5->setObjectName(QStringLiteral("cbb5"));
    cbb5->setAccessibleName(QStringLiteral("공용모니터 화면크기"));
    // Index 0 stands for screen size 1 and index 1 for size 2. LoadConfig and SaveConfig convert
    // with that offset of one.
    cbb5->addItems({QStringLiteral("1920x1080(Full HD)"), QStringLiteral("1280x720(HD)")});
    cbb5->setGeometry(40, 196, 200, 24);
    chk38 = makeCheck(grp2, "chk38", QStringLiteral("대기목록 초기화"), {40, 234, 200, 20});
    grp4 = makeGroup(grp2, "grp4", QStringLiteral("이름표시설정"), {330, 196, 240, 60});
    chk39 = makeCheck(grp4, "chk39", QStringLiteral("홍길동"), {16, 26, 90, 20});
    chk40 = makeCheck(grp4, "chk40", QStringLiteral("홍길○"), {120, 26, 90, 20});

    // The font size of the styled controls.
    grp3 = makeGroup(ts1, "grp3", QStringLiteral(" 글자 설정 "), {10, 526, 604, 62});
    lbl1 = new QLabel(QStringLiteral("글자크기 :"), grp3);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setGeometry(40, 28, 80, 20);
    rb12 = makeRadio(grp3, "rb12", QStringLiteral("보통"), {130, 28, 100, 20});
    rb13 = makeRadio(grp3, "rb13", QStringLiteral("크게"), {240, 28, 100, 20});

    Button1 = makeButton(this, "Button1", QStringLiteral("저장"), {448, 613, 85, 30});
    btn4 = makeButton(this, "btn4", QStringLiteral("닫기"), {541, 613, 85, 30});

    // The designed choices; a stored value outside the known ones leaves them.
    rb1->setChecked(true);
    rb3->setChecked(true);
    rb12->setChecked(true);
    cbb5->setCurrentIndex(0);

    // The two name boxes exclude each other: a click on either gives the
    // other the opposite state.
    connect(chk39, &QCheckBox::clicked, this, [this](bool checked) { chk40->setChecked(!checked); });
    connect(chk40, &QCheckBox::clicked, this, [this](bool checked) { chk39->setChecked(!checked); });
    connect(Button1, &QAbstractButton::clicked, this, &Tfrm_Config::Button1Click);
    connect(btn4, &QAbstractButton::clicked, this, &Tfrm_Config::btn4Click);
}

void Tfrm_Config::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first programmatic show loads. A spontaneous show (a restore by the window system)
    // does not count, and later openings show the controls as the user or the last save left them.
    if (m_firstShow && !event->spontaneous()) {
        m_firstShow = false;
        LoadConfig();
        pgc1->setCurrentWidget(ts1);
    }
    // The top is recentred on every show, after FormOpen_Config has centred the dialog on the bar.
    centreOnMonitor();
}

void Tfrm_Config::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The top is also recentred each time the dialog becomes active.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        centreOnMonitor();
}

void Tfrm_Config::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    // Every way of hiding (save, close button, reject) unlights the bar's settings button.
    setBarButtonLit(false);
}

void Tfrm_Config::centreOnMonitor()
{
    // Only the vertical place changes: the left edge stays, and the monitor under it decides the
    // top. Without an answer the dialog stays where it is.
    const int left = frameGeometry().left();
    if (const std::optional<int> top = SystemInfo::centredTopOnMonitorAt(left, frameGeometry().height()))
        move(left, *top);
}

void Tfrm_Config::LoadConfig()
{
    // The records and objects of this load replace those of the start-up.
    const QString previous = DbConnString;
    // InitEnvironment rewrites DbConnString, hence the copy taken first. A failed login is
    // reported, but the controls are still filled from whatever the load set.
    if (InitEnvironment() == EnvironmentResult::NoConnection) {
        // Without a login the panels have no database until the next start.
        qCWarning(lcConfig) << "the settings load again found no working database login";
        ShowUserMsg(
            QString(),
            QStringLiteral("\n데이터베이스에 연결할 수 없습니다.\r"
                           "데이터베이스 서버와 로그인 설정을 확인한 뒤 프로그램을 다시 실행해주세요."),
            QString(), 2);
    }
    // An empty new string never replaces a working one, and an unchanged string needs no walk over
    // the windows.
    if (!DbConnString.isEmpty() && DbConnString != previous)
        repointQueries(previous, DbConnString);
    // The dialog's own queries are set unconditionally, even to an empty string.
    qry1->setConnectionString(DbConnString);
    qry2->setConnectionString(DbConnString);

    // The load has just read the other [FormSetting] keys; FontDisplay is
    // the dialog's own.
    TFormSetting.FontDisplay =
        IniFile(SettingIniPath()).readInteger(kFormSettingSection, QStringLiteral("FontDisplay"), 0);

    // A value the dialog does not offer leaves the designed choice.
    if (TFormSetting.FontSize == 10)
        rb12->setChecked(true);
    else if (TFormSetting.FontSize == 12)
        rb13->setChecked(true);
    // Values other than 1 and 2 keep whichever radio is already checked.
    if (TFormSetting.ScreenMode == 1)
        rb1->setChecked(true);
    else if (TFormSetting.ScreenMode == 2)
        rb2->setChecked(true);
    // Stored size 1 selects index 0 and size 2 index 1. For example, a stored 2 shows the second
    // entry.
    if (TFormSetting.ScreenSize == 1 || TFormSetting.ScreenSize == 2)
        cbb5->setCurrentIndex(TFormSetting.ScreenSize - 1);
    // Unlike the other groups, a stored 0 is a real choice here and checks rb5. Any other value
    // keeps the designed rb3.
    if (TFormSetting.CustomMode == 1)
        rb3->setChecked(true);
    else if (TFormSetting.CustomMode == 2)
        rb4->setChecked(true);
    else if (TFormSetting.CustomMode == 0)
        rb5->setChecked(true);
    // Both boxes are set together so exactly one is checked. Any other stored value leaves them as
    // they were.
    if (TFormSetting.FontDisplay == 0 || TFormSetting.FontDisplay == 1) {
        chk39->setChecked(TFormSetting.FontDisplay == 0);
        chk40->setChecked(TFormSetting.FontDisplay == 1);
    }
    // The two reset requests are one-off actions and never start checked.
    chk37->setChecked(false);
    chk38->setChecked(false);
}

void Tfrm_Config::SaveConfig()
{
    // A restart is needed only when the loaded mode was 1 or 2 and the other radio is now checked.
    // For example, a loaded 1 with rb2 checked gives Reload 1. This is computed from the loaded
    // mode, before the defaults are applied.
    const bool restart = (TFormSetting.ScreenMode == 1 && rb2->isChecked())
        || (TFormSetting.ScreenMode == 2 && rb1->isChecked());
    TFormSetting.Reload = restart ? 1 : 0;

    // The dialog offers no font choice: the loaded font name stays.
    const QString fontName = TFormSetting.FontName;
    // The dialog's own fields are assigned after the defaults, so they take precedence over them.
    SetDefaultFormSetting();
    TFormSetting.FontName = fontName;

    // Each group maps back with its first choice as the fallback: size 10 unless rb13, mode 1
    // unless rb2, screen size 1 unless index 1.
    TFormSetting.FontSize = rb13->isChecked() ? 12 : 10;
    TFormSetting.ScreenMode = rb2->isChecked() ? 2 : 1;
    TFormSetting.ScreenSize = cbb5->currentIndex() == 1 ? 2 : 1;
    // Gives 0 when neither rb3 nor rb4 is checked, which is the rb5 choice.
    TFormSetting.CustomMode = rb3->isChecked() ? 1 : rb4->isChecked() ? 2 : 0;
    // With neither name box checked, FontDisplay keeps the value set by the step before.
    if (chk39->isChecked())
        TFormSetting.FontDisplay = 0;
    else if (chk40->isChecked())
        TFormSetting.FontDisplay = 1;

    SaveFormSetting();
    // accept hides the dialog, so hideEvent unlights the bar button before the apply step runs.
    accept();
}

void Tfrm_Config::Button1Click()
{
    SaveConfig();
    // Reload is read back after the save; 1 means the screen mode changed.
    applySettings(TFormSetting.Reload == 1);
}

void Tfrm_Config::btn4Click()
{
    reject();
}

void Tfrm_Config::applySettings(bool restart)
{
    // A mode change is applied by ending the program, not by rearranging the panels. After the
    // message, the display programs stop and the bar ends through endForRestart without the normal
    // close steps.
    if (restart) {
        ShowUserMsg(QString(),
                    QStringLiteral("변경사항을 적용하시려면 프로그램을 다시 실행하셔야 합니다.\r"
                                   "프로그램이 종료됩니다."),
                    QString(), 5);
        Tfrm_TolvanePlusMain::stopCustomerDisplays();
        if (frm_TolvanePlusMain)
            frm_TolvanePlusMain->endForRestart();
        return;
    }

    // Both programs are stopped and then at most one is started, so a changed display choice takes
    // effect without an old program left running.
    Tfrm_TolvanePlusMain::stopCustomerDisplays();
    Tfrm_TolvanePlusMain::startCustomerDisplay();

    const int mode = TFormSetting.ScreenMode;
    // After the save, the stored mode always matches the checked radio, so the check box alone
    // decides here.
    if (chk37->isChecked() && ((mode == 1 && rb1->isChecked()) || (mode == 2 && rb2->isChecked()))) {
        // Each request box is cleared once acted on, so reopening the dialog does not repeat it.
        chk37->setChecked(false);
        resetLayout();
    }
    if (chk38->isChecked()) {
        chk38->setChecked(false);
        clearWaitingList();
    }
    close();
}

void Tfrm_Config::resetLayout()
{
    const int mode = TFormSetting.ScreenMode;
    const QString cardCash = QStringLiteral("frm_CardCash");

    // The panels of the screen mode that are not shown are opened.
    QStringList opened{QStringLiteral("frm_Main_Detail"), QStringLiteral("frm_Main_Sub"),
                       QStringLiteral("frm_Main_List")};
    // Only mode 1 has the card/cash panel. frm_Button is not opened here, but it is placed below
    // if it exists.
    if (mode == 1)
        opened.append(cardCash);
    for (const QString &form : std::as_const(opened)) {
        // Only panels not shown are opened, so open panels keep their state.
        if (!MainBarLinks.isShown(form))
            Tfrm_TolvanePlusMain::openWindow(form);
    }

    // The bar and the panels at their built-in places; with the bar at 0,0
    // the places relative to it are places on the screen.
    if (frm_TolvanePlusMain)
        frm_TolvanePlusMain->placeAtBuiltInPlace();
    QStringList placed{QStringLiteral("frm_Main_Detail"), QStringLiteral("frm_Main_Sub"),
                       QStringLiteral("frm_Main_List"), QStringLiteral("frm_Button")};
    if (mode == 1)
        placed.append(cardCash);
    for (const QString &form : std::as_const(placed)) {
        QWidget *window = MainBarLinks.instance(form);
        const DockedPanelEntry *entry = dockedPanelEntry(form);
        // A form that is not linked or has no docking entry keeps its geometry.
        if (!window || !entry)
            continue;
        const DockedPanelGeometry place = builtInDockedPanelPlace(*entry, mode, QPoint(0, 0));
        window->setGeometry(place.rect);
        // A negative pane size is not applied, and windows that are not DockedPanel have no pane
        // to size.
        if (auto *panel = qobject_cast<DockedPanel *>(window); panel && place.pane >= 0)
            panel->setPaneSize(place.pane);
    }

    // Showing and closing the 1x1 auxiliary form makes the snapping recompute the glue, as at
    // start-up.
    FormOpen_Dummy();
    if (frm_Dummy)
        frm_Dummy->close();

    if (frm_TolvanePlusMain) {
        // The bar is already at 0,0 after placeAtBuiltInPlace, so a move to the same place would
        // change nothing. Moving it to 1,0, processing events, and moving it back produces real
        // position changes.
        frm_TolvanePlusMain->move(1, 0);
        QCoreApplication::processEvents();
        frm_TolvanePlusMain->move(0, 0);
    }
    // A move of the bar by the program passes no message to the snapping:
    // the glue is taken from the new layout here, so that the panels that
    // now touch the bar follow it again.
    if (MagneticInstance)
        MagneticInstance->UpdateGlue();
}

void Tfrm_Config::clearWaitingList()
{
    // A failure is logged by the query layer and not reported.
    qry1->setConnectionString(DbConnString);
    // Only the waiting list of today, as the clock gives it in the table's date text, is cleared.
    MonitorTable::clearWaitingList(qry1, MonitorTable::dateText(Clock::today()));
}

void FormOpen_Config()
{
    // One instance serves the whole run. Later calls reuse it, with its controls as last left.
    if (!frm_Config) {
        frm_Config = new Tfrm_Config();
        // Kept for the program's run; freed when the program ends.
        Tfrm_Config *created = frm_Config;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, created,
                         [created] { delete created; });
    }
    Tfrm_Config *dialog = frm_Config;
    if (frm_TolvanePlusMain) {
        // The dialog is centred on the bar both ways. A 630 x 648 dialog on a 1024 x 98 bar at 0,0
        // gets left (1024 - 630) / 2 = 197 and top (98 - 648) / 2 = -275. That negative top is
        // corrected by the vertical recentring in showEvent.
        const QRect bar = frm_TolvanePlusMain->frameGeometry();
        const QSize size = dialog->frameGeometry().size();
        dialog->move(bar.left() + (bar.width() - size.width()) / 2,
                     bar.top() + (bar.height() - size.height()) / 2);
    }
    // The button is lit only for the modal run. hideEvent also unlights it, so either path leaves
    // it dark.
    setBarButtonLit(true);
    execDialog(dialog);
    setBarButtonLit(false);
}
