#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The medication-guidance sheet's HTML: its three templates (the page, one
// drug's block, the note that no drug has guidance) with their
// placeholders, and the pieces that fill them. Every value that comes from
// the database enters HTML-escaped, and a template is filled in one pass,
// so a value that happens to read like a placeholder stays as it is.
namespace GuidancePage {

// The page: a head declaring its code page, a white body without margins,
// an outer table whose first row holds the title, the patient line, the two
// notices and the drug blocks, and whose second row holds the pharmacy's
// name and telephone. Placeholders: "(성명입력)", "(성별/연령입력)",
// "(조제일자입력)", "(약국명)", "(약국전화번호)", "(약품들입력하는곳)",
// "POS_X_1" .. "POS_X_5".
QString pageTemplate();
// One drug: a spacer, the name line "● (약품명입력)" and the placeholders
// "(식별이미지입력)", "(이약은무슨약입력)", "(이약은어떻게복용입력)",
// "(이약은어떻게보관입력)", one line each, indented by twelve blanks. No
// line of it is drawn over by the next.
QString drugTemplate();
// "해당하는 약품의 복약지도 내용이 없습니다." between empty paragraphs.
QString emptyTemplate();

using Values = QList<QPair<QString, QString>>;
// Text with every occurrence of each placeholder replaced by its value, in
// one pass from the left: a value is never searched for placeholders again.
// Where two placeholders begin at the same place the longer one wins.
QString fill(const QString &text, const Values &values);

// The page's HTML without the blanks between its tags that only lay out
// its source (a line break with the indents around it). A browser passes
// over them; the text viewer would add each to the end of the line before
// as a blank in the page's 12 pt font, which makes that line as tall as a
// 12 pt line and, under a smaller line height, lowers its glyphs.
QString withoutSourceBlanks(const QString &html);

// Text safe inside HTML text and attribute values.
QString escaped(const QString &text);

// The lines of a multi-line text, split at CR LF, LF or CR; a break at the
// very end opens no further line; an empty text has none.
QStringList lines(const QString &text);

// The three guidance texts of a drug, each as its heading and one paragraph
// per line (escaped); empty when the text has no line.
enum class Section { Efficacy, Directions, Storage };
QString section(Section kind, const QStringList &lines);

// The paragraph of a drug's pictograms: a non-breaking space and an image
// 59 x 100 without border for each source, in order; empty without one.
QString pictogramParagraph(const QStringList &sources);

// "ETCNAME   ·········  dosage" (escaped), the name line's value.
QString drugNameLine(const QString &name, const QString &dosage);

} // namespace GuidancePage
