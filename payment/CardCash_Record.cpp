/*
 * Reads the CD_SUNAB row of a prescription or sale into a TCardCash_Record and reports whether a
 * row was found, was missing or could not be read. readCardCashRecord does the work: it binds the
 * three keys, runs recordStatement so that the first row returned is the one to show, and copies
 * each column into the record as single-byte text or an integer. LoadCardCashRecord reduces that
 * outcome to a bool. clearLoadedFields resets a record after a miss but keeps its keys, and
 * isLiveAutomaticReceipt tests the flags of a loaded record.
 */
#include "payment/CardCash_Record.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/host/AnsiText.h"
#include "core/host/PrescriptionListStatement.h"

namespace {

// The row of the keys that the payment state is read from: the paid one
// before a live one (an automatic receipt) before a cancelled one; among
// equals the newest. Without an order the server hands back any of them, and
// a cancelled row beside a live one would show wrong amounts and no cancel.
QString recordStatement()
{
    // The same condition is used twice: once for the COUNTED_PAID column and once as rank 0 of the
    // ORDER BY. APPR_GUBUN 5 to 8 ranks 2 and anything else ranks 1, so a counted row comes before
    // a live '2' row, which comes before a '6' row.
    const QString counted = PrescriptionListStatement::countedApprovals();
    return QStringLiteral(" SELECT *, CASE WHEN ") + counted
        + QStringLiteral(" THEN 1 ELSE 0 END AS COUNTED_PAID FROM RT_PRES..CD_SUNAB "
                         "  WHERE CUSCODE = :cuscode AND INDATE = :indate AND PRESERIAL = :preserial "
                         "  ORDER BY CASE WHEN ")
        + counted
        + QStringLiteral(" THEN 0 WHEN APPR_GUBUN IN ('5','6','7','8') THEN 2 ELSE 1 END, "
                         " APPR_DATE DESC, pAUDATE DESC, nAUDATE DESC ");
}

// A default record already has APPR_GUBUN "0", so this clears as ClearCardCashRecord does. The
// four keys are copied out first and restored afterwards, so the caller can still tell which item
// was asked for.
void clearLoadedFields(TCardCash_Record &r)
{
    const TCardCash_Record cleared;
    const QString cuscode = r.CUSCODE;
    const QString indate = r.INDATE;
    const int32_t daySerial = r.DAY_SERIAL;
    const QString preserial = r.PRESERIAL;
    r = cleared;
    r.CUSCODE = cuscode;
    r.INDATE = indate;
    r.DAY_SERIAL = daySerial;
    r.PRESERIAL = preserial;
}

} // namespace

// Unlike clearLoadedFields, this also empties the four keys.
void ClearCardCashRecord(TCardCash_Record &Record)
{
    Record = TCardCash_Record();
    Record.APPR_GUBUN = QStringLiteral("0");
}

bool LoadCardCashRecord(const QString &CUSCODE, const QString &INDATE, const QString &PRESERIAL,
                        TCardCash_Record &Record)
{
    // Missing and Failed both give false, so a caller that must tell them apart uses
    // readCardCashRecord.
    return readCardCashRecord(CUSCODE, INDATE, PRESERIAL, Record) == CardCashRead::Found;
}

CardCashRead readCardCashRecord(const QString &CUSCODE, const QString &INDATE, const QString &PRESERIAL,
                                TCardCash_Record &Record, bool *Paid)
{
    // Reset before anything else, so every return without a row leaves it false.
    if (Paid)
        *Paid = false;
    AdoQuery query;
    query.setConnectionString(DbConnString);
    query.bindValue(QStringLiteral("cuscode"), CUSCODE);
    query.bindValue(QStringLiteral("indate"), INDATE);
    query.bindValue(QStringLiteral("preserial"), PRESERIAL);
    // QueryOpen without its folding of "failed" and "no row" into one false.
    query.close();
    query.setSql(recordStatement());
    const bool ran = query.open();
    // A statement that did not run gives Failed; a statement that ran but returned no row gives
    // Missing. The record is cleared in both cases.
    if (!ran || query.recordCount() == 0) {
        clearLoadedFields(Record);
        return ran ? CardCashRead::Missing : CardCashRead::Failed;
    }
    // Each text column goes through AnsiText::toAnsi, so the record holds the code page's
    // single-byte form.
    const auto text = [&query](const char *column) {
        return AnsiText::toAnsi(query.fieldByName(QLatin1String(column)).asString());
    };
    const auto integer = [&query](const char *column) {
        return int32_t(query.fieldByName(QLatin1String(column)).asInteger());
    };
    // Only the current (first) row is read, and the ORDER BY makes it the preferred one. CUSCODE,
    // INDATE and DAY_SERIAL are left as the caller set them, while PRESERIAL is overwritten from
    // the row.
    TCardCash_Record &r = Record;
    r.PRESERIAL = text("PRESERIAL");
    r.ETC_CARD = integer("ETC_CARD");
    r.ETC_CASH = integer("ETC_CASH");
    r.ETC_PAPER = integer("ETC_PAPER");
    r.OTC_CARD = integer("OTC_CARD");
    r.OTC_CASH = integer("OTC_CASH");
    r.OTC_PAPER = integer("OTC_PAPER");
    r.pTRDTYPE = text("pTRDTYPE");
    r.pTERMID = text("pTERMID");
    r.pMCHDATA = text("pMCHDATA");
    r.PCardName = text("PCardName");
    r.pTRACKDATA = text("pTRACKDATA");
    r.pSWIPE = text("pSWIPE");
    r.pMONTH = text("pMONTH");
    r.pTRADEAMT = integer("pTRADEAMT");
    r.pSVCAMT = integer("pSVCAMT");
    r.pTAXAMT = integer("pTAXAMT");
    r.pAUDATE = text("pAUDATE");
    r.pCRYPFLAG = integer("pCRYPFLAG");
    r.pCARDINMODE = text("pCARDINMODE");
    r.pAPPROVAL_NUM = text("pAPPROVAL_NUM");
    r.pCANCEL_NUM = text("pCANCEL_NUM");
    r.APPR_POSITION = text("APPR_POSITION");
    r.pCHK_GUBUN = text("pCHK_GUBUN");
    r.nAUDATE = text("nAUDATE");
    r.nTRDNO = text("nTRDNO");
    r.nSUPAMT = integer("nSUPAMT");
    r.nVATAMT = integer("nVATAMT");
    r.nTRADER = text("nTRADER");
    r.nCHKNOGBN = text("nCHKNOGBN");
    r.nPINGBN = text("nPINGBN");
    r.nCASHINMODE = text("nCASHINMODE");
    r.nAPPROVAL_NUM = text("nAPPROVAL_NUM");
    r.nCANCEL_NUM = text("nCANCEL_NUM");
    r.sAUTHNUM = text("sAUTHNUM");
    r.nCHK_GUBUN = text("nCHK_GUBUN");
    r.AutoGuBun = text("AutoGuBun");
    r.DaeRiSunab = text("DaeRiSunab");
    r.APPR_DATE = text("APPR_DATE");
    r.CANCEL_DATE = text("CANCEL_DATE");
    r.APPR_GUBUN = text("APPR_GUBUN");
    r.YOHUDATE = text("YOHUDATE");
    r.pCardInputGubun = text("pCardInputGubun");
    r.pCardInName = text("pCardInName");
    r.sMchNo = text("sMchNo");
    r.TEMP_4 = integer("TEMP_4");
    r.TEMP_5 = integer("TEMP_5");
    // COUNTED_PAID is 1 exactly when the row meets countedApprovals, as computed in the
    // statement's CASE.
    if (Paid)
        *Paid = integer("COUNTED_PAID") == 1;
    return CardCashRead::Found;
}

// Each field is trimmed so that padded column values still compare equal. All three conditions
// must hold, so a '2' row without AutoGuBun is not treated as automatic.
bool isLiveAutomaticReceipt(const TCardCash_Record &Record)
{
    return Record.APPR_GUBUN.trimmed() == QLatin1String("2") && !Record.AutoGuBun.trimmed().isEmpty()
        && Record.nCHK_GUBUN.trimmed() == QLatin1String("KCJ");
}
