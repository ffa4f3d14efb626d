/*
 * A modal drug search dialog. FormOpen_FindDrug places the dialog, stores the trimmed search text
 * in FSearchText and runs it. The program's own show sets qry1's connection and opens it with a
 * name pattern, and the grid is bound to qry1. A double-click on the grid, or Enter while there
 * are rows, copies DRUGCODE from qry1's current record into FDrugCode and accepts. Keys and
 * double-clicks reach the dialog through event filters on the grid and its viewport. A cancelled
 * or empty search returns an empty code.
 */
#include "panels/Unit_FindDrug.h"

#include "core/FormatFloat.h"
#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/platform/Clock.h"
#include "core/ui/DialogPresenter.h"
#include "core/widgets/DataGrid.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The starting client size; the size grip still lets the user resize the dialog.
constexpr int kClientWidth = 697;
constexpr int kClientHeight = 300;
// The selection colour 9131534 (blue-green-red order): red 14, green 87, blue 139.
const QColor kSelectionColor(14, 87, 139);
const QString kNumberPicture = QStringLiteral("#,##0.##");

// The widths add up to 228+79+120+64+63+64+57 = 675 pixels, within the 697-pixel client width; the
// code column may widen in the constructor.
QList<DataGridColumn> drugColumns()
{
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("GOODSNAME"), QStringLiteral("약품명"), QStringLiteral("GOODSNAME"), 228, left},
        {QStringLiteral("DRUGCODE"), QStringLiteral("약품코드"), QStringLiteral("DRUGCODE"), 79, left},
        {QStringLiteral("SPLNAME"), QStringLiteral("제조사"), QStringLiteral("SPLNAME"), 120, left},
        {QStringLiteral("PRICE"), QStringLiteral("판매가"), QStringLiteral("PRICE"), 64, right},
        {QStringLiteral("COST"), QStringLiteral("구입가"), QStringLiteral("COST"), 63, right},
        {QStringLiteral("SUBSUM"), QStringLiteral("재고량"), QStringLiteral("SUBSUM"), 64, right},
        {QStringLiteral("GUBUN"), QStringLiteral("구분"), QStringLiteral("GUBUN"), 57, Qt::AlignCenter},
    };
}

// Columns 3 to 5 are sale price, purchase price and stock in drugColumns' order, so reordering the
// columns means moving these bounds.
bool isNumberColumn(int column)
{
    return column >= 3 && column <= 5;
}

// The first unit member of a drug (fewest pieces first, the newest of
// equal ones first) gives the unit prices of a drug without its own.
QString firstUnitMember(const char *column, int decimals)
{
    // The subquery refers to A.DRUGCODE, so it only works inside a statement whose goods table is
    // aliased A; firstUnitMember("CD_IN_UNIT", 1) rounds that column to one decimal.
    return QStringLiteral("(SELECT TOP 1 ROUND(U.%1, %2) FROM RT_DRUG..CD_ITEM_UNIT_MEMBER AS U "
                          "WHERE U.DRUGCODE = A.DRUGCODE ORDER BY U.CD_NM_UNIT ASC, U.SN DESC)")
        .arg(QLatin1String(column))
        .arg(decimals);
}

} // namespace

QString Tfrm_FindDrug::searchStatement()
{
    // COST is A.PRICE when positive, otherwise the first unit member's CD_IN_UNIT. For
    // GOODSSELCODE 'B', PRICE is A.SALEPRICE when positive, otherwise the unit's CD_MY_UNIT. For
    // other drugs, PRICE is the latest CD_GOODS_PRICE row changed on or before :today. Drugs with
    // a non-empty NEWDRUGCODE are left out. :pattern and :today must be bound before the statement
    // is opened.
    return QStringLiteral(" SELECT A.GOODSNAME, A.SPLNAME, A.DRUGCODE, "
                          " ROUND(C.IM_QT_SALE_DEBIT, 4) AS SUBSUM, "
                          " CASE WHEN A.PRICE > 0 THEN ROUND(A.PRICE, 2) ELSE ")
           + firstUnitMember("CD_IN_UNIT", 1)
           + QStringLiteral(" END AS COST, "
                            " CASE WHEN A.GOODSSELCODE = 'B' THEN "
                            "   CASE WHEN A.SALEPRICE > 0 THEN ROUND(A.SALEPRICE, 2) ELSE ")
           + firstUnitMember("CD_MY_UNIT", 1)
           + QStringLiteral(
               " END "
               " ELSE (SELECT TOP 1 P.ISPRICE FROM RT_DRUG..CD_GOODS_PRICE AS P "
               "        WHERE P.DRUGCODE = A.DRUGCODE AND P.CHANGE_DATE <= :today "
               "        ORDER BY P.CHANGE_DATE DESC) END AS PRICE, "
               " CASE B.ISREQ WHEN '0' THEN '원료약' WHEN '1' THEN '급여' WHEN '2' THEN '비급여' "
               "   WHEN '3' THEN '신설' WHEN '4' THEN '삭제' WHEN '5' THEN '생산' WHEN '6' THEN '미생산' "
               "   WHEN '7' THEN '급여정지' WHEN '8' THEN '전액본인' WHEN '9' THEN '100/100' "
               "   WHEN 'Z' THEN '산정불가' ELSE NULL END AS GUBUN "
               " FROM RT_DRUG..CD_GOODS AS A "
               " LEFT JOIN RT_DRUG..CD_ETCGOODS AS B ON A.DRUGCODE = B.DRUGCODE "
               " LEFT JOIN RT_DRUG..IM_TOTAL AS C ON A.DRUGCODE = C.DRUGCODE "
               " WHERE A.GOODSNAME LIKE :pattern AND (B.NEWDRUGCODE = '' OR B.NEWDRUGCODE IS NULL) "
               " ORDER BY GOODSNAME ");
}

Tfrm_FindDrug::Tfrm_FindDrug(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_FindDrug"));
    setWindowTitle(QStringLiteral("약품검색"));
    setSizeGripEnabled(true);
    resize(kClientWidth, kClientHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt1->setFixedHeight(21);
    // The search field only shows the searched text and never takes focus, so keys go to the grid.
    edt1->setReadOnly(true);
    edt1->setFocusPolicy(Qt::NoFocus);
    edt1->setAccessibleName(QStringLiteral("검색어"));
    layout->addWidget(edt1);

    rldbgrd1 = new DataGrid(this);
    rldbgrd1->setObjectName(QStringLiteral("rldbgrd1"));
    rldbgrd1->setAccessibleName(QStringLiteral("약품검색"));
    // Where the form's face is missing, the Korean face the program ships with.
    QFont gridFont;
    gridFont.setFamilies({QStringLiteral("굴림"), QStringLiteral("NanumGothic")});
    gridFont.setPixelSize(15);
    rldbgrd1->setFont(gridFont);
    // A minimum section size of 1 keeps the 20-pixel default row height from being raised to the
    // style's minimum.
    rldbgrd1->verticalHeader()->setMinimumSectionSize(1);
    rldbgrd1->verticalHeader()->setDefaultSectionSize(20);
    rldbgrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    rldbgrd1->setSelectionMode(QAbstractItemView::SingleSelection);
    // With fixed, unclickable headers, the rows stay in the statement's GOODSNAME order.
    rldbgrd1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    rldbgrd1->horizontalHeader()->setSectionsClickable(false);
    rldbgrd1->horizontalHeader()->setSortIndicatorShown(false);
    QPalette look = rldbgrd1->palette();
    look.setColor(QPalette::Highlight, kSelectionColor);
    look.setColor(QPalette::HighlightedText, Qt::white);
    // The inactive colours match the active ones, so the chosen row keeps its look when the dialog
    // loses focus.
    look.setColor(QPalette::Inactive, QPalette::Highlight, kSelectionColor);
    look.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    rldbgrd1->setPalette(look);
    rldbgrd1->setColumns(drugColumns());
    // The code column is as wide as a nine-character code in the face the
    // grid really has (the designed face draws narrower digits than the
    // ones that stand in for it); the name column gives the difference.
    const int codeWidth = QFontMetrics(gridFont).horizontalAdvance(QStringLiteral("000000000")) + 10;
    // The code column only ever widens, and the name column shrinks by the same amount. For
    // example, if nine zeros measure 75 pixels, codeWidth is 85, extra is 6, and the name column
    // goes from 228 to 222, so the total width is unchanged.
    if (codeWidth > rldbgrd1->columnWidth(1)) {
        const int extra = codeWidth - rldbgrd1->columnWidth(1);
        rldbgrd1->setColumnWidth(1, codeWidth);
        rldbgrd1->setColumnWidth(0, rldbgrd1->columnWidth(0) - extra);
    }
    rldbgrd1->installEventFilter(this);
    // Double-clicks arrive at the viewport rather than the grid widget, so both need the filter.
    rldbgrd1->viewport()->installEventFilter(this);
    layout->addWidget(rldbgrd1);

    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));
    rldbgrd1->setQuery(qry1);

    // Empty cells, such as a missing price, stay blank; the others in columns 3 to 5 are parsed
    // and reformatted with the number picture.
    rldbgrd1->setCellStyler([](int column, int, GridCellStyle &style) {
        if (isNumberColumn(column) && !style.text.isEmpty())
            style.text = FormatFloat(kNumberPicture, NumberStrToFloat(style.text));
    });
}

Tfrm_FindDrug::~Tfrm_FindDrug() = default;

void Tfrm_FindDrug::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events from the window system, such as restoring the window, are skipped, so only the
    // program's own show runs the search.
    if (!event->spontaneous())
        FormShow();
}

void Tfrm_FindDrug::FormShow()
{
    // The connection string is set on every show, before any search opens the query.
    qry1->setConnectionString(DbConnString);
    if (!FSearchText.isEmpty())
        SearchDrugs();
}

void Tfrm_FindDrug::SearchDrugs()
{
    // The code is cleared first, so an empty or failed search leaves no code to return.
    FDrugCode.clear();
    if (FSearchText.isEmpty())
        return;
    edt1->setText(FSearchText);
    // The text is matched anywhere in the name, and a '%' or '_' in the text acts as a LIKE
    // wildcard.
    qry1->bindValue(QStringLiteral("pattern"), QLatin1Char('%') + FSearchText + QLatin1Char('%'));
    // Today is given as yyyyMMdd text for the comparison with CHANGE_DATE.
    qry1->bindValue(QStringLiteral("today"), Clock::today().toString(QStringLiteral("yyyyMMdd")));
    if (QueryOpen(qry1, searchStatement()))
        rldbgrd1->setFocus();
}

void Tfrm_FindDrug::rldbgrd1DblClick()
{
    // The check runs on any double-click on the viewport, even below the last row; with no rows
    // the dialog closes without a code, otherwise the current record is taken.
    if (!qry1->isActive() || qry1->recordCount() == 0) {
        reject();
        return;
    }
    FDrugCode = qry1->fieldByName(QStringLiteral("DRUGCODE")).asString();
    accept();
}

bool Tfrm_FindDrug::rldbgrd1KeyDown(int Key)
{
    // Enter is consumed even when there are no rows, so the grid never handles it itself.
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        if (qry1->isActive() && qry1->recordCount() > 0)
            rldbgrd1DblClick();
        return true;
    }
    if (Key == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Other keys, such as the arrows, go on to the grid to move the current row.
    return false;
}

bool Tfrm_FindDrug::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the grid from also handling the key.
    if (watched == rldbgrd1 && event->type() == QEvent::KeyPress) {
        if (rldbgrd1KeyDown(static_cast<QKeyEvent *>(event)->key()))
            return true;
    } else if (watched == rldbgrd1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        rldbgrd1DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString FormOpen_FindDrug(const QPoint &Origin, const QString &Text)
{
    Tfrm_FindDrug dialog;
    // An origin of (0, 0) means centring on the primary screen, so a caller cannot place the
    // dialog exactly at the screen's top-left corner.
    if (Origin.x() != 0 || Origin.y() != 0) {
        dialog.move(Origin);
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect place = dialog.frameGeometry();
        place.moveCenter(screen->geometry().center());
        dialog.move(place.topLeft());
    }
    // The text is trimmed, and an empty result skips the search in FormShow, leaving an empty
    // list.
    dialog.FSearchText = Text.trimmed();
    // The dialog is accepted only in rldbgrd1DblClick after FDrugCode has been set, so any other
    // close returns an empty code.
    if (execDialog(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.FDrugCode;
}
