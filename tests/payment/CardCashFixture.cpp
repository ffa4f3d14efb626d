/*
 * Prepares the shared payment globals and a day of database rows for card and cash-receipt tests,
 * and restores them afterwards. open() wires the prescription list to the card panel through
 * MainListLinks callbacks, and select() drives the panel by reloading the list. The payment module
 * is linked into the program folder, steered by its control file, and its log is read back without
 * the first field of each line. Clicks and program closes are posted to the event loop.
 * beginCloseIn starts a thread that endClose must join, and TearDown calls endClose before
 * deleting the windows.
 */
#include "CardCashFixture.h"

#include "core/Unit_Const.h"
#include "core/host/MonitorTable.h"
#include "core/ui/ProgramClose.h"
#include "core/widgets/GlowButton.h"
#include "panels/Unit_Main_List.h"
#include "panels/frm_Button.h"
#include "panels/frm_Receipt.h"
#include "payment/PaymentFlow.h"
#include "payment/Unit_CardCash.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

const QDate CardCashFixture::Day(2026, 3, 15);
const QString CardCashFixture::P1 = QStringLiteral("20260315000001");
const QString CardCashFixture::P2 = QStringLiteral("20260315000002");
const QString CardCashFixture::P3 = QStringLiteral("20260315000003");
const QString CardCashFixture::S1 = QStringLiteral("S0001");

namespace {

const QString kProgramFolder = QStringLiteral("RT4400V6/Contents/TolvanePlus");

} // namespace

void CardCashFixture::SetUp()
{
    HostDriveTest::SetUp();
    // The globals are cleared at both ends so one test's selection or settings cannot leak into
    // the next.
    TSelectedInfo = {};
    TFormSetting = {};
    TReportRecord = {};
    ClearCardCashRecord(CurrentApproval);
    TPharmSetting = {};
    TPharmSetting.COMCODE = QStringLiteral("105-12-34567");
    DbConnString = connectionString();
    QDir().mkpath(drive.path(kProgramFolder));
    // The old pause is kept for TearDown. Its replacement counts instead of sleeping, and each
    // pause after a card read must ask for 1000 ms.
    m_previousPause = CardReadPause;
    CardReadPause = [this](int milliseconds) {
        EXPECT_EQ(milliseconds, 1000);
        ++readPauses;
        if (onReadPause)
            onReadPause();
    };

    rows().customers();
    rows().prescription(P1, QStringLiteral("C1"), 12500);
    rows().prescription(P2, QStringLiteral("O'1"), 3000);
    rows().prescription(P3, QStringLiteral("C1"), 4500);
    rows().sale(S1, QString(), 51, 1100);
}

void CardCashFixture::TearDown()
{
    // This comes first: a close posted by beginCloseIn captures this, so its thread is joined and
    // the close begins and ends while the fixture and windows still exist.
    endClose();
    delete frm_CardCash.data();
    delete frm_Button.data();
    delete frm_Main_List.data();
    MainListLinks = {};
    CardReadPause = m_previousPause;
    ClearCardCashRecord(CurrentApproval);
    TSelectedInfo = {};
    TReportRecord = {};
    TPharmSetting = {};
    MonitorTable::setLastStateTime(QString(), QString());
    HostDriveTest::TearDown();
}

QVariantHash CardCashFixture::automaticReceipt()
{
    return {{"APPR_GUBUN", "2"},
                               {"DaeRiSunab", "1"},
                               {"AutoGuBun", "1"},
                               {"nCHK_GUBUN", "KCJ"},
                               {"ETC_CASH", 4500},
                               {"nSUPAMT", 4500},
                               {"nCHKNOGBN", "0100001234"},
                               {"nTRADER", "0"},
                               {"nPINGBN", "1"},
                               {"nAPPROVAL_NUM", "555000111"},
                               {"nAUDATE", "20260315090000"}};
}

void CardCashFixture::addAutomaticReceipts()
{
    const QVariantHash receipt = automaticReceipt();
    rows().approval(QStringLiteral("C1"), QStringLiteral("20260315"), 3, P3, receipt);
    // The sale's receipt moves the cash to OTC_CASH and splits 1,100 as 1,000 supply plus 100 VAT.
    QVariantHash saleReceipt = receipt;
    saleReceipt.insert("nAPPROVAL_NUM", "555000222");
    saleReceipt.insert("OTC_CASH", 1100);
    saleReceipt.insert("ETC_CASH", 0);
    saleReceipt.insert("nSUPAMT", 1000);
    saleReceipt.insert("nVATAMT", 100);
    rows().approval(QString(), QStringLiteral("20260315"), 51, S1, saleReceipt);
}

void CardCashFixture::open()
{
    // Each link reads the QPointer when called, so it yields null once the window is deleted, and
    // LoadPayment then does nothing.
    MainListLinks.CardCashWindow = [] { return static_cast<QWidget *>(frm_CardCash.data()); };
    MainListLinks.LoadPayment = [](const QString &Mode) {
        if (frm_CardCash)
            frm_CardCash->LoadPayment(Mode);
    };
    MainListLinks.ActionBarWindow = [] { return static_cast<QWidget *>(frm_Button.data()); };
    FormOpen_Main_List();
    FormOpen_CardCash();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_CardCash));
}

void CardCashFixture::select(const QString &serial)
{
    TSelectedInfo.PRESERIAL = serial;
    frm_Main_List->RefreshList(QStringLiteral("PREVIOUS"), QString());
    // This checks that the reload kept the serial as the list's selection.
    ASSERT_EQ(TSelectedInfo.PRESERIAL, serial);
}

Tfrm_CardCash *CardCashFixture::panel() const
{
    return frm_CardCash.data();
}

void CardCashFixture::placeModule()
{
    // QFile::link does not overwrite, so placing the module twice in one test fails this
    // assertion.
    ASSERT_TRUE(QFile::link(QStringLiteral(TOLVANE_BIN_DIR "/Tessbar_TolvanePlus.so"),
                            drive.path(kProgramFolder + QStringLiteral("/Tessbar_TolvanePlus.so"))));
}

void CardCashFixture::control(const QString &lines)
{
    // Each call replaces the whole control file: the [Standin] header followed by the given lines.
    ASSERT_TRUE(drive.writeFile(kProgramFolder + QStringLiteral("/Tessbar_TolvanePlus.standin.ini"),
                                (QStringLiteral("[Standin]\r\n") + lines).toUtf8()));
}

QStringList CardCashFixture::paymentRecord()
{
    QStringList lines;
    const QString text = QString::fromUtf8(drive.readFile(QStringLiteral("standins/payment.log")));
    // section(tab, 1) drops the first field. For example, "t\tFunc_KiccCardRead\tX" gives
    // "Func_KiccCardRead\tX".
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        lines << line.section(QLatin1Char('\t'), 1);
    return lines;
}

QStringList CardCashFixture::approvals(const QString &columns)
{
    // rowid order is the order in which the rows were written.
    return rows().rows(QStringLiteral("SELECT ") + columns
                       + QStringLiteral(" FROM RT_PRES.CD_SUNAB ORDER BY rowid"));
}

void CardCashFixture::heldClickAt(QWidget *window, GlowButton *button)
{
    // The point is in window coordinates because the click goes to the window handle, not the
    // button.
    const QPoint at = button->mapTo(window, button->rect().center());
    QPointer<QWidget> target = window;
    QMetaObject::invokeMethod(
        qApp,
        [target, at] {
            // The QPointer lets a window deleted before the event loop runs turn the click into
            // nothing.
            if (target)
                QTest::mouseClick(target->windowHandle(), Qt::LeftButton, {}, at);
        },
        Qt::QueuedConnection);
}

ScriptedDialogPresenter::Handler CardCashFixture::printReceipt()
{
    return [](QDialog *dialog) {
        auto *choice = qobject_cast<Tfrm_Receipt *>(dialog);
        ASSERT_TRUE(choice);
        choice->chk1->setChecked(false);
        QTest::mouseClick(choice->findChild<QPushButton *>(QStringLiteral("btn1")), Qt::LeftButton);
    };
}

void CardCashFixture::beginCloseIn(int milliseconds)
{
    // Assigning to a joinable std::thread calls std::terminate, so any earlier thread is joined
    // first.
    endClose();
    m_closer = std::thread([this, milliseconds] {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        // The close is posted to qApp so it begins in the event loop, after any module call
        // holding that thread has returned.
        QMetaObject::invokeMethod(
            qApp, [this] { startClose(); }, Qt::QueuedConnection);
    });
}

void CardCashFixture::beginCloseNext()
{
    QMetaObject::invokeMethod(
        qApp, [this] { startClose(); }, Qt::QueuedConnection);
}

void CardCashFixture::startClose()
{
    // A close that is posted twice creates only one ProgramClose.
    if (!m_close)
        m_close = std::make_unique<ProgramClose>();
}

void CardCashFixture::endClose()
{
    if (m_closer.joinable())
        m_closer.join();
    // A close posted and not begun yet begins before it ends.
    QCoreApplication::processEvents();
    m_close.reset();
}
