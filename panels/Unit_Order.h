#pragma once

#include "panels/DockedPanel.h"

#include <QPointer>

class AdoQuery;
class ComputedGrid;
class GlowButton;
class Panel;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

// The stock receipt history: the drug receipts of a period, grouped by
// supplier, by drug or by date, each group under a bold header row that
// carries the group's total amount; narrowed to one drug chosen through the
// drug search from the drug box. Nothing is loaded until the user searches.
class Tfrm_Order : public DockedPanel
{
    Q_OBJECT

public:
    Tfrm_Order();
    ~Tfrm_Order() override;

    // Fills the grid for the period dtp1..dtp2 and the grouping of cbb2;
    // with a code (and a drug box that is not blank), that drug only.
    void LoadReceipts(const QString &Code);

    // The receipts statement of a grouping (0 supplier, 1 drug, 2 date),
    // with or without the drug filter: the period (":d1", ":d2") and the
    // drug (":drugcode") enter as bound values.
    static QString receiptsStatement(int grouping, bool withDrug);

    // The handlers, callable as the controls call them.
    void btn2Click();
    void cbb2Change();
    void edt2Enter();

    QGroupBox *grp1 = nullptr;
    Panel *pnl3 = nullptr;
    QDateEdit *dtp1 = nullptr;
    QLabel *lbl1 = nullptr;
    QDateEdit *dtp2 = nullptr;
    GlowButton *btn2 = nullptr;
    Panel *pnl1 = nullptr;
    QLabel *lbl2 = nullptr;
    QLineEdit *edt2 = nullptr;
    QComboBox *cbb2 = nullptr;
    ComputedGrid *advclmngrd1 = nullptr;
    AdoQuery *qry1 = nullptr;

protected:
    void FormFirstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void setGroupingTitles(int grouping);
    void fillGrid(int grouping, bool found);
    QString cellText(int column, int row) const;
    bool isHeaderRow(int row) const;

    // One item row of the grid: an empty row before a header, a group's
    // header (its first result row and its total) or a line (its result
    // row). The texts are made from qry1's rows when the grid draws them.
    struct GridRow
    {
        enum class Kind { Empty, Header, Line };
        Kind kind = Kind::Empty;
        int resultRow = -1;
        double total = 0;
    };
    QList<GridRow> m_rows;
    // The result's fields of the grouping the grid shows.
    int m_headerField = -1;
    int m_firstField = -1;
    int m_secondField = -1;
    int m_quantityField = -1;
    int m_amountField = -1;
    bool m_firstIndented = false;
    Qt::Alignment m_firstAlignment = Qt::AlignCenter;
};

// The stock receipt panel of the program; null until it is first opened.
extern QPointer<Tfrm_Order> frm_Order;

// The open routine: replaces any instance by a new one and shows it.
void FormOpen_Order();
