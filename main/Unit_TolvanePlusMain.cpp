/*
 * Builds the main bar: a two-row strip with toggle buttons for the linked windows, system buttons,
 * a manual link, a window lock and a search period. The constructor runs FormCreate, which does
 * the start-up load and stops the display programs. The first programmatic show loads the day
 * counters, places the bar, opens the screen mode's panels and starts the customer display.
 * Closing goes through beginClose, whose ProgramClose guard makes refused() true, then waits for
 * idle and for payments. FormClose then stores the place and counters and closes the panels in
 * closeOrder before closed is emitted.
 */
#include "main/Unit_TolvanePlusMain.h"

#include "core/LOGIN_CLASS.h"
#include "core/Magnetic.h"
#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/Unit_Setting.h"
#include "core/db/AdoQuery.h"
#include "core/host/HttpClient.h"
#include "core/host/SiteSetting.h"
#include "core/platform/CopyDataReceiver.h"
#include "core/platform/IniFile.h"
#include "core/platform/SystemInfo.h"
#include "core/platform/Tag.h"
#include "core/ui/MainForm.h"
#include "core/ui/ProgramClose.h"
#include "core/ui/UserWait.h"
#include "core/widgets/FrameShape.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/Panel.h"
#include "main/BarPictures.h"
#include "main/BarWindows.h"
#include "main/DayCounters.h"
#include "main/Unit_Dummy.h"
#include "main/UserManual.h"
#include "payment/PaymentFlow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QResizeEvent>

#include <utility>

Q_LOGGING_CATEGORY(lcMainBar, "tolvane.mainbar")

using namespace MessageCode;

QPointer<Tfrm_TolvanePlusMain> frm_TolvanePlusMain;

namespace {

const QString kFormName = QStringLiteral("frm_TolvanePlusMain");
constexpr int kBorderWidth = 2;
// The bar's fixed height. The constructor pins both minimum and maximum height to it, and
// placeAtBuiltInPlace uses it.
constexpr int kBarHeight = 98;
// The designed client size and place.
constexpr int kClientWidth = 1170;
// With the 2-pixel border on each side, the outer size is 1174 x 98, which equals kBarHeight.
constexpr int kClientHeight = 94;
const QPoint kDesignedPlace(0, 0);

// Ties a button's object name to the linked form it toggles. The form name is looked up in
// MainBarLinks when the button is built and when it is clicked.
struct BarToggle
{
    const char *button;
    const char *form;
    const char *wording;
};

// The toggle buttons in their order on the bar, with their pictures' wording.
const BarToggle kToggles[] = {
    {"btn_Main_List", "frm_Main_List", "조제\n현황"},
    {"btn_Main_Sub", "frm_Main_Sub", "특이\n사항"},
    {"btn_Main_Detail", "frm_Main_Detail", "조제\n상세"},
    {"btn_CardCash", "frm_CardCash", "카드\n현금"},
    {"btn_Approval", "frm_Approval", "승인\n내역"},
    {"btn_TakeMedi", "frm_TakeMedi", "복약\n안내"},
    {"btn_SaleHistory", "frm_SaleHistory", "판매\n현황"},
    {"btn_Order", "frm_Order", "입고\n내역"},
    {"btn_EasyAppr", "frm_EasyAppr", "간편\n결제"},
    {"btn_Config", "frm_Config", "환경\n설정"},
    {"btn_Manage", "frm_Manage", "주간\n통계"},
    {"btn_Orbisto", "frm_Orbisto", "전자명세서"},
    {"btn_Tax", "frm_Orbisto", "전자세금계산서"},
};

// Both portal buttons toggle this one form; togglePortal tells the two uses apart by a kind
// number.
const QString kPortalForm = QStringLiteral("frm_Orbisto");

// Maps the four plain hit-test edges to the sizing edges that mover().beginSize takes. Corners and
// anything else give 0, which titleEdgePress treats as no sizing.
uintptr_t sizingEdgeOf(int hit)
{
    switch (hit) {
    case HTLEFT: return WMSZ_LEFT;
    case HTRIGHT: return WMSZ_RIGHT;
    case HTTOP: return WMSZ_TOP;
    case HTBOTTOM: return WMSZ_BOTTOM;
    default: return 0;
    }
}

// Mouse tracking lets the title pictures receive moves with no button held, which titleEdgePress
// needs to switch the edge cursors.
QLabel *makePicture(QWidget *parent, const char *name, const QRect &place, const QPixmap &picture)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setPixmap(picture);
    label->setScaledContents(true);
    label->setMouseTracking(true);
    return label;
}

} // namespace

const QList<QPair<QString, QString>> &Tfrm_TolvanePlusMain::toggleButtons()
{
    // Built once, on the first call, from kToggles. btn_Orbisto and btn_Tax both map to the portal
    // form, so a form can appear twice.
    static const QList<QPair<QString, QString>> list = [] {
        QList<QPair<QString, QString>> l;
        for (const BarToggle &t : kToggles)
            l.append({QLatin1String(t.button), QLatin1String(t.form)});
        return l;
    }();
    return list;
}

const QStringList &Tfrm_TolvanePlusMain::closeOrder()
{
    // The order in which FormClose closes the linked windows. Forms not listed here, such as the
    // portal or the simple-payment window, are not closed by FormClose.
    static const QStringList order{
        QStringLiteral("frm_Approval"), QStringLiteral("frm_CardCash"), QStringLiteral("frm_Config"),
        QStringLiteral("frm_Main_Detail"), QStringLiteral("frm_Main_Sub"), QStringLiteral("frm_Main_List"),
        QStringLiteral("frm_TakeMedi"), QStringLiteral("frm_Button"), QStringLiteral("frm_SaleHistory"),
        QStringLiteral("frm_Order")};
    return order;
}

Tfrm_TolvanePlusMain::Tfrm_TolvanePlusMain(QWidget *parent)
    : SnapWindow(parent)
{
    setObjectName(kFormName);
    setComponentTag(this, 100);
    setWindowTitle(QStringLiteral("톨베인플러스"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Equal minimum and maximum heights leave only the width resizable. A stored or built-in
    // geometry with another height is held to 98.
    setMinimumHeight(kBarHeight);
    setMaximumHeight(kBarHeight);
    setGeometry(QRect(kDesignedPlace, QSize(kClientWidth + 2 * kBorderWidth, kClientHeight + 2 * kBorderWidth)));
    // The bar answers the hit test with HTNOWHERE while the window lock is
    // set, but its title pictures drag it all the same.
    setStoppedByWindowLock(true);

    // The controls exist before the globals point at the bar and before FormCreate, which writes
    // into lbl1.
    createControls();

    frm_TolvanePlusMain = this;
    MainBarWindow = this;
    setApplicationMainForm(this);
    FormCreate();
}

Tfrm_TolvanePlusMain::~Tfrm_TolvanePlusMain()
{
    m_close.reset();
    // FormDestroy: the snapping object goes with the bar.
    unregisterSnapping();
    // The snapping object is deleted here regardless of who created it. The global is nulled so a
    // later FormCreate makes a fresh one.
    delete MagneticInstance;
    MagneticInstance = nullptr;
    if (applicationMainForm() == this)
        setApplicationMainForm(nullptr);
}

void Tfrm_TolvanePlusMain::createControls()
{
    // Four sky-blue frame lines of 2 pixels edge the bar.
    const QColor skyBlue(135, 206, 235);
    auto frameLine = [&](const char *name, FrameShape::Align align) {
        auto *shape = new FrameShape(this);
        shape->setObjectName(QLatin1String(name));
        setComponentTag(shape, 500);
        shape->setBrushColor(skyBlue);
        shape->setPenColor(skyBlue);
        shape->setAlign(align);
        shape->setShapeSize(2, 2);
        return shape;
    };

    // First row: the title pictures, the toggle buttons over them, the right panel.
    pnl1 = new Panel(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setGeometry(kBorderWidth, kBorderWidth, kClientWidth, 58);
    pnl1->setColor(Qt::white);

    // The title picture is 338 wide. img3 starts at 338 and stretches to the right panel, and
    // layoutRows keeps this in step on every resize.
    img1 = makePicture(pnl1, "img1", QRect(0, 0, 338, 58), BarPictures::title(QSize(338, 58)));
    pnl2 = new Panel(pnl1);
    pnl2->setObjectName(QStringLiteral("pnl2"));
    pnl2->setGeometry(kClientWidth - 180, 0, 180, 58);
    pnl2->setColor(Qt::white);
    // The strip picture is made only 64 wide and stretched by setScaledContents over the gap. That
    // gap is 1170 - 180 - 338 = 652 pixels at the designed width.
    img3 = makePicture(pnl1, "img3", QRect(338, 0, kClientWidth - 180 - 338, 58), BarPictures::strip(QSize(64, 58)));
    img2 = makePicture(pnl2, "img2", QRect(0, 0, 180, 58), BarPictures::strip(QSize(180, 58)));

    auto toggle = [&](const BarToggle &entry, const QRect &place) {
        auto *button = new GlowButton(pnl1);
        button->setObjectName(QLatin1String(entry.button));
        button->setGeometry(place);
        button->setFocusPolicy(Qt::NoFocus);
        // LinkBarWindows runs before the bar is built, so the link table is already filled here.
        // An unlinked form gives a faded, disabled button.
        const bool linked = MainBarLinks.find(QLatin1String(entry.form)) != nullptr;
        const QString wording = QString::fromUtf8(entry.wording);
        const QPixmap unlit = BarPictures::button(wording, place.size(),
                                                  linked ? BarPictures::Look::Unlit : BarPictures::Look::Faded);
        button->setPicture(unlit);
        // The unlit face doubles as the disabled picture, and setButtonLit uses it to unlight. So
        // a faded button unlights to its faded face.
        button->setDisabledPicture(unlit);
        button->setHotPicture(BarPictures::button(wording, place.size(), BarPictures::Look::Lit));
        // simplified turns the line break into a space, which remove then deletes, leaving the
        // wording on one line.
        button->setAccessibleName(wording.simplified().remove(QLatin1Char(' ')));
        // A window that is not built yet has nothing to open.
        button->setEnabled(linked);
        // The clicked button itself is passed, so one handler serves every toggle.
        connect(button, &QToolButton::clicked, this, [this, button] { btn_FormOpenClick(button); });
        m_toggles.append(button);
        return button;
    };
    // The pointer order must match the first eleven entries of kToggles, because index i pairs
    // them below.
    GlowButton **bigButtons[] = {&btn_Main_List, &btn_Main_Sub, &btn_Main_Detail, &btn_CardCash, &btn_Approval,
                                 &btn_TakeMedi, &btn_SaleHistory, &btn_Order, &btn_EasyAppr, &btn_Config,
                                 &btn_Manage};
    // The eleven big buttons are 40 x 40 and 43 pixels apart from x 142. The eleventh, btn_Manage,
    // sits at 142 + 430 = 572.
    for (int i = 0; i < 11; ++i)
        *bigButtons[i] = toggle(kToggles[i], QRect(142 + 43 * i, 9, 40, 40));
    // The two portal buttons are stacked at half height at x 615, just past the last big button,
    // which ends at 572 + 40 = 612.
    btn_Orbisto = toggle(kToggles[11], QRect(615, 9, 80, 19));
    btn_Tax = toggle(kToggles[12], QRect(615, 30, 80, 19));
    // These stay hidden unless firstShow runs in DEBUG mode.
    btn_Manage->setVisible(false);
    btn_Orbisto->setVisible(false);
    btn_Tax->setVisible(false);

    // The right panel: minimise, close, the manual link and the window lock.
    auto systemButton = [&](const char *name, int x, bool cross) {
        auto *button = new GlowButton(pnl2);
        button->setObjectName(QLatin1String(name));
        button->setAccessibleName(cross ? QStringLiteral("닫기") : QStringLiteral("최소화"));
        button->setGeometry(x, 3, 31, 17);
        button->setFocusPolicy(Qt::NoFocus);
        const QSize size(31, 17);
        button->setPicture(cross ? BarPictures::close(size, false) : BarPictures::minimise(size, false));
        button->setHotPicture(cross ? BarPictures::close(size, true) : BarPictures::minimise(size, true));
        connect(button, &QToolButton::clicked, this, [this, button] { btn_sysClick(button); });
        return button;
    };
    // The two buttons are right-aligned in the 180-wide panel, with a 3-pixel margin and 2 pixels
    // between them: close at 146, minimise at 113.
    btn_min = systemButton("btn_min", 180 - 3 - 31 - 2 - 31, false);
    btn_close = systemButton("btn_close", 180 - 3 - 31, true);

    lbl2 = new QLabel(QStringLiteral("사용자매뉴얼"), pnl2);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    setComponentTag(lbl2, 2);
    lbl2->setGeometry(10, 30, 86, 20);
    QFont linkFont = lbl2->font();
    linkFont.setBold(true);
    lbl2->setFont(linkFont);
    QPalette linkPalette = lbl2->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    lbl2->setPalette(linkPalette);
    lbl2->setCursor(Qt::PointingHandCursor);
    // The label is a plain QLabel, so its click is taken by the bar's event filter on release.
    lbl2->installEventFilter(this);

    chk1 = new QCheckBox(QStringLiteral("창잠금"), pnl2);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk1->setGeometry(104, 30, 70, 20);
    chk1->setFocusPolicy(Qt::NoFocus);
    // toggled also fires for programmatic changes, so WindowLock follows the box whatever checks
    // it.
    connect(chk1, &QCheckBox::toggled, this, [this] { chk1Click(); });

    // Second row: the query period, the search button and the support number.
    pnl3 = new Panel(this);
    pnl3->setObjectName(QStringLiteral("pnl3"));
    pnl3->setGeometry(kBorderWidth, kBorderWidth + 64, kClientWidth, 24);
    pnl3->setColor(Qt::white);

    // x runs along the row and each piece advances it, so the widgets sit end to end. From 10, the
    // label ends at 81, the pickers and tilde end at 317, and the search button starts at 327.
    int x = 10;
    lbl26 = new QLabel(QStringLiteral("- 조회기간"), pnl3);
    lbl26->setObjectName(QStringLiteral("lbl26"));
    lbl26->setGeometry(x, 0, 66, 24);
    x += 66 + 5;
    // The row's label names the period once; each box carries which end of
    // it it holds, so that a screen reader tells them apart.
    auto datePicker = [&](const char *name, const QString &wording) {
        auto *picker = new QDateEdit(pnl3);
        picker->setObjectName(QLatin1String(name));
        picker->setAccessibleName(wording);
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        picker->setGeometry(x, 0, 110, 24);
        // Filtered so that Return or Enter in a date box runs the search.
        picker->installEventFilter(this);
        x += 110;
        return picker;
    };
    dtp1 = datePicker("dtp1", QStringLiteral("조회기간 시작일"));
    lbl27 = new QLabel(QStringLiteral("~"), pnl3);
    lbl27->setObjectName(QStringLiteral("lbl27"));
    lbl27->setAlignment(Qt::AlignCenter);
    lbl27->setGeometry(x, 0, 16, 24);
    x += 16;
    dtp2 = datePicker("dtp2", QStringLiteral("조회기간 종료일"));
    x += 10;
    btn3 = new GlowButton(pnl3);
    btn3->setObjectName(QStringLiteral("btn3"));
    setComponentTag(btn3, 1);
    btn3->setGeometry(x, 0, 85, 24);
    btn3->setAccessibleName(QStringLiteral("조회"));
    btn3->setPicture(BarPictures::button(QStringLiteral("조  회"), QSize(85, 24), BarPictures::Look::Unlit));
    btn3->setHotPicture(BarPictures::button(QStringLiteral("조  회"), QSize(85, 24), BarPictures::Look::Lit));
    connect(btn3, &QToolButton::clicked, this, [this] { btnDnClick(); });

    lbl1 = new QLabel(pnl3);
    lbl1->setObjectName(QStringLiteral("lbl1"));
    lbl1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl1->setGeometry(kClientWidth - 10 - 300, 0, 300, 24);
    QFont telFont = lbl1->font();
    telFont.setBold(true);
    lbl1->setFont(telFont);
    QPalette telPalette = lbl1->palette();
    telPalette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lbl1->setPalette(telPalette);

    layoutRows();

    // Created after the rows, so as later siblings they are drawn above the panels at the edges.
    shp1 = frameLine("shp1", FrameShape::Align::Top);
    shp2 = frameLine("shp2", FrameShape::Align::Bottom);
    shp3 = frameLine("shp3", FrameShape::Align::Left);
    shp4 = frameLine("shp4", FrameShape::Align::Right);

    qryADOQT = new AdoQuery(this);
    qryADOQT->setObjectName(QStringLiteral("qryADOQT"));
    idhtp1 = new HttpClient(this);
    idhtp1->setObjectName(QStringLiteral("idhtp1"));

    for (QLabel *picture : {img1, img3, img2}) {
        // DragRule::Always lets the title pictures drag the bar even while the window lock is on.
        addDragHandle(picture, DragRule::Always);
        // Installed after the drag handle's, so it sees the events first.
        picture->installEventFilter(this);
    }
}

void Tfrm_TolvanePlusMain::layoutRows()
{
    // The rows fill the client area; the right panel keeps to the right edge,
    // the middle picture fills what lies between, the support number keeps to
    // the right end of the second row.
    if (!pnl1)
        return;
    // Resize events from the constructor's setGeometry arrive before createControls has made the
    // panels, and the null check skips them. createControls calls this once itself.
    const int clientWidth = qMax(0, width() - 2 * kBorderWidth);
    pnl1->setGeometry(kBorderWidth, kBorderWidth, clientWidth, 58);
    pnl2->setGeometry(clientWidth - 180, 0, 180, 58);
    // The middle picture takes whatever the title and the right panel leave, never less than zero.
    // At 1024 wide, the client is 1020 and img3 gets 502.
    img3->setGeometry(338, 0, qMax(0, clientWidth - 180 - 338), 58);
    pnl3->setGeometry(kBorderWidth, kBorderWidth + 64, clientWidth, 24);
    lbl1->setGeometry(clientWidth - 10 - 300, 0, 300, 24);
}

void Tfrm_TolvanePlusMain::resizeEvent(QResizeEvent *event)
{
    SnapWindow::resizeEvent(event);
    layoutRows();
}

void Tfrm_TolvanePlusMain::FormCreate()
{
    // Created only when none exists; the destructor deletes it.
    if (!MagneticInstance)
        MagneticInstance = new TMagnetic();
    ProgramDir = QStringLiteral("C:\\RT4400V6\\Contents\\TolvanePlus\\");
    // The load's result is kept for environment(), which the entry reads to choose between running
    // and ending.
    m_environment = InitEnvironment();
    // Both display programs are stopped at construction whatever the run mode, including mode 0,
    // which shows nothing.
    stopCustomerDisplays();
    m_firstShow = true;

    lbl1->setText(SiteSetting::supportTelephone());
    m_copyData = new CopyDataReceiver(this);
    connect(m_copyData, &CopyDataReceiver::copyDataReceived, this,
            [this](const QString &text, const QByteArray &) { handleCopyData(text); });
    // If registration fails, the bar still runs, but commands from other programs never arrive.
    if (!m_copyData->registerClass(windowClass))
        qCWarning(lcMainBar) << "the bar takes no commands of other programs:" << m_copyData->errorString();
}

void Tfrm_TolvanePlusMain::showEvent(QShowEvent *event)
{
    SnapWindow::showEvent(event);
    // A restore from the task bar is no show of the form.
    if (!event->spontaneous())
        FormShow();
}

void Tfrm_TolvanePlusMain::FormShow()
{
    if (MagneticInstance) {
        // Registration is checked by window handle, so a repeated show does not register the bar
        // twice.
        MagneticInstance->setSnapWidth(15);
        if (MagneticInstance->IndexOfWindow(handle()) < 0)
            registerSnapping(0);
    }
    // The day's counters are read before anything pumps events: a session's
    // end handled meanwhile stores them, and would store them empty.
    if (m_firstShow) {
        // The counters are loaded only on the first show, through the bar's own query set to the
        // load's connection string.
        qryADOQT->setConnectionString(DbConnString);
        LoadDayCounters(qryADOQT);
    }
    // Pumping events here lets a close requested during start-up be seen before any panel opens.
    QCoreApplication::processEvents();
    // A bar closed meanwhile starts no panel and no customer display.
    if (m_firstShow && !closeBegun()) {
        m_firstShow = false;
        firstShow();
    }
}

void Tfrm_TolvanePlusMain::placeOnFirstShow()
{
    IniFile settings(SettingIniPath());
    // Reload 1 is written by the settings dialog when the screen mode changed, and it places the
    // bar at the built-in place. 0 restores the stored rectangle. Any other value keeps the
    // constructor's geometry.
    const int reload = settings.readInteger(kFormSettingSection, QStringLiteral("Reload"), ReloadDefault);
    if (reload == 1) {
        if (TFormSetting.ScreenMode == 1 || TFormSetting.ScreenMode == 2)
            placeAtBuiltInPlace();
    } else if (reload == 0) {
        QRect place = geometry();
        // A missing key reads -1 and leaves that side as it is. 0 is a valid stored coordinate.
        const int left = settings.readInteger(kFormSettingSection, kFormName + QStringLiteral("_L"), -1);
        const int top = settings.readInteger(kFormSettingSection, kFormName + QStringLiteral("_T"), -1);
        const int width = settings.readInteger(kFormSettingSection, kFormName + QStringLiteral("_W"), -1);
        const int height = settings.readInteger(kFormSettingSection, kFormName + QStringLiteral("_H"), -1);
        if (left >= 0)
            place.moveLeft(left);
        if (top >= 0)
            place.moveTop(top);
        if (width >= 0)
            place.setWidth(width);
        if (height >= 0)
            place.setHeight(height);
        setGeometry(place);
    }
    // A bar saved on a monitor that is gone comes back to the left edge.
    const QList<ScreenInfo> screens = SystemInfo::screens();
    // This applies only with a single screen. A bar whose left lies at or beyond that screen's
    // width (for example x 1920 on a 1920-wide screen) moves to x 0 and keeps its top.
    if (screens.size() == 1 && x() >= screens.first().geometry.width())
        move(0, y());
}

void Tfrm_TolvanePlusMain::placeAtBuiltInPlace()
{
    // The bar at the origin is the reference that resetLayout's built-in panel places are computed
    // against.
    setGeometry(0, 0, 1024, kBarHeight);
}

void Tfrm_TolvanePlusMain::firstShow()
{
    // Order: place the bar, set both dates to now, open the panels, recompute the snapping glue,
    // apply the style, then start the display.
    placeOnFirstShow();
    const QDateTime now = QDateTime::currentDateTime();
    dtp1->setDateTime(now);
    dtp2->setDateTime(now);
    openScreenModePanels();
    FormOpen_Dummy();
    if (frm_Dummy)
        frm_Dummy->close();
    // The lock starts released, matching the unchecked box.
    WindowLock = false;
    ApplyControlStyleToComponents(this);
    // Only these eight buttons get 11-point fonts. The settings, simple-payment, manage and portal
    // buttons keep the styled font.
    for (GlowButton *button : {btn_TakeMedi, btn_Approval, btn_Main_List, btn_Main_Sub, btn_Main_Detail,
                               btn_CardCash, btn_SaleHistory, btn_Order}) {
        QFont font = button->font();
        font.setPointSize(11);
        button->setFont(font);
    }
    startCustomerDisplay();
    // Reload goes back to 0 after placeOnFirstShow has read it, so the next start restores the
    // stored place unless another mode change sets it again.
    IniFile(SettingIniPath()).writeInteger(kFormSettingSection, QStringLiteral("Reload"), 0);
    if (m_runMode == RunDebug) {
        btn_Manage->setVisible(true);
        btn_Orbisto->setVisible(true);
        btn_Tax->setVisible(true);
    }
    QCoreApplication::processEvents();
    btn3->setFocus();
}

void Tfrm_TolvanePlusMain::openScreenModePanels()
{
    QStringList panels;
    // Mode 1 adds the card/cash panel. Any other mode value opens no panel.
    if (TFormSetting.ScreenMode == 1)
        panels = {QStringLiteral("frm_Main_Detail"), QStringLiteral("frm_CardCash"), QStringLiteral("frm_Main_List"),
                  QStringLiteral("frm_Main_Sub"), QStringLiteral("frm_Button")};
    else if (TFormSetting.ScreenMode == 2)
        panels = {QStringLiteral("frm_Main_Detail"), QStringLiteral("frm_Main_List"), QStringLiteral("frm_Main_Sub"),
                  QStringLiteral("frm_Button")};
    for (const QString &panel : panels)
        openWindow(panel);
}

void Tfrm_TolvanePlusMain::stopCustomerDisplays()
{
    // Both programs are stopped whichever is configured, so a switch between them leaves no old
    // one running.
    KillProcessByName(QStringLiteral("Patronview.exe"), false);
    KillProcessByName(QStringLiteral("Twinview.exe"), false);
}

void Tfrm_TolvanePlusMain::startCustomerDisplay()
{
    QString program;
    if (TFormSetting.CustomMode == 1)
        program = QStringLiteral("Patronview.exe");
    else if (TFormSetting.CustomMode == 2)
        program = QStringLiteral("Twinview.exe");
    if (program.isEmpty())
        return;
    // Started from ProgramDir. A non-zero system error is only logged, and the bar runs on without
    // a display.
    const int error = RunProgram(ProgramDir + program, {}, 5, false);
    if (error != 0)
        qCWarning(lcMainBar) << "the customer display" << program << "did not start, system error" << error;
}

void Tfrm_TolvanePlusMain::openWindow(const QString &formName)
{
    // A form without a link, or whose link has no open function, is ignored.
    const TBarWindowLink *link = MainBarLinks.find(formName);
    if (link && link->open)
        link->open();
}

void Tfrm_TolvanePlusMain::btn_FormOpenClick(GlowButton *clicked)
{
    // Nothing opens or closes once the close has begun.
    if (!clicked || refused("a window"))
        return;
    if (clicked == btn_Orbisto || clicked == btn_Tax) {
        // The tax button asks for kind 1 and the statement button for kind 2.
        togglePortal(clicked == btn_Tax ? 1 : 2);
        return;
    }
    const QString name = clicked->objectName();
    // Matched by object name. The two portal buttons returned above, so each remaining button has
    // exactly one entry.
    for (const auto &[button, form] : toggleButtons()) {
        if (button != name)
            continue;
        // A visible window is closed, so each button toggles its window. A hidden or uncreated one
        // is opened, the simple-payment window with empty text.
        if (QWidget *window = MainBarLinks.instance(form); window && window->isVisible())
            window->close();
        else if (clicked == btn_EasyAppr)
            openEasyAppr(QString());
        else
            openWindow(form);
        return;
    }
}

void Tfrm_TolvanePlusMain::openEasyAppr(const QString &text)
{
    if (MainBarLinks.FormOpen_EasyAppr)
        MainBarLinks.FormOpen_EasyAppr(text);
    else
        qCWarning(lcMainBar) << "there is no simple-payment window to open";
}

void Tfrm_TolvanePlusMain::togglePortal(int kind)
{
    if (!MainBarLinks.FormOpen_Orbisto)
        return;
    if (QWidget *portal = MainBarLinks.instance(kPortalForm); portal && portal->isVisible()) {
        // A visible portal is always closed, and it reopens only for the other kind, so a second
        // click on the same button just closes it. Without a kind query the shown kind counts as
        // 0, which never matches, so the portal reopens.
        const int shownKind = MainBarLinks.OrbistoKind ? MainBarLinks.OrbistoKind() : 0;
        portal->close();
        if (shownKind == kind)
            return;
    }
    MainBarLinks.FormOpen_Orbisto(kind);
}

bool Tfrm_TolvanePlusMain::setButtonLit(const QString &buttonName, bool lit)
{
    for (GlowButton *button : std::as_const(m_toggles)) {
        if (button->objectName() == buttonName) {
            // Unlighting restores the disabled picture, which createControls set to the unlit or
            // faded face. A name with no toggle button returns false.
            button->setPicture(lit ? button->hotPicture() : button->disabledPicture());
            return true;
        }
    }
    return false;
}

void Tfrm_TolvanePlusMain::btn_sysClick(GlowButton *clicked)
{
    // The close button is not refused during a close, since a second close joins the one running;
    // minimise is refused.
    if (clicked == btn_close)
        close();
    else if (clicked == btn_min && !refused("the minimise"))
        showMinimized();
}

void Tfrm_TolvanePlusMain::chk1Click()
{
    WindowLock = chk1->isChecked();
}

void Tfrm_TolvanePlusMain::btnDnClick()
{
    if (refused("the search"))
        return;
    // The selection is cleared even when no refresh follows. The refresh runs only if the list
    // window exists and a refresh hook is linked.
    ClearSelectedInfo();
    if (MainBarLinks.instance(QStringLiteral("frm_Main_List")) && MainBarLinks.RefreshList)
        MainBarLinks.RefreshList();
}

void Tfrm_TolvanePlusMain::lbl2Click()
{
    if (refused("the user manual"))
        return;
    OpenUserManual(*idhtp1, LoginShared.BrowserPath);
}

void Tfrm_TolvanePlusMain::TitleDblClick(QWidget *picture)
{
    // Only a double click on the right-hand picture closes the bar. eventFilter still swallows
    // double clicks on the other two.
    if (picture == img2)
        close();
}

void Tfrm_TolvanePlusMain::img3Click()
{
    if (refused("the bar's raise"))
        return;
    raise();
    activateWindow();
}

void Tfrm_TolvanePlusMain::handleCopyData(const QString &text)
{
    // The text can carry card data: it is never logged. A "Close" while the
    // program closes is the same close.
    if (refused("a copy-data command"))
        return;
    raise();
    activateWindow();
    // Text starting with KWT goes whole to the simple-payment window. Text starting with Close
    // closes as the close button does. Anything else only raises the bar.
    if (text.startsWith(QLatin1String("KWT"))) {
        openEasyAppr(text);
        return;
    }
    if (text.left(5) == QLatin1String("Close"))
        btn_sysClick(btn_close);
}

bool Tfrm_TolvanePlusMain::titleEdgePress(QWidget *picture, QEvent *event)
{
    auto *mouse = static_cast<QMouseEvent *>(event);
    // The hit test is asked in bar coordinates, because the pictures sit nested inside panels.
    const QPoint pos = mapFromGlobal(mouse->globalPosition().toPoint());
    const int hit = hitTest(pos);
    if (event->type() == QEvent::MouseMove) {
        // While a button is held, the move belongs to the drag handle, so the cursor is left
        // alone.
        if (mouse->buttons() != Qt::NoButton)
            return false;
        if (hit == HTLEFT || hit == HTRIGHT)
            picture->setCursor(Qt::SizeHorCursor);
        else if (hit == HTTOP || hit == HTBOTTOM)
            picture->setCursor(Qt::SizeVerCursor);
        else
            picture->unsetCursor();
        return false;
    }
    const uintptr_t edge = sizingEdgeOf(hit);
    // Only a left press on one of the four plain edges starts sizing. Any other press falls
    // through to the drag handle.
    if (edge == 0 || mouse->button() != Qt::LeftButton)
        return false;
    mover().beginSize(edge, mouse->globalPosition().toPoint());
    // Returning true keeps the drag handle, whose filter comes later, from also treating this
    // press as a drag.
    event->accept();
    return true;
}

bool Tfrm_TolvanePlusMain::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == img1 || watched == img2 || watched == img3) {
        auto *picture = static_cast<QWidget *>(watched);
        // Edge hover and presses are tried first. A press off the edges still reaches img3Click
        // and then the drag handle.
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseMove) && titleEdgePress(picture, event))
            return true;
        if (type == QEvent::MouseButtonPress && watched == img3)
            img3Click();
        if (type == QEvent::MouseButtonDblClick) {
            TitleDblClick(picture);
            return true;
        }
    } else if (watched == lbl2) {
        // The click counts only for a left release inside the label, so pressing and then moving
        // off cancels it.
        if (type == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && lbl2->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            lbl2Click();
            return true;
        }
    } else if (watched == dtp1 || watched == dtp2) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Both Return keys press the search button through click(), so its handler and its
            // refusal check run.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                btn3->click();
                return true;
            }
        }
    }
    return SnapWindow::eventFilter(watched, event);
}

bool Tfrm_TolvanePlusMain::refused(const char *what) const
{
    if (!closeBegun())
        return false;
    // Only the action's name is logged, never the data it carried.
    qCInfo(lcMainBar) << "the program closes:" << what << "is refused";
    return true;
}

void Tfrm_TolvanePlusMain::closeEvent(QCloseEvent *event)
{
    // Once m_closed is set, later close events skip the close steps and are simply accepted.
    if (!m_closed) {
        // Close events nest (a second close during the close's report): each
        // gives back the flag of the one around it.
        const bool outer = std::exchange(m_inCloseEvent, true);
        beginClose();
        // For example, the outermost event restores false, so a finishClose run later outside any
        // event calls close() itself.
        m_inCloseEvent = outer;
    }
    // Accepted once the close steps have run: at once when nothing waited.
    if (m_closed)
        event->accept();
    else
        event->ignore();
}

void Tfrm_TolvanePlusMain::beginClose()
{
    // A second close (a second terminate signal, "Close" again, the close
    // button) is the same close.
    if (m_close)
        return;
    qCInfo(lcMainBar) << "the program closes";
    // Every open message box and dialog is closed unanswered, none is shown
    // from here on, and commands and input are refused.
    m_close = std::make_unique<ProgramClose>();
    // beginClose returns at once. The remaining steps wait for idle, so the close event is usually
    // ignored first and accepted on the close() that finishClose makes.
    finishCloseWhenIdle();
}

void Tfrm_TolvanePlusMain::finishCloseWhenIdle()
{
    // A running card read, approval or cancellation ends first, so that the
    // counters stored and reported include it; the waits the close ended
    // return to their callers before anything is closed or freed.
    UserWait::runWhenIdle(this, [this] {
        // While a payment step runs, the whole check starts again once none does. Both conditions
        // then hold together before finishClose.
        if (PaymentStep::running())
            PaymentStep::whenNoneRuns(this, [this] { finishCloseWhenIdle(); });
        else
            finishClose();
    });
}

void Tfrm_TolvanePlusMain::finishClose()
{
    // Keeps FormClose to one run however often this is reached.
    if (m_closed)
        return;
    FormClose();
    m_closed = true;
    // Inside the close event, its acceptance closes the bar.
    if (!m_inCloseEvent)
        close();
    // The entry quits the message loop on this signal through a queued connection, so the handler
    // that emitted it finishes first.
    emit closed();
}

void Tfrm_TolvanePlusMain::FormClose()
{
    {
        IniFile settings(SettingIniPath());
        const QRect place = geometry();
        // These keys are what placeOnFirstShow reads back when Reload is 0.
        settings.writeInteger(kFormSettingSection, kFormName + QStringLiteral("_L"), place.left());
        settings.writeInteger(kFormSettingSection, kFormName + QStringLiteral("_T"), place.top());
        settings.writeInteger(kFormSettingSection, kFormName + QStringLiteral("_W"), place.width());
        settings.writeInteger(kFormSettingSection, kFormName + QStringLiteral("_H"), place.height());
    }
    // The counters are stored in every mode; only RUN mode also posts them.
    StoreDayCounters(qryADOQT);
    if (m_runMode == RunNormal)
        PostDayCounters(*idhtp1);
    // Windows are closed first to last in closeOrder; one that was never created is skipped.
    for (const QString &form : closeOrder()) {
        if (QWidget *window = MainBarLinks.instance(form))
            window->close();
    }
    // The display programs are stopped last, after the panels.
    stopCustomerDisplays();
}

void Tfrm_TolvanePlusMain::endForRestart()
{
    // A close already under way is left to finish.
    if (closeBegun())
        return;
    // Nothing is asked or opened from here on either.
    m_close = std::make_unique<ProgramClose>();
    // Only the counters are stored. The bar's place is not written, no report is posted and no
    // panel is closed, so the next start places the bar from the Reload flag the dialog saved.
    StoreDayCounters(qryADOQT);
    m_closed = true;
    // Without a close event, m_closed only marks the close as done. The entry ends the loop on
    // closed and then deletes the bar.
    emit closed();
}
