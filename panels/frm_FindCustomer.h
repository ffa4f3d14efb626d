#pragma once

#include <QDialog>
#include <QPointer>

class AdoQuery;
class DataGrid;
class QLineEdit;

// The customer search ("고객검색"): a small modal dialog that lists the
// active customers whose name contains the text typed and returns the code
// of the one chosen. Enter in the edit searches; Enter or a double click in
// the list chooses; Escape cancels.
class Tfrm_FindCustomer : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_FindCustomer(QWidget *parent = nullptr);
    ~Tfrm_FindCustomer() override;

    // The text to search; SearchCustomers searches for it.
    void setSearchText(const QString &Text) { FSearchText = Text; }
    QString searchText() const { return FSearchText; }
    // Runs the search for the current text (an empty text lists nobody).
    void SearchCustomers();
    // The chosen customer's code; empty until one is chosen.
    QString cusCode() const { return FCusCode; }

    QLineEdit *edt1 = nullptr;
    DataGrid *rldbgrd1 = nullptr;
    AdoQuery *qry1 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void FormShow();
    // Chooses the current row and closes with OK; cancels without rows.
    void chooseCurrentRow();

    bool FFirstShow = true;
    QString FSearchText;
    QString FCusCode;
};

// The dialog of the last search; it stays until the next one.
extern QPointer<Tfrm_FindCustomer> frm_FindCustomer;

// Runs the search modally at the screen point (Left, Top), searching Name at
// once when it is not empty. The chosen customer's code; empty when the
// dialog was cancelled.
QString FormOpen_FindCustomer(int Left, int Top, const QString &Name);
