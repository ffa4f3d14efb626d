#pragma once

#include "core/host/PrescriptionListRow.h"
#include "panels/DockedPanel.h"
#include "panels/MainListLinks.h"

#include <QDate>
#include <QPointer>

class AdoQuery;
class DataGrid;
class GlowButton;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QTimer;

// The prescription list: the prescriptions of the main bar's query period
// with their insurance kind, dispensing state and payment state. The row the
// user clicks becomes the program's current prescription (TSelectedInfo),
// and the list then has the other panels load it. Every 5 seconds it checks
// the monitor table and rebuilds itself when a dispensing state changed; the
// 5 seconds count from the end of the previous poll.
//
// Its query ADOQM and the current row are read by other panels too
// (currentRow); they stay as they are between refreshes.
class Tfrm_Main_List : public DockedPanel
{
    Q_OBJECT

public:
    Tfrm_Main_List();
    ~Tfrm_Main_List() override;

    // Rebuilds the list for the main bar's period and selects again.
    // Order: "PREVIOUS" keeps the order of the grid's sort mark (or the
    // insertion order without one); empty removes the marks for the default
    // order; anything else is an ORDER BY text of the grid's column names.
    // CusCode: only that customer's prescriptions; empty for all.
    void RefreshList(const QString &Order, const QString &CusCode);
    // Fills TSelectedInfo from the current row and reloads the other panels.
    void LoadSelectedPrescription();
    // The monitor table's change test for today.
    bool MonitorChanged();

    // The current row of ADOQM; empty texts and zeros without rows. The
    // arrow keys move it without loading it.
    PrescriptionListRow currentRow() const;
    // The row last loaded into TSelectedInfo, as it was read then: what the
    // other panels show and what acts on the selection reads. Empty while
    // nothing is selected.
    const PrescriptionListRow &selectedRow() const { return m_selectedRow; }

    // The controls, by the names the other units know them by.
    QGroupBox *grp1 = nullptr;
    DataGrid *rldbgrd1 = nullptr;
    QCheckBox *chk1 = nullptr;
    QLineEdit *edt2 = nullptr;
    GlowButton *btn1 = nullptr;
    AdoQuery *ADOQM = nullptr;
    AdoQuery *qry1 = nullptr;
    QTimer *tmr1 = nullptr;

    // The handlers, callable as the controls call them.
    void rldbgrd1TitleClick(int Column);
    void tmr1Timer();
    void btn1Click();
    void chk1Click();

    // The main bar's query period: its date boxes dtp1 and dtp2; today for
    // a box that is not there.
    static QDate PeriodFrom();
    static QDate PeriodTo();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    QString orderClause(const QString &Order);
    // LoadSelectedPrescription; a refresh that selects the prescription it
    // had again keeps the panel the user last clicked.
    void loadSelection(bool keepActivePanel);

    PrescriptionListRow m_selectedRow;
};

// The list panel of the program; null until it is first opened.
extern QPointer<Tfrm_Main_List> frm_Main_List;

// The open routine: replaces any instance by a new one and shows it.
void FormOpen_Main_List();
