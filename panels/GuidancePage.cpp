/*
 * Builds the HTML of the medication-guidance sheet: three fixed templates that carry parenthesised
 * or POS_X_n placeholders, a filler that swaps placeholders for values in one left-to-right pass,
 * and helpers that turn a drug's texts, pictograms and name into escaped paragraphs shaped to
 * stand where the drug template's placeholders sit. Every paragraph these helpers build uses the
 * shared tight style, so stacked lines get no margins between them. withoutSourceBlanks strips the
 * line breaks and indents that lay out the templates' source before the HTML is shown.
 */
#include "panels/GuidancePage.h"

#include <QRegularExpression>

namespace GuidancePage {

namespace {

// The paragraph style of the sheet's close lines.
const QString kTight = QStringLiteral("line-height:100%; margin-top:0; margin-bottom:0");
// Indent for each section line under its heading; non-breaking spaces are used because three plain
// blanks would collapse to one in HTML.
const QString kNbsp3 = QStringLiteral("&nbsp;&nbsp;&nbsp;");

// QString::arg with two arguments substitutes both in a single pass, so a "%1" or "%2" inside the
// content is kept as written.
QString paragraph(const QString &style, const QString &content)
{
    return QStringLiteral("<p style=\"%1\">%2</p>").arg(style, content);
}

} // namespace

QString pageTemplate()
{
    // The POS_X_n placeholders sit inside width attributes, so the values filled in for them
    // become the widths of the outer table, its cells and the notice table. The drug placeholder
    // follows the notice table inside the first row, so the drug blocks come after the two
    // notices.
    return QStringLiteral(
        "<html>\n"
        "<head>\n"
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=euc-kr\">\n"
        "</head>\n"
        "<body bgcolor=\"white\" text=\"black\" leftmargin=\"0\" topmargin=\"0\" rightmargin=\"0\" "
        "bottommargin=\"0\" style=\"margin:0\">\n"
        "<table border=\"1\" cellspacing=\"0\" bordercolor=\"black\" style=\"border-color:black\" "
        "align=\"center\" "
        "width=\"POS_X_1\">\n"
        "<tr><td width=\"POS_X_2\">\n"
        "<p align=\"center\" style=\"font-size:15pt\"><b>복약 안내문</b></p>\n"
        "<p align=\"center\" style=\"font-size:10pt\"><b>환자성명 : (성명입력)((성별/연령입력)) &nbsp;| "
        "&nbsp;조제일자 : (조제일자입력)</b></p>\n"
        "<table border=\"1\" cellspacing=\"0\" bordercolordark=\"white\" bordercolorlight=\"black\" "
        "style=\"border-color:black\" align=\"center\" width=\"POS_X_3\">\n"
        "<tr><td width=\"POS_X_4\">\n"
        "<p style=\"font-size:9pt; line-height:100%; margin-top:0; margin-bottom:0\">- 본 복약안내문은 "
        "참고용으로 "
        "활용하시고, 자세한 용법, 주의사항은 의사, 약사와 상의하십시오.</p>\n"
        "<p style=\"font-size:9pt; line-height:100%; margin-top:0; margin-bottom:0\">- 일반적으로 복용을 "
        "잊은 "
        "경우에는 생각나는 즉시 복용하십시오. 다음 복용 시간이 가까운 경우에는 기다렸다가 다음 복용 시간에 "
        "1회 "
        "복용량만 복용하십시오. 절대로 2회 용량을 복용하지 마십시오.</p>\n"
        "</td></tr>\n"
        "</table>\n"
        "(약품들입력하는곳)\n"
        "</td></tr>\n"
        "<tr><td width=\"POS_X_5\">\n"
        "<p align=\"right\" style=\"font-size:9pt\"><b>(약국명) "
        "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;Tel. "
        "&nbsp;&nbsp;(약국전화번호)</b></p>\n"
        "</td></tr>\n"
        "</table>\n"
        "<p style=\"line-height:0mm; margin-top:0mm; margin-right:0mm; margin-left:0mm\">&nbsp;</p>\n"
        "</body>\n"
        "</html>\n");
}

QString drugTemplate()
{
    // The blocks sit close together, yet each line keeps the whole height of
    // its glyphs. A proportional line height under 100% takes its whole cut
    // from the bottom of the line, so that the line below (the pictograms, a
    // heading) would be drawn over the lower part of this one (descenders,
    // the dosage's '/'). So the gap before a drug is a blank of 7.2 pt (80%
    // of a 9 pt blank) at its full height, and the name line stands at the
    // full height of its 10 pt font.
    const QString indent(12, QLatin1Char(' '));
    // Each piece starts with twelve blanks and ends with a line break; these source blanks between
    // tags are what withoutSourceBlanks later removes, including where a placeholder is filled
    // with an empty string.
    return indent + paragraph(kTight, QStringLiteral("<span style=\"font-size:7.2pt\">&nbsp;</span>"))
        + QLatin1Char('\n') + indent
        + paragraph(kTight + QStringLiteral("; font-size:10pt"), QStringLiteral("●<b> (약품명입력)</b>"))
        + QLatin1Char('\n') + indent + QStringLiteral("(식별이미지입력)\n") + indent
        + QStringLiteral("(이약은무슨약입력)\n") + indent + QStringLiteral("(이약은어떻게복용입력)\n")
        + indent + QStringLiteral("(이약은어떻게보관입력)\n");
}

QString emptyTemplate()
{
    // Two empty paragraphs above the centred notice and three below it give the notice vertical
    // room on the page.
    const QString blank = QStringLiteral("<p>&nbsp;</p>\n");
    return blank + blank
        + QStringLiteral(
               "<p align=\"center\" style=\"font-size:15pt\"><b><font color=\"#000099\">해당하는 약품의 "
               "복약지도&nbsp;내용이&nbsp;없습니다.</font><font color=\"#3333FF\">&nbsp;&nbsp;</font></b>"
               "</p>\n")
        + blank + blank + blank;
}

QString fill(const QString &text, const Values &values)
{
    // Each round looks for the earliest match of any non-empty placeholder at or after the current
    // position, copies the text before it, appends the value and resumes after the placeholder.
    // Example: values ("(A)", "x(B)") and ("(B)", "y") turn "(A)(B)" into "x(B)y", because the
    // inserted "(B)" is never scanned.
    QString result;
    result.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const QPair<QString, QString> *found = nullptr;
        // Starting at the text's end means that when no placeholder matches, the copy below takes
        // the rest of the text and the loop ends.
        qsizetype foundAt = text.size();
        for (const QPair<QString, QString> &value : values) {
            // An empty placeholder would match at every position without advancing, so it is
            // skipped.
            if (value.first.isEmpty())
                continue;
            const qsizetype index = text.indexOf(value.first, at);
            if (index < 0)
                continue;
            // At the same position the longer placeholder wins: of "(a" and "(ab" at index 0,
            // "(ab" is taken. Between equal lengths the comparison is strict, so the one listed
            // first stays.
            if (index < foundAt || (index == foundAt && found && value.first.size() > found->first.size())) {
                foundAt = index;
                found = &value;
            }
        }
        result += QStringView(text).mid(at, foundAt - at);
        if (!found)
            break;
        result += found->second;
        // Resuming after the placeholder, not after the inserted value, is what keeps the values
        // out of the search.
        at = foundAt + found->first.size();
    }
    return result;
}

QString withoutSourceBlanks(const QString &html)
{
    // A '>', optional blanks, at least one line break, then any blanks or breaks up to a '<'
    // collapse to "><": "</p>\n            <p" becomes "</p><p". A blank without a line break, or
    // text with visible characters between tags, is left alone. The expression is static so it is
    // compiled once.
    static const QRegularExpression blanks(QStringLiteral(">[ \\t]*[\\r\\n][ \\t\\r\\n]*<"));
    QString result = html;
    return result.replace(blanks, QStringLiteral("><"));
}

QString escaped(const QString &text)
{
    // QString::toHtmlEscaped turns &, <, > and the double quote into entities, which also keeps a
    // value inside a double-quoted attribute.
    return text.toHtmlEscaped();
}

QStringList lines(const QString &text)
{
    if (text.isEmpty())
        return {};
    // "\r\n" comes first in the alternation, so a CR LF pair counts as one break and does not
    // produce an empty line between CR and LF.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    QStringList split = text.split(breaks);
    // Only one trailing empty entry is dropped: "a\n" gives ["a"], "a\n\n" gives ["a", ""], and
    // "\n" gives [""], one empty line.
    if (split.size() > 1 && split.last().isEmpty())
        split.removeLast();
    return split;
}

QString section(Section kind, const QStringList &lines)
{
    // With no lines the section is empty, so its placeholder in the drug block vanishes, heading
    // included.
    if (lines.isEmpty())
        return QString();
    QString heading;
    QString lineStyle;
    switch (kind) {
    case Section::Efficacy:
        heading = QStringLiteral("<b><span style=\"font-size:8pt\">1. 이 약은 무슨 약입니까?</span></b>");
        lineStyle = QStringLiteral("font-size:8pt");
        break;
    case Section::Directions:
        heading =
            QStringLiteral("<b><span style=\"font-size:8pt\">2. 이 약은 어떻게 복용해야 하나요?</span></b>");
        lineStyle = QStringLiteral("font-size:10pt");
        break;
    case Section::Storage:
        heading = QStringLiteral("<span style=\"font-size:10pt\">&nbsp;&nbsp;&nbsp;&nbsp;◆ <b>이 약은 어떻게 "
                                 "보관해야 하나요?</b></span>");
        lineStyle = QStringLiteral("font-size:10pt");
        break;
    }
    // The heading is one tight paragraph; each line then becomes a tight paragraph of the
    // section's font size with the three-space indent and the escaped line, substituted by a
    // single three-argument arg so a '%' in the line is not replaced.
    QString html = paragraph(kTight, heading);
    for (const QString &line : lines)
        html += paragraph(
            kTight, QStringLiteral("<span style=\"%1\">%2%3</span>").arg(lineStyle, kNbsp3, escaped(line)));
    return html;
}

QString pictogramParagraph(const QStringList &sources)
{
    if (sources.isEmpty())
        return QString();
    QString images;
    for (const QString &source : sources)
        images += QStringLiteral("&nbsp;<img src=\"%1\" width=\"59\" height=\"100\" border=\"0\">")
                      .arg(escaped(source));
    return paragraph(kTight + QStringLiteral("; font-size:10pt"), images);
}

QString drugNameLine(const QString &name, const QString &dosage)
{
    // The joined text is escaped as a whole, so both the name and the dosage are escaped; the
    // dotted separator itself contains no HTML special characters.
    return escaped(name + QStringLiteral("   ·········  ") + dosage);
}

} // namespace GuidancePage
