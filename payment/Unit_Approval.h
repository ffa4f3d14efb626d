#pragma once

#include "panels/DockedPanel.h"

#include <QPointer>

class AdoQuery;
class DataGrid;
class GlowButton;
class Panel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSplitter;

// The approval history: the card approvals and cash receipts the payment
// module recorded for a period of prescription and sale dates, with their
// number and sum in the caption, and below them the cancellations of the
// period. Both lists narrow by customer and by place of payment, the
// approvals also by kind; a clicked approval can be cancelled through the
// cancellation dialog. The panel only reads the database.
class Tfrm_Approval : public DockedPanel
{
    Q_OBJECT

public:
    Tfrm_Approval();
    ~Tfrm_Approval() override;

    // Rebuilds both lists and the caption for the period and the filters.
    // Order: a sortable column's name followed by " ASC" or " DESC", or
    // empty for the newest serial first. CusCode: the customer chosen by the
    // customer search; empty keeps the one chosen last while chk1 is ticked.
    // The remembered row is forgotten (the cancel then asks for a click).
    void RefreshApprovals(const QString &Order, const QString &CusCode);
    // Takes the remembered row from the approval list's current row.
    void RememberSelection();

    void btn2Click();
    void chk1Click();
    void btn3Click();
    void btn1Click();
    void rldbgrd1ColumnTitleClick(DataGrid *grid, int column);

    // The statements; values enter as the bound parameters :d1, :d2 and,
    // with a customer, :cuscode. kind: cbb1's index, place: cbb2's index.
    static QString approvalStatement(int kind, int place, bool withCustomer, const QString &order);
    static QString sumStatement(int kind, int place, bool withCustomer);
    static QString cancelStatement(int place, bool withCustomer);

    // The remembered approval row.
    QString FPreSerial, FInDate, FCusCode, FPaName;

    QGroupBox *grp1 = nullptr;
    Panel *pnl2 = nullptr;
    QLabel *lbl26 = nullptr, *lbl27 = nullptr;
    QDateEdit *dtp1 = nullptr, *dtp2 = nullptr;
    GlowButton *btn2 = nullptr, *btn1 = nullptr, *btn3 = nullptr;
    QCheckBox *chk1 = nullptr;
    QLineEdit *edt2 = nullptr;
    QComboBox *cbb1 = nullptr, *cbb2 = nullptr;
    DataGrid *rldbgrd1 = nullptr;
    QSplitter *advspltr1 = nullptr;
    QGroupBox *grp2 = nullptr;
    DataGrid *rldbgrd2 = nullptr;
    AdoQuery *sqlAppr_Num = nullptr, *sqlCancel_Num = nullptr, *qry1 = nullptr;

protected:
    void FormFirstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void forgetRow();
    void bindCommon(AdoQuery *query, bool withCustomer) const;

    // The customer code the last customer search chose; kept while chk1 is
    // ticked.
    QString m_cusCode;
};

// The panel of the program; null until it is first opened.
extern QPointer<Tfrm_Approval> frm_Approval;

// The open routine: replaces any instance by a new one and shows it.
void FormOpen_Approval();
// Refreshes the panel when it exists and is shown.
void RefreshShownApprovals();
