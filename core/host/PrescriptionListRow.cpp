#include "core/host/PrescriptionListRow.h"

#include "core/db/AdoQuery.h"

// Copies the current record of the list query into a plain value, so other panels need no open
// query. An inactive query, or one without a current record (recNo 0), gives the default row of
// empty texts and zeros.
PrescriptionListRow PrescriptionListRow::current(const AdoQuery &query)
{
    PrescriptionListRow row;
    if (!query.isActive() || query.recNo() == 0)
        return row;
    // The amounts are read as 64-bit values to fit the qint64 fields; DAY_SERIAL is read as a
    // plain integer.
    const auto text = [&](const char *name) {
        return query.fieldByName(QString::fromUtf8(name)).asString();
    };
    const auto amount = [&](const char *name) {
        return query.fieldByName(QString::fromUtf8(name)).asLargeInt();
    };
    row.PRESERIAL = text("PRESERIAL");
    row.CUSCODE = text("CUSCODE");
    row.INDATE = text("INDATE");
    row.PANAME = text("PANAME");
    row.PANUM = text("PANUM");
    row.DAY_SERIAL = query.fieldByName(QStringLiteral("DAY_SERIAL")).asInteger();
    row.OCR = text("OCR");
    row.PAYCHK = text("PAYCHK");
    row.JSTATUS = text("JSTATUS");
    row.OwnAmount = amount("입금");
    row.PAY_TOTAL = amount("PAY_TOTAL");
    row.PRICE_OTC = amount("PRICE_OTC");
    return row;
}
