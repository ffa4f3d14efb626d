// The action bar linked to the main bar on the demo drive: docked by the
// counter layout, its completion seen in the monitor table and its receipt
// request in the host window stand-in's record.
#include "MainBarFixture.h"

#include "core/Unit_Const.h"
#include "core/widgets/GlowButton.h"
#include "main/BarWindows.h"
#include "main/Unit_TolvanePlusMain.h"
#include "panels/Unit_Main_List.h"
#include "panels/frm_Button.h"
#include "panels/frm_Receipt.h"
#include "standins/host/ScopedConnection.h"
#include "support/HostWindowProcess.h"
#include "support/ScriptedDialogPresenter.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace {

class ActionBarBarTest : public MainBarTest
{
protected:
    bool wantsDemo() const override { return true; }
    void TearDown() override
    {
        delete frm_Receipt.data();
        delete frm_Button.data();
        delete frm_Main_List.data();
        MainListLinks = {};
        MainBarTest::TearDown();
    }
    QString state(const QString &serial)
    {
        ScopedConnection connection(drive.path(QStringLiteral("RT4400V6/DATA/RT_PRES.sqlite")));
        QSqlQuery q(connection.database());
        q.prepare(QStringLiteral("SELECT CFLAG FROM CD_MONITOR WHERE PRESERIAL = ?"));
        q.addBindValue(serial);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }

    ScriptedDialogPresenter dialogs;
    HostWindowProcess hostWindow;
};

} // namespace

TEST_F(ActionBarBarTest, TheCounterLayoutDocksTheActionBarWhichCompletesAndAsksForTheReceipt)
{
    LinkBarWindows();
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    showBar();
    ASSERT_TRUE(frm_Button);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_Button));
    EXPECT_EQ(frm_Button->frameGeometry(), QRect(bar->frameGeometry().topLeft() + QPoint(584, 98), QSize(128, 361)));
    EXPECT_TRUE(frm_Button->btnComp->isVisible());
    EXPECT_FALSE(frm_Button->btnProg->isVisible());

    QTest::mouseClick(bar->btn3, Qt::LeftButton);
    const QString serial = TSelectedInfo.PRESERIAL;
    ASSERT_FALSE(serial.isEmpty());
    ASSERT_NE(state(serial), "3");
    QTest::mouseClick(frm_Button->btnComp, Qt::LeftButton);
    EXPECT_EQ(state(serial), "3");
    EXPECT_EQ(frm_Main_List->currentRow().PRESERIAL, serial);

    ASSERT_TRUE(hostWindow.start());
    dialogs.queue([](QDialog *dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btn1")), Qt::LeftButton);
    });
    QTest::mouseClick(frm_Button->btn2, Qt::LeftButton);
    // The demo's bag price is there, but no earlier choice ticked it.
    EXPECT_EQ(HostWindowProcess::texts(1), QStringList{QStringLiteral("Chart3") + serial});

    // The bar's close closes it.
    bar->close();
    EXPECT_FALSE(frm_Button->isVisible());
}
