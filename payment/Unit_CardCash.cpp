#include "payment/Unit_CardCash.h"

#include "core/FormatFloat.h"
#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/Unit_MsgBox.h"
#include "core/db/AdoQuery.h"
#include "core/platform/CardNumberMask.h"
#include "core/platform/Tag.h"
#include "core/widgets/ColumnGrid.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/GridLabel.h"
#include "core/widgets/Panel.h"
#include "core/widgets/WordingPicture.h"
#include "panels/Unit_Main_List.h"
#include "panels/frm_Button.h"
#include "payment/CardCashStatements.h"
#include "payment/PaymentControls.h"
#include "payment/PaymentFlow.h"
#include "payment/Unit_Approval.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

using namespace PaymentControls;

QPointer<Tfrm_CardCash> frm_CardCash;
TCardCash_Record CurrentApproval;

namespace {

const QString kTitle = QStringLiteral(" 현금/카드 승인 ");
const QString kChooserTitle = QStringLiteral(" 합산결제 대상 선택 ");
const QString kAmount = QStringLiteral("#,##0");
const QString kAmountOrEmpty = QStringLiteral("#,###");
constexpr int kPanelMargin = 5;
constexpr int kNarrowWidth = 312;
constexpr int kWideWidth = 512;
constexpr int kKeypadShift = 200;

// The grid's columns.
enum Column {
    ColName = 0,
    ColResident = 1,
    ColAmount = 2,
    ColTick = 3,
    ColSerial = 4,
    ColDate = 5,
    ColCustomer = 6,
    ColDaySerial = 7,
    ColPanum = 8,
    ColKind = 9,
    ColumnCount = 10
};

QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

// A whole number of won from a box; 0 when the box holds none.
qint64 wholeAmount(const QString &text)
{
    bool ok = false;
    const qint64 value = OnlyNumberStr(text).toLongLong(&ok);
    return ok ? value : 0;
}

// A place of the design inside the panel, whose margin is 5 pixels.
QRect inPanel(int x, int y, int w, int h)
{
    return QRect(x + kPanelMargin, y + kPanelMargin, w, h);
}

} // namespace

// One card read, approval or cancellation: the panel is busy, its operation
// buttons are disabled and its input is dropped until the operation ends.
// Then the input that came meanwhile is dropped, the buttons come back as
// they were (unless the operation reloaded the panel) and a reload that the
// list asked for meanwhile runs.
class Tfrm_CardCash::Operation
{
public:
    explicit Operation(Tfrm_CardCash *form)
        : m_handler(form->m_handlers), m_form(form), m_reloads(form->m_reloads),
          m_gate(std::make_unique<InputGate>(form))
    {
        form->m_busy = true;
        for (GlowButton *button : form->operationButtons()) {
            m_enabled.append(button->isEnabled());
            button->setEnabled(false);
        }
    }
    ~Operation()
    {
        m_form->m_busy = false;
        if (m_form->m_reloads == m_reloads) {
            const QList<GlowButton *> buttons = m_form->operationButtons();
            for (int i = 0; i < buttons.size(); ++i)
                buttons.at(i)->setEnabled(m_enabled.at(i));
        }
        if (m_form->m_reloadWaiting) {
            m_form->m_reloadWaiting = false;
            m_form->loadPayment(m_form->m_waitingMode);
        }
        // The input that came while the operation ran goes now, to the gate:
        // once the panel shows its new mode, a click held meanwhile would
        // land on whatever button took the pressed one's place.
        m_gate.reset();
    }
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

private:
    // Outlives the gate's last events: the panel is not freed under them.
    RunningHandlers::Scope m_handler;
    Tfrm_CardCash *m_form;
    int m_reloads;
    std::unique_ptr<InputGate> m_gate;
    QList<bool> m_enabled;
};

Tfrm_CardCash::Tfrm_CardCash() : DockedPanel(QStringLiteral("frm_CardCash"))
{
    setWindowTitle(kTitle.trimmed());
    setMinimumWidth(kNarrowWidth);
    createControls();
}

Tfrm_CardCash::~Tfrm_CardCash() = default;

void Tfrm_CardCash::createControls()
{
    pnl1 = new Panel(this);
    pnl1->setObjectName(QStringLiteral("pnl1"));
    pnl1->setColor(Qt::white);
    pnl1->setContentsMargins(kPanelMargin, kPanelMargin, kPanelMargin, kPanelMargin);
    createAmounts();
    createCardGroup();
    createCashGroup();
    createKeypad();
    createChooser();

    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));
    qry2 = new AdoQuery(this);
    qry2->setObjectName(QStringLiteral("qry2"));

    // The boxes' handlers: entering, leaving and Enter.
    for (QWidget *box :
         QList<QWidget *>{edt_etc, edt_otc, edt_cre, edt_tot, edt_app, edt_CardNum, cbb1, edt_CashNum})
        box->installEventFilter(this);
    connect(edt_otc, &QLineEdit::textChanged, this, [this] { edtChange(); });
    connect(edt_cre, &QLineEdit::textChanged, this, [this] { edtChange(); });
    // A read number changed by hand is no read any more.
    connect(edt_CardNum, &QLineEdit::textEdited, this, [this] { m_cardRead.forget(); });
    connect(edt_CashNum, &QLineEdit::textEdited, this, [this] { m_identityRead.forget(); });

    for (GlowButton *key : {btn7, btn8, btn9, btn4, btn5, btn6, btn1, btn2, btn3, btn00, btn0, btnclr})
        connect(key, &QAbstractButton::clicked, this, [this, key] { btnNumClick(key); });
    connect(btn10, &QAbstractButton::clicked, this, [this] { btn10Click(btn10); });
    connect(btn13, &QAbstractButton::clicked, this, [this] { btn10Click(btn13); });
    connect(btn11, &QAbstractButton::clicked, this, &Tfrm_CardCash::btn11Click);
    connect(btn12, &QAbstractButton::clicked, this, &Tfrm_CardCash::btn12Click);
    connect(chk3, &QCheckBox::toggled, this, [this] { chk3Click(); });
    connect(btn_read1, &QAbstractButton::clicked, this, [this] { btn_readClick(btn_read1); });
    connect(btn_read2, &QAbstractButton::clicked, this, [this] { btn_readClick(btn_read2); });
    connect(btn_Card, &QAbstractButton::clicked, this, [this] { btn_ApprClick(btn_Card); });
    connect(btn_Cash, &QAbstractButton::clicked, this, [this] { btn_ApprClick(btn_Cash); });
    connect(btn_CardCancel, &QAbstractButton::clicked, this, [this] { btn_CancelClick(btn_CardCancel); });
    connect(btn_CashCancel, &QAbstractButton::clicked, this, [this] { btn_CancelClick(btn_CashCancel); });
}

void Tfrm_CardCash::createAmounts()
{
    grp3 = makeGroupBox(pnl1, "grp3", kTitle);
    // The drag group box: bold, with the move cursor.
    setComponentTag(grp3, 9);
    grp3->setGeometry(inPanel(0, 0, 297, 138));

    makeAmountRows(grp3,
                   {
                       {&wlbl7, "wlbl7", "조제금액", Qt::black, &edt_etc, "edt_etc"},
                       {&wlbl6, "wlbl6", "판매금액", Qt::black, &edt_otc, "edt_otc"},
                       {&wlbl8, "wlbl8", "외상금액", Red, &edt_cre, "edt_cre"},
                       {&wlbl9, "wlbl9", "합계금액", Blue, &edt_tot, "edt_tot"},
                       {&wlbl10, "wlbl10", "결제금액", Green, &edt_app, "edt_app"},
                   });
    edt_app->setReadOnly(true);

    edt_amt = new QLineEdit(grp3);
    edt_amt->setObjectName(QStringLiteral("edt_amt"));
    edt_amt->hide();
    edt_vat = new QLineEdit(grp3);
    edt_vat->setObjectName(QStringLiteral("edt_vat"));
    edt_vat->hide();

    wlbl2 = new QLabel(QStringLiteral("합산"), grp3);
    wlbl2->setObjectName(QStringLiteral("wlbl2"));
    // Keeps its own font and look through the common look.
    setComponentTag(wlbl2, 787);
    wlbl2->setGeometry(242, 107, 47, 26);
    wlbl2->setAlignment(Qt::AlignCenter);
    QFont mark(QStringLiteral("굴림"));
    mark.setPixelSize(15);
    mark.setBold(true);
    wlbl2->setFont(mark);
    wlbl2->setStyleSheet(QStringLiteral("QLabel { color: red; background: white; border: 1px solid red; }"));
    wlbl2->hide();

    btn11 = makeButton(grp3, "btn11", QStringLiteral("키패드"), {247, 19, 40, 40}, 11, ButtonKind::Plain);
    btn12 = makeButton(grp3, "btn12", QStringLiteral("합산\n결제"), {246, 62, 40, 40}, 11, ButtonKind::Plain);
    // Until the keypad shows, its button wears its disabled picture.
    btn11->setPicture(btn11->disabledPicture());
}

void Tfrm_CardCash::createCardGroup()
{
    makeCardGroup(pnl1, "grp1", inPanel(0, 140, 297, 102),
                  {&grp1, &wlbl1, &wlbl5, &edt_CardNum, &cbb1, &btn_read2, &btn_Card, &edt_Card_Track_2});
    btn_CardCancel = makeButton(grp1, "btn_CardCancel", QStringLiteral("카드취소"), {191, 11, 100, 54}, 16,
                                ButtonKind::Cancel);
}

void Tfrm_CardCash::createCashGroup()
{
    makeCashGroup(pnl1, "grp2", inPanel(0, 244, 297, 102),
                  {&grp2, &wlbl11, &edt_CashNum, &chk1, &chk2, &btn_read1, &btn_Cash, &edt_Cash_Track_2});
    btn_CashCancel = makeButton(grp2, "btn_CashCancel", QStringLiteral("현금취소"), {191, 11, 100, 54}, 16,
                                ButtonKind::Cancel);
}

void Tfrm_CardCash::createKeypad()
{
    grp5 = makeGroupBox(pnl1, "grp5", QString());
    grp5->setAccessibleName(QStringLiteral("키패드"));
    grp5->setGeometry(inPanel(299, 3, 198, 300));
    struct Key
    {
        GlowButton **button;
        const char *name;
        const char *wording;
    };
    const Key keys[] = {
        {&btn7, "btn7", "7"}, {&btn8, "btn8", "8"},    {&btn9, "btn9", "9"}, {&btn4, "btn4", "4"},
        {&btn5, "btn5", "5"}, {&btn6, "btn6", "6"},    {&btn1, "btn1", "1"}, {&btn2, "btn2", "2"},
        {&btn3, "btn3", "3"}, {&btn00, "btn00", "00"}, {&btn0, "btn0", "0"}, {&btnclr, "btnclr", "지움"},
    };
    const int columns[] = {11, 71, 131};
    const int rows[] = {16, 85, 154, 223};
    for (int i = 0; i < int(std::size(keys)); ++i) {
        const Key &key = keys[i];
        *key.button = makeButton(grp5, key.name, QString::fromUtf8(key.wording),
                                 {columns[i % 3], rows[i / 3], 55, 65}, 22, ButtonKind::Plain);
    }
    chk3 = new QCheckBox(QStringLiteral("키패드보기"), pnl1);
    chk3->setObjectName(QStringLiteral("chk3"));
    chk3->hide();
}

void Tfrm_CardCash::createChooser()
{
    grp6 = makeGroupBox(pnl1, "grp6", kChooserTitle);
    grp6->setGeometry(inPanel(0, 0, 297, 346));
    // It lies over the amounts and the two groups, which must not show through.
    grp6->setAutoFillBackground(true);
    QPalette ground = grp6->palette();
    ground.setColor(QPalette::Window, Qt::white);
    grp6->setPalette(ground);
    grp6->hide();
    advclmngrd1 = new ColumnGrid(grp6);
    advclmngrd1->setObjectName(QStringLiteral("advclmngrd1"));
    advclmngrd1->setAccessibleName(kChooserTitle.trimmed());
    advclmngrd1->setGeometry(4, 22, 288, 279);
    advclmngrd1->verticalHeader()->hide();
    advclmngrd1->verticalHeader()->setDefaultSectionSize(25);
    advclmngrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advclmngrd1->setSelectionMode(QAbstractItemView::ContiguousSelection);
    advclmngrd1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    QFont header(QStringLiteral("굴림"));
    header.setPixelSize(15);
    advclmngrd1->horizontalHeader()->setFont(header);
    setGridColumns(advclmngrd1,
                   {
                       {"고객명", 64, Qt::AlignCenter},
                       {"주민번호", 85, Qt::AlignLeft | Qt::AlignVCenter},
                       {"본인부담금", 77, Qt::AlignRight | Qt::AlignVCenter},
                       {"합산", 35, Qt::AlignCenter},
                       {"", 0, Qt::AlignLeft},
                       {"", 0, Qt::AlignLeft},
                       {"", 0, Qt::AlignLeft},
                       {"", 0, Qt::AlignLeft},
                       {"", 0, Qt::AlignLeft},
                       {"", 0, Qt::AlignLeft},
                   });
    QFont bold = advclmngrd1->font();
    bold.setBold(true);
    advclmngrd1->setColumnFont(ColAmount, bold);
    advclmngrd1->setGridRowCount(2);

    btn10 = makeButton(grp6, "btn10", QStringLiteral("선택항목 합산"), {6, 307, 170, 30}, 13,
                       ButtonKind::Approve);
    btn13 = makeButton(grp6, "btn13", QStringLiteral("선택해제"), {179, 307, 110, 30}, 13, ButtonKind::Plain);
    btn10->setCursor(Qt::PointingHandCursor);
    btn13->setCursor(Qt::PointingHandCursor);
}

void Tfrm_CardCash::resizeEvent(QResizeEvent *event)
{
    DockedPanel::resizeEvent(event);
    pnl1->setGeometry(contentsRect());
    // The keypad lies beyond the narrow form: shown only where the form is
    // wide enough for it, so that nothing reads out keys that do not show.
    grp5->setVisible(pnl1->width() >= grp5->geometry().right());
}

void Tfrm_CardCash::FormFirstShow()
{
    for (QLineEdit *box : {edt_etc, edt_otc, edt_cre, edt_tot, edt_app})
        setBoldPoints(box, 12);
    setInk(edt_cre, Red);
    setInk(edt_tot, Blue);
    setInk(edt_app, Green);
    for (QLineEdit *box : {edt_CardNum, edt_CashNum})
        setReadLook(box);
    for (GlowButton *button : {btn_read1, btn_read2, btn_Cash, btn_Card, btn12})
        button->setEnabled(false);
    btn_CardCancel->move(btn_Card->pos());
    btn_CashCancel->move(btn_Cash->pos());
    btn_CardCancel->hide();
    btn_CashCancel->hide();
    grp6->setGeometry(grp3->x(), grp3->y(), grp3->width(), grp6->height());
}

QList<GlowButton *> Tfrm_CardCash::operationButtons() const
{
    // The chooser's own buttons are left alone: the chooser is closed by the
    // operation's reloads and no input reaches it meanwhile.
    return {btn_read1, btn_read2, btn_Card, btn_Cash, btn_CardCancel, btn_CashCancel, btn12};
}

// ---------------------------------------------------------------- loading

void Tfrm_CardCash::LoadPayment(const QString &Mode)
{
    // While an operation runs the panel keeps what the operation works on;
    // the last reload asked for runs when it has ended.
    if (m_busy) {
        m_reloadWaiting = true;
        m_waitingMode = Mode;
        return;
    }
    loadPayment(Mode);
}

bool Tfrm_CardCash::loadPayment(const QString &Mode)
{
    ++m_reloads;
    // A reload of the operation's own supersedes one the list asked for.
    m_reloadWaiting = false;

    ClearCardCashRecord(CurrentApproval);
    qry1->close();
    qry2->close();
    grp6->hide();
    wlbl2->hide();
    m_taken.clear();
    for (QLineEdit *box : {edt_otc, edt_etc, edt_cre, edt_tot, edt_app, edt_vat, edt_amt})
        box->clear();
    m_cardRead.forget();
    m_identityRead.forget();
    edt_CardNum->clear();
    edt_CashNum->clear();
    cbb1->setCurrentIndex(0);

    CurrentApproval.CUSCODE = TSelectedInfo.CUSCODE;
    CurrentApproval.INDATE = TSelectedInfo.INDATE;
    CurrentApproval.PRESERIAL = TSelectedInfo.PRESERIAL;
    CurrentApproval.DAY_SERIAL = TSelectedInfo.DAY_SERIAL;

    // The amounts are the loaded prescription's, of the row whose keys the
    // selection holds, not of the row the list's cursor stands on now (the
    // arrow keys move it without loading it). Without the list, or with
    // another prescription selected, there is no row to take them from:
    // nothing to pay.
    PrescriptionListRow row;
    if (frm_Main_List && frm_Main_List->selectedRow().PRESERIAL == TSelectedInfo.PRESERIAL
        && frm_Main_List->selectedRow().CUSCODE == TSelectedInfo.CUSCODE)
        row = frm_Main_List->selectedRow();
    FOwnAmount = row.OwnAmount;
    FPayTotal = row.PAY_TOTAL;
    FPriceOtc = row.PRICE_OTC;
    const QString own = FormatFloat(kAmount, double(FOwnAmount));
    edt_etc->setText(own);
    edt_tot->setText(own);
    edt_amt->setText(own);

    bool paid = false;
    const bool loaded = readCardCashRecord(CurrentApproval.CUSCODE, CurrentApproval.INDATE,
                                           CurrentApproval.PRESERIAL, CurrentApproval, &paid)
        == CardCashRead::Found;

    // A prescription whose row counts as paid is never offered for approval,
    // whatever the list's payment text says (a blank one for a row whose
    // DaeRiSunab is blank, or a list read before the payment).
    const bool approveMode = Mode.isEmpty() && !paid;
    const bool cancelMode = Mode == QStringLiteral("카드결제") || Mode == QStringLiteral("현금승인");
    if (approveMode) {
        grp1->setEnabled(true);
        grp2->setEnabled(true);
        btn_CardCancel->hide();
        btn_CashCancel->hide();
        btn_Card->show();
        btn_Cash->show();
        for (GlowButton *button : {btn12, btn_Card, btn_Cash, btn_read1, btn_read2})
            button->setEnabled(true);
        fillIdentityNumber();
        fillCombinedItems();
    } else if (cancelMode) {
        btn_CardCancel->show();
        btn_CashCancel->show();
        btn_Card->hide();
        btn_Cash->hide();
        for (GlowButton *button : {btn12, btn_CashCancel, btn_CardCancel, btn_read1, btn_read2})
            button->setEnabled(false);
        showPaidAmounts();
        const QString kind = CurrentApproval.APPR_GUBUN.trimmed();
        if (kind == QLatin1String("1")) {
            grp1->setEnabled(true);
            grp2->setEnabled(false);
            btn_read2->setEnabled(true);
            btn_CardCancel->setEnabled(true);
            btn_CardCancel->setFocus();
        } else if (kind == QLatin1String("2")) {
            grp1->setEnabled(false);
            grp2->setEnabled(true);
            btn_read1->setEnabled(true);
            btn_CashCancel->setEnabled(true);
            btn_CashCancel->setFocus();
            edt_CashNum->setText(CurrentApproval.nCHKNOGBN);
        }
    } else {
        btn_Card->show();
        btn_Cash->show();
        btn_CardCancel->hide();
        btn_CashCancel->hide();
        for (GlowButton *button : {btn12, btn_Card, btn_Cash, btn_read2, btn_read1})
            button->setEnabled(false);
        showPaidAmounts();
    }
    return loaded;
}

void Tfrm_CardCash::showPaidAmounts()
{
    edt_app->setText(FormatFloat(kAmountOrEmpty, double(FPayTotal)));
    // Recalculates the amounts, as every change of the sales box does.
    edt_otc->setText(FormatFloat(kAmountOrEmpty, double(FPriceOtc)));
    if (CurrentApproval.TEMP_4 > 0)
        wlbl2->show();
}

void Tfrm_CardCash::fillIdentityNumber()
{
    qry1->bindValue(QStringLiteral("cuscode"), TSelectedInfo.CUSCODE);
    if (!QueryOpen(qry1, CardCashStatements::identityNumber()))
        return;
    const QString number = qry1->fieldByName(QStringLiteral("CASH_NUM")).asString();
    if (!number.isEmpty())
        edt_CashNum->setText(number);
}

void Tfrm_CardCash::fillCombinedItems()
{
    advclmngrd1->clearNormalCells();
    advclmngrd1->setGridRowCount(2);
    qry2->bindValue(QStringLiteral("indate"), TSelectedInfo.INDATE);
    qry2->bindValue(QStringLiteral("preserial"), TSelectedInfo.PRESERIAL);
    if (!QueryOpen(qry2, CardCashStatements::combinedItems()))
        return;
    const int count = qry2->recordCount();
    advclmngrd1->setGridRowCount(count + 1);
    const auto text = [this](int row, const char *column) {
        return qry2->value(row, qry2->columnIndex(QLatin1String(column))).toString();
    };
    for (int r = 0; r < count; ++r) {
        const int row = r + 1;
        advclmngrd1->addCheckBox(ColTick, row, false);
        advclmngrd1->setCells(ColName, row, text(r, "PANAME"));
        advclmngrd1->setCells(ColResident, row, text(r, "PANUM_CRYPT"));
        advclmngrd1->setCells(ColAmount, row, FormatFloat(kAmount, NumberStrToFloat(text(r, "PRICE_N"))));
        advclmngrd1->setCells(ColSerial, row, text(r, "PRESERIAL"));
        advclmngrd1->setCells(ColDate, row, text(r, "INDATE"));
        advclmngrd1->setCells(ColCustomer, row, text(r, "CUSCODE"));
        advclmngrd1->setCells(ColDaySerial, row, text(r, "DAY_SERIAL"));
        advclmngrd1->setCells(ColPanum, row, text(r, "PANUM"));
        advclmngrd1->setCells(ColKind, row, text(r, "CATE"));
    }
}

// ---------------------------------------------------------------- amounts and keypad

void Tfrm_CardCash::edtChange()
{
    const double etc = NumberStrToFloat(edt_etc->text());
    const double otc = NumberStrToFloat(edt_otc->text());
    const double credit = NumberStrToFloat(edt_cre->text());
    edt_tot->setText(FormatFloat(kAmount, etc + otc - credit));
    const double vat = otc - RoundUpAt(0, otc / 1.1);
    edt_vat->setText(plainNumber(vat));
    edt_amt->setText(plainNumber(etc + otc - vat));
}

void Tfrm_CardCash::edt_KeyDown(QWidget *Sender, int Key)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
        return;
    if (Sender == edt_etc)
        edt_otc->setFocus();
    else if (Sender == edt_otc)
        edt_cre->setFocus();
    else if (Sender == edt_cre)
        edt_tot->setFocus();
    else if (Sender != edt_tot)
        return;
    edtChange();
}

void Tfrm_CardCash::edtEnter(QWidget *Sender)
{
    if (Sender == edt_otc || Sender == edt_cre || Sender == edt_CashNum)
        FKeypadTarget = static_cast<QLineEdit *>(Sender);
    else
        FKeypadTarget.clear();
}

void Tfrm_CardCash::edtExit(QWidget *Sender)
{
    if (Sender == edt_etc || Sender == edt_otc || Sender == edt_cre || Sender == edt_tot
        || Sender == edt_app) {
        auto *box = static_cast<QLineEdit *>(Sender);
        box->setText(FormatFloat(kAmountOrEmpty, NumberStrToFloat(box->text())));
    }
    if (Sender != edt_otc && Sender != edt_cre && Sender != edt_CashNum)
        FKeypadTarget.clear();
}

void Tfrm_CardCash::btnNumClick(GlowButton *Sender)
{
    QLineEdit *target = FKeypadTarget.data();
    if (!target || !Sender)
        return;
    if (target == edt_CashNum)
        m_identityRead.forget();
    if (Sender == btnclr) {
        target->clear();
        return;
    }
    const QString digits = Sender->objectName().mid(3);
    target->setText(target->text().remove(QLatin1Char(',')) + digits);
}

void Tfrm_CardCash::btn11Click()
{
    chk3->setChecked(!chk3->isChecked());
}

void Tfrm_CardCash::chk3Click()
{
    const bool shown = chk3->isChecked();
    if (shown == m_keypadShown && m_keypadToggled)
        return;
    m_keypadToggled = true;
    const int width = shown ? kWideWidth : kNarrowWidth;
    setMinimumWidth(width);
    setMaximumWidth(width);
    if (shown != m_keypadShown)
        move(x() + (shown ? -kKeypadShift : kKeypadShift), y());
    m_keypadShown = shown;
    btn11->setPicture(shown ? btn11->hotPicture() : btn11->disabledPicture());
}

void Tfrm_CardCash::btn12Click()
{
    grp6->setVisible(grp6->isHidden());
    if (!grp6->isHidden())
        grp6->raise();
}

void Tfrm_CardCash::btn10Click(GlowButton *Sender)
{
    if (Sender == btn13) {
        for (int row = 1; row < advclmngrd1->gridRowCount(); ++row)
            advclmngrd1->setChecked(ColTick, row, false);
        m_taken.clear();
        wlbl2->hide();
        edt_etc->setText(FormatFloat(kAmount, double(FOwnAmount)));
        edtChange();
        grp6->hide();
        return;
    }
    if (Sender != btn10)
        return;
    double sum = double(FOwnAmount);
    m_taken.clear();
    for (int row = 1; row < advclmngrd1->gridRowCount(); ++row) {
        if (!advclmngrd1->isChecked(ColTick, row))
            continue;
        sum += NumberStrToFloat(advclmngrd1->cells(ColAmount, row));
        m_taken.append({advclmngrd1->cells(ColSerial, row), advclmngrd1->cells(ColCustomer, row),
                        advclmngrd1->cells(ColDate, row), advclmngrd1->cells(ColDaySerial, row),
                        OnlyNumberStr(advclmngrd1->cells(ColAmount, row)), advclmngrd1->cells(ColKind, row)});
    }
    wlbl2->setVisible(!m_taken.isEmpty());
    edt_etc->setText(FormatFloat(kAmount, sum));
    edtChange();
    grp6->hide();
}

bool Tfrm_CardCash::eventFilter(QObject *watched, QEvent *event)
{
    // The boxes' handlers, each bound to the boxes the design binds it to.
    auto *widget = qobject_cast<QWidget *>(watched);
    const bool amount = widget == edt_etc || widget == edt_otc || widget == edt_cre || widget == edt_tot;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (amount || widget == edt_app || widget == edt_CardNum || widget == cbb1 || widget == edt_CashNum)
            edtEnter(widget);
        break;
    case QEvent::FocusOut:
        if (amount || widget == edt_app || widget == edt_CashNum)
            edtExit(widget);
        break;
    case QEvent::KeyPress:
        if (amount)
            edt_KeyDown(widget, static_cast<QKeyEvent *>(event)->key());
        break;
    default: break;
    }
    return DockedPanel::eventFilter(watched, event);
}

// ---------------------------------------------------------------- card reads

bool Tfrm_CardCash::usable(const GlowButton *Sender) const
{
    // A button the mode hides or disables starts nothing, however it is
    // reached: an approval is never made in the cancel or view mode.
    return Sender && !Sender->isHidden() && Sender->isEnabled();
}

void Tfrm_CardCash::btn_readClick(GlowButton *Sender)
{
    if (m_busy || TSelectedInfo.PRESERIAL.isEmpty() || !usable(Sender))
        return;
    const Operation operation(this);
    readCard(Sender, true);
}

void Tfrm_CardCash::readCard(GlowButton *Sender, bool setLumpSum)
{
    if (TSelectedInfo.PRESERIAL.isEmpty())
        return;
    const bool card = Sender == btn_read2;
    // Both groups' boxes are emptied: a read is for one of them only.
    (card ? m_identityRead : m_cardRead).forget();
    (card ? edt_CashNum : edt_CardNum)->clear();
    if (card && setLumpSum && !btn_Card->isHidden())
        cbb1->setCurrentIndex(0);
    const TCardData read = readCardInto(card ? m_cardRead : m_identityRead);
    if (card && !read.isEmpty()) {
        if (!btn_Card->isHidden())
            btn_Card->setFocus();
        else if (!btn_CardCancel->isHidden())
            btn_CardCancel->setFocus();
    } else if (!card) {
        if (!btn_Cash->isHidden())
            btn_Cash->setFocus();
        else if (!btn_CashCancel->isHidden())
            btn_CashCancel->setFocus();
    }
    pauseAfterCardRead();
}

// ---------------------------------------------------------------- approval

void Tfrm_CardCash::btn_ApprClick(GlowButton *Sender)
{
    if (m_busy || TSelectedInfo.PRESERIAL.isEmpty() || (Sender != btn_Card && Sender != btn_Cash)
        || !usable(Sender))
        return;
    const Operation operation(this);
    approve(Sender);
}

void Tfrm_CardCash::approve(GlowButton *Sender)
{
    const bool card = Sender == btn_Card;
    // What is charged is fixed at the press: the keys of the selection, the
    // boxes, the record it follows and the items as they were taken. The
    // card read below processes events, and nothing it lets run (a refresh
    // of the list, a new selection) changes what goes out.
    const QString cuscode = TSelectedInfo.CUSCODE.trimmed();
    const QString indate = TSelectedInfo.INDATE.trimmed();
    const QString preserial = TSelectedInfo.PRESERIAL.trimmed();
    const int32_t daySerial = TSelectedInfo.DAY_SERIAL;
    const QString name = TSelectedInfo.PANAME;
    const TCardCash_Record followed = CurrentApproval;
    const bool combined = !wlbl2->isHidden();
    const QList<PaymentRequestText::Item> items = combined ? m_taken : QList<PaymentRequestText::Item>();
    const qint64 total = wholeAmount(edt_tot->text());
    const QString otc = OnlyNumberStr(edt_otc->text());
    const QString etc = OnlyNumberStr(edt_etc->text());
    const QString vat = OnlyNumberStr(edt_vat->text());

    if (total <= 0) {
        ShowUserMsg(QStringLiteral("금액 오류"), QStringLiteral("합계금액을 확인 바랍니다."), QString(), 3);
        edt_tot->setFocus();
        return;
    }
    if (!card && edt_CashNum->text().trimmed().isEmpty()) {
        ShowUserMsg(QStringLiteral("고객인식번호 오류"), QStringLiteral("고객인식번호를 확인 바랍니다."),
                    QString(), 3);
        edt_CashNum->setFocus();
        return;
    }
    if (card) {
        // The instalment chosen before the read is the one sent.
        if (edt_CardNum->text().isEmpty() || edt_Card_Track_2->text().isEmpty())
            readCard(btn_read2, false);
        if (edt_CardNum->text().isEmpty() || edt_Card_Track_2->text().isEmpty())
            return;
        if (!instalmentAllowed(total, cbb1))
            return;
    }

    const PaymentRequestText::ApproveHead head{cuscode, indate, preserial, otc, etc, QString::number(total),
                                               vat};
    const bool keyedIdentity = edt_Cash_Track_2->text().isEmpty();
    const QString request = PaymentRequestText::join(
        card ? PaymentRequestText::approveCard(
            head, cardApproval(m_cardRead, cbb1->currentIndex(), followed.pAPPROVAL_NUM, followed.pAUDATE),
            items)
             : PaymentRequestText::approveCash(
                 head,
                 cashApproval(m_identityRead, chk1->isChecked(), followed.nAPPROVAL_NUM, followed.nAUDATE),
                 items));

    // Every item of the approval, tested again for a payment made meanwhile
    // and with its live automatic receipt cancelled first: the shown
    // prescription, then each taken item.
    using PaymentRequestText::ReceiptOwner;
    QList<TApprovalKeys> keys{{cuscode, indate, preserial, daySerial, name, ReceiptOwner::ShownPrescription}};
    for (const PaymentRequestText::Item &item : items) {
        bool whole = false;
        const int32_t itemSerial = item.DAY_SERIAL.trimmed().toInt(&whole);
        keys.append(
            {item.CUSCODE, item.INDATE, item.PRESERIAL, whole ? itemSerial : -1,
             itemCell(advclmngrd1, ColSerial, ColDate, item.PRESERIAL, item.INDATE, ColName),
             item.CATE.trimmed() == QLatin1String("S") ? ReceiptOwner::Sale : ReceiptOwner::Prescription});
    }
    const ApprovalResult result = sendApproval(card, request, keys, total);
    if (result == ApprovalResult::AlreadyPaid) {
        // The panel and its chooser read again, then the list (whose reload
        // of the panel waits for the operation's end).
        loadPayment(QString());
        RefreshPaymentWindows(false);
        return;
    }
    if (result != ApprovalResult::Approved)
        return;

    // A number keyed in is the customer's to keep; a number read from a card
    // is card data and is not stored.
    if (!card && keyedIdentity) {
        qry1->bindValue(QStringLiteral("cashnum"), OnlyNumberStr(edt_CashNum->text()));
        qry1->bindValue(QStringLiteral("cuscode"), cuscode);
        QueryExec(qry1, CardCashStatements::keepIdentityNumber());
    }
    showApproved();
    const bool print = !card && chk2->isChecked();
    if (!readBack(true, card, cuscode, indate, preserial))
        return;
    RefreshPaymentWindows(false);
    if (!card) {
        chk1->setChecked(false);
        if (print && frm_Button)
            frm_Button->printReceipt(preserial);
    }
}

bool Tfrm_CardCash::readBack(bool approval, bool card, const QString &cuscode, const QString &indate,
                             const QString &preserial)
{
    // The row of the keys that were sent, whatever the panel shows now. An
    // approval is recorded when that row counts as paid, by the one test of
    // a paid row, and is of the kind approved.
    TCardCash_Record sent;
    bool paid = false;
    const bool read = readCardCashRecord(cuscode, indate, preserial, sent, &paid) == CardCashRead::Found;
    const QString kind = sent.APPR_GUBUN.trimmed();
    const bool cardKind =
        kind == QLatin1String("1") || kind == QLatin1String("3") || kind == QLatin1String("4");
    const bool recorded = !approval || (paid && (card ? cardKind : kind == QLatin1String("2")));
    loadPayment(approval ? QStringLiteral("Y") : QStringLiteral("N"));
    if (read && recorded)
        return true;
    ShowUserMsg(QStringLiteral("결제내역 확인"),
                QStringLiteral("결제모듈의 처리 결과를 읽지 못했습니다.|승인내역에서 확인해 주세요."),
                QString(), 3);
    return false;
}

// ---------------------------------------------------------------- cancellation

void Tfrm_CardCash::btn_CancelClick(GlowButton *Sender)
{
    if (m_busy || (Sender != btn_CardCancel && Sender != btn_CashCancel) || !usable(Sender))
        return;
    // Only the shown prescription's single approval of that kind.
    const QString kind = CurrentApproval.APPR_GUBUN.trimmed();
    if (kind != QLatin1String(Sender == btn_CardCancel ? "1" : "2"))
        return;
    const Operation operation(this);
    cancel(Sender);
}

void Tfrm_CardCash::cancel(GlowButton *Sender)
{
    const bool card = Sender == btn_CardCancel;
    // The approval cancelled is the one shown at the press.
    const TCardCash_Record approval = CurrentApproval;
    if (card) {
        // The read loads the module itself: it comes before this use's load.
        if (edt_CardNum->text().isEmpty() || edt_Card_Track_2->text().isEmpty())
            readCard(btn_read2, false);
        if (edt_CardNum->text().isEmpty() || edt_Card_Track_2->text().isEmpty())
            return;
    } else if (edt_CashNum->text().isEmpty()) {
        ShowUserMsg(QStringLiteral("개인인식번호 오류"), QStringLiteral("개인인식번호를 확인해주세요."),
                    QString(), 3);
        return;
    }
    if (!sendCancellation(card, approval, m_cardRead))
        return;
    processNonInput();
    ShowUserMsg(QString(), QStringLiteral("정상취소 되었습니다."), QString(), 5);
    RefreshPaymentWindows(false);
    readBack(false, card, approval.CUSCODE, approval.INDATE, approval.PRESERIAL);
}

void FormOpen_CardCash()
{
    // A panel whose operation runs is not freed under it: the new one comes
    // once the operation has returned.
    if (frm_CardCash && frm_CardCash->m_handlers.running()) {
        frm_CardCash->m_handlers.holdReopen(FormOpen_CardCash);
        return;
    }
    openDockedPanel(frm_CardCash);
}
