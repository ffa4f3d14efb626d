/*
 * Renders a scanned paper prescription for each scanner-entered prescription in the attached
 * databases and stores it as the scanner software does. write reads the prescription headers and
 * their drug lines in one joined query and folds consecutive rows with the same serial into one
 * Scan. It draws each Scan with drawScan and encodes it as JPEG in memory, then writes it plain or
 * passes it to ScanArchive::packScan with the given password. Whether a scan is stored plain,
 * packed or not at all depends on its place in a rotation counted separately for today and for
 * earlier days.
 */
#include "ScanImages.h"

#include "standins/host/HostDrive.h"
#include "standins/host/HostIniFile.h"
#include "standins/host/ScanArchive.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// One prescription gathered by write: header fields from PS_MAIN and one entry in lines per drug
// row, holding name, dose, times a day and days joined by tabs.
struct Scan
{
    QString serial;
    // INDATE as eight-digit text; drawScan splits it at 4 and 6 for the printed date, and write
    // uses it as the day folder's name.
    QString date;
    QString name;
    QString panum;
    QString clinic;
    QString doctor;
    QString issue;
    QStringList lines;
};

// Draws on a fixed 700 by 990 page, and all coordinates below are in those pixels.
QImage drawScan(const Scan &scan)
{
    QImage image(700, 990, QImage::Format_RGB32);
    image.fill(QColor(250, 250, 246));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // A scan is never quite straight.
    p.translate(350, 495);
    // Translating to the centre, rotating 0.6 degrees and translating back turns the page about
    // its centre (350, 495) instead of its top-left corner.
    p.rotate(0.6);
    p.translate(-350, -495);

    QFont title(QStringLiteral("NanumGothic"), 26, QFont::Bold);
    QFont body(QStringLiteral("NanumGothic"), 12);
    QFont small(QStringLiteral("NanumGothic"), 10);
    p.setPen(QPen(QColor(40, 40, 40), 2));
    p.setFont(title);
    p.drawText(QRect(0, 40, 700, 50), Qt::AlignCenter, QString::fromUtf8("처  방  전"));

    p.setFont(small);
    p.drawText(QRect(50, 100, 600, 20), Qt::AlignLeft,
               QString::fromUtf8("교부번호: ") + scan.issue);
    const QString day = scan.date.left(4) + QLatin1Char('.') + scan.date.mid(4, 2)
                        + QLatin1Char('.') + scan.date.mid(6, 2);
    p.drawText(QRect(50, 100, 600, 20), Qt::AlignRight, QString::fromUtf8("교부일자: ") + day);

    p.setFont(body);
    const QRect patient(50, 130, 600, 90);
    p.drawRect(patient);
    p.drawLine(350, 130, 350, 220);
    p.drawLine(50, 175, 650, 175);
    p.drawText(QRect(60, 130, 280, 45), Qt::AlignVCenter, QString::fromUtf8("성명: ") + scan.name);
    // Shows the first six characters, a dash and the seventh, then six asterisks in place of the
    // rest.
    p.drawText(QRect(60, 175, 280, 45), Qt::AlignVCenter,
               QString::fromUtf8("주민등록번호: ") + scan.panum.left(6) + QLatin1Char('-')
                   + scan.panum.mid(6, 1) + QStringLiteral("******"));
    p.drawText(QRect(360, 130, 280, 45), Qt::AlignVCenter,
               QString::fromUtf8("의료기관: ") + scan.clinic);
    p.drawText(QRect(360, 175, 280, 45), Qt::AlignVCenter,
               QString::fromUtf8("처방의: ") + scan.doctor);

    const QRect table(50, 240, 600, 480);
    p.drawRect(table);
    p.drawLine(50, 275, 650, 275);
    p.drawText(QRect(60, 240, 300, 35), Qt::AlignVCenter, QString::fromUtf8("처방 의약품의 명칭"));
    // The three dose columns, each 90 pixels wide from x 380.
    const char *const headers[] = {"1회 투약량", "1일 투여횟수", "총 투약일수"};
    p.setFont(small);
    for (int c = 0; c < 3; ++c) {
        // Column c starts at 380 + 90c, so lines stand at 380, 470 and 560, and the last column
        // ends at 650, the table's right edge.
        p.drawLine(380 + c * 90, 240, 380 + c * 90, 720);
        p.drawText(QRect(380 + c * 90, 240, 90, 35), Qt::AlignCenter, QString::fromUtf8(headers[c]));
    }
    p.setFont(body);
    // Drug rows start just under the header line at 275 and step 32 pixels, so the third row is
    // drawn at y 349.
    int y = 285;
    for (const QString &line : scan.lines) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        // value() returns an empty string for a missing tab field, so a short line leaves its
        // cells blank.
        p.drawText(QRect(60, y, 310, 28), Qt::AlignVCenter, parts.value(0));
        for (int c = 0; c < 3; ++c)
            p.drawText(QRect(380 + c * 90, y, 90, 28), Qt::AlignCenter, parts.value(c + 1));
        y += 32;
    }
    p.setFont(small);
    p.drawText(QRect(50, 760, 600, 60), Qt::AlignLeft | Qt::TextWordWrap,
               QString::fromUtf8("사용기간: 교부일로부터 3일간\n"
                                 "이 처방전은 의약품 조제 외의 목적으로 사용할 수 없습니다."));
    // The doctor's seal.
    p.setPen(QPen(QColor(200, 40, 40), 3));
    p.drawEllipse(QPoint(600, 880), 34, 34);
    p.setFont(body);
    // The seal holds the last two characters of the doctor's name, centred in the 68-pixel square
    // around the circle.
    p.drawText(QRect(566, 846, 68, 68), Qt::AlignCenter, scan.doctor.right(2));
    return image;
}

QString number(const QVariant &value)
{
    // Fifteen significant digits in 'g' form drop trailing zeros: a dose of 3.0 prints as 3 and
    // 0.5 as 0.5.
    return QString::number(value.toDouble(), 'g', 15);
}

} // namespace

int ScanImages::write(QSqlDatabase &db, const QString &driveRoot, const QDate &today,
                      const QByteArray &password, QString *error)
{
    QSqlQuery query(db);
    // The inner joins leave out a prescription with no drug line, or whose drug has no CD_ETCGOODS
    // row. Ordering by serial keeps each prescription's rows together, which the grouping below
    // relies on.
    if (!query.exec(QStringLiteral(
            "SELECT A.PRESERIAL, A.INDATE, A.PANAME, A.PANUM, A.ORDERNAME, A.DRNAME, "
            "A.REPPASSNO, B.ETCNAME, L.QUAN, L.QUAN_TIME, L.DAYS "
            "FROM RT_PRES.PS_MAIN AS A "
            "JOIN RT_PRES.PS_SUB_PHARM AS L ON L.PRESERIAL = A.PRESERIAL "
            "JOIN RT_DRUG.CD_ETCGOODS AS B ON B.DRUGCODE = L.DRUGCODE "
            "WHERE A.ELECHK = '3' ORDER BY A.PRESERIAL, L.SUB_SERIAL"))) {
        *error = query.lastError().text();
        return -1;
    }
    QList<Scan> scans;
    while (query.next()) {
        const QString serial = query.value(0).toString();
        // A new Scan starts only when the serial changes; a further row with the same serial just
        // adds a drug line.
        if (scans.isEmpty() || scans.last().serial != serial) {
            scans.append({serial, query.value(1).toString(), query.value(2).toString(),
                          query.value(3).toString(), query.value(4).toString(),
                          query.value(5).toString(), query.value(6).toString(), {}});
        }
        scans.last().lines << query.value(7).toString() + QLatin1Char('\t')
                                  + number(query.value(8)) + QLatin1Char('\t')
                                  + number(query.value(9)) + QLatin1Char('\t')
                                  + number(query.value(10));
    }

    const QString folder = HostDrive::localPath(driveRoot, HostIniFile::scanImageFolder());
    const QString todayText = today.toString(QStringLiteral("yyyyMMdd"));
    enum class Stored { Plain, Packed, None };
    int todays = 0;
    int earlier = 0;
    int written = 0;
    for (const Scan &scan : scans) {
        Stored stored;
        // Today's scans cycle plain, packed, none by their own counter, so the fourth gets 3 % 3 =
        // 0 and is plain again. Earlier scans alternate by one counter shared across all earlier
        // days.
        if (scan.date == todayText) {
            const Stored order[] = {Stored::Plain, Stored::Packed, Stored::None};
            stored = order[todays++ % 3];
        } else {
            stored = earlier++ % 2 == 0 ? Stored::Plain : Stored::Packed;
        }
        // A scan left unstored is not counted in written.
        if (stored == Stored::None)
            continue;
        const QString dayFolder = QDir(folder).filePath(scan.date);
        const QString file = QDir(dayFolder).filePath(
            scan.serial + (stored == Stored::Plain ? QStringLiteral(".Jpg") : QStringLiteral(".Jp_")));
        QByteArray jpeg;
        // The JPEG is encoded once into memory, so a plain file and a packed archive would hold
        // the same bytes.
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QString why;
        bool ok = false;
        if (!QDir().mkpath(dayFolder)) {
            why = QStringLiteral("its folder cannot be made");
        } else if (!drawScan(scan).save(&buffer, "JPG", 80)) {
            why = QStringLiteral("the scan cannot be encoded");
        } else if (stored == Stored::Plain) {
            QFile out(file);
            ok = out.open(QIODevice::WriteOnly) && out.write(jpeg) == jpeg.size();
            // errorString is read either way but only used when ok is false.
            why = out.errorString();
        } else {
            ok = ScanArchive::packScan(file, scan.serial, jpeg, password, &why);
        }
        // The first failure returns -1, and files already written stay on the drive.
        if (!ok) {
            *error = QStringLiteral("cannot write %1: %2").arg(file, why);
            return -1;
        }
        ++written;
    }
    return written;
}
