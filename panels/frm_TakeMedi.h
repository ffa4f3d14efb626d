#pragma once

#include "panels/DockedPanel.h"
#include "panels/GuidancePrinter.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QUrl>

class AdoQuery;
class QAction;
class QGroupBox;
class QTextBrowser;
class QTextDocument;

// The medication-guidance page: a docked panel with the printable
// guidance sheet ("복약 안내문") of the prescription selected in the list:
// the patient line, two notices, one block per drug line with its name and
// dosage, up to three pictograms and its guidance texts, and the pharmacy's
// name and telephone. The sheet is HTML built from fixed templates with the
// database's values escaped, shown in embdwbWEB_MZR and printed from it
// (its context menu's "인쇄", Ctrl+P) with the page setup of the sheet:
// 19.05 mm margins, portrait, the header "&w&b페이지 &p / &P" and the
// footer "&u&b&d". The first print after each build goes straight to the
// printer of the last print (or the system's default printer) without a
// print dialog; every other print lets the user choose the printer.
//
// The pictograms come from the database into the page itself; each build
// also writes them as "Pito_<drug><n>.Jpg" into the folder "ImgClip\Temp\"
// of the program folder, after removing the files of that name an earlier
// build left there (and nothing else).
class Tfrm_TakeMedi : public DockedPanel
{
    Q_OBJECT

public:
    Tfrm_TakeMedi();
    ~Tfrm_TakeMedi() override;

    // Builds the page of TSelectedInfo and shows it; nothing without a
    // selected PRESERIAL. A call made while a build runs builds once more
    // when that one is done, never inside it.
    void BuildGuidance();
    // Shows the HTML text (with the build's pictograms) in the browser.
    void LoadHtml(QTextBrowser *browser, const QString &html);
    // Prints the page that is shown; nothing before the first build.
    void PrintPage();

    // Whether the next print goes without a dialog (the first after a build).
    bool printConfirmArmed() const { return m_printConfirmArmed; }

    // The pictogram folder, ProgramDir + "ImgClip\Temp\" (Windows text).
    static QString PictogramFolder();
    // The page setup every print uses.
    static GuidancePrinter::PageSetup pageSetup();

    // The controls, by the names the other units know them by.
    QGroupBox *grp1 = nullptr;
    QTextBrowser *embdwbWEB_MZR = nullptr;
    QAction *actPrint = nullptr;
    AdoQuery *qry1 = nullptr;
    AdoQuery *qry2 = nullptr;
    AdoQuery *qry3 = nullptr;
    AdoQuery *qryPic = nullptr;

    // The working templates, restored from the untouched ones at each
    // build, the collected drug blocks and the finished page.
    QString MEM_Html_Head;
    QString MEM_OneDrugInfo;
    QString MEM_Empty;
    QString MEM_Html_Body;
    QString MEM_Html_Total;

protected:
    void FormFirstShow() override;

private:
    void createControls();
    void build(const QString &preserial);
    // The drug's pictograms (at most three) as image sources of the page,
    // each written to its file and kept as a resource of the page.
    QStringList pictograms(int drug, const QString &drugCode);
    QString dosage(const QString &drugCode);
    void showContextMenu(const QPoint &at);

    bool m_building = false;
    bool m_buildAgain = false;
    bool m_printConfirmArmed = false;
    QHash<QUrl, QImage> m_pictograms;
    QPointer<QTextDocument> m_document;
};

// The guidance page of the program; null until it is first opened.
extern QPointer<Tfrm_TakeMedi> frm_TakeMedi;

// The open routine: replaces any instance by a new one and shows it.
void FormOpen_TakeMedi();
