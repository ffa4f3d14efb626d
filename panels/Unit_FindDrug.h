#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

class AdoQuery;
class DataGrid;
class QLineEdit;

// The drug search: a small modal dialog that lists the drugs of the drug
// master whose name contains a text, with maker, sale and purchase price,
// stock and insurance class, and hands back the code of the drug the user
// picks (a double-click or Enter on a row). It searches once, for the text it
// is given; it has no search field of its own.
class Tfrm_FindDrug : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_FindDrug(QWidget *parent = nullptr);
    ~Tfrm_FindDrug() override;

    // The trimmed text handed over by the opener, and the chosen drug's code
    // (empty until a drug is chosen).
    QString FSearchText;
    QString FDrugCode;

    // Runs the search for FSearchText and fills the grid.
    void SearchDrugs();

    // The statement of the search: the pattern (":pattern") and the day
    // whose insurance price counts (":today") enter as bound values.
    static QString searchStatement();

    QLineEdit *edt1 = nullptr;
    DataGrid *rldbgrd1 = nullptr;
    AdoQuery *qry1 = nullptr;

    // The handlers, callable as the grid calls them.
    void rldbgrd1DblClick();
    // True when the key was taken.
    bool rldbgrd1KeyDown(int Key);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
};

// Shows a new drug search modally, at Origin (its top-left corner) or, for
// the origin (0, 0), centred on the screen, for Text without surrounding
// blanks; the chosen drug's code, empty when it was closed without a choice.
QString FormOpen_FindDrug(const QPoint &Origin, const QString &Text);
