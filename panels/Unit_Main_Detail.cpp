/*
 * Builds and fills the prescription detail panel: a horizontal splitter holds the current
 * prescription's drug grid and totals strip on the left, and the customer's earlier prescriptions
 * (count box cbb2, choice box cbb1 and a past-drug grid) on the right. The loaders bind values of
 * TSelectedInfo to ADOQT or qry1 and copy each result row into a MemoryGrid through the fieldOf,
 * textOf and numberOf helpers. MarkRepeatedDrugs writes "Y" into a hidden column of both grids
 * wherever a drug code is in both, and the cell stylers read those marks at paint time, using
 * changedIn to choose between the yellow and the lavender background. m_linesSerial and
 * m_historyOf remember what is shown, so that loading the same prescription again keeps the user's
 * choices. The splitter's sizes and the resize events decide which group box shows its close
 * picture.
 */
#include "panels/Unit_Main_Detail.h"

#include "core/FormatFloat.h"
#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/host/PrescriptionDetailStatements.h"
#include "core/platform/Tag.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/GridEdit.h"
#include "core/widgets/GridLabel.h"
#include "core/widgets/MemoryGrid.h"
#include "core/widgets/Panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QResizeEvent>
#include <QSplitter>
#include <QVBoxLayout>

// A QPointer, so it reads null again once the panel object is destroyed.
QPointer<Tfrm_Main_Detail> frm_Main_Detail;

namespace {

// The titles keep their surrounding blanks for the group box frames; the window title and the
// grids' accessible names use them trimmed.
const QString kDrugTitle = QStringLiteral(" 조제상세내역 ");
const QString kPastTitle = QStringLiteral(" 과거조제내역 ");
// The FormatFloat pictures: kDosePicture for dose, times and days in both grids, kAmountPicture
// for the price and the totals.
const QString kDosePicture = QStringLiteral("#,##0.####");
const QString kAmountPicture = QStringLiteral("#,##0.##");
// Compared with the DrugKind cell; any other kind is drawn red and bold.
const QString kInsured = QStringLiteral("보험");
// Written into DrugRepeated and PastRepeated by MarkRepeatedDrugs and tested by the stylers.
const QString kMarked = QStringLiteral("Y");
const QString kCaution = QStringLiteral("1");

// The cell colours of the comparison.
const QColor kRepeatedBackground(255, 255, 200); // light yellow
// Applies only to dose, times and days cells of marked lines, over the yellow.
const QColor kChangedBackground(220, 174, 247);  // lavender
const QColor kRedText(255, 0, 0);
const QColor kBlueText(0, 0, 255);

// The close picture's width: a right pane narrower than that cannot show
// its picture, so the left group box shows it instead.
constexpr int kClosePictureWidth = 14;
// setPaneSize subtracts this handle width from the splitter's width before sharing it out.
constexpr int kSplitterWidth = 3;

// The count box's items: 10 to 20 earlier prescriptions, then "**개" for
// up to 100.
QStringList countItems()
{
    // Index 0 is "10개" and index 10 is "20개", so loadHistoryList reads index i as i + 10 and the
    // last index, 11, as 100.
    QStringList items;
    for (int n = 10; n <= 20; ++n)
        items << QStringLiteral("%1개").arg(n);
    items << QStringLiteral("**개");
    return items;
}

// A column's title, width and alignment as designed; a width of 0 hides it.
struct ColumnLook
{
    const char *title;
    int width;
    Qt::Alignment alignment;
};

constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// Entry i describes DrugColumn i; the width-0 entries hide DrugCode, DrugPregnancy, DrugUsage,
// DrugInOut and DrugRepeated, while applyScreenMode may later hide DrugPlace or DrugPrice.
const ColumnLook kDrugColumns[Tfrm_Main_Detail::DrugColumnCount] = {
    {"No", 24, kCentre},   {"구분", 36, kCentre},  {"약품코드", 0, kCentre}, {"약품명", 112, kLeft},
    {"투약", 36, kRight},  {"횟수", 30, kRight},   {"일수", 30, kRight},     {"단가", 48, kRight},
    {"", 0, kCentre},      {"", 0, kLeft},         {"", 0, kCentre},         {"", 0, kCentre},
    {"위치", 60, kCentre},
};

// Entry i describes PastColumn i; PastCode, PastKind, PastPregnancy and PastRepeated get width 0
// and so stay hidden.
const ColumnLook kPastColumns[Tfrm_Main_Detail::PastColumnCount] = {
    {"No", 24, kCentre}, {"약품명", 113, kLeft}, {"투약", 32, kRight}, {"횟수", 28, kRight},
    {"일수", 28, kRight}, {"", 0, kCentre},      {"", 0, kCentre},     {"", 0, kCentre},
    {"", 0, kCentre},
};

// N comes from the array reference, so the titles and the per-column loop always cover exactly the
// table's entries.
template <size_t N>
void setUpGrid(MemoryGrid *grid, const ColumnLook (&columns)[N])
{
    QStringList titles;
    for (const ColumnLook &column : columns)
        titles << QString::fromUtf8(column.title);
    grid->setColumnTitles(titles);
    for (int c = 0; c < int(N); ++c) {
        grid->setColumnAlignment(c, columns[c].alignment);
        if (columns[c].width > 0)
            grid->setColumnWidth(c, columns[c].width);
        else
            grid->setColumnHidden(c, true);
    }
    // Users may drag column widths; one cell at a time can be selected.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    grid->setWordWrap(false);
}

// A field of a row of a query's result.
AdoField fieldOf(const AdoQuery *query, int row, const char *name)
{
    const QString field = QString::fromUtf8(name);
    // The column is looked up by name on every call, so the helpers do not depend on the
    // statement's column order.
    return AdoField(field, query->value(row, query->columnIndex(field)));
}

QString textOf(const AdoQuery *query, int row, const char *name)
{
    return fieldOf(query, row, name).asString();
}

// A number of the result by a picture; a field that is no number reads 0.
QString numberOf(const AdoQuery *query, int row, const char *name, const QString &picture)
{
    return FormatFloat(picture, fieldOf(query, row, name).asFloat());
}

// Whether some line of the other grid holds the drug with another text in
// the column compared (the texts as the grids show them).
bool changedIn(const MemoryGrid *other, int codeColumn, const QString &code, int column, const QString &value)
{
    // The texts compared are formatted with the same picture in both grids, so equal numbers give
    // equal text. A single differing line is enough: with the drug twice in the other grid at 3
    // and 5 days and 3 days here, the answer is true.
    const int rows = other->rowCount();
    for (int r = 0; r < rows; ++r) {
        if (other->cells(codeColumn, r) == code && other->cells(column, r) != value)
            return true;
    }
    return false;
}

Panel *makePanel(QWidget *parent, const char *name)
{
    auto *panel = new Panel(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setColor(Qt::white);
    return panel;
}

QGroupBox *makeGroupBox(QWidget *parent, const char *name, const QString &title)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    // The drag group boxes: bold, with the move cursor.
    setComponentTag(box, 9);
    return box;
}

} // namespace

Tfrm_Main_Detail::Tfrm_Main_Detail()
    : DockedPanel(QStringLiteral("frm_Main_Detail"))
{
    setWindowTitle(kDrugTitle.trimmed());
    // Fills all HistorySlots places up front, so HistorySerials.at and HistorySerials[r] stay in
    // range before the first load.
    for (int i = 0; i < HistorySlots; ++i)
        HistorySerials << QString();
    createControls();
}

Tfrm_Main_Detail::~Tfrm_Main_Detail() = default;

void Tfrm_Main_Detail::createControls()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    advspltr1 = new QSplitter(Qt::Horizontal, this);
    advspltr1->setObjectName(QStringLiteral("advspltr1"));
    advspltr1->setHandleWidth(kSplitterWidth);
    advspltr1->setChildrenCollapsible(false);
    outer->addWidget(advspltr1);

    // The left pane: the drug lines and the totals strip.
    pnl1 = makePanel(advspltr1, "pnl1");
    // Dragging the splitter resizes the panes but not the panel, so their Resize events are
    // watched in eventFilter to place the close pictures again.
    pnl1->installEventFilter(this);
    auto *left = new QVBoxLayout(pnl1);
    left->setContentsMargins(0, 0, 0, 0);
    grp1 = makeGroupBox(pnl1, "grp1", kDrugTitle);
    left->addWidget(grp1);
    auto *drugs = new QVBoxLayout(grp1);
    drugs->setContentsMargins(3, 3, 3, 3);
    drugs->setSpacing(3);
    rlgrd1 = new MemoryGrid(grp1);
    rlgrd1->setObjectName(QStringLiteral("rlgrd1"));
    setComponentTag(rlgrd1, 101);
    rlgrd1->setAccessibleName(kDrugTitle.trimmed());
    setUpGrid(rlgrd1, kDrugColumns);
    drugs->addWidget(rlgrd1, 1);

    // The totals strip under the drug grid; applyScreenMode hides it in screen mode 2.
    pnl4 = makePanel(grp1, "pnl4");
    auto *totals = new QGridLayout(pnl4);
    totals->setContentsMargins(0, 0, 0, 0);
    totals->setHorizontalSpacing(2);
    totals->setVerticalSpacing(1);
    // Puts a light blue caption on row 0 and a read-only centred edit below it on row 1 of the
    // given column, with the edit as the label's buddy.
    const auto pair = [&](GridLabel *&label, GridEdit *&edit, const char *labelName, const char *editName,
                          const QString &caption, int column) {
        label = new GridLabel(caption, pnl4);
        label->setObjectName(QLatin1String(labelName));
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        QPalette look = label->palette();
        look.setColor(QPalette::Window, QColor(233, 241, 250));
        label->setPalette(look);
        label->setMinimumHeight(18);
        edit = new GridEdit(pnl4);
        edit->setMinimumHeight(20);
        edit->setObjectName(QLatin1String(editName));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignCenter);
        edit->setAccessibleName(caption);
        label->setBuddy(edit);
        totals->addWidget(label, 0, column);
        totals->addWidget(edit, 1, column);
    };
    pair(lbl1, edt_tt4, "lbl1", "edt_tt4", QStringLiteral("총약제비"), 0);
    pair(lbl2, edt_tt5, "lbl2", "edt_tt5", QStringLiteral("청구액"), 1);
    pair(lbl3, edt_tt6, "lbl3", "edt_tt6", QStringLiteral("입금액"), 2);
    // No caption yet: LoadTotals writes the kind of payment into lbl4.
    pair(lbl4, edt_tt2, "lbl4", "edt_tt2", QString(), 3);
    drugs->addWidget(pnl4);

    // The right pane: the earlier prescriptions.
    pnl2 = makePanel(advspltr1, "pnl2");
    pnl2->installEventFilter(this);
    auto *right = new QVBoxLayout(pnl2);
    right->setContentsMargins(0, 0, 0, 0);
    grp2 = makeGroupBox(pnl2, "grp2", kPastTitle);
    right->addWidget(grp2);
    auto *past = new QVBoxLayout(grp2);
    past->setContentsMargins(3, 3, 3, 3);
    past->setSpacing(3);
    rlgrd2 = new MemoryGrid(grp2);
    rlgrd2->setObjectName(QStringLiteral("rlgrd2"));
    setComponentTag(rlgrd2, 102);
    rlgrd2->setAccessibleName(kPastTitle.trimmed());
    setUpGrid(rlgrd2, kPastColumns);
    past->addWidget(rlgrd2, 1);

    pnl5 = makePanel(grp2, "pnl5");
    auto *choice = new QHBoxLayout(pnl5);
    choice->setContentsMargins(0, 0, 0, 0);
    choice->setSpacing(2);
    // The count box; its index decides how many earlier prescriptions the history statement asks
    // for.
    cbb2 = new QComboBox(pnl5);
    cbb2->setObjectName(QStringLiteral("cbb2"));
    cbb2->addItems(countItems());
    cbb2->setCurrentIndex(0);
    cbb2->setFixedWidth(64);
    // Lists up to HistorySlots earlier prescriptions, item i matching HistorySerials[i].
    cbb1 = new QComboBox(pnl5);
    cbb1->setObjectName(QStringLiteral("cbb1"));
    cbb1->setMinimumWidth(0);
    cbb1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbb1->setMinimumContentsLength(4);
    choice->addWidget(cbb2);
    choice->addWidget(cbb1, 1);
    past->addWidget(pnl5);

    // The right pane keeps its width when the panel is sized; either pane
    // may be dragged down to nothing.
    for (QWidget *pane : {static_cast<QWidget *>(pnl1), static_cast<QWidget *>(pnl2)}) {
        QSizePolicy policy = pane->sizePolicy();
        policy.setHorizontalPolicy(QSizePolicy::Ignored);
        pane->setSizePolicy(policy);
    }
    // When the panel is resized the extra width goes to the left pane and the right pane keeps its
    // width.
    advspltr1->setStretchFactor(0, 1);
    advspltr1->setStretchFactor(1, 0);

    // ADOQT serves the drug lines, the history list and the history drugs one after another; qry1
    // serves the two totals statements.
    ADOQT = new AdoQuery(this);
    ADOQT->setObjectName(QStringLiteral("ADOQT"));
    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));

    // The stylers run per cell at paint time, so they always see the current repeat marks.
    rlgrd1->setCellStyler([this](int column, int row, GridCellStyle &style) { styleDrugCell(column, row, style); });
    rlgrd2->setCellStyler([this](int column, int row, GridCellStyle &style) { stylePastCell(column, row, style); });

    // activated is emitted only for a user's choice, so the setCurrentIndex calls in
    // loadHistoryList do not re-enter these handlers.
    connect(cbb2, &QComboBox::activated, this, &Tfrm_Main_Detail::cbb2CloseUp);
    connect(cbb1, &QComboBox::activated, this, &Tfrm_Main_Detail::cbb1CloseUp);
    connect(rlgrd1, &QAbstractItemView::clicked, this, &Tfrm_Main_Detail::rlgrd1Click);
}

GlowButton *Tfrm_Main_Detail::img1() const
{
    // Returns null while no such picture is a direct child of the group box; showClosePictures
    // checks for that.
    return grp1->findChild<GlowButton *>(QStringLiteral("img1"), Qt::FindDirectChildrenOnly);
}

GlowButton *Tfrm_Main_Detail::img2() const
{
    return grp2->findChild<GlowButton *>(QStringLiteral("img2"), Qt::FindDirectChildrenOnly);
}

int Tfrm_Main_Detail::paneSize() const
{
    const QList<int> sizes = advspltr1->sizes();
    // Falls back to pnl2's own width when the splitter does not report exactly two sizes.
    return sizes.size() == 2 ? sizes.at(1) : pnl2->width();
}

void Tfrm_Main_Detail::setPaneSize(int size)
{
    // The splitter shares out the panel's width: lay it out at the panel's
    // size first, so the left pane takes exactly what the right one leaves.
    if (layout())
        layout()->activate();
    const int total = advspltr1->width() - advspltr1->handleWidth();
    const int pane = std::clamp(size, 0, std::max(0, total));
    advspltr1->setSizes({total - pane, pane});
    showClosePictures();
}

// ---------------------------------------------------------------- loading

void Tfrm_Main_Detail::LoadDrugLines()
{
    // The prescription it shows, loaded again (the list's refresh): the
    // drug line the user chose stays the current one.
    const bool again = !m_linesSerial.isEmpty() && m_linesSerial == TSelectedInfo.PRESERIAL;
    const int chosenRow = rlgrd1->currentRow();
    // Remembers the line by its No text rather than by row index, since the reloaded rows need not
    // keep their positions.
    const QString chosenLine = again && chosenRow >= 0 ? rlgrd1->cells(DrugNo, chosenRow) : QString();
    const int chosenColumn = std::max(0, rlgrd1->currentColumn());
    // Cleared before the empty check, so an empty selection or a failed query leaves the grid
    // empty while m_linesSerial already names the new prescription.
    rlgrd1->clearRows();
    m_linesSerial = TSelectedInfo.PRESERIAL;
    if (TSelectedInfo.PRESERIAL.isEmpty())
        return;
    ADOQT->clearBindings();
    ADOQT->bindValue(PrescriptionDetailStatements::serialParameter(), TSelectedInfo.PRESERIAL);
    if (!QueryOpen(ADOQT, PrescriptionDetailStatements::drugLines(PregnancyCautionFlag)))
        return;
    const int rows = ADOQT->recordCount();
    rlgrd1->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        rlgrd1->setCells(DrugNo, r, textOf(ADOQT, r, "SUBSERIAL"));
        rlgrd1->setCells(DrugKind, r, textOf(ADOQT, r, "GUBUN"));
        rlgrd1->setCells(DrugCode, r, textOf(ADOQT, r, "DRUGCODE"));
        rlgrd1->setCells(DrugName, r, textOf(ADOQT, r, "ETCNAME"));
        rlgrd1->setCells(DrugDose, r, numberOf(ADOQT, r, "QUAN", kDosePicture));
        rlgrd1->setCells(DrugTimes, r, numberOf(ADOQT, r, "QUAN_TIME", kDosePicture));
        rlgrd1->setCells(DrugDays, r, numberOf(ADOQT, r, "DAYS", kDosePicture));
        rlgrd1->setCells(DrugPrice, r, numberOf(ADOQT, r, "USERPRICE", kAmountPicture));
        rlgrd1->setCells(DrugPregnancy, r, textOf(ADOQT, r, "PGT_GUBUN"));
        rlgrd1->setCells(DrugUsage, r, textOf(ADOQT, r, "TAKE_MEDI"));
        rlgrd1->setCells(DrugInOut, r, textOf(ADOQT, r, "INOUT_GUBUN"));
        // Left blank here; MarkRepeatedDrugs, run from the history loading, fills it.
        rlgrd1->setCells(DrugRepeated, r, QString());
        rlgrd1->setCells(DrugPlace, r, textOf(ADOQT, r, "CD_NM_SALE"));
    }
    // Returns at the first line whose No matches; when none does, or nothing was remembered, the
    // first cell becomes current.
    for (int r = 0; !chosenLine.isEmpty() && r < rows; ++r) {
        if (rlgrd1->cells(DrugNo, r) == chosenLine) {
            rlgrd1->setCurrentCell(r, chosenColumn);
            return;
        }
    }
    rlgrd1->setCurrentCell(0, 0);
}

void Tfrm_Main_Detail::LoadHistoryList()
{
    loadHistoryList(true);
}

void Tfrm_Main_Detail::loadHistoryList(bool keepChoice)
{
    // The same prescription loaded again keeps the earlier prescription the
    // user chose while it is still listed; the count box's choice lists
    // anew from the newest.
    const int chosenItem = cbb1->currentIndex();
    // A choice is kept only when keepChoice is set, the index is a valid slot and the same
    // prescription and customer are shown. Example: with index 2 chosen and its serial now third
    // in the reloaded list, index 3 becomes current; if it is gone, indexOf gives -1 and the
    // newest, index 0, is chosen.
    const QString kept = keepChoice && chosenItem >= 0 && chosenItem < HistorySlots
            && m_historyOf == qMakePair(TSelectedInfo.PRESERIAL, TSelectedInfo.CUSCODE)
        ? HistorySerials.at(chosenItem)
        : QString();
    m_historyOf = qMakePair(TSelectedInfo.PRESERIAL, TSelectedInfo.CUSCODE);
    cbb1->clear();
    rlgrd2->clearRows();
    // The marks of the drug lines go with the lines they were compared to.
    MarkRepeatedDrugs();
    if (TSelectedInfo.PRESERIAL.isEmpty() || TSelectedInfo.CUSCODE.isEmpty())
        return;
    const int chosen = cbb2->currentIndex();
    // Example: index 3 asks for 13 prescriptions, the last index for 100, and an index of -1 for
    // 10.
    const int count = chosen == cbb2->count() - 1 ? 100 : std::max(0, chosen) + 10;
    ADOQT->clearBindings();
    ADOQT->bindValue(PrescriptionDetailStatements::customerParameter(), TSelectedInfo.CUSCODE);
    ADOQT->bindValue(PrescriptionDetailStatements::serialParameter(), TSelectedInfo.PRESERIAL);
    if (!QueryOpen(ADOQT, PrescriptionDetailStatements::historyList(count)))
        return;
    // The old serials are cleared only once the query has opened.
    for (QString &slot : HistorySerials)
        slot.clear();
    // At most HistorySlots rows are listed, so with the count 100 only the first 30 rows appear.
    const int rows = std::min<int>(ADOQT->recordCount(), HistorySlots);
    for (int r = 0; r < rows; ++r) {
        cbb1->addItem(QStringLiteral(" ") + textOf(ADOQT, r, "INDATE") + QStringLiteral("  ")
                      + textOf(ADOQT, r, "ORDERNAME"));
        HistorySerials[r] = textOf(ADOQT, r, "PRESERIAL");
    }
    // Searching only the filled slots keeps an old serial in an unfilled slot from matching.
    cbb1->setCurrentIndex(kept.isEmpty() ? 0 : std::max(0, int(HistorySerials.mid(0, rows).indexOf(kept))));
    // LoadHistoryDrugs rebinds and reopens ADOQT, so the list rows must be read before this call.
    LoadHistoryDrugs();
}

void Tfrm_Main_Detail::LoadHistoryDrugs()
{
    const int chosen = cbb1->currentIndex();
    // With cbb1 empty the index is -1 and rlgrd2 stays as the caller left it.
    if (chosen < 0 || chosen >= HistorySlots)
        return;
    ADOQT->clearBindings();
    ADOQT->bindValue(PrescriptionDetailStatements::serialParameter(), HistorySerials.at(chosen));
    const bool found = QueryOpen(ADOQT, PrescriptionDetailStatements::historyDrugs(PregnancyCautionFlag));
    // Cleared after the query whether or not it opened, so a failure leaves rlgrd2 empty and
    // MarkRepeatedDrugs then clears the marks.
    rlgrd2->clearRows();
    if (found) {
        const int rows = ADOQT->recordCount();
        rlgrd2->setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            rlgrd2->setCells(PastNo, r, textOf(ADOQT, r, "SUBSERIAL"));
            rlgrd2->setCells(PastName, r, textOf(ADOQT, r, "ETCNAME"));
            rlgrd2->setCells(PastDose, r, numberOf(ADOQT, r, "QUAN", kDosePicture));
            rlgrd2->setCells(PastTimes, r, numberOf(ADOQT, r, "QUAN_TIME", kDosePicture));
            rlgrd2->setCells(PastDays, r, numberOf(ADOQT, r, "DAYS", kDosePicture));
            rlgrd2->setCells(PastCode, r, textOf(ADOQT, r, "DRUGCODE"));
            rlgrd2->setCells(PastKind, r, textOf(ADOQT, r, "GUBUN"));
            rlgrd2->setCells(PastPregnancy, r, textOf(ADOQT, r, "PGT_GUBUN"));
            rlgrd2->setCells(PastRepeated, r, QString());
        }
    }
    MarkRepeatedDrugs();
}

// Clears both mark columns, then compares every earlier line with every current line, so a code
// found more than once marks every line holding it.
void Tfrm_Main_Detail::MarkRepeatedDrugs()
{
    const int current = rlgrd1->rowCount();
    const int earlier = rlgrd2->rowCount();
    for (int j = 0; j < current; ++j)
        rlgrd1->setCells(DrugRepeated, j, QString());
    for (int i = 0; i < earlier; ++i)
        rlgrd2->setCells(PastRepeated, i, QString());
    for (int i = 0; i < earlier; ++i) {
        const QString code = rlgrd2->cells(PastCode, i);
        for (int j = 0; j < current; ++j) {
            if (code == rlgrd1->cells(DrugCode, j)) {
                rlgrd1->setCells(DrugRepeated, j, kMarked);
                rlgrd2->setCells(PastRepeated, i, kMarked);
            }
        }
    }
    // Repaints both grids so the stylers pick up the new marks.
    rlgrd1->viewport()->update();
    rlgrd2->viewport()->update();
}

void Tfrm_Main_Detail::LoadTotals()
{
    // Every field is cleared first, so an empty serial or a failed query leaves blanks.
    for (GridEdit *edit : {edt_tt2, edt_tt4, edt_tt5, edt_tt6})
        edit->clear();
    lbl4->clear();
    edt_tt2->setAccessibleName(QString());
    if (TSelectedInfo.PRESERIAL.isEmpty())
        return;

    qry1->clearBindings();
    qry1->bindValue(PrescriptionDetailStatements::serialParameter(), TSelectedInfo.PRESERIAL);
    // Only the first row of the totals result is read.
    if (QueryOpen(qry1, PrescriptionDetailStatements::totals())) {
        const auto amount = [&](const char *name) {
            return FormatFloat(kAmountPicture, fieldOf(qry1, 0, name).asFloat());
        };
        edt_tt4->setText(amount("총약제비"));
        edt_tt5->setText(amount("청구액"));
        edt_tt6->setText(amount("입금"));
    }

    qry1->clearBindings();
    qry1->bindValue(PrescriptionDetailStatements::dateParameter(), TSelectedInfo.INDATE);
    qry1->bindValue(PrescriptionDetailStatements::customerParameter(), TSelectedInfo.CUSCODE);
    qry1->bindValue(PrescriptionDetailStatements::serialParameter(), TSelectedInfo.PRESERIAL);
    if (!QueryOpen(qry1, PrescriptionDetailStatements::paidAmounts()))
        return;
    const double cash = fieldOf(qry1, 0, "NSUPAMT").asFloat();
    const double card = fieldOf(qry1, 0, "PTRADEAMT").asFloat();
    // A cash receipt wins over a card approval of the same prescription.
    if (cash > 0) {
        lbl4->setText(QStringLiteral("현금영수증"));
        edt_tt2->setText(FormatFloat(kAmountPicture, cash));
    } else if (card > 0) {
        lbl4->setText(QStringLiteral("카드승인"));
        edt_tt2->setText(FormatFloat(kAmountPicture, card));
    }
    edt_tt2->setAccessibleName(lbl4->text());
}

// ---------------------------------------------------------------- events

void Tfrm_Main_Detail::cbb2CloseUp()
{
    // A new count always lists from the newest, dropping the earlier choice.
    loadHistoryList(false);
}

void Tfrm_Main_Detail::cbb1CloseUp()
{
    LoadHistoryDrugs();
}

void Tfrm_Main_Detail::rlgrd1Click()
{
    // The name matches the object name the constructor gives to DockedPanel.
    ActivePanelName = QStringLiteral("frm_Main_Detail");
}

// ---------------------------------------------------------------- colours

void Tfrm_Main_Detail::styleDrugCell(int column, int row, GridCellStyle &style) const
{
    // Each cell starts white, black and not bold; the rules below only change that.
    style.background = Qt::white;
    style.textColor = Qt::black;
    style.bold = false;
    if (column == DrugKind && rlgrd1->cells(DrugKind, row) != kInsured) {
        style.textColor = kRedText;
        style.bold = true;
    }
    // The caution colour applies only while PregnancyCautionFlag is set, the same flag that
    // chooses the drug lines statement.
    if (column == DrugName && PregnancyCautionFlag && rlgrd1->cells(DrugPregnancy, row) == kCaution) {
        style.textColor = kBlueText;
        style.bold = true;
    }
    // Lines without a mark keep the white background.
    if (rlgrd1->cells(DrugRepeated, row) != kMarked)
        return;
    style.background = kRepeatedBackground;
    if (column != DrugDose && column != DrugTimes && column != DrugDays)
        return;
    // The same column of the earlier lines: dose, times, days.
    if (changedIn(rlgrd2, PastCode, rlgrd1->cells(DrugCode, row), column - DrugDose + PastDose,
                  rlgrd1->cells(column, row)))
        style.background = kChangedBackground;
}

void Tfrm_Main_Detail::stylePastCell(int column, int row, GridCellStyle &style) const
{
    style.background = Qt::white;
    style.textColor = Qt::black;
    style.bold = false;
    if (column == PastName && PregnancyCautionFlag && rlgrd2->cells(PastPregnancy, row) == kCaution) {
        style.textColor = kBlueText;
        style.bold = true;
    }
    if (rlgrd2->cells(PastRepeated, row) != kMarked)
        return;
    style.background = kRepeatedBackground;
    if (column != PastDose && column != PastTimes && column != PastDays)
        return;
    // The reverse mapping: PastDose 2 becomes DrugDose 4, PastTimes 3 becomes 5, PastDays 4
    // becomes 6.
    if (changedIn(rlgrd1, DrugCode, rlgrd2->cells(PastCode, row), column - PastDose + DrugDose,
                  rlgrd2->cells(column, row)))
        style.background = kChangedBackground;
}

// ---------------------------------------------------------------- layout

void Tfrm_Main_Detail::FormFirstShow()
{
    // Runs before the close pictures are placed, since screen mode 2 shrinks the right pane.
    applyScreenMode();
    // The box of the choices is as high as the count box.
    pnl5->setFixedHeight(cbb2->sizeHint().height());
    showClosePictures();
}

void Tfrm_Main_Detail::applyScreenMode()
{
    // Mode 1 shows the price and hides the place; mode 2 shows the place, hides the price and the
    // totals and squeezes the right pane to 1 pixel; any other mode keeps the columns as set up.
    if (TFormSetting.ScreenMode == 1) {
        rlgrd1->setColumnHidden(DrugPlace, true);
        rlgrd1->setColumnHidden(DrugPrice, false);
    } else if (TFormSetting.ScreenMode == 2) {
        rlgrd1->setColumnHidden(DrugPlace, false);
        rlgrd1->setColumnHidden(DrugPrice, true);
        // A 1-pixel pane is narrower than kClosePictureWidth, so the left group box shows the
        // close picture.
        setPaneSize(1);
        pnl4->hide();
    }
}

void Tfrm_Main_Detail::showClosePictures()
{
    // A right pane too narrow for its close picture leaves it to the left
    // group box.
    const bool narrow = paneSize() < kClosePictureWidth;
    if (GlowButton *picture = img1())
        picture->setVisible(narrow);
    if (GlowButton *picture = img2())
        picture->setVisible(!narrow);
}

void Tfrm_Main_Detail::resizeEvent(QResizeEvent *event)
{
    DockedPanel::resizeEvent(event);
    showClosePictures();
}

bool Tfrm_Main_Detail::eventFilter(QObject *watched, QEvent *event)
{
    // Passes every event on to DockedPanel, so watching the panes never swallows their events.
    if ((watched == pnl1 || watched == pnl2) && event->type() == QEvent::Resize)
        showClosePictures();
    return DockedPanel::eventFilter(watched, event);
}

void FormOpen_Main_Detail()
{
    openDockedPanel(frm_Main_Detail);
}
