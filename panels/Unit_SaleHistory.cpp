/*
 * Shows the sales of a period in the upper pane of a vertical splitter and the items of the
 * current sale in the lower one, each grid bound to its own query. btn2Click binds the period,
 * opens the sales in qry1, reloads the items in qry2 and writes the sale count and the period's
 * total received amount, read through qry3, into the upper title. Moving between sales in qry1
 * reloads qry2; m_searching stops that while the sales query itself opens. Both grids reformat
 * their number columns on drawing and draw rows with a negative amount in red.
 */
#include "panels/Unit_SaleHistory.h"

#include "core/FormatFloat.h"
#include "core/Unit_Common.h"
#include "core/db/AdoQuery.h"
#include "core/platform/Clock.h"
#include "core/platform/Tag.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/Panel.h"
#include "panels/PeriodControls.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

QPointer<Tfrm_SaleHistory> frm_SaleHistory;

namespace {

// The plain title; btn2Click puts it back first, so a search that finds nothing shows no stale
// count.
const QString kSalesTitle = QStringLiteral(" 판매내역 ");
const QString kNumberPicture = QStringLiteral("#,##0.##");
// The splitter's handle width, which setPaneSize also subtracts from the panel's height.
constexpr int kSplitterWidth = 4;
// The text colour of a row whose sign field is below 0, for example a negative received amount.
const QColor kReturnColor(255, 0, 0);

// Column positions matter: the styler formats columns 3 to 5, the total, discount and received
// amount, as numbers.
QList<DataGridColumn> salesColumns()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {QStringLiteral("SL_DT_APPL"), QStringLiteral("판매일자"), QStringLiteral("SL_DT_APPL"), 78, centre},
        {QStringLiteral("SL_DAY_SERIAL"), QStringLiteral("No"), QStringLiteral("SL_DAY_SERIAL"), 38, centre},
        {QStringLiteral("SL_NM_CUSTOM"), QStringLiteral("고객명"), QStringLiteral("SL_NM_CUSTOM"), 64, centre},
        {QStringLiteral("SL_MY_TOTAL"), QStringLiteral("총판매금액"), QStringLiteral("SL_MY_TOTAL"), 64, right},
        {QStringLiteral("SL_MY_DISCOUNT"), QStringLiteral("할인액"), QStringLiteral("SL_MY_DISCOUNT"), 64, right},
        {QStringLiteral("SL_MY_SALE"), QStringLiteral("입금액"), QStringLiteral("SL_MY_SALE"), 64, right},
        {QStringLiteral("GUBUN"), QStringLiteral("승인구분"), QStringLiteral("GUBUN"), 54, left},
    };
}

// The styler formats columns 2 to 6 as numbers, every column after the unit.
QList<DataGridColumn> itemColumns()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    return {
        {QStringLiteral("GOODSNAME"), QStringLiteral("약품명"), QStringLiteral("GOODSNAME"), 80, left},
        {QStringLiteral("CD_NM_UNIT"), QStringLiteral("단위"), QStringLiteral("CD_NM_UNIT"), 64, centre},
        {QStringLiteral("SL_NM_UNIT"), QStringLiteral("포장"), QStringLiteral("SL_NM_UNIT"), 64, right},
        {QStringLiteral("SL_NM_ITEM"), QStringLiteral("수량"), QStringLiteral("SL_NM_ITEM"), 64, right},
        {QStringLiteral("SL_NM_COST_A"), QStringLiteral("단가"), QStringLiteral("SL_NM_COST_A"), 64, right},
        {QStringLiteral("SL_MY_AMOUNT_A"), QStringLiteral("금액"), QStringLiteral("SL_MY_AMOUNT_A"), 64, right},
        {QStringLiteral("SL_MY_IN_COST"), QStringLiteral("구입가"), QStringLiteral("SL_MY_IN_COST"), 64, right},
    };
}

// A list grid whose header only shows the titles: the history is not
// sorted by them.
DataGrid *historyGrid(QWidget *parent, const char *name, int tag, const QString &wording,
                      const QList<DataGridColumn> &columns)
{
    // With clickable sections and the sort arrow off, a click on a title sorts nothing and the
    // order of the statement is kept.
    DataGrid *grid = makeListGrid(parent, name, tag, wording, columns);
    grid->horizontalHeader()->setSectionsClickable(false);
    grid->horizontalHeader()->setSortIndicatorShown(false);
    return grid;
}

// Draws the number columns from..to as numbers and a row whose sign field
// is below 0 in red.
GridCellStyler numbersAndReturns(AdoQuery *query, int from, int to, const char *signField)
{
    // The field name is copied into the closure, so the char pointer need not outlive this call.
    const QString field = QLatin1String(signField);
    return [query, from, to, field](int column, int row, GridCellStyle &style) {
        if (column >= from && column <= to)
            style.text = FormatFloat(kNumberPicture, NumberStrToFloat(style.text));
        // The sign field's column is looked up by name on every cell, and the whole row turns red,
        // not only the number cells.
        if (query->value(row, query->columnIndex(field)).toDouble() < 0)
            style.textColor = kReturnColor;
    };
}

// A pane of the splitter that a group box fills (Tag 9: bold, the drag
// handle), and the layout inside the box.
struct Pane
{
    Panel *panel;
    QGroupBox *box;
    QVBoxLayout *inside;
};

// The group box fills the pane with zero margins, and its inner layout leaves 4 pixels on each
// side and 2 between controls.
Pane addPane(QSplitter *splitter, const char *paneName, const char *boxName, const QString &title)
{
    Pane pane;
    pane.panel = new Panel(splitter);
    pane.panel->setObjectName(QLatin1String(paneName));
    pane.panel->setColor(Qt::white);
    auto *fill = new QVBoxLayout(pane.panel);
    fill->setContentsMargins(0, 0, 0, 0);
    pane.box = new QGroupBox(title, pane.panel);
    pane.box->setObjectName(QLatin1String(boxName));
    setComponentTag(pane.box, 9);
    fill->addWidget(pane.box);
    pane.inside = new QVBoxLayout(pane.box);
    pane.inside->setContentsMargins(4, 4, 4, 4);
    pane.inside->setSpacing(2);
    return pane;
}

} // namespace

// One row per sale: a sale whose approval was cancelled and approved again
// has two approval rows, so the kind of payment is asked of its approvals
// (a card part above 0 in any of them, else a cash-receipt part) instead of
// joining them.
QString Tfrm_SaleHistory::salesStatement()
{
    // Sales come newest order number first; a sale with both a card part and a cash-receipt part
    // is shown as card, because the card test comes first.
    return QStringLiteral(
        " SELECT SUBSTRING(A.SL_DT_APPL,1,4)+'/'+SUBSTRING(A.SL_DT_APPL,5,2)+'/'+SUBSTRING(A.SL_DT_APPL,7,2) "
        "        AS SL_DT_APPL, "
        " A.SL_NO_ORDER, A.SL_DT_APPL, A.SL_DAY_SERIAL, A.SL_MY_TOTAL, "
        " A.SL_MY_SALE, A.SL_MY_DISCOUNT, A.SL_NM_CUSTOM, "
        " CASE WHEN EXISTS (SELECT * FROM RT_PRES..CD_SUNAB AS B WHERE B.PRESERIAL = A.PRESERIAL "
        "                     AND B.DAY_SERIAL = A.SL_DAY_SERIAL AND B.CUSCODE = A.SL_CD_CUSTOM "
        "                     AND B.OTC_CARD > 0) THEN '카드' "
        "      WHEN EXISTS (SELECT * FROM RT_PRES..CD_SUNAB AS B WHERE B.PRESERIAL = A.PRESERIAL "
        "                     AND B.DAY_SERIAL = A.SL_DAY_SERIAL AND B.CUSCODE = A.SL_CD_CUSTOM "
        "                     AND B.OTC_CASH > 0) THEN '현금' "
        "      ELSE '' END AS GUBUN "
        " FROM RT_PRES..SALE_MAIN AS A "
        "   WHERE A.SL_DT_APPL BETWEEN :d1 AND :d2  ORDER BY A.SL_NO_ORDER DESC ");
}

// Trailing blanks are trimmed from the unit name, and the left join keeps an item whose unit code
// has no unit record, with an empty unit.
QString Tfrm_SaleHistory::itemsStatement()
{
    return QStringLiteral(
        " SELECT A.SL_NO_ORDER, B.GOODSNAME, RTRIM(C.CD_NM_UNIT) AS CD_NM_UNIT , "
        " A.SL_NM_UNIT, A.SL_NM_ITEM, A.SL_NM_COST_A, A.SL_MY_AMOUNT_A, A.SL_MY_IN_COST "
        " FROM RT_PRES..SALE_SUB AS A "
        " INNER JOIN RT_DRUG..CD_GOODS AS B ON A.DRUGCODE = B.DRUGCODE "
        " LEFT JOIN RT_DRUG..CD_ITEM_UNIT AS C ON A.SL_UN_ITEM = C.CD_CD_UNIT "
        "   WHERE SL_NO_ORDER = :order ");
}

// Sums the received amounts over the same period as the sales list, so the total counts returns,
// whose amounts are negative.
QString Tfrm_SaleHistory::totalStatement()
{
    return QStringLiteral(" SELECT SUM(SL_MY_SALE) AS SL_MY_SALE FROM RT_PRES..SALE_MAIN "
                          "  WHERE SL_DT_APPL BETWEEN :d1 AND :d2 ");
}

Tfrm_SaleHistory::Tfrm_SaleHistory()
    : DockedPanel(QStringLiteral("frm_SaleHistory"))
{
    setWindowTitle(QStringLiteral("판매현황"));
    createControls();
}

Tfrm_SaleHistory::~Tfrm_SaleHistory() = default;

// Builds the splitter with the sales pane above the items pane, binds each grid to its query and
// its styler, and wires the search.
void Tfrm_SaleHistory::createControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    advspltr1 = new QSplitter(Qt::Vertical, this);
    advspltr1->setObjectName(QStringLiteral("advspltr1"));
    advspltr1->setHandleWidth(kSplitterWidth);
    // Neither pane can be dragged down to nothing.
    advspltr1->setChildrenCollapsible(false);
    outer->addWidget(advspltr1);

    // The upper pane: the period and the sales.
    const Pane upper = addPane(advspltr1, "pnl2", "grp1", QStringLiteral(" 판매현황 "));
    pnl2 = upper.panel;
    grp1 = upper.box;
    QVBoxLayout *salesBox = upper.inside;

    pnl5 = makeToolRow(grp1, "pnl5", 24);
    const PeriodRow period = makePeriodRow(pnl5, "lbl1", QStringLiteral("판매일자 시작"),
                                           QStringLiteral("판매일자 끝"), QSize(112, 22));
    dtp1 = period.from;
    lbl1 = period.tilde;
    dtp2 = period.to;
    btn2 = period.search;
    salesBox->addWidget(pnl5);

    // The sales grid reads qry1 and the items grid reads qry2; qry3 is only for the period total.
    rldbgrd1 = historyGrid(grp1, "rldbgrd1", 101, QStringLiteral("판매내역"), salesColumns());
    salesBox->addWidget(rldbgrd1);

    // The lower pane: the items of the current sale.
    const Pane lower = addPane(advspltr1, "pnl4", "grp2", QStringLiteral(" 물품내역 "));
    pnl4 = lower.panel;
    grp2 = lower.box;
    QVBoxLayout *itemsBox = lower.inside;
    rldbgrd2 = historyGrid(grp2, "rldbgrd2", 100, QStringLiteral("물품내역"), itemColumns());
    itemsBox->addWidget(rldbgrd2);

    // The lower pane takes what the panel grows by, as it fills the panel
    // below the upper one.
    advspltr1->setStretchFactor(0, 0);
    advspltr1->setStretchFactor(1, 1);
    // The starting heights of the upper and lower panes.
    advspltr1->setSizes({309, 257});

    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));
    qry2 = new AdoQuery(this);
    qry2->setObjectName(QStringLiteral("qry2"));
    qry3 = new AdoQuery(this);
    qry3->setObjectName(QStringLiteral("qry3"));
    rldbgrd1->setQuery(qry1);
    rldbgrd2->setQuery(qry2);
    rldbgrd1->setCellStyler(numbersAndReturns(qry1, 3, 5, "SL_MY_SALE"));
    rldbgrd2->setCellStyler(numbersAndReturns(qry2, 2, 6, "SL_MY_AMOUNT_A"));

    connect(btn2, &QAbstractButton::clicked, this, &Tfrm_SaleHistory::btn2Click);
    // Moving through the sales reloads the items of each sale reached.
    connect(qry1, &AdoQuery::currentRowChanged, this, [this] {
        if (!m_searching)
            LoadSaleItems();
    });
    // Enter in either date box runs the search through eventFilter.
    dtp1->installEventFilter(this);
    dtp2->installEventFilter(this);

    resize(516, 581);
}

// The lower pane's height as the splitter holds it, or pnl4's height when the splitter reports no
// second size.
int Tfrm_SaleHistory::paneSize() const
{
    return advspltr1->sizes().value(1, pnl4->height());
}

void Tfrm_SaleHistory::setPaneSize(int size)
{
    // The panel's inner height less the handle; for example, 581 with no margins leaves 577 for
    // the two panes.
    const int client = height() - contentsMargins().top() - contentsMargins().bottom();
    const int available = qMax(0, client - advspltr1->handleWidth());
    // The lower pane is clamped to what is available and the upper pane gets the rest: with 577
    // available, 700 gives 577 and 0, and 257 gives 257 below and 320 above.
    const int lower = qBound(0, size, available);
    advspltr1->setSizes({available - lower, lower});
}

// Unlike the receipt panel, the period starts and ends today; nothing is loaded until the user
// searches.
void Tfrm_SaleHistory::FormFirstShow()
{
    const QDate today = Clock::today();
    dtp1->setDate(today);
    dtp2->setDate(today);
    btn2->setFocus();
}

void Tfrm_SaleHistory::btn2Click()
{
    // Focus moves to the sales grid before the statement runs, so the list can be browsed with the
    // keys straight after.
    grp1->setTitle(kSalesTitle);
    rldbgrd1->setFocus();

    bindPeriod(qry1, dtp1->date(), dtp2->date());
    m_searching = true;
    const bool found = QueryOpen(qry1, salesStatement());
    m_searching = false;
    // A period without sales also empties the items of the sale shown before.
    LoadSaleItems();
    if (!found)
        return;

    // The count of the sales found goes in brackets after the title.
    grp1->setTitle(kSalesTitle + QStringLiteral("(") + FormatFloat(kNumberPicture, qry1->recordCount())
                   + QStringLiteral("건) "));
    // The total reuses the same period, bound to its own query, so the sales list in qry1 stays
    // open.
    bindPeriod(qry3, dtp1->date(), dtp2->date());
    if (QueryOpen(qry3, totalStatement())) {
        const double total = qry3->fieldByName(QStringLiteral("SL_MY_SALE")).asFloat();
        const QString sum = FormatFloat(QStringLiteral("#,##0"), total);
        // An empty formatted sum is shown as 0.
        grp1->setTitle(grp1->title() + QStringLiteral(" 총입금액: ") + (sum.isEmpty() ? QStringLiteral("0") : sum)
                       + QStringLiteral(" 원"));
    }
}

void Tfrm_SaleHistory::LoadSaleItems()
{
    // With no open sales or none found, the items query is closed, which leaves the items grid
    // empty.
    if (!qry1->isActive() || qry1->recordCount() == 0) {
        qry2->close();
        return;
    }
    // Binds the order number of qry1's current row, so the items always follow the sale the cursor
    // is on.
    qry2->bindValue(QStringLiteral("order"), qry1->fieldByName(QStringLiteral("SL_NO_ORDER")).asString());
    QueryOpen(qry2, itemsStatement());
}

// Enter in a date box searches and is consumed; every other event goes on to the docked panel's
// filter.
bool Tfrm_SaleHistory::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == dtp1 || watched == dtp2) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            btn2Click();
            return true;
        }
    }
    return DockedPanel::eventFilter(watched, event);
}

// frm_SaleHistory follows the panel the open routine leaves there.
void FormOpen_SaleHistory()
{
    openDockedPanel(frm_SaleHistory);
}
