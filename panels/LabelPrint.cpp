/*
 * Builds the label module's request texts for the selected prescription and hands them over one at
 * a time. run takes a snapshot of the selection, the heading and the detail panel's current drug
 * line, chooses a label printer from the two profiles' paper kinds, then dispatches on that
 * printer's paper: dosage-group labels, sheets of drug lines, or one label for the detail line's
 * drug. The static text builders join fields with "‡" and need no database. The single query
 * object is reused by each step, which clears its bindings, binds the serial or drug code and
 * opens a statement before reading rows. Printing stops at the first text the module does not
 * print.
 */
#include "panels/LabelPrint.h"

#include "core/Unit_Common.h"
#include "core/Unit_Module.h"
#include "core/Unit_MsgBox.h"
#include "core/VxPharmINI.h"
#include "core/db/AdoQuery.h"
#include "core/host/LabelStatements.h"
#include "core/widgets/MemoryGrid.h"
#include "panels/ResidentSex.h"
#include "panels/Unit_Main_Detail.h"
#include "panels/frm_Button.h"

#include <algorithm>

namespace {

const QChar kSeparator(0x2021); // "‡"
const QString kListPanel = QStringLiteral("frm_Main_List");
const QString kDetailPanel = QStringLiteral("frm_Main_Detail");
// The mark the detail puts before the name of a drug to avoid in pregnancy.
const QString kPregnancyMark = QStringLiteral("(임부)");

// Every field, the last one included, is followed by the separator: ["a", "b"] gives "a‡b‡", and
// an empty list gives an empty text.
QString joinFields(const QStringList &fields)
{
    QString text;
    for (const QString &field : fields)
        text += field + kSeparator;
    return text;
}

void failed(const char *text)
{
    // Shows the text through ShowUserMsg with an empty title and no button list.
    ShowUserMsg(QString(), QString::fromUtf8(text), QString(), 3);
}

QString textOf(const AdoQuery *query, int row, const char *name)
{
    const QString field = QString::fromLatin1(name);
    // The column is looked up by name for each value read.
    return AdoField(field, query->value(row, query->columnIndex(field))).asString();
}

// A number of the result as the label writes it; empty where the statement
// gives none (NULL, or an empty text).
QString numberOf(const AdoQuery *query, int row, const char *name)
{
    const QString field = QString::fromLatin1(name);
    // A NULL or blank value gives an empty field rather than "0"; otherwise the float is written
    // by numberText, so "2.50" becomes "2.5".
    const AdoField value(field, query->value(row, query->columnIndex(field)));
    if (value.isNull() || value.asString().trimmed().isEmpty())
        return QString();
    return LabelPrint::numberText(value.asFloat());
}

bool isSingleDrugPaper(int kind)
{
    // Papers 3, 4 and 5 carry the label of one drug and are printed only from the detail panel.
    return kind == 3 || kind == 4 || kind == 5;
}

} // namespace

int LabelPrint::paperKind(const TLabelProfile &profile)
{
    // Only an envelope setting of exactly "1" turns the profile on. A size of " 6 " gives 6 after
    // trimming; a size such as "A" gives 0, which the print treats as off.
    if (profile.EnvelopePrint != QLatin1String("1"))
        return 0;
    bool isNumber = false;
    const int kind = profile.EnvelopeSize.trimmed().toInt(&isNumber);
    return isNumber ? kind : 0;
}

QString LabelPrint::paperName(int kind)
{
    // Kinds 1 and 6 share a size and are told apart by the trailing "B"; kind 2 and other numbers
    // have no name.
    switch (kind) {
    case 1: return QStringLiteral("8.0x5.0mm");
    case 3: return QStringLiteral("2.0x4.0mm");
    case 4: return QStringLiteral("2.7x3.3mm");
    case 5: return QStringLiteral("3.0x4.0mm");
    case 6: return QStringLiteral("8.0x5.0mm B");
    default: return QString();
    }
}

QString LabelPrint::numberText(double value)
{
    // Fifteen significant digits in 'g' format give the shortest form without trailing zeros: 3.0
    // gives "3", 0.5 gives "0.5". Zero is handled apart, so -0.0 prints as "0" rather than "-0".
    return value == 0 ? QStringLiteral("0") : QString::number(value, 'g', 15);
}

QString LabelPrint::groupText(int printer, const Heading &heading, const Group &group, int number, int count,
                              const QString &byUsage)
{
    QString name = group.name;
    // The "other drugs" suffix is left out only for a group with a single name when the usage
    // setting is "0". Example: nameCount 3 gives "^[외2약품]"; nameCount 1 with setting "1" gives
    // "^[외0약품]".
    if (!(group.nameCount == 1 && byUsage == QLatin1String("0")))
        name += QStringLiteral("^[외") + QString::number(group.nameCount - 1) + QStringLiteral("약품]");
    // Fifteen fields: the printer tag, the customer, the values from GetCountingAge and
    // residentSex for the resident number, dose, times, days, pharmacy, telephone, date, "number /
    // count", usage, effect, kind and name.
    return joinFields({QStringLiteral("LABEL") + QString::number(printer), heading.name,
                       GetCountingAge(heading.residentNo), residentSex(heading.residentNo, 0), group.dose,
                       group.times, group.days, heading.pharmacy, heading.telephone, heading.indate,
                       QString::number(number) + QStringLiteral(" / ") + QString::number(count), group.usage,
                       group.effect, group.kind, name});
}

QStringList LabelPrint::sheetTexts(int printer, const Heading &heading, const QList<SheetLine> &lines,
                                   bool nineLines)
{
    // Every sheet repeats this header, whose tag is spelled "Label", and whose count is the number
    // of all lines, not of that sheet's lines.
    const QString header =
        joinFields({QStringLiteral("Label") + QString::number(printer), QString::number(lines.size()),
                    heading.name, GetCountingAge(heading.residentNo), residentSex(heading.residentNo, 0),
                    heading.pharmacy, heading.telephone, heading.indate});
    // With nine lines per sheet, 20 lines give sheets of 9, 9 and 2; otherwise one sheet holds
    // them all. The max keeps the step at least 1.
    const qsizetype perSheet = nineLines ? SheetLines : std::max<qsizetype>(1, lines.size());
    QStringList texts;
    for (qsizetype first = 0; first < lines.size(); first += perSheet) {
        QString text = header;
        const qsizetype end = std::min(lines.size(), first + perSheet);
        for (qsizetype i = first; i < end; ++i) {
            const SheetLine &line = lines.at(i);
            text += joinFields({line.dose, line.times, line.days, line.kind, line.name});
        }
        // A sheet closes with one more "‡" after its last line.
        texts << text + kSeparator;
    }
    return texts;
}

QString LabelPrint::singleDrugText(int printer, const SingleDrug &drug)
{
    // The date field takes characters 4 and 5 and characters 6 and 7 of a YYYYMMDD date, giving
    // "MM/DD". An in/out value of "0" prints as IN; any other value, an empty one included, prints
    // as OUT.
    return joinFields({QStringLiteral("LABEL") + QString::number(printer), drug.customer, drug.name,
                       numberText(drug.dose), numberText(drug.times), numberText(drug.days), drug.strength,
                       drug.storage, drug.indate.mid(4, 2) + QLatin1Char('/') + drug.indate.mid(6, 2), drug.effect,
                       drug.pharmacy, drug.inOut == QLatin1String("0") ? QStringLiteral("IN") : QStringLiteral("OUT")});
}

LabelPrint::LabelPrint(AdoQuery *query)
    : m_query(query)
{
}

LabelPrint::Heading LabelPrint::heading()
{
    // Pharmacy name and telephone stay empty when VxPharmINI is not set.
    Heading h;
    h.name = TSelectedInfo.PANAME;
    h.residentNo = TSelectedInfo.PANUM;
    h.indate = TSelectedInfo.INDATE;
    if (VxPharmINI) {
        h.pharmacy = VxPharmINI->NAME;
        h.telephone = VxPharmINI->TEL;
    }
    return h;
}

LabelPrint::DetailLine LabelPrint::detailLine()
{
    const MemoryGrid *grid = frm_Main_Detail->rlgrd1;
    // A grid with no current row (-1) falls back to its first row; run has already checked that
    // the grid has at least one row.
    const int row = std::max(0, grid->currentRow());
    using Detail = Tfrm_Main_Detail;
    return {grid->cells(Detail::DrugCode, row), grid->cells(Detail::DrugName, row),
            grid->cells(Detail::DrugDose, row), grid->cells(Detail::DrugTimes, row),
            grid->cells(Detail::DrugDays, row), grid->cells(Detail::DrugInOut, row)};
}

void LabelPrint::run()
{
    // Without a query, a selected prescription or detail rows, the print does nothing and shows no
    // message.
    if (!m_query || TSelectedInfo.PRESERIAL.isEmpty() || !frm_Main_Detail || frm_Main_Detail->rlgrd1->rowCount() < 1)
        return;
    m_serial = TSelectedInfo.PRESERIAL;
    m_heading = heading();
    m_line = detailLine();
    const QString activePanel = ActivePanelName;

    const TLabelProfile &first = TLabelSetting.Profile[0];
    const TLabelProfile &second = TLabelSetting.Profile[1];
    const int kinds[2] = {paperKind(first), paperKind(second)};
    int printer = 0;
    // With both printers on, the user chooses: the button texts are separated by '|', and only the
    // first two buttons select a printer; cancel or anything else ends the print.
    if (kinds[0] > 0 && kinds[1] > 0) {
        const QString buttons = QStringLiteral("라벨1 (") + paperName(kinds[0]) + QStringLiteral(")|라벨2 (")
                                + paperName(kinds[1]) + QStringLiteral(")|취소");
        const int pressed = ShowUserMsg(QStringLiteral("출력선택"), QStringLiteral("출력할 프린터를 선택해주세요."),
                                        buttons, 1);
        if (pressed != 1 && pressed != 2)
            return;
        printer = pressed;
    } else if (kinds[0] > 0) {
        printer = 1;
    } else if (kinds[1] > 0) {
        printer = 2;
    }
    // Neither profile is on, or its paper size is not a number.
    if (printer == 0) {
        failed("라벨용지 설정을 확인해 주세요.");
        return;
    }

    const int kind = kinds[printer - 1];
    const TLabelProfile &profile = TLabelSetting.Profile[printer - 1];
    // A single-drug paper needs a drug line, so the print refuses while the list panel was the one
    // last clicked.
    if (isSingleDrugPaper(kind) && activePanel == kListPanel) {
        failed("출력할 약품을 선택해주세요.");
        return;
    }
    // Paper 6 with OneSheetOnly "1" prints one sheet of all lines, with "0" sheets of nine lines;
    // paper 1, or paper 6 with any other value, prints dosage-group labels.
    if (kind == 1 || kind == 6) {
        if (kind == 6 && profile.OneSheetOnly == QLatin1String("1"))
            printSheets(printer, false);
        else if (kind == 6 && profile.OneSheetOnly == QLatin1String("0"))
            printSheets(printer, true);
        else
            printGroups(printer, profile);
        return;
    }
    // Every other paper kind prints the detail line's drug, and only while the detail panel was
    // the one last clicked; otherwise nothing is printed.
    if (activePanel == kDetailPanel)
        printSingleDrug(printer);
}

bool LabelPrint::print(const QString &text)
{
    const std::optional<bool> printed = callLabelPrt(text);
    // A module that does not load has shown its message: the print ends
    // there rather than repeat it for every label.
    if (!printed)
        return false;
    // The module loaded but reported that it did not print.
    if (!*printed) {
        failed("라벨 출력 실패");
        return false;
    }
    return true;
}

void LabelPrint::printGroups(int printer, const TLabelProfile &profile)
{
    // The dosage-group statement depends on the usage setting; an empty statement prints nothing.
    const QString sql = LabelStatements::dosageGroups(profile.UsagePrint);
    if (sql.isEmpty())
        return;
    // Clearing first keeps a parameter bound by an earlier step from staying on the shared query.
    m_query->clearBindings();
    m_query->bindValue(LabelStatements::serialParameter(), m_serial);
    if (!QueryOpen(m_query, sql))
        return;
    const Heading &h = m_heading;
    QList<Group> groups;
    for (int r = 0; r < m_query->recordCount(); ++r) {
        Group g;
        // The group count is read as an integer through AdoField.
        g.nameCount = AdoField(QString(), m_query->value(r, m_query->columnIndex(QStringLiteral("NAMECNT")))).asInteger();
        g.name = textOf(m_query, r, "ETCNAME");
        g.usage = textOf(m_query, r, "TAKE_MEDI");
        g.effect = textOf(m_query, r, "EFFCT");
        g.dose = numberOf(m_query, r, "QUAN");
        g.times = numberOf(m_query, r, "QUAN_TIME");
        g.days = numberOf(m_query, r, "DAYS");
        g.kind = textOf(m_query, r, "INOUT_GUBUN");
        groups << g;
    }
    // All rows are read before the first label prints, so each label can show its number out of
    // the total, such as "2 / 5".
    const int count = int(groups.size());
    for (int i = 0; i < count; ++i) {
        if (!print(groupText(printer, h, groups.at(i), i + 1, count, profile.UsagePrint)))
            return;
        // One sheet only: the first label alone.
        if (profile.OneSheetOnly == QLatin1String("1"))
            return;
    }
}

void LabelPrint::printSheets(int printer, bool nineLines)
{
    m_query->clearBindings();
    m_query->bindValue(LabelStatements::serialParameter(), m_serial);
    if (!QueryOpen(m_query, LabelStatements::sheetLines()))
        return;
    QList<SheetLine> lines;
    for (int r = 0; r < m_query->recordCount(); ++r) {
        lines << SheetLine{numberOf(m_query, r, "QUAN"), numberOf(m_query, r, "QUAN_TIME"),
                           numberOf(m_query, r, "DAYS"), textOf(m_query, r, "INOUT_GUBUN"),
                           textOf(m_query, r, "ETCNAME")};
    }
    // A sheet the module does not print ends the print; sheets before it have already been
    // printed.
    for (const QString &text : sheetTexts(printer, m_heading, lines, nineLines)) {
        if (!print(text))
            return;
    }
}

void LabelPrint::printSingleDrug(int printer)
{
    const QString &shownName = m_line.name;
    // A detail line without a drug name has nothing to print.
    if (shownName.trimmed().isEmpty()) {
        failed("출력할 내용이 없습니다.");
        return;
    }
    const QString code = m_line.code.trimmed();

    m_query->clearBindings();
    m_query->bindValue(LabelStatements::drugParameter(), code);
    // The drug code stays bound from here on, so the strength lookup and the insert below use it
    // as well.
    if (!QueryOpen(m_query, LabelStatements::labelRow())) {
        // First use of the drug: its label row from the drug master, under
        // the drug's own name. The mark before the shown name belongs to
        // this customer's label only.
        QString ownName = shownName.startsWith(kPregnancyMark) ? shownName.mid(kPregnancyMark.size()) : shownName;
        QString strength;
        // When the drug master gives a row, its name and strength replace the shown name with its
        // mark removed and an empty strength.
        if (QueryOpen(m_query, LabelStatements::drugStrength())) {
            ownName = m_query->fieldByName(QStringLiteral("ETCNAME")).asString();
            strength = m_query->fieldByName(QStringLiteral("DRUG_DAN")).asString();
        }
        m_query->bindValue(LabelStatements::drugNameParameter(), ownName);
        // A null strength is bound as an empty text rather than a null value.
        m_query->bindValue(LabelStatements::strengthParameter(), strength.isNull() ? QStringLiteral("") : strength);
        QueryExec(m_query, LabelStatements::insertLabelRow());
        // Whether the insert took effect is judged by opening the label row again; if it still
        // cannot be opened, nothing prints.
        if (!QueryOpen(m_query, LabelStatements::labelRow()))
            return;
    }

    SingleDrug drug;
    drug.customer = m_heading.name;
    drug.name = shownName;
    // The grid's texts are turned into numbers here and written back as text by numberText in the
    // label.
    drug.dose = NumberStrToFloat(m_line.dose);
    drug.times = NumberStrToFloat(m_line.times);
    drug.days = NumberStrToFloat(m_line.days);
    drug.inOut = m_line.inOut;
    // Strength, storage and effect come from the drug's label row, while the name is the one the
    // detail shows.
    drug.strength = m_query->fieldByName(QStringLiteral("LB_DAN")).asString();
    drug.storage = m_query->fieldByName(QStringLiteral("LB_SAVE")).asString();
    drug.effect = m_query->fieldByName(QStringLiteral("LB_EFFCT")).asString();
    // The pharmacy on this label comes from TPharmSetting, not from the heading's VxPharmINI name.
    drug.pharmacy = TPharmSetting.NAME;
    drug.indate = m_heading.indate;
    // The result is not needed here: print shows its own message on failure and nothing follows.
    print(singleDrugText(printer, drug));
}

void PrintLabels()
{
    // The action bar's query is used when the action bar exists; otherwise a local query on
    // DbConnString serves the print and lives until run returns.
    if (frm_Button) {
        LabelPrint(frm_Button->qry1).run();
        return;
    }
    AdoQuery query;
    query.setConnectionString(DbConnString);
    LabelPrint(&query).run();
}
