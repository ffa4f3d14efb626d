/*
 * Builds and runs the approval history panel: a period row with search and cancel buttons,
 * customer, kind and place filters, an approval list whose caption shows the row count and sum,
 * and a cancellation list below. Every refresh binds the period (and the chosen customer) into
 * three queries, one per list plus a sum, built from shared SQL fragments in the anonymous
 * namespace. A click on an approval row stores its keys in FPreSerial, FInDate, FCusCode and
 * FPaName. The cancel button passes those keys to the cancellation dialog. Each refresh clears the
 * stored keys, so the user must click a row again before cancelling.
 */
#include "payment/Unit_Approval.h"

#include "core/FormatFloat.h"
#include "core/Unit_Common.h"
#include "core/Unit_MsgBox.h"
#include "core/db/AdoQuery.h"
#include "core/platform/Clock.h"
#include "core/platform/Tag.h"
#include "core/ui/UserWait.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/Panel.h"
#include "core/widgets/WordingPicture.h"
#include "panels/PeriodControls.h"
#include "panels/frm_FindCustomer.h"
#include "payment/PaymentControls.h"
#include "payment/Unit_ApprCancel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>

// A QPointer, so it turns null by itself once the panel is deleted; RefreshShownApprovals relies
// on this.
QPointer<Tfrm_Approval> frm_Approval;

namespace {

// The caption's trailing space is cut by RefreshApprovals before it appends the count and sum.
const QString kTitle = QStringLiteral(" 카드/현금 승인 내역 ");

// The LEFT JOIN keeps payment rows with no active customer record; their PANAME and PANUM come
// back NULL.
const QString kFrom = QStringLiteral(" FROM RT_PRES..CD_SUNAB AS A "
                                     " LEFT JOIN RT_BASE..CD_PERSON AS B ON A.CUSCODE = B.CUSCODE AND B.CUSACT = '1' ");
// Only the first eight characters of INDATE are compared with the bound :d1 and :d2.
const QString kPeriod = QStringLiteral(" WHERE (LEFT(A.INDATE, 8) BETWEEN :d1 AND :d2) ");
// Cancellation rows use the codes '5' to '8' instead; cancelStatement filters on those.
const QString kApprovalKinds = QStringLiteral(" AND (A.APPR_GUBUN IN ('1', '2', '3', '4', '9', 'A')) ");
const QString kListed = QStringLiteral(" AND (A.nAPPROVAL_NUM <> '' OR A.pAPPROVAL_NUM <> '') "
                                       " AND (A.nAUDATE <> '' OR A.pAUDATE <> '') "
                                       " AND (A.DAERISUNAB = '1') ");
// Added only when a customer filter applies; bindCommon binds :cuscode under the same condition.
const QString kCustomer = QStringLiteral(" AND A.CUSCODE = :cuscode ");

// Splits the leading eight characters into three slash-joined parts, e.g. 'AAAABBCC' becomes
// 'AAAA/BB/CC'.
const QString kDated = QStringLiteral("SUBSTRING(%1,1,4)+'/'+SUBSTRING(%1,5,2)+'/'+SUBSTRING(%1,7,2)");

QString dated(const QString &column)
{
    return kDated.arg(column);
}

// The four captions match cbb2's items 1 to 4; any other position code yields NULL.
const QString kPosition = QStringLiteral(
    " CASE A.APPR_POSITION WHEN '1' THEN '처방조제' WHEN '2' THEN '직접조제' "
    " WHEN '3' THEN '약품판매' WHEN '4' THEN '단독승인' ELSE NULL END AS ISGUBUN ");

// The amount a listed approval row shows: its card part when it has a card
// approval number, else its cash-receipt part.
QString approvalMoney()
{
    // Both numbers are compared after RTRIM, so a number made only of spaces counts as empty; a
    // NULL result is skipped by SUM.
    return QStringLiteral(" CASE WHEN RTRIM(A.pAPPROVAL_NUM) <> '' THEN A.ETC_CARD + A.OTC_CARD "
                          "      WHEN RTRIM(A.nAPPROVAL_NUM) <> '' THEN A.ETC_CASH + A.OTC_CASH "
                          "      ELSE NULL END ");
}

// place is cbb2's index: 1 to 4 match APPR_POSITION directly (2 gives " AND ( A.APPR_POSITION =
// '2' ) "), while 0 or any other value adds no position filter; rows whose six amounts sum to zero
// are always left out.
QString placeCondition(int place)
{
    const QString amounts =
        QStringLiteral(" AND A.ETC_CARD + A.ETC_CASH + A.ETC_PAPER + A.OTC_CARD + A.OTC_CASH + A.OTC_PAPER > 0 ");
    if (place >= 1 && place <= 4)
        return QStringLiteral(" AND ( A.APPR_POSITION = '%1' ) ").arg(place) + amounts;
    return amounts;
}

// kind is cbb1's index: 0 keeps both kinds, 1 needs a cash part, 2 a card part; a row with both
// parts passes either filter.
QString kindCondition(int kind, bool withCustomer)
{
    QString condition;
    if (kind == 1)
        condition = QStringLiteral(" AND A.ETC_CASH + A.OTC_CASH > 0 ");
    else if (kind == 2)
        condition = QStringLiteral(" AND A.ETC_CARD + A.OTC_CARD > 0 ");
    if (withCustomer)
        condition += kCustomer;
    return condition;
}

// The approval list's select list and conditions, without an order.
QString approvalRows(int kind, int place, bool withCustomer)
{
    // INDATE is re-selected in its slashed form under its own name, so the grid and a sort on
    // INDATE use the formatted text, which sorts in the same order as the raw date part.
    return QStringLiteral(" SELECT A.PRESERIAL, A.CUSCODE, A.DAY_SERIAL, B.PANAME, ")
           + dated(QStringLiteral("A.INDATE")) + QStringLiteral(" AS INDATE, ")
           + QStringLiteral(
               " A.pAUDATE, A.pTRACKDATA, A.APPR_GUBUN, A.ETC_CARD, A.OTC_CARD, A.nAUDATE, A.nCHKNOGBN, "
               " A.ETC_CASH, A.OTC_CASH, A.DaeRiSunab, A.AUTOGUBUN, A.nCANCEL_NUM, A.nCHK_GUBUN, "
               " A.nCASHINMODE, A.APPR_POSITION, "
               " RTRIM(A.pAPPROVAL_NUM) AS pAPPROVAL_NUM, RTRIM(A.nAPPROVAL_NUM) AS nAPPROVAL_NUM, "
               " LEFT(B.PANUM, 6) AS PANUM, "
               " CASE WHEN RTRIM(A.pAPPROVAL_NUM) <> '' THEN '카드결제' "
               "      WHEN RTRIM(A.nAPPROVAL_NUM) <> '' THEN "
               "           CASE WHEN A.AUTOGUBUN = '1' THEN '자진발급' ELSE '현금영수증' END "
               "      ELSE NULL END AS GUBUN, ")
           + QStringLiteral(" CASE WHEN RTRIM(A.pAPPROVAL_NUM) <> '' THEN ") + dated(QStringLiteral("A.pAUDATE"))
           + QStringLiteral("      WHEN RTRIM(A.nAPPROVAL_NUM) <> '' THEN ") + dated(QStringLiteral("A.nAUDATE"))
           + QStringLiteral("      ELSE '' END AS AUDATE, ") + approvalMoney()
           + QStringLiteral(
               " AS APPROVAL_MONEY, "
               " A.PTRADEAMT + A.NSUPAMT AS AMT, A.PTAXAMT + A.NVATAMT AS TAX, "
               " CASE WHEN RTRIM(A.pAPPROVAL_NUM) <> '' THEN RTRIM(A.pAPPROVAL_NUM) ELSE RTRIM(A.nAPPROVAL_NUM) END "
               "      AS APPROVAL_NUM, "
               " CASE A.pCHK_GUBUN WHEN 'KT' THEN 'KT' WHEN 'SMT' THEN 'SMARTO' WHEN 'KIC' THEN 'KICC' "
               "      WHEN 'KSS' THEN 'KIS정보' WHEN 'NIC' THEN '나이스' WHEN 'TASA' THEN '타사카드' "
               "      ELSE '' END AS CARDINNAME, "
               " CASE A.nCHK_GUBUN WHEN 'KT' THEN 'KT' WHEN 'KTJ' THEN '자진발급' WHEN 'KCJ' THEN '자진발급' "
               "      WHEN 'SMT' THEN 'SMARTO' WHEN 'KIC' THEN 'KICC' WHEN 'KSS' THEN 'KIS정보' "
               "      WHEN 'NIC' THEN '나이스' WHEN 'TASA' THEN '타사현금' ELSE '' END AS CASHINNAME, ")
           + kPosition + kFrom + kPeriod + kApprovalKinds + kListed + kindCondition(kind, withCustomer)
           + placeCondition(place);
}

// The columns a title click may sort by.
const QStringList kSortable = {QStringLiteral("INDATE"),         QStringLiteral("PANAME"),
                               QStringLiteral("PANUM"),          QStringLiteral("APPROVAL_MONEY"),
                               QStringLiteral("GUBUN"),          QStringLiteral("APPROVAL_NUM"),
                               QStringLiteral("ISGUBUN")};

// Only "<sortable column> ASC|DESC" reaches a statement.
QString checkedOrder(const QString &order)
{
    // simplified() collapses spaces, so the " DESC " a title click sends splits into two words.
    // The result is rebuilt from the checked words, so nothing else from the input is used:
    // "paname desc" gives "PANAME DESC", while "PANAME" alone or "PANAME ASC;" gives an empty
    // string.
    const QStringList words = order.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() != 2 || !kSortable.contains(words.at(0).toUpper()))
        return QString();
    const QString direction = words.at(1).toUpper();
    if (direction != QLatin1String("ASC") && direction != QLatin1String("DESC"))
        return QString();
    return words.at(0).toUpper() + QLatin1Char(' ') + direction;
}

// approvals picks the upper list's captions and a wider date column. Column 1 has no name, so
// rldbgrd1ColumnTitleClick ignores clicks on its title.
QList<DataGridColumn> gridColumns(bool approvals)
{
    const Qt::Alignment centre = Qt::AlignCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const auto pick = [approvals](const char *a, const char *c) {
        return QString::fromUtf8(approvals ? a : c);
    };
    return {
        {QStringLiteral("INDATE"), QStringLiteral("조제(판매)일자"), QStringLiteral("INDATE"), approvals ? 93 : 88, centre},
        {QString(), pick("승인일자", "취소일자"), QStringLiteral("AUDATE"), 64, centre},
        {QStringLiteral("PANAME"), QStringLiteral("성명"), QStringLiteral("PANAME"), 70, centre},
        {QStringLiteral("PANUM"), QStringLiteral("주민번호"), QStringLiteral("PANUM"), 65, centre},
        {QStringLiteral("APPROVAL_MONEY"), pick("승인금액", "취소금액"), QStringLiteral("APPROVAL_MONEY"), 64, right},
        {QStringLiteral("GUBUN"), pick("승인구분", "취소구분"), QStringLiteral("GUBUN"), 64, centre},
        {QStringLiteral("APPROVAL_NUM"), pick("승인번호", "취소번호"), QStringLiteral("APPROVAL_NUM"), 64, centre},
        {QStringLiteral("ISGUBUN"), QStringLiteral("거래구분"), QStringLiteral("ISGUBUN"), 64, centre},
    };
}

DataGrid *listGrid(QWidget *parent, const char *name, int tag, const QString &wording, bool approvals)
{
    DataGrid *grid = makeListGrid(parent, name, tag, wording, gridColumns(approvals));
    // Column 3 carries PANUM and stays hidden.
    grid->setColumnHidden(3, true);
    // Column 4 is APPROVAL_MONEY: "12500" is drawn as "12,500" plus three padding spaces; an empty
    // (NULL) cell stays empty.
    grid->setCellStyler([](int column, int, GridCellStyle &style) {
        if (column == 4 && !style.text.isEmpty())
            style.text = FormatFloat(QStringLiteral("#,##0"), NumberStrToFloat(style.text)) + QStringLiteral("   ");
    });
    return grid;
}

GlowButton *pictureButton(QWidget *parent, const char *name, const QString &wording, const QSize &size)
{
    auto *button = new GlowButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    setWordingPictures(button, wording, 13);
    return button;
}

// Index 0 is selected first; for both filters index 0 means no restriction.
QComboBox *dropDown(QWidget *parent, const char *name, const QString &wording, const QStringList &items)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccessibleName(wording);
    box->addItems(items);
    box->setCurrentIndex(0);
    return box;
}

} // namespace

// The order is checked again here, so only a sortable column with ASC or DESC can reach the
// statement; anything else falls back to the newest serial first.
QString Tfrm_Approval::approvalStatement(int kind, int place, bool withCustomer, const QString &order)
{
    const QString checked = checkedOrder(order);
    return approvalRows(kind, place, withCustomer)
           + (checked.isEmpty() ? QStringLiteral(" ORDER BY PRESERIAL DESC ") : QStringLiteral(" ORDER BY ") + checked);
}

// The sum of exactly the rows the list shows: a combined payment's parts and
// rows without a number or a date are not listed and so not counted.
QString Tfrm_Approval::sumStatement(int kind, int place, bool withCustomer)
{
    // Returns one row; SUM gives NULL when nothing matches, so RefreshApprovals runs this only
    // after the list has rows.
    return QStringLiteral(" SELECT SUM(") + approvalMoney() + QStringLiteral(") AS APPROVAL_MONEY ") + kFrom + kPeriod
           + kApprovalKinds + kListed + kindCondition(kind, withCustomer) + placeCondition(place);
}

// Kind is not applied to cancellations; the shown amount is the two PAPER columns. A card cancel
// number takes precedence over a cash one for the number, the caption and the date. placeCondition
// still drops rows whose amounts sum to zero.
QString Tfrm_Approval::cancelStatement(int place, bool withCustomer)
{
    return QStringLiteral(" SELECT A.PRESERIAL, B.PANAME, ") + dated(QStringLiteral("A.INDATE"))
           + QStringLiteral(" AS INDATE, LEFT(B.PANUM, 6) AS PANUM, "
                            " CASE WHEN RTRIM(A.pCANCEL_NUM) <> '' THEN RTRIM(A.pCANCEL_NUM) "
                            "      WHEN RTRIM(A.nCANCEL_NUM) <> '' THEN RTRIM(A.nCANCEL_NUM) ELSE '' END AS APPROVAL_NUM, ")
           + kPosition
           + QStringLiteral(", CASE WHEN RTRIM(A.pCANCEL_NUM) <> '' THEN '카드결제' "
                            "      WHEN RTRIM(A.nCANCEL_NUM) <> '' THEN "
                            "           CASE WHEN A.AUTOGUBUN = '1' THEN '자진발급' ELSE '현금영수증' END "
                            "      ELSE NULL END AS GUBUN, "
                            " CASE WHEN RTRIM(A.pCANCEL_NUM) <> '' THEN ")
           + dated(QStringLiteral("A.pAUDATE")) + QStringLiteral(" WHEN RTRIM(A.nCANCEL_NUM) <> '' THEN ")
           + dated(QStringLiteral("A.nAUDATE"))
           + QStringLiteral(" ELSE '' END AS AUDATE, A.ETC_PAPER + A.OTC_PAPER AS APPROVAL_MONEY ") + kFrom + kPeriod
           + QStringLiteral(" AND (A.APPR_GUBUN IN ('5', '6', '7', '8')) "
                            " AND (A.nCANCEL_NUM <> '' OR A.pCANCEL_NUM <> '') "
                            " AND (A.nAUDATE <> '' OR A.pAUDATE <> '') ")
           + (withCustomer ? kCustomer : QString()) + placeCondition(place) + QStringLiteral(" ORDER BY PRESERIAL DESC ");
}

Tfrm_Approval::Tfrm_Approval()
    : DockedPanel(QStringLiteral("frm_Approval"))
{
    setWindowTitle(QStringLiteral("승인내역"));
    createControls();
}

Tfrm_Approval::~Tfrm_Approval() = default;

// Builds the widgets, creates the three queries and wires the signals; it runs once, from the
// constructor.
void Tfrm_Approval::createControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *client = new Panel(this);
    client->setObjectName(QStringLiteral("pnl1"));
    client->setColor(Qt::white);
    outer->addWidget(client);
    auto *clientFill = new QVBoxLayout(client);
    clientFill->setContentsMargins(2, 2, 2, 2);

    advspltr1 = new QSplitter(Qt::Vertical, client);
    advspltr1->setObjectName(QStringLiteral("advspltr1"));
    advspltr1->setHandleWidth(3);
    advspltr1->setChildrenCollapsible(false);
    clientFill->addWidget(advspltr1);

    grp1 = new QGroupBox(kTitle, advspltr1);
    grp1->setObjectName(QStringLiteral("grp1"));
    setComponentTag(grp1, 9);
    grp1->setCursor(Qt::SizeAllCursor);
    auto *upper = new QVBoxLayout(grp1);
    upper->setContentsMargins(4, 4, 4, 4);
    upper->setSpacing(3);

    // The period, the search and the cancel.
    pnl2 = makeToolRow(grp1, "pnl2", 24);
    const PeriodRow period = makePeriodRow(pnl2, "lbl27", QStringLiteral("조회기간 시작"),
                                           QStringLiteral("조회기간 끝"), QSize(104, 22));
    dtp1 = period.from;
    lbl27 = period.tilde;
    lbl27->setAccessibleName(lbl27->text());
    dtp2 = period.to;
    btn2 = period.search;
    // The row's caption before the period, the cancel after the search.
    lbl26 = new QLabel(QStringLiteral(" - 조회기간"), pnl2);
    lbl26->setObjectName(QStringLiteral("lbl26"));
    lbl26->setAccessibleName(lbl26->text());
    btn1 = pictureButton(pnl2, "btn1", QStringLiteral("승인취소"), QSize(85, 24));
    // The cancel stands out from the search: bold, on light red.
    QFont bold = btn1->font();
    bold.setBold(true);
    btn1->setFont(bold);
    PaymentControls::setButtonLook(btn1, PaymentControls::ButtonKind::Cancel);
    // The period row's own layout is reused so the caption goes before the period and the cancel
    // button right after the search.
    auto *periodRow = static_cast<QHBoxLayout *>(pnl2->layout());
    periodRow->insertWidget(0, lbl26);
    periodRow->insertWidget(periodRow->indexOf(btn2) + 1, btn1);
    upper->addWidget(pnl2);

    // The filters: customer, kind and place.
    auto *filters = makeToolRow(grp1, "pnl3", 24);
    auto *filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->setSpacing(3);
    chk1 = new QCheckBox(QStringLiteral("고객명"), filters);
    chk1->setObjectName(QStringLiteral("chk1"));
    chk1->setAccessibleName(chk1->text());
    edt2 = new QLineEdit(filters);
    edt2->setObjectName(QStringLiteral("edt2"));
    edt2->setAccessibleName(QStringLiteral("고객명"));
    edt2->setFixedWidth(90);
    btn3 = pictureButton(filters, "btn3", QStringLiteral("고객검색"), QSize(60, 24));
    cbb1 = dropDown(filters, "cbb1", QStringLiteral("결제구분"),
                    {QStringLiteral("현금+카드"), QStringLiteral("현금영수증"), QStringLiteral("카드결제")});
    cbb2 = dropDown(filters, "cbb2", QStringLiteral("거래구분"),
                    {QStringLiteral("전체"), QStringLiteral("처방조제"), QStringLiteral("직접조제"),
                     QStringLiteral("약품판매"), QStringLiteral("단독승인")});
    // Added left to right in this order, then a stretch pushes them to the left.
    for (QWidget *w : std::initializer_list<QWidget *>{chk1, edt2, btn3, cbb1, cbb2})
        filterRow->addWidget(w);
    filterRow->addStretch();
    upper->addWidget(filters);

    rldbgrd1 = listGrid(grp1, "rldbgrd1", 100, QStringLiteral("승인내역"), true);
    upper->addWidget(rldbgrd1);

    grp2 = new QGroupBox(QStringLiteral(" 취소 내역 "), advspltr1);
    grp2->setObjectName(QStringLiteral("grp2"));
    auto *lower = new QVBoxLayout(grp2);
    lower->setContentsMargins(4, 4, 4, 4);
    rldbgrd2 = listGrid(grp2, "rldbgrd2", 101, QStringLiteral("취소내역"), false);
    lower->addWidget(rldbgrd2);
    // When the panel is resized, the approval list takes the extra height and the cancellation
    // list keeps its size.
    advspltr1->setStretchFactor(0, 1);
    advspltr1->setStretchFactor(1, 0);
    advspltr1->setSizes({413, 192});

    // sqlAppr_Num feeds the approval grid, sqlCancel_Num the cancellation grid, and qry1 only the
    // caption's sum.
    sqlAppr_Num = new AdoQuery(this);
    sqlAppr_Num->setObjectName(QStringLiteral("sqlAppr_Num"));
    sqlCancel_Num = new AdoQuery(this);
    sqlCancel_Num->setObjectName(QStringLiteral("sqlCancel_Num"));
    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));
    rldbgrd1->setQuery(sqlAppr_Num);
    rldbgrd2->setQuery(sqlCancel_Num);

    connect(btn2, &QAbstractButton::clicked, this, &Tfrm_Approval::btn2Click);
    connect(btn1, &QAbstractButton::clicked, this, &Tfrm_Approval::btn1Click);
    connect(btn3, &QAbstractButton::clicked, this, &Tfrm_Approval::btn3Click);
    connect(chk1, &QAbstractButton::clicked, this, &Tfrm_Approval::chk1Click);
    // activated fires on a user choice, not on setCurrentIndex. Each choice rebuilds the lists
    // without a sort order.
    connect(cbb1, qOverload<int>(&QComboBox::activated), this, [this] { RefreshApprovals(QString(), QString()); });
    connect(cbb2, qOverload<int>(&QComboBox::activated), this, [this] { RefreshApprovals(QString(), QString()); });
    // RememberSelection reads the approval query's current row, which the click has moved to.
    connect(rldbgrd1, &QAbstractItemView::clicked, this, &Tfrm_Approval::RememberSelection);
    connect(rldbgrd2, &QAbstractItemView::clicked, this, &Tfrm_Approval::RememberSelection);
    // The grid is passed along so the toggle reads and sets the sort mark on the clicked grid.
    connect(rldbgrd1, &DataGrid::titleClicked, this, [this](int c) { rldbgrd1ColumnTitleClick(rldbgrd1, c); });
    connect(rldbgrd2, &DataGrid::titleClicked, this, [this](int c) { rldbgrd1ColumnTitleClick(rldbgrd2, c); });
    // Enter in these fields is handled in eventFilter.
    dtp1->installEventFilter(this);
    dtp2->installEventFilter(this);
    edt2->installEventFilter(this);

    resize(534, 605);
}

void Tfrm_Approval::FormFirstShow()
{
    // Both ends start at today, so the first search covers a single day.
    const QDate today = Clock::today();
    dtp1->setDate(today);
    dtp2->setDate(today);
    // The dates are painted; a wait, under which the list's poll rebuilds
    // nothing.
    const UserWait painting;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Old bindings are cleared first so a :cuscode from a previous customer search does not carry over
// into a statement without that parameter.
void Tfrm_Approval::bindCommon(AdoQuery *query, bool withCustomer) const
{
    query->clearBindings();
    bindPeriod(query, dtp1->date(), dtp2->date());
    if (withCustomer)
        query->bindValue(QStringLiteral("cuscode"), m_cusCode);
}

void Tfrm_Approval::RefreshApprovals(const QString &Order, const QString &CusCode)
{
    // The bare caption shows until the new count and sum are known.
    grp1->setTitle(kTitle);
    {
        // The caption without its count shows while the statements run; a
        // wait, under which the list's poll rebuilds nothing (the refresh
        // also runs at the end of an approval, inside its payment step).
        const UserWait painting;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // The row clicked before may be gone from the new list: the cancel asks
    // for a new click.
    forgetRow();

    // With chk1 ticked and an empty CusCode, the previous customer is kept. Unticked, the customer
    // is dropped. Ticked with no customer ever chosen, no customer filter applies.
    if (!CusCode.isEmpty())
        m_cusCode = CusCode;
    if (!chk1->isChecked())
        m_cusCode.clear();
    const bool withCustomer = chk1->isChecked() && !m_cusCode.isEmpty();
    const int kind = cbb1->currentIndex();
    const int place = cbb2->currentIndex();

    // An empty or rejected order clears every sort mark, matching the default serial order.
    const QString order = checkedOrder(Order);
    if (order.isEmpty()) {
        for (int c = 0; c < rldbgrd1->columns().size(); ++c)
            rldbgrd1->setSortMark(c, DataGrid::SortMark::None);
    }
    bindCommon(sqlAppr_Num, withCustomer);
    // The caption grows only when the list has rows; an empty list keeps the bare title.
    if (QueryOpen(sqlAppr_Num, approvalStatement(kind, place, withCustomer, order))
        && sqlAppr_Num->recordCount() > 0) {
        // The count and the sum are appended to the caption with its trailing space removed.
        grp1->setTitle(kTitle.left(kTitle.size() - 1) + QStringLiteral(" (")
                       + FormatFloat(QStringLiteral("#,##0.##"), sqlAppr_Num->recordCount()) + QStringLiteral("건) "));
        bindCommon(qry1, withCustomer);
        if (QueryOpen(qry1, sumStatement(kind, place, withCustomer))) {
            const double sum = qry1->fieldByName(QStringLiteral("APPROVAL_MONEY")).asFloat();
            const QString money = FormatFloat(QStringLiteral("#,##0"), sum);
            // An empty formatted sum is shown as "0".
            grp1->setTitle(grp1->title() + QStringLiteral(" 승인금액 : ")
                           + (money.isEmpty() ? QStringLiteral("0") : money) + QStringLiteral(" 원"));
        }
    }

    // The cancellation list loads whatever the approval query returned, using the same period,
    // customer and place.
    bindCommon(sqlCancel_Num, withCustomer);
    QueryOpen(sqlCancel_Num, cancelStatement(place, withCustomer));
    btn2->setFocus();
}

// btn1 keeps its enabled state; with empty keys, btn1Click shows a message instead of opening the
// dialog.
void Tfrm_Approval::forgetRow()
{
    FPreSerial.clear();
    FInDate.clear();
    FCusCode.clear();
    FPaName.clear();
}

void Tfrm_Approval::RememberSelection()
{
    forgetRow();
    btn1->setEnabled(false);
    // The keys stay empty and btn1 stays disabled when the query is closed, empty or past its last
    // row.
    if (!sqlAppr_Num->isActive() || sqlAppr_Num->recordCount() == 0 || sqlAppr_Num->eof())
        return;
    btn1->setEnabled(true);
    FPreSerial = sqlAppr_Num->fieldByName(QStringLiteral("PRESERIAL")).asString();
    // The slashes added by dated() are removed to restore the stored form, e.g. 'AAAA/BB/CC'
    // becomes 'AAAABBCC'.
    FInDate = sqlAppr_Num->fieldByName(QStringLiteral("INDATE")).asString().remove(QLatin1Char('/'));
    FCusCode = sqlAppr_Num->fieldByName(QStringLiteral("CUSCODE")).asString();
    FPaName = sqlAppr_Num->fieldByName(QStringLiteral("PANAME")).asString();
}

void Tfrm_Approval::btn2Click()
{
    // An empty order drops any sort chosen from the titles.
    RefreshApprovals(QString(), QString());
}

void Tfrm_Approval::chk1Click()
{
    // Ticking alone changes nothing; a customer applies only once the customer search has chosen
    // one.
    if (chk1->isChecked())
        return;
    edt2->clear();
    RefreshApprovals(QString(), QString());
}

void Tfrm_Approval::btn3Click()
{
    // chk1 is ticked before the refresh, because RefreshApprovals drops the customer code while
    // chk1 is unticked.
    chk1->setChecked(true);
    // The search opens offset from the panel and starts from the typed name; an empty result means
    // no customer was chosen.
    const QString cusCode = FormOpen_FindCustomer(x() + 100, y() + 50, edt2->text());
    if (!cusCode.isEmpty()) {
        RefreshApprovals(QString(), cusCode);
        return;
    }
    // With no customer chosen, the filter is removed and the lists are rebuilt without one, via
    // chk1Click.
    chk1->setChecked(false);
    chk1Click();
}

void Tfrm_Approval::btn1Click()
{
    // FPaName is not checked; a row without an active customer record has none.
    if (FPreSerial.isEmpty() || FInDate.isEmpty() || FCusCode.isEmpty()) {
        ShowUserMsg(QString(), QStringLiteral("승인정보를 불러오지 못했습니다."), QString(), 3);
        return;
    }
    FormOpen_ApprCancel(pos(), FPreSerial, FInDate, FCusCode, FPaName);
}

void Tfrm_Approval::rldbgrd1ColumnTitleClick(DataGrid *grid, int column)
{
    // An index outside the columns gives an empty name, so the click is ignored, as for the
    // unnamed date column.
    const QString name = grid->columns().value(column).name;
    if (name.isEmpty())
        return;
    for (int c = 0; c < rldbgrd1->columns().size(); ++c) {
        if (c != column)
            rldbgrd1->setSortMark(c, DataGrid::SortMark::None);
    }
    // A column sorted ascending turns descending; an unsorted or descending column turns
    // ascending.
    if (grid->sortMark(column) == DataGrid::SortMark::Ascending) {
        grid->setSortMark(column, DataGrid::SortMark::Descending);
        RefreshApprovals(name + QStringLiteral(" DESC "), QString());
    } else {
        grid->setSortMark(column, DataGrid::SortMark::Ascending);
        RefreshApprovals(name + QStringLiteral(" ASC"), QString());
    }
}

bool Tfrm_Approval::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and the keypad Enter key are both treated as Enter.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && (watched == dtp1 || watched == dtp2)) {
            btn2Click();
            // Returning true consumes the key, so the date edit does not act on it.
            return true;
        }
        // Enter in an empty name field is not consumed and reaches the field as usual.
        if (enter && watched == edt2 && !edt2->text().isEmpty()) {
            btn3Click();
            return true;
        }
    }
    return DockedPanel::eventFilter(watched, event);
}

void FormOpen_Approval()
{
    openDockedPanel(frm_Approval);
}

void RefreshShownApprovals()
{
    // A deleted panel is null through the QPointer, and a hidden panel is skipped.
    if (frm_Approval && frm_Approval->isVisible())
        frm_Approval->RefreshApprovals(QString(), QString());
}
