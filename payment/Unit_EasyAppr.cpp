/*
 * Lists the unpaid prescriptions and sales of a date period in a fixed-size window, lets the user
 * tick rows, and sends one combined card approval or cash receipt for the ticked rows.
 * FormOpen_EasyAppr builds a fresh window, optionally fills the card from read text, sets both
 * dates to today and shows it; the first show loads the candidates through qry1 into the grid.
 * Each tick changes the per-kind sums in edt_etc and edt_otc, and edt_tot is always recomputed
 * from them minus edt_cre. An approval runs inside an Operation guard: approve validates the
 * boxes, collectItems turns the ticked rows into ApprItems, and the request text goes to
 * sendApproval. Once the module has been called, the window closes.
 */
#include "payment/Unit_EasyAppr.h"

#include "core/FormatFloat.h"
#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/Unit_MsgBox.h"
#include "core/db/AdoQuery.h"
#include "core/platform/CardNumberMask.h"
#include "core/platform/Clock.h"
#include "core/platform/Tag.h"
#include "core/ui/SnapWindow.h"
#include "core/widgets/ColumnGrid.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/GridLabel.h"
#include "core/widgets/Panel.h"
#include "panels/PeriodControls.h"
#include "panels/frm_Button.h"
#include "payment/CardCashStatements.h"
#include "payment/PaymentControls.h"
#include "payment/PaymentFlow.h"
#include "payment/PaymentRequestText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>

#include <cmath>
#include <memory>

using namespace PaymentControls;

// Replaced by every FormOpen_EasyAppr except while a handler of the current window runs; closing
// only hides the window.
QPointer<Tfrm_EasyAppr> frm_EasyAppr;
// The ticked items of the last approval attempt, with the main item first; set before sending and
// kept whatever the answer.
QList<TApprItem> ApprItems;

namespace {

const QString kCaption = QStringLiteral("톨베인Plus 간편결제");
const QString kItemsTitle = QStringLiteral(" 결제항목 ");
const QString kAmount = QStringLiteral("#,##0");
// Matched against the kind-name cell to split ticked amounts between the dispensing box and the
// sales box; a row of any other kind counts in the title but in neither box.
const QString kPrescription = QStringLiteral("처방조제");
const QString kSale = QStringLiteral("일반판매");
// The object name of the main bar's button, which is lit while this window is open.
const QString kBarButton = QStringLiteral("btn_EasyAppr");

// The whole-number part of a box's or cell's number.
qint64 wholePart(const QString &text)
{
    // Truncates toward zero, so "12.9" gives 12 and "-3.7" gives -3.
    return qint64(std::trunc(NumberStrToFloat(text)));
}

// Does nothing when there is no main bar or it has no such button; lit uses the hot picture, unlit
// the disabled one.
void setBarButtonLit(bool lit)
{
    if (!MainBarWindow)
        return;
    if (auto *button = MainBarWindow->findChild<GlowButton *>(kBarButton))
        button->setPicture(lit ? button->hotPicture() : button->disabledPicture());
}

} // namespace

// One card read or approval: the window is busy, its buttons are disabled
// and its input is dropped until the operation ends; then the buttons come
// back.
class Tfrm_EasyAppr::Operation
{
public:
    // Members initialise in declaration order: the handler scope starts first, then the input
    // gate, then the window is marked busy and its buttons are disabled.
    explicit Operation(Tfrm_EasyAppr *form)
        : m_handler(form->m_handlers), m_form(form), m_gate(std::make_unique<InputGate>(form))
    {
        form->m_busy = true;
        for (GlowButton *button : buttons())
            button->setEnabled(false);
    }
    // The buttons come back and busy clears before the gate goes; the handler scope, declared
    // first, is destroyed last, after the gate.
    ~Operation()
    {
        m_form->m_busy = false;
        for (GlowButton *button : buttons())
            button->setEnabled(true);
        m_gate.reset();
    }
    // A copy would clear busy and re-enable the buttons twice.
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

private:
    // The search button, both read buttons and both approve buttons; the same list serves
    // disabling and re-enabling, so every disabled button comes back.
    QList<GlowButton *> buttons() const
    {
        return {m_form->btn2, m_form->btn_read1, m_form->btn_read2, m_form->btn_Card, m_form->btn_Cash};
    }

    // Outlives the gate's last events: the window is not freed under them.
    RunningHandlers::Scope m_handler;
    Tfrm_EasyAppr *m_form;
    std::unique_ptr<InputGate> m_gate;
};

Tfrm_EasyAppr::Tfrm_EasyAppr()
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frm_EasyAppr"));
    setWindowTitle(kCaption);
    // The groups are laid out against this size: the items group ends at x 557 and the right-hand
    // groups at x 861.
    setFixedSize(874, 469);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    createControls();
}

Tfrm_EasyAppr::~Tfrm_EasyAppr() = default;

void Tfrm_EasyAppr::createControls()
{
    pnl3 = new Panel(this);
    pnl3->setObjectName(QStringLiteral("pnl3"));
    pnl3->setColor(Qt::white);
    pnl3->setGeometry(8, 8, 853, 24);
    // Builds the from and to date pickers, the tilde label between them and the search button
    // inside pnl3.
    const PeriodRow period = makePeriodRow(pnl3, "lbl27", QStringLiteral("조회기간 시작"),
                                           QStringLiteral("조회기간 끝"), QSize(104, 22));
    dtp1 = period.from;
    lbl27 = period.tilde;
    lbl27->setAccessibleName(lbl27->text());
    dtp2 = period.to;
    btn2 = period.search;

    grp1 = makeGroupBox(this, "grp1", kItemsTitle);
    grp1->setGeometry(8, 40, 549, 420);
    advclmngrd1 = new ColumnGrid(grp1);
    advclmngrd1->setObjectName(QStringLiteral("advclmngrd1"));
    advclmngrd1->setAccessibleName(kItemsTitle.trimmed());
    advclmngrd1->setGeometry(10, 28, 529, 381);
    advclmngrd1->viewport()->setCursor(Qt::PointingHandCursor);
    advclmngrd1->verticalHeader()->hide();
    advclmngrd1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    advclmngrd1->verticalHeader()->setDefaultSectionSize(35);
    advclmngrd1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    advclmngrd1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    advclmngrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    advclmngrd1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Only the first five columns are visible; the zero-width columns keep each row's keys and
    // kept number out of sight.
    setGridColumns(advclmngrd1,
                   {
                       {"구분", 94, Qt::AlignCenter},
                       {"고객명", 107, Qt::AlignCenter},
                       {"주민번호", 132, Qt::AlignCenter},
                       {"결제금액", 121, Qt::AlignRight | Qt::AlignVCenter},
                       {"선택", 48, Qt::AlignCenter},
                       {"선택", 0, Qt::AlignCenter},
                       {"", 0, Qt::AlignLeft},
                       {"", 0, Qt::AlignLeft},
                       {"", 0, Qt::AlignLeft},
                       {"", 0, Qt::AlignLeft},
                       {"", 0, Qt::AlignLeft},
                       {"", 0, Qt::AlignLeft},
                   });
    // The grid counts its header as row 0, so 2 leaves one empty item row; the table's own rows
    // are one lower, which the cellClicked connection and applyCellLook convert.
    advclmngrd1->setGridRowCount(2);

    grp4 = makeGroupBox(this, "grp4", QStringLiteral(" 현금/카드 승인 "));
    // The drag group box: bold, with the move cursor.
    setComponentTag(grp4, 9);
    grp4->setGeometry(564, 40, 297, 157);
    makeAmountRows(grp4,
                   {
                       {&wlbl7, "wlbl7", "조제금액", Qt::black, &edt_etc, "edt_etc"},
                       {&wlbl6, "wlbl6", "판매금액", Qt::black, &edt_otc, "edt_otc"},
                       {&wlbl8, "wlbl8", "외상금액", Red, &edt_cre, "edt_cre"},
                       {&wlbl9, "wlbl9", "합계금액", Blue, &edt_tot, "edt_tot"},
                   });
    // The total is what the other three give.
    edt_tot->setReadOnly(true);

    makeCardGroup(this, "grp3", QRect(564, 208, 297, 120),
                  {&grp3, &wlbl1, &wlbl5, &edt_CardNum, &cbb1, &btn_read2, &btn_Card, &edt_Card_Track_2});
    // Only a card read fills this box, with the masked number; the cash-receipt number box stays
    // editable.
    edt_CardNum->setReadOnly(true);
    makeCashGroup(this, "grp2", QRect(564, 340, 297, 120),
                  {&grp2, &wlbl11, &edt_CashNum, &chk1, &chk2, &btn_read1, &btn_Cash, &edt_Cash_Track_2});
    for (QLineEdit *box : {edt_CardNum, edt_CashNum})
        setReadLook(box);

    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));

    // Key presses and focus-outs of these boxes reach eventFilter before the boxes themselves.
    for (QWidget *box : QList<QWidget *>{edt_etc, edt_otc, edt_cre, edt_tot, dtp1, dtp2})
        box->installEventFilter(this);
    // Also fires on setText, so the sums SumSelectedItems writes update the total at once.
    for (QLineEdit *box : {edt_etc, edt_otc, edt_cre})
        connect(box, &QLineEdit::textChanged, this, &Tfrm_EasyAppr::recalculateTotal);
    // A read number changed by hand is no read any more.
    connect(edt_CashNum, &QLineEdit::textEdited, this, [this] { m_identityRead.forget(); });
    connect(btn2, &QAbstractButton::clicked, this, &Tfrm_EasyAppr::btn2Click);
    // Adds one to turn the table row into the grid's row numbering.
    connect(advclmngrd1, &QTableWidget::cellClicked, this,
            [this](int row, int column) { advclmngrd1ClickCell(row + 1, column); });
    // Moves the bold row with the current cell.
    connect(advclmngrd1, &QTableWidget::currentCellChanged, this, &Tfrm_EasyAppr::applyCellLook);
    connect(btn_read1, &QAbstractButton::clicked, this, [this] { btn_readClick(btn_read1); });
    connect(btn_read2, &QAbstractButton::clicked, this, [this] { btn_readClick(btn_read2); });
    connect(btn_Card, &QAbstractButton::clicked, this, [this] { btn_ApprClick(btn_Card); });
    connect(btn_Cash, &QAbstractButton::clicked, this, [this] { btn_ApprClick(btn_Cash); });
    // The form sees Esc first, whichever control has the focus.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { FormKeyDown(Qt::Key_Escape); });
}

// ---------------------------------------------------------------- showing and closing

void Tfrm_EasyAppr::showEvent(QShowEvent *event)
{
    // Only the first show the program itself asks for goes on; spontaneous shows and later shows
    // return at once.
    QWidget::showEvent(event);
    if (event->spontaneous() || !FFirstShow)
        return;
    FFirstShow = false;
    // The first show processes events: a re-open asked meanwhile (a second
    // "KWT", the bar's button) waits until it has returned, so that this
    // window is not freed under its own show.
    const RunningHandlers::Scope showing(m_handlers);
    FormFirstShow();
}

// The amount boxes get their bold sizes and inks after the general style has been applied, and the
// candidates load last.
void Tfrm_EasyAppr::FormFirstShow()
{
    ApplyControlStyleToComponents(this);
    for (QLineEdit *box : {edt_etc, edt_otc, edt_cre, edt_tot})
        setBoldPoints(box, 12);
    setInk(edt_cre, Red);
    setInk(edt_tot, Blue);
    processNonInput();
    LoadPayCandidates();
}

// Cancelling the close while busy also keeps the window open when a close is asked during an
// operation.
void Tfrm_EasyAppr::closeEvent(QCloseEvent *event)
{
    // A running read or approval finishes first; the approval closes the
    // window itself.
    if (m_busy) {
        event->ignore();
        return;
    }
    // Only hidden: the instance stays until the next open.
    setBarButtonLit(false);
    event->accept();
}

// Escape does nothing while busy, so a running read or approval is never cut short by it.
void Tfrm_EasyAppr::FormKeyDown(int Key)
{
    if (Key == Qt::Key_Escape && !m_busy)
        close();
}

// The event is always passed on, so each handler runs before the box sees the key: edt_KeyDown's
// recalculation still reads the old text, and the textChanged connection recomputes once the
// character lands.
bool Tfrm_EasyAppr::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    const bool amount = widget == edt_etc || widget == edt_otc || widget == edt_cre || widget == edt_tot;
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (amount)
            edt_KeyDown(widget, key);
        else if (widget == dtp1 || widget == dtp2)
            dtp1KeyDown(key);
    } else if (event->type() == QEvent::FocusOut && amount) {
        edt_Exit(widget);
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- candidates

void Tfrm_EasyAppr::ResetPayWindow()
{
    // Each cleared box triggers a recalculation that writes a zero total; edt_tot is cleared last,
    // so it ends empty. The card and cash number boxes are left as they are.
    advclmngrd1->clearNormalCells();
    advclmngrd1->setGridRowCount(2);
    grp1->setTitle(kItemsTitle);
    cbb1->setCurrentIndex(0);
    for (QLineEdit *box : {edt_etc, edt_otc, edt_cre, edt_tot})
        box->clear();
}

// Also reached by Enter in a date picker, which the disabled button cannot stop, so busy is
// checked here.
void Tfrm_EasyAppr::btn2Click()
{
    if (m_busy)
        return;
    ResetPayWindow();
    LoadPayCandidates();
}

void Tfrm_EasyAppr::dtp1KeyDown(int Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter)
        btn2Click();
}

// When the query fails or finds nothing, the grid keeps what it had, which after a reset is the
// single empty row.
void Tfrm_EasyAppr::LoadPayCandidates()
{
    bindPeriod(qry1, dtp1->date(), dtp2->date());
    if (!QueryOpen(qry1, CardCashStatements::payCandidates()) || qry1->recordCount() == 0)
        return;
    const int count = qry1->recordCount();
    // One extra row for the header; query row r lands on grid row r + 1.
    advclmngrd1->setGridRowCount(count + 1);
    const auto text = [this](int row, const char *column) {
        return qry1->value(row, qry1->columnIndex(QLatin1String(column))).toString();
    };
    for (int r = 0; r < count; ++r) {
        const int row = r + 1;
        // Every loaded row starts unticked.
        advclmngrd1->addCheckBox(ColTick, row, false);
        advclmngrd1->setCells(ColKindName, row, text(r, "GUBUN"));
        advclmngrd1->setCells(ColName, row, text(r, "PANAME"));
        // The leading space here and the trailing space on the amount are cell padding; the amount
        // is parsed back from this text.
        advclmngrd1->setCells(ColResident, row, QLatin1Char(' ') + text(r, "PANUM_CRYPT"));
        advclmngrd1->setCells(ColAmount, row,
                              FormatFloat(kAmount, NumberStrToFloat(text(r, "PRICE_N"))) + QLatin1Char(' '));
        advclmngrd1->setCells(ColMark, row, QString());
        advclmngrd1->setCells(ColSerial, row, text(r, "PRESERIAL"));
        advclmngrd1->setCells(ColDate, row, text(r, "INDATE"));
        advclmngrd1->setCells(ColDaySerial, row, text(r, "DAY_SERIAL"));
        advclmngrd1->setCells(ColCustomer, row, text(r, "CUSCODE"));
        advclmngrd1->setCells(ColKind, row, text(r, "CATE"));
        advclmngrd1->setCells(ColCashNum, row, text(r, "CASH_NUM"));
    }
    applyCellLook();
}

void Tfrm_EasyAppr::applyCellLook()
{
    // With no current cell currentRow is -1, giving 0, the header, so only the mark column is
    // bold.
    const int current = advclmngrd1->currentRow() + 1;
    for (int row = 1; row < advclmngrd1->gridRowCount(); ++row) {
        for (int column = 0; column <= ColMark; ++column) {
            QTableWidgetItem *cell = advclmngrd1->item(row - 1, column);
            if (!cell)
                continue;
            QFont font = cell->font();
            font.setBold(row == current || column == ColMark);
            cell->setFont(font);
        }
    }
}

// ---------------------------------------------------------------- ticks and amounts

void Tfrm_EasyAppr::advclmngrd1ClickCell(int ARow, int ACol)
{
    // Ignores clicks while busy, on the header, outside the rows, and on rows whose amount is
    // zero, negative or empty, such as the empty row of a reset grid.
    Q_UNUSED(ACol);
    if (m_busy || ARow < 1 || ARow >= advclmngrd1->gridRowCount()
        || NumberStrToFloat(advclmngrd1->cells(ColAmount, ARow)) <= 0)
        return;
    const bool ticked = !advclmngrd1->isChecked(ColTick, ARow);
    advclmngrd1->setChecked(ColTick, ARow, ticked);
    advclmngrd1->setCells(ColMark, ARow, ticked ? QStringLiteral("V") : QString());
    // The customer's kept number is a number keyed in, not a read.
    m_identityRead.forget();
    // Done on unticking too, so the box shows the kept number of the last row clicked, ticked or
    // not.
    edt_CashNum->setText(advclmngrd1->cells(ColCashNum, ARow));
    applyCellLook();
    SumSelectedItems();
}

int Tfrm_EasyAppr::CountSelectedItems() const
{
    int count = 0;
    for (int row = 1; row < advclmngrd1->gridRowCount(); ++row)
        count += advclmngrd1->isChecked(ColTick, row) ? 1 : 0;
    return count;
}

// Each ticked amount is rounded and added to its kind's box; for example, ticked rows of 12,000
// 처방조제 and 3,500 일반판매 give "12,000" and "3,500", and the title shows 2건.
void Tfrm_EasyAppr::SumSelectedItems()
{
    grp1->setTitle(kItemsTitle);
    int count = 0;
    double dispensing = 0;
    double sales = 0;
    for (int row = 1; row < advclmngrd1->gridRowCount(); ++row) {
        if (!advclmngrd1->isChecked(ColTick, row))
            continue;
        ++count;
        const double amount = std::round(NumberStrToFloat(advclmngrd1->cells(ColAmount, row)));
        const QString kind = advclmngrd1->cells(ColKindName, row);
        if (kind == kPrescription)
            dispensing += amount;
        else if (kind == kSale)
            sales += amount;
    }
    edt_etc->setText(FormatFloat(kAmount, dispensing));
    edt_otc->setText(FormatFloat(kAmount, sales));
    recalculateTotal();
    grp1->setTitle(QStringLiteral(" 결제항목 : %1건").arg(count));
}

// For example, 12,000 + 3,500 − 2,000 credit gives 13,500. The total can go to zero or below,
// which approve rejects.
void Tfrm_EasyAppr::recalculateTotal()
{
    const double total = NumberStrToFloat(edt_etc->text()) + NumberStrToFloat(edt_otc->text())
        - NumberStrToFloat(edt_cre->text());
    edt_tot->setText(FormatFloat(kAmount, total));
}

void Tfrm_EasyAppr::edt_KeyDown(QWidget *Sender, int Key)
{
    // Enter moves the focus from dispensing to sales to credit to the total.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (Sender == edt_etc)
            edt_otc->setFocus();
        else if (Sender == edt_otc)
            edt_cre->setFocus();
        else if (Sender == edt_cre)
            edt_tot->setFocus();
    }
    recalculateTotal();
}

void Tfrm_EasyAppr::edt_Exit(QWidget *Sender)
{
    // Formats the box's number when the focus leaves it.
    if (Sender == edt_etc || Sender == edt_otc || Sender == edt_cre || Sender == edt_tot)
        formatAmountBox(static_cast<QLineEdit *>(Sender));
}

// ---------------------------------------------------------------- card data

void Tfrm_EasyAppr::takeCardData(const QString &Text)
{
    // Text that splits to nothing changes nothing; otherwise only the digits of the number are
    // kept in memory, the box shows them masked, and the track goes to the hidden box.
    const TCardData data = splitCardData(Text);
    if (data.isEmpty())
        return;
    m_cardRead.Number = OnlyNumberStr(data.Number);
    edt_CardNum->setText(maskedCardNumber(m_cardRead.Number));
    edt_Card_Track_2->setText(data.Track);
}

void Tfrm_EasyAppr::btn_readClick(GlowButton *Sender)
{
    // Only the two read buttons start a read, and only while nothing runs.
    if (m_busy || (Sender != btn_read1 && Sender != btn_read2))
        return;
    const Operation operation(this);
    readCard(Sender, true);
}

void Tfrm_EasyAppr::readCard(GlowButton *Sender, bool setLumpSum)
{
    // Before reading, the read and box of the other group are cleared.
    const bool card = Sender == btn_read2;
    // Both groups' boxes are emptied: a read is for one of them only.
    (card ? m_identityRead : m_cardRead).forget();
    (card ? edt_CashNum : edt_CardNum)->clear();
    // Only the read button's own card read resets the instalment to the first entry; a read
    // started by approve keeps the instalment already chosen.
    if (card && setLumpSum)
        cbb1->setCurrentIndex(0);
    const TCardData read = readCardInto(card ? m_cardRead : m_identityRead);
    // Focus goes to the card approve button only when the read returned something, and always to
    // the cash button.
    if (card && !read.isEmpty())
        btn_Card->setFocus();
    else if (!card)
        btn_Cash->setFocus();
    pauseAfterCardRead();
}

// ---------------------------------------------------------------- approval

void Tfrm_EasyAppr::btn_ApprClick(GlowButton *Sender)
{
    // A hidden window approves nothing, even when the handler is called directly.
    if (m_busy || !isVisible() || (Sender != btn_Card && Sender != btn_Cash))
        return;
    // The close has to wait until the guard's scope has ended, because closeEvent refuses to close
    // while busy.
    bool called = false;
    {
        const Operation operation(this);
        called = approve(Sender);
    }
    // The module was called: the window closes, whatever the answer.
    if (called)
        close();
}

// Walks the ticked rows in grid order; a day serial that is not a whole number after trimming
// stops the whole approval with a message. Only sale items ("S") get a VAT share, which is added
// to vat.
bool Tfrm_EasyAppr::collectItems(QList<TApprItem> &items, qint64 &vat) const
{
    items.clear();
    vat = 0;
    for (int row = 1; row < advclmngrd1->gridRowCount(); ++row) {
        if (!advclmngrd1->isChecked(ColTick, row))
            continue;
        TApprItem item;
        // Truncated to a whole number, then narrowed to 32 bits.
        item.Amount = int32_t(wholePart(advclmngrd1->cells(ColAmount, row)));
        item.PRESERIAL = advclmngrd1->cells(ColSerial, row);
        item.INDATE = advclmngrd1->cells(ColDate, row);
        bool whole = false;
        item.DAY_SERIAL = advclmngrd1->cells(ColDaySerial, row).trimmed().toInt(&whole);
        if (!whole) {
            ShowUserMsg(QStringLiteral("결제항목 확인"),
                        QStringLiteral("결제항목의 일련번호가 올바르지 않습니다.|결제를 진행하지 않습니다."),
                        QString(), 3);
            return false;
        }
        item.CUSCODE = advclmngrd1->cells(ColCustomer, row);
        item.CATE = advclmngrd1->cells(ColKind, row);
        if (item.CATE == QLatin1String("S")) {
            item.Vat = item.Amount - int32_t(RoundUpAt(0, item.Amount / 1.1));
            vat += item.Vat;
        }
        items.append(item);
    }
    // The main item is the first ticked prescription when one is ticked.
    if (items.size() > 1 && items.first().CATE == QLatin1String("S")) {
        for (qsizetype i = 1; i < items.size(); ++i) {
            if (items.at(i).CATE == QLatin1String("P")) {
                items.swapItemsAt(0, i);
                break;
            }
        }
    }
    return true;
}

bool Tfrm_EasyAppr::approve(GlowButton *Sender)
{
    const bool card = Sender == btn_Card;
    // Recomputed first, so a total typed over by hand is not what gets checked.
    recalculateTotal();
    if (NumberStrToFloat(edt_tot->text()) <= 0) {
        ShowUserMsg(QStringLiteral("승인금액 확인"), QStringLiteral("합계금액을 확인 바랍니다."), QString(),
                    3);
        edt_tot->setFocus();
        return false;
    }
    if (!card && edt_CashNum->text().trimmed().isEmpty()) {
        ShowUserMsg(QStringLiteral("고객인식번호 확인"), QStringLiteral("고객인식번호를 확인 바랍니다."),
                    QString(), 3);
        edt_CashNum->setFocus();
        return false;
    }
    // The order of checks is total, then the customer number for cash, then the card read, the
    // instalment and the tick count; the first one that fails shows its message or returns.
    if (card) {
        // The instalment chosen before the read is the one sent.
        if (edt_CardNum->text().isEmpty() || edt_Card_Track_2->text().isEmpty())
            readCard(btn_read2, false);
        if (edt_CardNum->text().isEmpty() || edt_Card_Track_2->text().isEmpty())
            return false;
        if (!instalmentAllowed(wholePart(edt_tot->text()), cbb1))
            return false;
    }
    if (CountSelectedItems() == 0) {
        ShowUserMsg(QString(), QStringLiteral("결제대상을 선택해 주세요"), QString(), 3);
        return false;
    }

    QList<TApprItem> items;
    qint64 vat = 0;
    if (!collectItems(items, vat))
        return false;
    // Stored before sending, so it holds these items whatever the module answers.
    ApprItems = items;

    // What is charged is what the boxes give right now.
    recalculateTotal();
    const qint64 otc = wholePart(edt_otc->text());
    const qint64 etc = wholePart(edt_etc->text());
    const qint64 total = wholePart(edt_tot->text());
    const TApprItem &main = ApprItems.first();
    // The head carries the main item's keys, the two box sums, the total and the VAT of all sale
    // items.
    const PaymentRequestText::ApproveHead head{main.CUSCODE,         main.INDATE,
                                               main.PRESERIAL,       QString::number(otc),
                                               QString::number(etc), QString::number(total),
                                               QString::number(vat)};
    QList<PaymentRequestText::Item> further;
    // Every item after the main one goes along as a further item.
    for (qsizetype i = 1; i < ApprItems.size(); ++i) {
        const TApprItem &item = ApprItems.at(i);
        further.append({item.PRESERIAL, item.CUSCODE, item.INDATE, QString::number(item.DAY_SERIAL),
                        QString::number(item.Amount), item.CATE});
    }
    // A payment of several items follows no earlier approval.
    const QString request = PaymentRequestText::join(
        card ? PaymentRequestText::approveCard(head, cardApproval(m_cardRead, cbb1->currentIndex(), {}, {}),
                                               further)
             : PaymentRequestText::approveCash(head, cashApproval(m_identityRead, chk1->isChecked(), {}, {}),
                                               further));

    // Keys are built for every item, the main one included, with trimmed values, so the paid rows
    // can be found again; "S" items belong to a sale receipt and all others to a prescription
    // receipt.
    QList<TApprovalKeys> keys;
    for (const TApprItem &item : std::as_const(ApprItems))
        keys.append({item.CUSCODE.trimmed(), item.INDATE.trimmed(), item.PRESERIAL.trimmed(), item.DAY_SERIAL,
                     itemCell(advclmngrd1, ColSerial, ColDate, item.PRESERIAL, item.INDATE, ColName),
                     item.CATE == QLatin1String("S") ? PaymentRequestText::ReceiptOwner::Sale
                                                     : PaymentRequestText::ReceiptOwner::Prescription});
    const ApprovalResult result = sendApproval(card, request, keys, total);
    // Nothing was sent: the window stays as it is, ticks and amounts kept
    // (the close, once begun, closes it).
    if (result == ApprovalResult::CloseBegun || result == ApprovalResult::NotLoaded
        || result == ApprovalResult::Unread)
        return false;
    if (result == ApprovalResult::AlreadyPaid) {
        // The window stays, with its list read again as the search button
        // reads it: no tick and no amount of the stopped approval is left.
        ResetPayWindow();
        LoadPayCandidates();
        return false;
    }
    // The receipt is printed only for a cash approval with its print box ticked, and only when the
    // button window exists; it is keyed by the main item's serial.
    if (result == ApprovalResult::Approved) {
        showApproved();
        RefreshPaymentWindows(false);
        if (!card && chk2->isChecked() && frm_Button)
            frm_Button->printReceipt(main.PRESERIAL);
    }
    // Any answer not handled above also returns true, so the window closes.
    return true;
}

// Text is card data read before opening; an empty text leaves the card boxes empty.
void FormOpen_EasyAppr(const QString &Text)
{
    // A window whose first show, read or approval runs is not freed under
    // it: it stays in front, and the new one comes once that has returned
    // (an approval closes its window first).
    if (frm_EasyAppr && frm_EasyAppr->m_handlers.running()) {
        // The deferred call repeats this open with the same text once the running handler has
        // returned.
        frm_EasyAppr->m_handlers.holdReopen([Text] { FormOpen_EasyAppr(Text); });
        frm_EasyAppr->raise();
        frm_EasyAppr->activateWindow();
        return;
    }
    // Deleting through the QPointer is a no-op when there is no window.
    delete frm_EasyAppr.data();
    frm_EasyAppr = new Tfrm_EasyAppr();
    setBarButtonLit(true);
    frm_EasyAppr->ResetPayWindow();
    if (!Text.isEmpty())
        frm_EasyAppr->takeCardData(Text);
    const QDate today = Clock::today();
    frm_EasyAppr->dtp1->setDate(today);
    frm_EasyAppr->dtp2->setDate(today);
    // Centred on the primary screen's available area; with no screen the window keeps its default
    // position.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect place = frm_EasyAppr->frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        frm_EasyAppr->move(place.topLeft());
    }
    frm_EasyAppr->show();
    frm_EasyAppr->raise();
    frm_EasyAppr->activateWindow();
}
