/*
 * Runs the customer search as a modal dialog. FormOpen_FindCustomer builds a new dialog at a
 * screen point with the starting text; the first show binds the grid to qry1, sets the connection
 * and searches at once. SearchCustomers binds a contains pattern of the text to the CustomerNotes
 * statement and moves the focus to the grid when the query opens. An event filter on the edit, the
 * grid and the grid's viewport turns Enter, Escape and double clicks into search, choose and
 * cancel, and chooseCurrentRow stores the current row's code before accepting.
 */
#include "panels/frm_FindCustomer.h"

#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/host/CustomerNotes.h"
#include "core/ui/DialogPresenter.h"
#include "core/ui/SnapWindow.h"
#include "core/widgets/DataGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

QPointer<Tfrm_FindCustomer> frm_FindCustomer;

namespace {

QList<DataGridColumn> searchColumns()
{
    const Qt::Alignment centre = Qt::AlignCenter;
    return {
        {QStringLiteral("PANAME"), QStringLiteral("성명"), QStringLiteral("PANAME"), 78, centre},
        {QStringLiteral("PANUM_CRYPT"), QStringLiteral("주민등록번호"), QStringLiteral("PANUM_CRYPT"), 138,
         centre},
        {QStringLiteral("INSNAME"), QStringLiteral("피보험자"), QStringLiteral("INSNAME"), 83, centre},
        {QStringLiteral("INDATE"), QStringLiteral("최근내방일"), QStringLiteral("INDATE"), 98, centre},
    };
}

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

Tfrm_FindCustomer::Tfrm_FindCustomer(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frm_FindCustomer"));
    setWindowTitle(QStringLiteral("고객검색"));
    setFixedSize(420, 213);
    createControls();
}

Tfrm_FindCustomer::~Tfrm_FindCustomer() = default;

void Tfrm_FindCustomer::createControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    edt1 = new QLineEdit(this);
    edt1->setObjectName(QStringLiteral("edt1"));
    edt1->setAccessibleName(QStringLiteral("고객명"));
    edt1->installEventFilter(this);
    layout->addWidget(edt1);

    rldbgrd1 = new DataGrid(this);
    rldbgrd1->setObjectName(QStringLiteral("rldbgrd1"));
    rldbgrd1->setAccessibleName(QStringLiteral("고객 목록"));
    rldbgrd1->setSelectionBehavior(QAbstractItemView::SelectRows);
    rldbgrd1->setSelectionMode(QAbstractItemView::SingleSelection);
    rldbgrd1->horizontalHeader()->setFixedHeight(21);
    rldbgrd1->verticalHeader()->setDefaultSectionSize(18);
    rldbgrd1->setColumns(searchColumns());
    rldbgrd1->installEventFilter(this);
    rldbgrd1->viewport()->installEventFilter(this);
    layout->addWidget(rldbgrd1, 1);

    qry1 = new AdoQuery(this);
    qry1->setObjectName(QStringLiteral("qry1"));
}

void Tfrm_FindCustomer::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show that does not come from the window system runs FormShow, so the grid and
    // query are wired once and later shows do not search again.
    if (!event->spontaneous() && FFirstShow) {
        FFirstShow = false;
        FormShow();
    }
}

void Tfrm_FindCustomer::FormShow()
{
    ApplyControlStyleToComponents(this);
    // The grid is bound to qry1 before the search, so rows appear as soon as the query opens.
    rldbgrd1->setQuery(qry1);
    qry1->setConnectionString(DbConnString);
    SearchCustomers();
}

void Tfrm_FindCustomer::SearchCustomers()
{
    // The code is cleared at every search, so no earlier choice outlives a new search; an empty
    // text returns with the grid left as it was.
    FCusCode.clear();
    if (FSearchText.isEmpty())
        return;
    edt1->setText(FSearchText);
    qry1->clearBindings();
    qry1->bindValue(CustomerNotes::patternParameter(), CustomerNotes::containsPattern(FSearchText));
    // The focus moves to the grid only when QueryOpen succeeds, so Enter can then choose at once.
    if (QueryOpen(qry1, CustomerNotes::findCustomers()))
        rldbgrd1->setFocus();
}

void Tfrm_FindCustomer::chooseCurrentRow()
{
    // With no rows, choosing cancels instead of reading a field of no record.
    if (qry1->recordCount() == 0) {
        reject();
        return;
    }
    FCusCode = qry1->fieldByName(QStringLiteral("CUSCODE")).asString();
    accept();
}

bool Tfrm_FindCustomer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (watched == edt1 && isEnter(key)) {
            FSearchText = edt1->text();
            SearchCustomers();
            return true;
        }
        if (watched == rldbgrd1 && isEnter(key)) {
            // Enter on an empty grid is consumed without closing, while a double click on an empty
            // grid reaches chooseCurrentRow and cancels.
            if (qry1->recordCount() > 0)
                chooseCurrentRow();
            return true;
        }
        if ((watched == edt1 || watched == rldbgrd1) && key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    // Mouse double clicks arrive at the grid's viewport, not the grid itself, so the viewport has
    // its own filter.
    if (watched == rldbgrd1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        chooseCurrentRow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

QString FormOpen_FindCustomer(int Left, int Top, const QString &Name)
{
    // Deleting through the QPointer does nothing when there is no earlier dialog.
    delete frm_FindCustomer.data();
    frm_FindCustomer = new Tfrm_FindCustomer(MainBarWindow.data());
    frm_FindCustomer->move(Left, Top);
    frm_FindCustomer->setSearchText(Name);
    // The result is read through a QPointer, so a dialog destroyed during execDialog yields an
    // empty code instead of a read of a deleted object.
    const QPointer<Tfrm_FindCustomer> dialog = frm_FindCustomer;
    const int result = execDialog(dialog);
    if (!dialog || result != QDialog::Accepted)
        return QString();
    return dialog->cusCode();
}
