/*
 * Shows the prescriptions of the main bar's date period in a grid fed by ADOQM, colours each row
 * by its JSTATUS and formats the amount column. A row click, or a refresh that finds the same
 * prescription again, runs loadSelection: it fills TSelectedInfo and m_selectedRow and asks the
 * linked panels, through MainListLinks callbacks, to reload. A single-shot timer polls the monitor
 * table through qry1 and rebuilds the list with the previous sort when it reports a change. Title
 * clicks move the single sort mark and rebuild. The check box, name box and search button narrow
 * the list to one customer's code.
 */
#include "panels/Unit_Main_List.h"

#include "core/FormatFloat.h"
#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/Unit_MsgBox.h"
#include "core/Unit_Setting.h"
#include "core/db/AdoQuery.h"
#include "core/host/MonitorTable.h"
#include "core/host/PrescriptionListStatement.h"
#include "core/platform/Clock.h"
#include "core/platform/Tag.h"
#include "core/ui/UserWait.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "panels/PeriodControls.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

// Callbacks and window getters supplied from outside the panel; every use goes through exists,
// shown or call, or tests the function first, so an unset entry is skipped.
TMainListLinks MainListLinks;
// A QPointer, so it turns null by itself once the panel is destroyed.
QPointer<Tfrm_Main_List> frm_Main_List;

namespace {

const QString kTitle = QStringLiteral(" 처방조제현황 ");
// Its position in listColumns must stay 9; the column has an empty name there, which
// rldbgrd1TitleClick tests to refuse sorting.
constexpr int kAmountColumn = 9; // "입금액": shown as a number, not sortable
// The PAYCHK column, where a "Y" is drawn in kMarkedColor.
constexpr int kPaymentColumn = 10;

const QColor kReceivedColor(0, 0, 255);    // "접수"
const QColor kDispensingColor(227, 114, 0); // "조제"
const QColor kMarkedColor(255, 0, 0);

// The grid's columns in their designed order.
QList<DataGridColumn> listColumns()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    // The first text of each entry is the name that sorting writes into ORDER BY; the amount
    // column has none.
    return {
        {QStringLiteral("DAY_SERIAL"), QStringLiteral("No"), QStringLiteral("DAY_SERIAL"), 30, centre},
        {QStringLiteral("JSTATUS"), QStringLiteral("상태"), QStringLiteral("JSTATUS"), 38, centre},
        {QStringLiteral("GUBUN"), QStringLiteral("구분"), QStringLiteral("GUBUN"), 54, centre},
        {QStringLiteral("INDATE"), QStringLiteral("조제일"), QStringLiteral("INDATE"), 82, centre},
        {QStringLiteral("PRENUM"), QStringLiteral("교부No"), QStringLiteral("PRENUM"), 48, centre},
        {QStringLiteral("PANAME"), QStringLiteral("고객명"), QStringLiteral("PANAME"), 54, left},
        {QStringLiteral("PANUM"), QStringLiteral("주민번호"), QStringLiteral("PANUM_CRYPT"), 110, centre},
        {QStringLiteral("INSNAME"), QStringLiteral("피보험자"), QStringLiteral("INSNAME"), 54, left},
        {QStringLiteral("ORDERNAME"), QStringLiteral("발행기관"), QStringLiteral("ORDERNAME"), 130, left},
        {QString(), QStringLiteral("입금액"), QStringLiteral("본인"), 56, right},
        {QStringLiteral("PAYCHK"), QStringLiteral("결제"), QStringLiteral("PAYCHK"), 60, centre},
    };
}

// The customer search button's picture: a magnifying glass.
QPixmap searchGlyph(const QColor &color)
{
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 2));
    // The lens spans 2 to 10.5 and the handle runs from 9.5 to 14, so with the pen widths both
    // stay inside the 16 by 16 picture.
    painter.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    painter.setPen(QPen(color, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    return glyph;
}

// Without the main bar or the named box both ends fall back to today, so the list covers that one
// day.
QDate periodDate(const char *boxName)
{
    if (MainBarWindow) {
        if (const auto *box = MainBarWindow->findChild<QDateTimeEdit *>(QString::fromLatin1(boxName)))
            return box->date();
    }
    return Clock::today();
}

// A woman (7th digit even) whose age in full years at the prescription date
// is over 9 and at most 65. An age under one year ("11월", "3주") is no age
// in years: a baby is never asked about pregnancy.
bool pregnancyCaution(const QString &panum, const QString &indate)
{
    // A text shorter than 7 characters, or one whose 7th character is not a digit, gives false.
    if (panum.size() < 7 || !panum.at(6).isDigit() || panum.at(6).digitValue() % 2 != 0)
        return false;
    QString age = panum;
    // CalcPatientAge rewrites the copy in place; only a result ending in "세" is an age in full
    // years.
    CalcPatientAge(age, indate);
    if (!age.endsWith(QStringLiteral("세")))
        return false;
    const double years = NumberStrToFloat(OnlyNumberStr(age));
    // "34세" gives 34, which is true; "9세" and "66세" give false.
    return years > 9 && years <= 65;
}

// True when the getter is set and returns a window, visible or not: the detail and notes panels
// reload even while hidden.
bool exists(const std::function<QWidget *()> &window)
{
    return window && window();
}

// Also requires the window to be visible: the card, action bar and guidance panels are updated
// only while shown.
bool shown(const std::function<QWidget *()> &window)
{
    QWidget *instance = window ? window() : nullptr;
    return instance && instance->isVisible();
}

void call(const std::function<void()> &operation)
{
    if (operation)
        operation();
}

} // namespace

Tfrm_Main_List::Tfrm_Main_List()
    : DockedPanel(QStringLiteral("frm_Main_List"))
{
    createControls();
    // The first poll reloads only for changes made after the panel came.
    const QDateTime now = Clock::now();
    MonitorTable::setLastStateTime(MonitorTable::timeText(now), MonitorTable::dateText(now.date()));
    // Single-shot, so this starts only the first poll; tmr1Timer starts each later one.
    tmr1->start();
}

Tfrm_Main_List::~Tfrm_Main_List() = default;

void Tfrm_Main_List::createControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    grp1 = new QGroupBox(kTitle, this);
    grp1->setObjectName(QStringLiteral("grp1"));
    setComponentTag(grp1, 9);
    outer->addWidget(grp1);

    auto *inner = new QVBoxLayout(grp1);
    inner->setContentsMargins(4, 4, 4, 4);
    inner->setSpacing(3);
    auto *row = new QHBoxLayout();
    row->setSpacing(4);
    chk1 = new QCheckBox(QStringLiteral("고객명"), grp1);
    chk1->setObjectName(QStringLiteral("chk1"));
    edt2 = new QLineEdit(grp1);
    edt2->setObjectName(QStringLiteral("edt2"));
    // The name box is read by the wording beside it.
    edt2->setAccessibleName(chk1->text());
    edt2->setFixedWidth(100);
    // Lets eventFilter turn Enter in the name box into a search.
    edt2->installEventFilter(this);
    btn1 = new GlowButton(grp1);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setFixedSize(24, 22);
    btn1->setPicture(searchGlyph(QColor(32, 87, 128)));
    btn1->setHotPicture(searchGlyph(QColor(0, 120, 215)));
    btn1->setDisabledPicture(searchGlyph(QColor(170, 170, 170)));
    // A picture button: it is read out, and its tooltip shows, as the search
    // it opens.
    btn1->setAccessibleName(QStringLiteral("고객검색"));
    btn1->setToolTip(btn1->accessibleName());
    // The customer search comes with its own panel; without it the button
    // has nothing to open.
    btn1->setEnabled(bool(MainListLinks.FindCustomer));
    row->addWidget(chk1);
    row->addWidget(edt2);
    row->addWidget(btn1);
    row->addStretch();
    inner->addLayout(row);

    rldbgrd1 = new DataGrid(grp1);
    rldbgrd1->setObjectName(QStringLiteral("rldbgrd1"));
    setComponentTag(rldbgrd1, 101);
    // Read out as the list its group box names, without the row count the
    // caption adds.
    rldbgrd1->setAccessibleName(kTitle.trimmed());
    rldbgrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    rldbgrd1->setSelectionMode(QAbstractItemView::SingleSelection);
    rldbgrd1->horizontalHeader()->setSectionsMovable(true);
    rldbgrd1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    rldbgrd1->setColumns(listColumns());
    inner->addWidget(rldbgrd1);

    // ADOQM holds the grid's rows; the poll runs on its own qry1, so it leaves ADOQM's rows and
    // current row alone.
    ADOQM = new AdoQuery(this);
    ADOQM->setObjectName(QStringLiteral("ADOQM"));
    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));
    // The poll's change test gives up soon on a server that hangs; the
    // rebuild it starts runs on ADOQM without a time-out.
    qry1->setCommandTimeout(MonitorTable::kPollTimeoutSeconds);
    rldbgrd1->setQuery(ADOQM);

    // Started again when a poll has ended: a slow poll (a statement that
    // waited for the server) is never followed at once by the next.
    tmr1 = new QTimer(this);
    tmr1->setObjectName(QStringLiteral("tmr1"));
    tmr1->setInterval(5000);
    tmr1->setSingleShot(true);

    rldbgrd1->setCellStyler([this](int column, int row, GridCellStyle &style) {
        // The state is read from the row's JSTATUS field for every cell, so the colour covers the
        // whole row; other states keep the default colour.
        const QString state = ADOQM->value(row, ADOQM->columnIndex(QStringLiteral("JSTATUS"))).toString();
        if (state == QStringLiteral("접수"))
            style.textColor = kReceivedColor;
        else if (state == QStringLiteral("조제"))
            style.textColor = kDispensingColor;
        // Tested after the state colour, so a "Y" in the payment column shows in kMarkedColor
        // whatever the row's state.
        if (column == kPaymentColumn && style.text == QLatin1String("Y"))
            style.textColor = kMarkedColor;
        // For example, "12500" is shown as "12,500".
        if (column == kAmountColumn)
            style.text = FormatFloat(QStringLiteral("#,##0.##"), NumberStrToFloat(style.text));
    });

    // A click passes false, so this panel becomes ActivePanelName.
    connect(rldbgrd1, &QAbstractItemView::clicked, this, [this] { LoadSelectedPrescription(); });
    connect(rldbgrd1, &DataGrid::titleClicked, this, &Tfrm_Main_List::rldbgrd1TitleClick);
    connect(tmr1, &QTimer::timeout, this, &Tfrm_Main_List::tmr1Timer);
    connect(btn1, &QAbstractButton::clicked, this, &Tfrm_Main_List::btn1Click);
    // toggled fires on setChecked from code too; btn1Click relies on this to reset the list when a
    // search finds nothing.
    connect(chk1, &QCheckBox::toggled, this, &Tfrm_Main_List::chk1Click);
}

QDate Tfrm_Main_List::PeriodFrom()
{
    return periodDate("dtp1");
}

QDate Tfrm_Main_List::PeriodTo()
{
    return periodDate("dtp2");
}

QString Tfrm_Main_List::orderClause(const QString &Order)
{
    const QList<DataGridColumn> &columns = rldbgrd1->columns();
    // Only the first marked column counts; rldbgrd1TitleClick keeps at most one mark. PANAME
    // marked Descending gives " ORDER BY PANAME DESC".
    if (Order == QLatin1String("PREVIOUS")) {
        for (int c = 0; c < columns.size(); ++c) {
            const DataGrid::SortMark mark = rldbgrd1->sortMark(c);
            if (mark == DataGrid::SortMark::None)
                continue;
            return QStringLiteral(" ORDER BY ") + columns.at(c).name
                   + (mark == DataGrid::SortMark::Descending ? QStringLiteral(" DESC")
                                                            : QStringLiteral(" ASC"));
        }
        return PrescriptionListStatement::previousOrderClause();
    }
    // Clearing the marks means a later "PREVIOUS" also falls back to previousOrderClause instead
    // of reviving an old mark.
    if (Order.isEmpty()) {
        for (int c = 0; c < columns.size(); ++c)
            rldbgrd1->setSortMark(c, DataGrid::SortMark::None);
        return PrescriptionListStatement::defaultOrderClause();
    }
    // Taken as given; rldbgrd1TitleClick passes texts such as "PANAME ASC".
    return QStringLiteral(" ORDER BY ") + Order;
}

void Tfrm_Main_List::RefreshList(const QString &Order, const QString &CusCode)
{
    const QString d1 = hostDateText(PeriodFrom());
    const QString d2 = hostDateText(PeriodTo());
    // Compared as texts. On this message the query, the selection and the title stay as they were.
    if (d1 > d2) {
        ShowUserMsg(QString(), QStringLiteral("검색기간을 확인해주세요"), QString(), 3);
        return;
    }
    // Only a non-empty code adds the customer condition; all three parameters are bound either
    // way.
    const QString sql = PrescriptionListStatement::build(!CusCode.isEmpty(), orderClause(Order));
    ADOQM->bindValue(PrescriptionListStatement::fromDateParameter(), d1);
    ADOQM->bindValue(PrescriptionListStatement::toDateParameter(), d2);
    ADOQM->bindValue(PrescriptionListStatement::customerParameter(), CusCode);
    QueryOpen(ADOQM, sql);
    // Read before loadSelection clears TSelectedInfo.
    const QString selected = TSelectedInfo.PRESERIAL;
    // A partial match, or none, fails the exact PRESERIAL test below, so the active panel is not
    // kept then.
    if (!selected.isEmpty())
        ADOQM->locate(QStringLiteral("PRESERIAL"), selected, AdoQuery::LocateOption::PartialKey);
    // For example, 1234 rows give " 처방조제현황 (1,234건) ".
    grp1->setTitle(kTitle + QStringLiteral("(") + FormatFloat(QStringLiteral("#,##0.##"), ADOQM->recordCount())
                   + QStringLiteral("건) "));
    // The same prescription again (a poll, a payment, a sort): the user goes
    // on where they were, in the detail's drug line as much as in the list.
    loadSelection(!selected.isEmpty() && currentRow().PRESERIAL == selected);
}

void Tfrm_Main_List::LoadSelectedPrescription()
{
    loadSelection(false);
}

void Tfrm_Main_List::loadSelection(bool keepActivePanel)
{
    // Kept because ClearSelectedInfo and the assignment below replace ActivePanelName.
    const QString activePanel = ActivePanelName;
    ClearSelectedInfo();
    m_selectedRow = {};
    ActivePanelName = keepActivePanel ? activePanel : QStringLiteral("frm_Main_List");
    PregnancyCautionFlag = false;
    // With no rows, TSelectedInfo and m_selectedRow stay cleared, the flag stays false and no
    // other panel is asked to reload.
    if (ADOQM->recordCount() == 0)
        return;

    const PrescriptionListRow row = currentRow();
    m_selectedRow = row;
    TSelectedInfo.PRESERIAL = row.PRESERIAL;
    TSelectedInfo.CUSCODE = row.CUSCODE;
    // Digits only, the form pregnancyCaution passes on to CalcPatientAge.
    TSelectedInfo.INDATE = OnlyNumberStr(row.INDATE);
    TSelectedInfo.PANAME = row.PANAME;
    // With the hyphen left in, the 7th character would be the hyphen, and pregnancyCaution would
    // always return false.
    TSelectedInfo.PANUM = QString(row.PANUM).remove(QLatin1Char('-'));
    TSelectedInfo.DAY_SERIAL = row.DAY_SERIAL;
    // Option1, then the first 8 characters of PRESERIAL, then a backslash.
    TSelectedInfo.IMAGE_DIR = TOptionSetting.Option1 + row.PRESERIAL.left(8) + QLatin1Char('\\');
    PregnancyCautionFlag = pregnancyCaution(TSelectedInfo.PANUM, TSelectedInfo.INDATE);

    const TMainListLinks &links = MainListLinks;
    // Drug lines, then history, then totals, all from the TSelectedInfo just filled.
    if (exists(links.DetailWindow)) {
        call(links.LoadDrugLines);
        call(links.LoadHistoryList);
        call(links.LoadTotals);
    }
    if (exists(links.NotesWindow))
        call(links.LoadCustomerNotes);
    if (shown(links.CardCashWindow) && links.LoadPayment)
        links.LoadPayment(row.PAYCHK);
    if (shown(links.ActionBarWindow)) {
        // The bar's getter is called again here; btn5 is enabled only when OCR is "3".
        if (auto *button = links.ActionBarWindow()->findChild<QWidget *>(QStringLiteral("btn5")))
            button->setEnabled(row.OCR == QLatin1String("3"));
    }
    if (shown(links.GuidanceWindow))
        call(links.BuildGuidance);
}

bool Tfrm_Main_List::MonitorChanged()
{
    // Tests against today's date, not the list's period.
    return MonitorTable::stateChanged(qry1, MonitorTable::dateText(Clock::today()));
}

PrescriptionListRow Tfrm_Main_List::currentRow() const
{
    return PrescriptionListRow::current(*ADOQM);
}

void Tfrm_Main_List::rldbgrd1TitleClick(int Column)
{
    const QList<DataGridColumn> &columns = rldbgrd1->columns();
    // An index outside the columns, or the unnamed amount column, changes neither the marks nor
    // the list.
    if (Column < 0 || Column >= columns.size() || columns.at(Column).name.isEmpty())
        return;
    // Read before the others are cleared. Ascending turns to Descending; None or Descending turns
    // to Ascending, so the first click sorts ascending.
    const DataGrid::SortMark mark = rldbgrd1->sortMark(Column);
    for (int c = 0; c < columns.size(); ++c) {
        if (c != Column)
            rldbgrd1->setSortMark(c, DataGrid::SortMark::None);
    }
    const QString name = columns.at(Column).name;
    if (mark == DataGrid::SortMark::Ascending) {
        rldbgrd1->setSortMark(Column, DataGrid::SortMark::Descending);
        RefreshList(name + QStringLiteral(" DESC "), QString());
    } else {
        rldbgrd1->setSortMark(Column, DataGrid::SortMark::Ascending);
        RefreshList(name + QStringLiteral(" ASC"), QString());
    }
}

void Tfrm_Main_List::tmr1Timer()
{
    // Never inside a question, dialog, card read or payment: what those act
    // on stays as the user saw it; the poll runs once after the last ends.
    UserWait::runWhenIdle(this, [this] {
        tmr1->stop();
        // A change rebuilds the list in the current mark's order, for all customers.
        if (MonitorChanged())
            RefreshList(QStringLiteral("PREVIOUS"), QString());
        // The next poll an interval after this one ended.
        tmr1->start();
    });
}

void Tfrm_Main_List::btn1Click()
{
    if (!MainListLinks.FindCustomer)
        return;
    // Checked first; chk1Click ignores checking, so nothing reloads yet.
    chk1->setChecked(true);
    // The search is modal: the panel may be replaced meanwhile.
    const QPointer<Tfrm_Main_List> self(this);
    // Opened 100 pixels to the right of the panel's corner, starting from the name box's text.
    const QString code = MainListLinks.FindCustomer(frameGeometry().topLeft() + QPoint(100, 0), edt2->text());
    if (!self)
        return;
    if (code.isEmpty())
        chk1->setChecked(false);
    else
        RefreshList(QString(), code);
}

void Tfrm_Main_List::chk1Click()
{
    // Checking is the search's job; only unchecking resets the list.
    if (chk1->isChecked())
        return;
    edt2->clear();
    RefreshList(QString(), QString());
}

bool Tfrm_Main_List::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edt2 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter with an empty box is passed on unhandled; otherwise the search opens and the key
        // is consumed.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !edt2->text().isEmpty()) {
            btn1Click();
            return true;
        }
    }
    return DockedPanel::eventFilter(watched, event);
}

void FormOpen_Main_List()
{
    openDockedPanel(frm_Main_List);
}
