#pragma once

#include "panels/DockedPanel.h"

#include <QPointer>

class AdoQuery;
class DataGrid;
class GlowButton;
class Panel;
class QDateEdit;
class QGroupBox;
class QLabel;
class QSplitter;

// The sales history: the over-the-counter sales of a period with the kind
// of payment of each, the number of sales and the total received in the
// caption, and in the lower pane the items of the sale under the cursor.
// Nothing is loaded until the user searches.
class Tfrm_SaleHistory : public DockedPanel
{
    Q_OBJECT

public:
    Tfrm_SaleHistory();
    ~Tfrm_SaleHistory() override;

    // The search of the period dtp1..dtp2.
    void btn2Click();
    // The items of the current sale; an empty sales list empties them.
    void LoadSaleItems();

    // The statements: the sales of a period (":d1", ":d2"), one row per
    // sale; the items of one sale (":order"); the period's total received.
    static QString salesStatement();
    static QString itemsStatement();
    static QString totalStatement();

    // The lower pane's height, kept under "_Align".
    int paneSize() const override;
    void setPaneSize(int size) override;

    Panel *pnl2 = nullptr;
    QGroupBox *grp1 = nullptr;
    Panel *pnl5 = nullptr;
    QDateEdit *dtp1 = nullptr;
    QLabel *lbl1 = nullptr;
    QDateEdit *dtp2 = nullptr;
    GlowButton *btn2 = nullptr;
    DataGrid *rldbgrd1 = nullptr;
    QSplitter *advspltr1 = nullptr;
    Panel *pnl4 = nullptr;
    QGroupBox *grp2 = nullptr;
    DataGrid *rldbgrd2 = nullptr;
    AdoQuery *qry1 = nullptr;
    AdoQuery *qry2 = nullptr;
    AdoQuery *qry3 = nullptr;

protected:
    void FormFirstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();

    bool m_searching = false;
};

// The sales history panel of the program; null until it is first opened.
extern QPointer<Tfrm_SaleHistory> frm_SaleHistory;

// The open routine: replaces any instance by a new one and shows it.
void FormOpen_SaleHistory();
