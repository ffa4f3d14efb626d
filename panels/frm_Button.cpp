/*
 * Builds the action bar's buttons from one layout table, gives each its wording pictures and glow
 * colours, and routes their clicks to act on the prescription held in TSelectedInfo. The state
 * buttons write the dispensing state through MonitorTable and then refresh the list. The print
 * buttons either call a routine linked in ActionBarLinks or send a zero-terminated Windows-949
 * copy-data text to the host program's main window, found by its class. FormFirstShow picks which
 * state button shows by the screen mode and fits the buttons; from then on each resize of pnl1
 * runs fitButtons again, so numbered buttons that no longer fit are hidden.
 */
#include "panels/frm_Button.h"

#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/Unit_Module.h"
#include "core/Unit_MsgBox.h"
#include "core/db/AdoQuery.h"
#include "core/host/MonitorTable.h"
#include "core/platform/CodePage.h"
#include "core/platform/Tag.h"
#include "core/platform/WindowMessages.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/WordingPicture.h"
#include "panels/ResidentSex.h"
#include "panels/Unit_Main_List.h"
#include "panels/frm_Receipt.h"

#include <QEvent>
#include <QGroupBox>
#include <QVBoxLayout>

#include <functional>

// Routines linked in from other units for the label print and the image viewer; while one is
// empty, btn1 or btn5 stays disabled.
TActionBarLinks ActionBarLinks;
QPointer<Tfrm_Button> frm_Button;

const QString Tfrm_Button::HostWindowClass = QStringLiteral("TfrmRTMain6");

namespace {

// The guidance sheet's kind, always the same (its meaning is the module's).
constexpr int32_t kGuidanceSheet = 66;
// The space a button keeps below it inside the form.
constexpr int kFitMargin = 18;

// The glow colours of the state buttons and of the others, as red, green,
// blue (the colour values 10475939 and 10802066, 9759215 and 6807529 in
// blue-green-red byte order).
const QColor kStateColor(163, 217, 159);
const QColor kStateMirror(146, 211, 164);
const QColor kPrintColor(239, 233, 148);
const QColor kPrintMirror(233, 223, 103);

// A button whose routine comes from another unit: it stays disabled while
// that routine is not linked, whoever enables it (the list enables the image
// button for a scanned prescription).
class LinkedButton : public GlowButton
{
public:
    LinkedButton(QWidget *parent, std::function<bool()> linked)
        : GlowButton(parent), m_linked(std::move(linked))
    {
    }

protected:
    // The base handling runs first, so a setEnabled(true) from anywhere is undone at once while
    // the routine is unlinked; the nested setEnabled(false) raises another EnabledChange, which
    // stops there because isEnabled() is then false.
    void changeEvent(QEvent *event) override
    {
        GlowButton::changeEvent(event);
        if (event->type() == QEvent::EnabledChange && isEnabled() && !m_linked())
            setEnabled(false);
    }

private:
    std::function<bool()> m_linked;
};

// The state buttons, the print buttons and btn5 need both the serial and the customer code; btn4
// checks only the serial.
bool hasSelection()
{
    return !TSelectedInfo.PRESERIAL.isEmpty() && !TSelectedInfo.CUSCODE.isEmpty();
}

} // namespace

Tfrm_Button::Tfrm_Button()
    : DockedPanel(QStringLiteral("frm_Button"))
{
    setMinimumWidth(128);
    setMaximumWidth(128);
    createControls();
}

Tfrm_Button::~Tfrm_Button() = default;

void Tfrm_Button::createControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnl1 = new QWidget(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    outer->addWidget(pnl1);
    auto *inner = new QVBoxLayout(pnl1);
    inner->setContentsMargins(6, 2, 6, 2);
    grp1 = new QGroupBox(pnl1);
    grp1->setObjectName(QStringLiteral("grp1"));
    setComponentTag(grp1, 9);
    QFont boxFont(QStringLiteral("NanumGothic"));
    boxFont.setPixelSize(16);
    boxFont.setBold(true);
    grp1->setFont(boxFont);
    inner->addWidget(grp1);
    // The filter on pnl1 lets eventFilter fit the buttons again when the panel is resized.
    pnl1->installEventFilter(this);

    // Each row gives where the member pointer is stored, the object name, the wording, the place
    // inside grp1, and whether it is a state button (22-pixel wording, kStateColor pair) or a
    // print button (13-pixel wording, kPrintColor pair).
    struct ButtonLayout
    {
        GlowButton **button;
        const char *name;
        const char *wording;
        QRect place;
        bool state;
    };
    // btnComp and btnProg share one place because FormFirstShow shows at most one of them; the
    // print buttons step down by 32 pixels (30 high plus 2 apart), from y 65 to y 321; btn6 to
    // btn9 have no wording.
    const ButtonLayout layouts[] = {
        {&btnComp, "btnComp", "조제완료", {6, 13, 100, 50}, true},
        {&btnProg, "btnProg", "조제시작", {6, 13, 100, 50}, true},
        {&btn1, "btn1", "라벨출력", {6, 65, 100, 30}, false},
        {&btn3, "btn3", "봉투출력", {6, 97, 100, 30}, false},
        {&btn2, "btn2", "영수증출력", {6, 129, 100, 30}, false},
        {&btn4, "btn4", "복약안내출력", {6, 161, 100, 30}, false},
        {&btn5, "btn5", "처방전이미지", {6, 193, 100, 30}, false},
        {&btn6, "btn6", "", {6, 225, 100, 30}, false},
        {&btn7, "btn7", "", {6, 257, 100, 30}, false},
        {&btn8, "btn8", "", {6, 289, 100, 30}, false},
        {&btn9, "btn9", "", {6, 321, 100, 30}, false},
    };
    for (const ButtonLayout &layout : layouts) {
        const QString name = QString::fromLatin1(layout.name);
        // btn1 and btn5 are LinkedButtons tied to their ActionBarLinks routine; every other button
        // is a plain GlowButton.
        GlowButton *button = nullptr;
        if (name == QLatin1String("btn1"))
            button = new LinkedButton(grp1, [] { return bool(ActionBarLinks.PrintLabels); });
        else if (name == QLatin1String("btn5"))
            button = new LinkedButton(grp1, [] { return bool(ActionBarLinks.FormOpen_ImageView); });
        else
            button = new GlowButton(grp1);
        button->setObjectName(name);
        button->setGeometry(layout.place);
        setWordingPictures(button, QString::fromUtf8(layout.wording), layout.state ? 22 : 13);
        const QColor color = layout.state ? kStateColor : kPrintColor;
        const QColor mirror = layout.state ? kStateMirror : kPrintMirror;
        // Four colours per state, the main colour twice and then its mirror twice; the disabled
        // look uses the same grey pairs for every button.
        button->setColors(GlowButton::State::Normal, {color, color, mirror, mirror});
        button->setColors(GlowButton::State::Disabled, {QColor(238, 238, 238), QColor(238, 238, 238),
                                                        QColor(226, 226, 226), QColor(226, 226, 226)});
        *layout.button = button;
    }
    // Shown by the screen mode at the first show.
    btnComp->hide();
    btnProg->hide();
    // btn1 starts enabled only when the label routine is linked; btn5 starts disabled until the
    // list enables it.
    btn1->setEnabled(bool(ActionBarLinks.PrintLabels));
    btn5->setEnabled(false);
    for (GlowButton *blank : {btn6, btn7, btn8, btn9})
        blank->setEnabled(false);

    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));
    qry2 = new AdoQuery(this);
    qry2->setObjectName(QStringLiteral("qry2"));

    // Each state button passes itself, so btnCompClick reads the state to write from that button's
    // Tag.
    connect(btnComp, &QAbstractButton::clicked, this, [this] { btnCompClick(btnComp); });
    connect(btnProg, &QAbstractButton::clicked, this, [this] { btnCompClick(btnProg); });
    connect(btn1, &QAbstractButton::clicked, this, [] {
        // The link is checked again at the click, so an empty routine is never called.
        if (ActionBarLinks.PrintLabels)
            ActionBarLinks.PrintLabels();
    });
    connect(btn3, &QAbstractButton::clicked, this, [this] { btnPrtClick(btn3); });
    connect(btn2, &QAbstractButton::clicked, this, [this] { btnPrtClick(btn2); });
    connect(btn4, &QAbstractButton::clicked, this, &Tfrm_Button::btn4Click);
    connect(btn5, &QAbstractButton::clicked, this, &Tfrm_Button::btn5Click);
}

void Tfrm_Button::FormFirstShow()
{
    // Screen mode 1 shows btnComp with Tag 3 (completed), mode 2 shows btnProg with Tag 2
    // (dispensing); any other mode leaves both hidden.
    if (TFormSetting.ScreenMode == 1) {
        btnComp->show();
        setComponentTag(btnComp, 3);
        btnProg->hide();
    } else if (TFormSetting.ScreenMode == 2) {
        btnProg->show();
        setComponentTag(btnProg, 2);
        btnComp->hide();
    }
    fitButtons();
}

GlowButton **Tfrm_Button::numberedButton(int n)
{
    // n must be 1 to 9, which maps to btn1 to btn9.
    GlowButton **buttons[] = {&btn1, &btn2, &btn3, &btn4, &btn5, &btn6, &btn7, &btn8, &btn9};
    return buttons[n - 1];
}

void Tfrm_Button::fitButtons()
{
    // Each button is shown first and then hidden if its bottom plus 18 pixels passes the bar's
    // height: at height 300, btn6 needs 225+30+18 = 273 and stays, while btn7 needs 257+30+18 =
    // 305 and hides, as do btn8 and btn9.
    for (int n = 1; n <= 9; ++n) {
        GlowButton *button = *numberedButton(n);
        button->show();
        if (height() < button->y() + button->height() + kFitMargin)
            button->hide();
    }
}

bool Tfrm_Button::eventFilter(QObject *watched, QEvent *event)
{
    // Refits on pnl1's resize only once isFirstShow() is false; before that, FormFirstShow fits
    // the buttons itself.
    if (watched == pnl1 && event->type() == QEvent::Resize && !isFirstShow())
        fitButtons();
    return DockedPanel::eventFilter(watched, event);
}

void Tfrm_Button::btnCompClick(GlowButton *Sender)
{
    if (!hasSelection() || !Sender)
        return;
    // Tag 3 marks the prescription completed and Tag 2 marks it dispensing; any other Tag writes
    // nothing, but the list is still refreshed.
    const int state = componentTag(Sender);
    if (state == 3)
        MonitorTable::setCompleted(qry1, TSelectedInfo.PRESERIAL);
    else if (state == 2)
        MonitorTable::setDispensing(qry1, TSelectedInfo.PRESERIAL);
    // The list is reloaded so it shows the state just written.
    if (frm_Main_List)
        frm_Main_List->RefreshList(QStringLiteral("PREVIOUS"), QString());
}

void Tfrm_Button::btnPrtClick(GlowButton *Sender)
{
    if (!hasSelection() || !Sender)
        return;
    // btn3's text fixes the kind at 1, where printReceipt puts the chosen kind: for serial 123 the
    // envelope request is "Chart1123".
    if (Sender == btn2)
        printReceipt(TSelectedInfo.PRESERIAL);
    else if (Sender == btn3)
        sendToHost(QStringLiteral("Chart1") + TSelectedInfo.PRESERIAL);
}

void Tfrm_Button::printReceipt(const QString &PreSerial)
{
    // The serial is taken before the print choice opens: the list may select
    // another prescription meanwhile.
    if (PreSerial.isEmpty() || !WindowMessages::findWindow(HostWindowClass))
        return;
    const int kind = FormOpen_Receipt();
    // A kind of 0 from FormOpen_Receipt sends nothing; kind 2 for serial 4567 sends "Chart24567".
    if (kind != 0)
        sendToHost(QStringLiteral("Chart") + QString::number(kind) + PreSerial);
}

void Tfrm_Button::sendToHost(const QString &text)
{
    if (!WindowMessages::findWindow(HostWindowClass))
        return;
    // The text goes as Windows-949 bytes with a zero byte appended: "Chart1123" is 9 bytes, so 10
    // are sent.
    QByteArray block = CodePage::toWindows949(text);
    block.append('\0');
    WindowMessages::sendCopyData(HostWindowClass, block);
}

QString Tfrm_Button::GuidanceTitle(const QString &Name, const QString &ResidentNo, const QString &RefDate)
{
    // CalcPatientAge is given a copy, which is then read as the age text; the untouched resident
    // number goes to residentSex.
    QString age = ResidentNo;
    CalcPatientAge(age, RefDate);
    // Months or weeks of a baby count as 0 years.
    const QString years = age.contains(QStringLiteral("세")) ? OnlyNumberStr(age) : QStringLiteral("0");
    bool isNumber = false;
    int value = years.toInt(&isNumber);
    // When the digits do not parse, as with an empty string, the age is 0; an age text of "7세"
    // makes the title end "님(7세/" followed by the sex and ")".
    if (!isNumber)
        value = 0;
    const QString sex = residentSex(ResidentNo, 1);
    return Name + QStringLiteral("님(") + QString::number(value) + QStringLiteral("세/") + sex + QStringLiteral(")");
}

void Tfrm_Button::btn4Click()
{
    // Only the serial is required here; the title is built from the selection's name, resident
    // number and visit date.
    if (TSelectedInfo.PRESERIAL.isEmpty())
        return;
    const QString title = GuidanceTitle(TSelectedInfo.PANAME, TSelectedInfo.PANUM, TSelectedInfo.INDATE);
    callPresPrint(kGuidanceSheet, TSelectedInfo.PRESERIAL, title);
}

void Tfrm_Button::btn5Click()
{
    if (!hasSelection())
        return;
    // The loaded prescription's entry kind: the list's highlighted row may
    // have been moved by the arrow keys without loading.
    const QString ocr = frm_Main_List ? frm_Main_List->selectedRow().OCR : QString();
    // Only an OCR value of "3" opens the viewer, and then only when the routine is linked; any
    // other value, or no list, shows the message below instead.
    if (ocr == QLatin1String("3")) {
        if (ActionBarLinks.FormOpen_ImageView)
            ActionBarLinks.FormOpen_ImageView();
        return;
    }
    ShowUserMsg(QString(), QStringLiteral("OCR 처방전 스캐너로 입력된 처방전이 아닙니다."), QString(), 3);
}

void FormOpen_Button()
{
    openDockedPanel(frm_Button);
}
