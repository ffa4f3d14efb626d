#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

class QPrinter;
class QTextDocument;

// Prints a page built as HTML the way the page setup of a browser prints
// it: within the paper's margins a header line above and a footer line
// below the document, each given in the page-setup codes
//   &w the page's title, &u its address, &d the date (yyyy-MM-dd),
//   &D the long date, &t the time (오전/오후 h:mm:ss), &T the time (HH:mm:ss),
//   &p the page's number, &P the number of pages, && an '&',
//   &b the next part is centred, a second &b the part after it right-aligned.
class GuidancePrinter
{
public:
    struct PageSetup
    {
        double marginMm = 19.05; // on all four sides
        QString header;
        QString footer;
        QString title;   // for &w
        QString address; // for &u
    };

    // The three parts (left, centre, right) of a header or footer line.
    struct Line
    {
        QString left;
        QString centre;
        QString right;
    };
    static Line expand(const QString &codes, int page, int pages, const PageSetup &setup,
                       const QDateTime &now);

    // Sets the printer's margins and portrait orientation of the setup.
    static void prepare(QPrinter *printer, const PageSetup &setup);
    // A copy of the document laid out as the print lays it out: in the
    // printer's units, its pages the part of the printer's page between the
    // header and the footer.
    static std::unique_ptr<QTextDocument> printLayout(const QTextDocument &document, QPrinter *printer);
    // Prints the document (a copy of it, laid out for the printer) page by
    // page with the header and footer; false when the printer could not be
    // started. The number of pages printed in `pages`.
    static bool print(const QTextDocument &document, QPrinter *printer, const PageSetup &setup,
                      const QDateTime &now, int *pages = nullptr);
};
