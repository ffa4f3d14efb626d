#pragma once

#include "core/Unit_Const.h"

#include <QList>
#include <QString>
#include <QStringList>

class AdoQuery;

// The label print of the selected prescription through the label module:
// depending on the paper of the chosen label printer one label per dosage
// group, sheets of drug lines, or one label for the drug line chosen in the
// detail panel. Each label or sheet is one request text of fields, each
// followed by "‡", handed to Func_LabelPrt.
//
// It reads the selection (TSelectedInfo), the panel the user clicked last
// (ActivePanelName), the two label-printer profiles (TLabelSetting), the
// pharmacy's name and telephone and the detail panel's current drug line,
// all when the print starts, before the printer choice: the labels are of
// the prescription the user had loaded, whatever the list's highlighted row.
class LabelPrint
{
public:
    // What a chosen printer's paper prints.
    enum class Mode { None, DosageGroups, OneSheet, NineLineSheets, SingleDrug };

    // The paper kind of a profile: the number of its paper setting while it
    // is on ("1"), else 0; 0 also for a paper setting that is no number.
    static int paperKind(const TLabelProfile &profile);
    // The paper's name the printer choice shows; empty for an unknown kind.
    static QString paperName(int kind);

    // The customer and pharmacy on every label.
    struct Heading
    {
        QString name;       // customer name
        QString residentNo; // thirteen digits
        QString indate;     // YYYYMMDD
        QString pharmacy;
        QString telephone;
    };
    // One dosage group, its numbers already written as text.
    struct Group
    {
        int nameCount = 0;
        QString name;
        QString usage;
        QString effect;
        QString dose;
        QString times;
        QString days;
        QString kind;
    };
    // One drug line of a sheet.
    struct SheetLine
    {
        QString dose;
        QString times;
        QString days;
        QString kind;
        QString name;
    };
    // The single drug's line of the detail and its drug-label row.
    struct SingleDrug
    {
        QString customer;
        QString name; // as the detail shows it
        double dose = 0;
        double times = 0;
        double days = 0;
        QString inOut; // '0' internal
        QString strength;
        QString storage;
        QString effect;
        QString pharmacy;
        QString indate;
    };

    // Lines on one sheet of the nine-line mode.
    static constexpr int SheetLines = 9;

    // The texts, each field followed by "‡".
    static QString groupText(int printer, const Heading &heading, const Group &group, int number, int count,
                             const QString &byUsage);
    // The sheets of the lines: one text for all of them (nineLines false),
    // or one per nine lines; none without lines. The count field is the
    // number of all lines; each sheet ends with a closing "‡" after the
    // last line's fields.
    static QStringList sheetTexts(int printer, const Heading &heading, const QList<SheetLine> &lines,
                                  bool nineLines);
    static QString singleDrugText(int printer, const SingleDrug &drug);

    // A number as a label writes it: the shortest plain decimal (3, 0.5).
    static QString numberText(double value);

    explicit LabelPrint(AdoQuery *query);

    // The whole label print of the selection.
    void run();

private:
    // The detail's current drug line, as the grid shows it.
    struct DetailLine
    {
        QString code;
        QString name;
        QString dose;
        QString times;
        QString days;
        QString inOut;
    };

    static Heading heading();
    static DetailLine detailLine();
    void printGroups(int printer, const TLabelProfile &profile);
    void printSheets(int printer, bool nineLines);
    void printSingleDrug(int printer);
    // Hands one text to the module: false when the print is to end (the
    // module did not load, or did not print, with its message).
    bool print(const QString &text);

    AdoQuery *m_query;
    // What the print acts on, taken when it starts.
    QString m_serial;
    Heading m_heading;
    DetailLine m_line;
};

// The label print on the action bar's query (the action bar's label button).
void PrintLabels();
