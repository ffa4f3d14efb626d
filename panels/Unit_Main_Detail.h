#pragma once

#include "panels/DockedPanel.h"

#include <QPair>
#include <QPointer>
#include <QStringList>

class AdoQuery;
class GlowButton;
struct GridCellStyle;
class GridEdit;
class GridLabel;
class MemoryGrid;
class Panel;
class QComboBox;
class QGroupBox;
class QSplitter;

// The prescription detail: the current prescription (TSelectedInfo) in two
// panes. On the left its drug lines with the totals and what was paid; on
// the right the customer's earlier prescriptions and the drug lines of the
// one chosen among them, compared with the current ones: a drug given again
// is lit light yellow in both grids, and a dose, number of times or number
// of days that changed lavender. The list loads it at every selection
// (LoadDrugLines, LoadHistoryList, LoadTotals, in this order); a click on
// the drug grid makes it the panel the label print takes its drug from.
// Loading the prescription it shows again (the list's refresh) keeps the
// drug line and the earlier prescription the user chose.
class Tfrm_Main_Detail : public DockedPanel
{
    Q_OBJECT

public:
    // The columns of the drug grid rlgrd1.
    enum DrugColumn {
        DrugNo = 0,
        DrugKind = 1,
        DrugCode = 2,     // hidden
        DrugName = 3,
        DrugDose = 4,
        DrugTimes = 5,
        DrugDays = 6,
        DrugPrice = 7,
        DrugPregnancy = 8, // hidden: PGT_GUBUN
        DrugUsage = 9,     // hidden: TAKE_MEDI
        DrugInOut = 10,    // hidden: INOUT_GUBUN
        DrugRepeated = 11, // hidden: "Y" when the drug is in the earlier prescription too
        DrugPlace = 12,
        DrugColumnCount
    };
    // The columns of the past-drug grid rlgrd2.
    enum PastColumn {
        PastNo = 0,
        PastName = 1,
        PastDose = 2,
        PastTimes = 3,
        PastDays = 4,
        PastCode = 5,      // hidden
        PastKind = 6,      // hidden
        PastPregnancy = 7, // hidden
        PastRepeated = 8,  // hidden
        PastColumnCount
    };
    // Earlier prescriptions the past-prescription box holds at most.
    static constexpr int HistorySlots = 30;

    Tfrm_Main_Detail();
    ~Tfrm_Main_Detail() override;

    // The current prescription's drug lines into rlgrd1, the first current;
    // for the prescription it shows already, the line that was current.
    void LoadDrugLines();
    // The customer's earlier prescriptions into cbb1 (as many as cbb2 says),
    // then the drug lines of the newest; for the prescription and customer
    // it shows already, of the one that was chosen while it is listed.
    void LoadHistoryList();
    // The drug lines of the prescription chosen in cbb1 into rlgrd2, then the
    // repeat marks.
    void LoadHistoryDrugs();
    // Marks the drugs that both prescriptions hold, on every line of them.
    void MarkRepeatedDrugs();
    // The totals and the paid amount with its kind.
    void LoadTotals();

    // The pane whose width the "_A" key keeps sits in the splitter.
    int paneSize() const override;
    void setPaneSize(int size) override;

    // The controls, by the names the other units know them by.
    Panel *pnl1 = nullptr;
    QGroupBox *grp1 = nullptr;
    MemoryGrid *rlgrd1 = nullptr;
    Panel *pnl4 = nullptr;
    GridLabel *lbl1 = nullptr;
    GridLabel *lbl2 = nullptr;
    GridLabel *lbl3 = nullptr;
    GridLabel *lbl4 = nullptr;
    GridEdit *edt_tt4 = nullptr;
    GridEdit *edt_tt5 = nullptr;
    GridEdit *edt_tt6 = nullptr;
    GridEdit *edt_tt2 = nullptr;
    QSplitter *advspltr1 = nullptr;
    Panel *pnl2 = nullptr;
    QGroupBox *grp2 = nullptr;
    MemoryGrid *rlgrd2 = nullptr;
    Panel *pnl5 = nullptr;
    QComboBox *cbb2 = nullptr;
    QComboBox *cbb1 = nullptr;
    AdoQuery *ADOQT = nullptr;
    AdoQuery *qry1 = nullptr;

    // The PRESERIAL of each item of cbb1, in the same order.
    QStringList HistorySerials;

    // The handlers, callable as the controls call them.
    void cbb2CloseUp();
    void cbb1CloseUp();
    void rlgrd1Click();

    // The close pictures the frame puts in the group boxes.
    GlowButton *img1() const;
    GlowButton *img2() const;

protected:
    void FormFirstShow() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    // LoadHistoryList; keepChoice false always starts from the newest.
    void loadHistoryList(bool keepChoice);
    void applyScreenMode();
    void showClosePictures();
    void styleDrugCell(int column, int row, GridCellStyle &style) const;
    void stylePastCell(int column, int row, GridCellStyle &style) const;

    // The prescription whose drug lines rlgrd1 holds, and the prescription
    // and customer whose history cbb1 lists.
    QString m_linesSerial;
    QPair<QString, QString> m_historyOf;
};

// The detail panel of the program; null until it is first opened.
extern QPointer<Tfrm_Main_Detail> frm_Main_Detail;

// The open routine: replaces any instance by a new one and shows it.
void FormOpen_Main_Detail();
