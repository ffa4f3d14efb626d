/*
 * Prints a QTextDocument page by page onto a QPrinter, with a header band above and a footer band
 * below each page's slice of the document. prepare sets portrait orientation and equal margins;
 * printLayout clones the document and lays it out in the printer's device pixels, with the page
 * height reduced by the two bands; print draws the bands, then shifts and clips the painter so
 * each page shows its slice of the continuous layout between them. expand turns a header or footer
 * code string into its left, centre and right texts for one page.
 */
#include "panels/GuidancePrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>

#include <memory>

namespace {

QFont bandFont()
{
    QFont font;
    // Qt tries these families in order and uses the first one installed.
    font.setFamilies({QStringLiteral("굴림"), QStringLiteral("Gulim"), QStringLiteral("NanumGothic")});
    font.setPointSizeF(8);
    return font;
}

// The height of the header's and of the footer's band on the printer.
qreal bandHeight(QPrinter *printer)
{
    // The font is measured on the printer, so the band height is in the printer's device pixels
    // like pageRect; each band is 1.8 lines of the 8 pt font.
    return QFontMetricsF(bandFont(), printer).height() * 1.8;
}

void drawLine(QPainter &painter, const QRectF &band, const GuidancePrinter::Line &line)
{
    const int flags = Qt::AlignVCenter | Qt::TextSingleLine;
    // All three parts are drawn into the same band rectangle and differ only in horizontal
    // alignment.
    painter.drawText(band, flags | Qt::AlignLeft, line.left);
    painter.drawText(band, flags | Qt::AlignHCenter, line.centre);
    painter.drawText(band, flags | Qt::AlignRight, line.right);
}

} // namespace

GuidancePrinter::Line GuidancePrinter::expand(const QString &codes, int page, int pages,
                                              const PageSetup &setup, const QDateTime &now)
{
    // A Korean locale makes &D give Korean weekday and month text and &t give the Korean
    // morning/afternoon marker.
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    QString parts[3];
    int part = 0;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QChar c = codes.at(i);
        // A '&' as the last character has no code after it and is kept as a plain character.
        if (c != QLatin1Char('&') || i + 1 >= codes.size()) {
            parts[part] += c;
            continue;
        }
        const QChar code = codes.at(++i);
        switch (code.unicode()) {
        case 'w': parts[part] += setup.title; break;
        case 'u': parts[part] += setup.address; break;
        case 'd': parts[part] += now.date().toString(QStringLiteral("yyyy-MM-dd")); break;
        case 'D': parts[part] += korean.toString(now.date(), QStringLiteral("yyyy년 M월 d일 dddd")); break;
        case 't': parts[part] += korean.toString(now.time(), QStringLiteral("AP h:mm:ss")); break;
        case 'T': parts[part] += now.time().toString(QStringLiteral("HH:mm:ss")); break;
        case 'p': parts[part] += QString::number(page); break;
        case 'P': parts[part] += QString::number(pages); break;
        // Each &b moves to the next part, capped at the right part, so a third &b adds nothing
        // further. Example: "&w&b&p / &P" for page 2 of 3 gives the title on the left and "2 / 3"
        // centred.
        case 'b': part = std::min(part + 1, 2); break;
        case '&': parts[part] += QLatin1Char('&'); break;
        // An unknown code keeps both characters, so "&x" prints as "&x".
        default:
            parts[part] += c;
            parts[part] += code;
            break;
        }
    }
    return {parts[0], parts[1], parts[2]};
}

void GuidancePrinter::prepare(QPrinter *printer, const PageSetup &setup)
{
    // With full-page mode off, the painter's origin and pageRect are the printable area inside the
    // margins.
    printer->setFullPage(false);
    printer->setPageOrientation(QPageLayout::Portrait);
    const double m = setup.marginMm;
    printer->setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Millimeter);
}

std::unique_ptr<QTextDocument> GuidancePrinter::printLayout(const QTextDocument &document, QPrinter *printer)
{
    const QRectF area = printer->pageRect(QPrinter::DevicePixel);
    // The caller's document keeps its own layout; the returned copy, owned by the caller, is laid
    // out against the printer's resolution.
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->documentLayout()->setPaintDevice(printer);
    // Each laid-out page is the printable height less a header and a footer band, so pageCount
    // counts pages of that height.
    copy->setPageSize(QSizeF(area.width(), area.height() - 2 * bandHeight(printer)));
    return copy;
}

bool GuidancePrinter::print(const QTextDocument &document, QPrinter *printer, const PageSetup &setup,
                            const QDateTime &now, int *pages)
{
    // Zeroed first, so a printer that cannot be started reports zero pages.
    if (pages)
        *pages = 0;
    QPainter painter;
    if (!painter.begin(printer))
        return false;
    const QRectF area = printer->pageRect(QPrinter::DevicePixel);
    painter.setFont(bandFont());
    painter.setPen(Qt::black);
    const qreal band = bandHeight(printer);
    const std::unique_ptr<QTextDocument> copy = printLayout(document, printer);
    // The body starts directly under the header band and is one laid-out page in size.
    const QRectF body(QPointF(0, band), copy->pageSize());
    const int count = copy->pageCount();
    for (int page = 1; page <= count; ++page) {
        if (page > 1)
            printer->newPage();
        drawLine(painter, QRectF(0, 0, area.width(), band), expand(setup.header, page, count, setup, now));
        drawLine(painter, QRectF(0, area.height() - band, area.width(), band),
                 expand(setup.footer, page, count, setup, now));
        painter.save();
        // The layout is one continuous strip of pages; page n's slice starts at (n - 1) times the
        // body height. Example: body height 1000, page 3: the slice is y 2000 to 3000, shifted up
        // by 2000 and down by the band so it lands under the header.
        const qreal top = (page - 1) * body.height();
        painter.translate(body.left(), body.top() - top);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = QRectF(0, top, body.width(), body.height());
        // The text is drawn black whatever the palette would give.
        context.palette.setColor(QPalette::Text, Qt::black);
        painter.setClipRect(context.clip);
        copy->documentLayout()->draw(&painter, context);
        // Restoring drops the shift and clip, so the next page's bands are drawn in page
        // coordinates.
        painter.restore();
    }
    painter.end();
    if (pages)
        *pages = count;
    return true;
}
