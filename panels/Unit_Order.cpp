/*
 * Shows the drug receipts of a period from qry1 in a grid that draws every cell on demand, grouped
 * under one of three groupings picked by cbb2. LoadReceipts binds the period and an optional drug
 * code, runs the statement of the grouping and hands the result to fillGrid. fillGrid builds
 * m_rows, an index of header, line and empty rows that point into qry1's result rows. cellText
 * turns those entries into texts when the grid asks, so qry1 must stay open while the grid is
 * shown. A search starts from the button, from a grouping choice, from Enter in a date box, from a
 * click on either tool row, or from Enter in the drug box through the drug search.
 */
#include "panels/Unit_Order.h"

#include "core/FormatFloat.h"
#include "core/Unit_Common.h"
#include "core/db/AdoQuery.h"
#include "core/platform/Clock.h"
#include "core/platform/Tag.h"
#include "core/ui/UserWait.h"
#include "core/widgets/ComputedGrid.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/GridCellDelegate.h"
#include "core/widgets/Panel.h"
#include "panels/PeriodControls.h"
#include "panels/Unit_FindDrug.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// Null until the open routine creates the panel; QPointer turns null again when that panel is
// destroyed.
QPointer<Tfrm_Order> frm_Order;

namespace {

// The picture that FormatFloat receives for every quantity, amount and group total in the grid.
const QString kNumberPicture = QStringLiteral("#,##0.##");
// The text that cellText returns in the hidden column of a header row; line and empty rows have
// nothing there.
const QString kHeaderMark = QStringLiteral("TT");
// The fifth column, width 0 and hidden, which holds only kHeaderMark.
constexpr int kMarkColumn = 4;
// Two blanks and 44 box-drawing lines after a group's header text.
const QString kHeaderRule = QStringLiteral("  ") + QString(44, QChar(0x2500));

// What differs between the groupings: the sort, the column that splits the groups, and the columns
// and titles shown in cells 0 and 1.
struct Grouping
{
    const char *order;     // the ORDER BY of the statement
    const char *key;       // the column whose change starts a group
    const char *header;    // the column of the header text
    const char *lineFirst; // the columns of a line's cells 0 and 1
    const char *lineSecond;
    bool firstIndented;    // cell 0 of a line begins with a blank
    const char *titleFirst;
    const char *titleSecond;
    Qt::Alignment firstAlignment;
};

// Indexed as cbb2's items are: 0 by supplier, 1 by drug, 2 by date. Under the supplier grouping
// the groups split on the supplier code but the header shows the supplier name, so two codes with
// the same name make two groups. Only the date grouping indents cell 0 and left-aligns it; the
// others centre it.
const Grouping kGroupings[] = {
    {" ORDER BY WH_CD_CUST_SALE,  WH_SR_STOCK DESC ", "WH_CD_CUST_SALE", "CD_NM_CUSTOM", "WH_DT_APPL",
     "GOODSNAME", false, "입고일", "약 품 명", Qt::AlignCenter},
    {" ORDER BY GOODSNAME,        WH_SR_STOCK DESC ", "GOODSNAME", "GOODSNAME", "WH_DT_APPL", "CD_NM_CUSTOM",
     false, "입고일", "거 래 처 명", Qt::AlignCenter},
    {" ORDER BY WH_DT_APPL DESC, WH_CD_CUST_SALE, GOODSNAME ", "WH_DT_APPL", "WH_DT_APPL", "CD_NM_CUSTOM",
     "GOODSNAME", true, "거래처명", "약 품 명", Qt::AlignLeft | Qt::AlignVCenter},
};

// Any index outside the table falls back to the supplier grouping; for example, -1 from a combo
// box with nothing chosen gives entry 0.
const Grouping &grouping(int index)
{
    return kGroupings[index >= 0 && index < int(std::size(kGroupings)) ? index : 0];
}

// One font object serves both the cells and the column titles; a fixed pixel size keeps the
// 20-pixel rows the same height on any screen.
QFont gridFont()
{
    QFont font(QStringLiteral("나눔고딕"));
    font.setPixelSize(13);
    return font;
}

// Either Enter key counts, the main Return key or the keypad's Enter; every other event, key
// releases included, is false.
bool isEnter(QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// The date is cut from its eight characters to two-digit year, month and day with slashes. A goods
// name loses everything from its first "(" onward, so "ABC(10mg)" becomes "ABC". The quantity is
// items times unit, and the amount adds the VAT. The inner join drops receipts whose drug code has
// no goods record, while the left join keeps receipts without a supplier record, with a null name.
QString Tfrm_Order::receiptsStatement(int index, bool withDrug)
{
    QString sql = QStringLiteral(
        " SELECT C.CD_NM_CUSTOM, A.WH_CD_CUST_SALE, A.DRUGCODE, "
        " SUBSTRING(A.WH_DT_APPL,3,2)+'/'+SUBSTRING(A.WH_DT_APPL,5,2)+'/'+SUBSTRING(A.WH_DT_APPL,7,2) AS WH_DT_APPL, "
        " CASE WHEN CHARINDEX('(',B.GOODSNAME) > 0 THEN LEFT(B.GOODSNAME,CHARINDEX('(',B.GOODSNAME)-1) "
        "      ELSE B.GOODSNAME END AS GOODSNAME, "
        " A.WH_NM_ITEM_A*A.WH_NM_UNIT AS WH_NM_ITEM, A.WH_MY_AMOUNT_A+A.WH_MY_VAT_A AS WH_MY_AMOUNT "
        "    FROM (SELECT * FROM RT_DRUG..WH_SUB   WHERE WH_DT_APPL BETWEEN :d1 AND :d2) AS A "
        "  INNER JOIN RT_DRUG..CD_GOODS AS B ON A.DRUGCODE = B.DRUGCODE "
        "   LEFT JOIN RT_BASE..CD_CUSTOM AS C ON A.WH_CD_CUST_SALE = C.CD_CD_CUSTOM ");
    // The drug condition applies to the joined goods table, after the period filter of the
    // subquery.
    if (withDrug)
        sql += QStringLiteral(" WHERE B.DRUGCODE = :drugcode ");
    // The sort has to keep equal keys next to each other, because fillGrid starts a new group
    // wherever the key changes from the row before.
    sql += QLatin1String(grouping(index).order);
    return sql;
}

// Only builds the controls; no statement runs until the user asks for one.
Tfrm_Order::Tfrm_Order()
    : DockedPanel(QStringLiteral("frm_Order"))
{
    setWindowTitle(QStringLiteral("입고내역"));
    createControls();
}

Tfrm_Order::~Tfrm_Order() = default;

// Builds the two tool rows above the grid, then the grid and the query, connects the handlers and
// watches the controls whose clicks and Enter keys start a search.
void Tfrm_Order::createControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    grp1 = new QGroupBox(QStringLiteral(" 입고내역 "), this);
    grp1->setObjectName(QStringLiteral("grp1"));
    setComponentTag(grp1, 9);
    QFont titleFont(QStringLiteral("나눔고딕"));
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    grp1->setFont(titleFont);
    outer->addWidget(grp1);

    auto *inner = new QVBoxLayout(grp1);
    inner->setContentsMargins(4, 4, 4, 4);
    inner->setSpacing(2);

    // First tool row: the period and the search button.
    pnl3 = makeToolRow(grp1, "pnl3", 24);
    // The period row supplies the two date boxes, the tilde between them and the search button;
    // the panel keeps them under its own names.
    const PeriodRow period = makePeriodRow(pnl3, "lbl1", QStringLiteral("입고일 시작"), QStringLiteral("입고일 끝"),
                                           QSize(112, 22));
    dtp1 = period.from;
    lbl1 = period.tilde;
    dtp2 = period.to;
    btn2 = period.search;
    inner->addWidget(pnl3);

    // Second tool row: the drug box and the grouping.
    pnl1 = makeToolRow(grp1, "pnl1", 28);
    auto *drugRow = new QHBoxLayout(pnl1);
    drugRow->setContentsMargins(0, 2, 0, 2);
    drugRow->setSpacing(3);
    lbl2 = new QLabel(QStringLiteral(" 약품명 "), pnl1);
    lbl2->setObjectName(QStringLiteral("lbl2"));
    edt2 = new QLineEdit(pnl1);
    edt2->setObjectName(QStringLiteral("edt2"));
    edt2->setFixedWidth(169);
    edt2->setAlignment(Qt::AlignCenter);
    edt2->setAccessibleName(QStringLiteral("약품명"));
    QFont drugFont = edt2->font();
    drugFont.setPixelSize(16);
    drugFont.setBold(true);
    edt2->setFont(drugFont);
    cbb2 = new QComboBox(pnl1);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    cbb2->addItems({QStringLiteral("거래처별"), QStringLiteral("약품별"), QStringLiteral("일자별")});
    // Index 0, the supplier grouping, matches the titles that setGroupingTitles(0) sets further
    // down.
    cbb2->setCurrentIndex(0);
    cbb2->setAccessibleName(QStringLiteral("구분"));
    drugRow->addWidget(lbl2);
    drugRow->addWidget(edt2);
    drugRow->addWidget(cbb2);
    drugRow->addStretch();
    inner->addWidget(pnl1);

    // The grid keeps no texts of its own; every cell comes from cellText through the callback
    // below.
    advclmngrd1 = new ComputedGrid(grp1);
    advclmngrd1->setObjectName(QStringLiteral("advclmngrd1"));
    setComponentTag(advclmngrd1, 100);
    advclmngrd1->setAccessibleName(QStringLiteral("입고내역"));
    advclmngrd1->setColumnCount(5);
    advclmngrd1->setCellText([this](int column, int row) { return cellText(column, row); });
    advclmngrd1->setFont(gridFont());
    advclmngrd1->horizontalHeader()->setFont(gridFont());
    advclmngrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    advclmngrd1->setSelectionMode(QAbstractItemView::SingleSelection);
    // A header's rule runs to the cell's end and is cut there.
    advclmngrd1->setTextElideMode(Qt::ElideNone);
    advclmngrd1->setWordWrap(false);
    advclmngrd1->verticalHeader()->setMinimumSectionSize(1);
    advclmngrd1->verticalHeader()->setDefaultSectionSize(20);
    advclmngrd1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The selection colours are set to the plain base and text colours, so a selected row looks
    // exactly like the others.
    QPalette unmarked = advclmngrd1->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        unmarked.setColor(group, QPalette::Highlight, unmarked.color(group, QPalette::Base));
        unmarked.setColor(group, QPalette::HighlightedText, unmarked.color(group, QPalette::Text));
    }
    advclmngrd1->setPalette(unmarked);
    // The last width is 0 for the hidden mark column, and column 1 stretches over whatever width
    // is left.
    const int widths[] = {77, 179, 64, 84, 0};
    for (int column = 0; column < 5; ++column)
        advclmngrd1->setColumnWidth(column, widths[column]);
    advclmngrd1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    advclmngrd1->setColumnHidden(kMarkColumn, true);
    // A row that holds "TT" in its hidden column is a group's header: drawn
    // bold, its merged first cell left-aligned. Column 0 of the lines is
    // aligned as the grouping says.
    auto *look = new GridCellDelegate(advclmngrd1);
    look->setStyler([this](int column, int row, GridCellStyle &style) {
        const bool header = isHeaderRow(row + 1);
        style.bold = header;
        if (column == 0)
            style.alignment = header ? Qt::AlignLeft | Qt::AlignVCenter : m_firstAlignment;
    });
    advclmngrd1->setItemDelegate(look);
    advclmngrd1->setColumnAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    advclmngrd1->setColumnAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    advclmngrd1->setColumnAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    // Gives the grid the supplier grouping's titles before the first load; every load then sets
    // them again for the chosen grouping.
    setGroupingTitles(0);
    advclmngrd1->setTitle(2, QStringLiteral("수량"));
    advclmngrd1->setTitle(3, QStringLiteral("금액"));
    // A title row plus one empty row, the same shape fillGrid produces when there are no receipts.
    advclmngrd1->setGridRowCount(2);
    inner->addWidget(advclmngrd1);

    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));

    // Both handlers search with no drug code, so a search from the button or a new grouping choice
    // drops any drug filter.
    connect(btn2, &QAbstractButton::clicked, this, &Tfrm_Order::btn2Click);
    // activated fires only on a user's choice, not when the index is set from code.
    connect(cbb2, &QComboBox::activated, this, &Tfrm_Order::cbb2Change);
    // Clicks on either tool row and Enter in the date boxes or the drug box are taken in
    // eventFilter.
    for (QWidget *watched : std::initializer_list<QWidget *>{pnl3, pnl1, dtp1, dtp2, edt2})
        watched->installEventFilter(this);

    resize(441, 638);
}

// The period runs from the first day of the current month to today; nothing is loaded until the
// user searches.
void Tfrm_Order::FormFirstShow()
{
    const QDate today = Clock::today();
    dtp1->setDate(QDate(today.year(), today.month(), 1));
    dtp2->setDate(today);
    btn2->setFocus();
}

void Tfrm_Order::btn2Click()
{
    LoadReceipts(QString());
}

void Tfrm_Order::cbb2Change()
{
    LoadReceipts(QString());
}

void Tfrm_Order::edt2Enter()
{
    if (edt2->text().trimmed().isEmpty())
        return;
    // The search is modal: the panel may be replaced meanwhile.
    const QPointer<Tfrm_Order> self(this);
    // An empty code means the search gave no drug, and the grid stays as it was.
    const QString code = FormOpen_FindDrug(QPoint(0, 0), edt2->text());
    if (self && !code.isEmpty())
        LoadReceipts(code);
}

// Saves the grouping's alignment for the styler, which reads it when each line's cell 0 is drawn.
void Tfrm_Order::setGroupingTitles(int index)
{
    const Grouping &g = grouping(index);
    advclmngrd1->setTitle(0, QString::fromUtf8(g.titleFirst));
    advclmngrd1->setTitle(1, QString::fromUtf8(g.titleSecond));
    m_firstAlignment = g.firstAlignment;
}

void Tfrm_Order::LoadReceipts(const QString &Code)
{
    // The hourglass shows while the statement runs; the grid paints when the
    // event loop comes back. Showing it is a wait, under which the list's
    // poll rebuilds nothing.
    setCursor(Qt::WaitCursor);
    {
        const UserWait painting;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    // withDrug needs both a code and a drug box that is not blank; with a code but a cleared box,
    // every drug of the period is listed.
    const int index = cbb2->currentIndex();
    const bool withDrug = !Code.isEmpty() && !edt2->text().trimmed().isEmpty();
    bindPeriod(qry1, dtp1->date(), dtp2->date());
    // The parameter is bound with an empty value even when the statement has no drug condition.
    qry1->bindValue(QStringLiteral("drugcode"), withDrug ? Code : QString());
    // Titles and alignment follow the combo box before the statement runs, so they are right even
    // when it finds nothing.
    setGroupingTitles(index);
    // A failed or empty result still goes through fillGrid, which then leaves only the title row
    // and one empty row.
    const bool found = QueryOpen(qry1, receiptsStatement(index, withDrug));
    fillGrid(index, found);
    unsetCursor();
}

// Looks up the grouping's fields by name on every load, because each grouping shows different
// columns in cells 0 and 1.
void Tfrm_Order::fillGrid(int index, bool found)
{
    const Grouping &g = grouping(index);
    const int keyField = qry1->columnIndex(QLatin1String(g.key));
    m_headerField = qry1->columnIndex(QLatin1String(g.header));
    m_firstField = qry1->columnIndex(QLatin1String(g.lineFirst));
    m_secondField = qry1->columnIndex(QLatin1String(g.lineSecond));
    m_quantityField = qry1->columnIndex(QStringLiteral("WH_NM_ITEM"));
    m_amountField = qry1->columnIndex(QStringLiteral("WH_MY_AMOUNT"));
    m_firstIndented = g.firstIndented;
    // With two groups of 3 and 2 receipts, lines is 5 and m_rows holds header, three lines, an
    // empty row, header and two lines: 8 items, so the grid gets 9 rows with its title row.
    const int lines = found ? qry1->recordCount() : 0;

    // Exactly 1 + lines + 2 x groups - 1 rows: a header per group and an
    // empty row before every header but the first; the title row and one
    // empty row without receipts. The first result row always opens a
    // group, whatever its key (an empty supplier code sorts first and would
    // otherwise leave its lines without a header, their total nowhere).
    m_rows.clear();
    // Only a first capacity guess for headers and empty rows; the list still grows if there are
    // more groups.
    m_rows.reserve(lines + lines / 4 + 2);
    advclmngrd1->clearSpans();
    int headerRow = -1;
    for (int r = 0; r < lines; ++r) {
        // sameText compares the key of this row and the one before; a difference opens a new
        // group, so headerRow always points at the current group's header.
        if (r == 0 || !qry1->sameText(r, r - 1, keyField)) {
            if (r > 0)
                m_rows.append(GridRow{}); // the empty row before the header
            headerRow = int(m_rows.size());
            m_rows.append(GridRow{GridRow::Kind::Header, r, 0});
        }
        // Only amounts are totalled, not quantities.
        m_rows[headerRow].total += qry1->value(r, m_amountField).toDouble();
        m_rows.append(GridRow{GridRow::Kind::Line, r, 0});
    }
    // Without receipts, one empty item keeps a blank row under the titles.
    if (m_rows.isEmpty())
        m_rows.append(GridRow{});
    // The grid's row count is the items plus the title row.
    advclmngrd1->setGridRowCount(int(m_rows.size()) + 1);
    // The span index is the position in m_rows; the view's rows start at the first item, while
    // cellText and isHeaderRow count the title as row 0, which is why the styler adds 1.
    for (int row = 0; row < m_rows.size(); ++row)
        if (m_rows.at(row).kind == GridRow::Kind::Header)
            advclmngrd1->setSpan(row, 0, 1, 3);
}

// Its row counts the title row as 0, so item k of m_rows is row k + 1; the title row and anything
// past the last item are never headers.
bool Tfrm_Order::isHeaderRow(int row) const
{
    return row >= 1 && row <= m_rows.size() && m_rows.at(row - 1).kind == GridRow::Kind::Header;
}

QString Tfrm_Order::cellText(int column, int row) const
{
    // The title row, 0, and any row past the items give no text.
    if (row < 1 || row > m_rows.size())
        return QString();
    const GridRow &line = m_rows.at(row - 1);
    switch (line.kind) {
    case GridRow::Kind::Empty: return QString();
    case GridRow::Kind::Header:
        // The header text sits in the first of the three merged cells and is followed by the rule;
        // column 2 stays empty, so quantities are not summed.
        if (column == 0)
            return QLatin1Char(' ') + qry1->value(line.resultRow, m_headerField).toString().trimmed()
                + kHeaderRule;
        if (column == 3)
            return FormatFloat(kNumberPicture, line.total);
        return column == kMarkColumn ? kHeaderMark : QString();
    case GridRow::Kind::Line:
        switch (column) {
        case 0:
            // A single leading blank for the date grouping, whose lines are left-aligned.
            return (m_firstIndented ? QStringLiteral(" ") : QString())
                + qry1->value(line.resultRow, m_firstField).toString();
        case 1: return qry1->value(line.resultRow, m_secondField).toString();
        case 2: return FormatFloat(kNumberPicture, qry1->value(line.resultRow, m_quantityField).toDouble());
        case 3: return FormatFloat(kNumberPicture, qry1->value(line.resultRow, m_amountField).toDouble());
        default: return QString();
        }
    }
    return QString();
}

// Returning true consumes the event, so the date box or the drug box never sees the Enter key
// itself.
bool Tfrm_Order::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse press anywhere on a tool row, outside its controls, runs the same search as the
    // button.
    if ((watched == pnl3 || watched == pnl1) && event->type() == QEvent::MouseButtonPress) {
        btn2Click();
        return true;
    }
    if ((watched == dtp1 || watched == dtp2) && isEnter(event)) {
        LoadReceipts(QString());
        return true;
    }
    if (watched == edt2 && isEnter(event)) {
        edt2Enter();
        return true;
    }
    return DockedPanel::eventFilter(watched, event);
}

// frm_Order follows the panel the open routine leaves there.
void FormOpen_Order()
{
    openDockedPanel(frm_Order);
}
