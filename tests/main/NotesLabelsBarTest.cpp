// The customer notes, the customer search and the label print linked to the
// main bar on the demo drive: the notes panel docked by the counter layout
// and loaded by the list's selection, the list's customer button opening the
// search, and the action bar's label button printing through the label
// module's stand-in.
#include "MainBarFixture.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/GlowButton.h"
#include "main/BarWindows.h"
#include "main/Unit_TolvanePlusMain.h"
#include "panels/Unit_Main_Detail.h"
#include "panels/Unit_Main_List.h"
#include "panels/frm_Button.h"
#include "panels/frm_FindCustomer.h"
#include "panels/frm_Main_Sub.h"
#include "standins/host/ScopedConnection.h"
#include "support/ScriptedDialogPresenter.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

namespace {

class NotesLabelsBarTest : public MainBarTest
{
protected:
    bool wantsDemo() const override { return true; }
    void TearDown() override
    {
        delete frm_FindCustomer.data();
        delete frm_Button.data();
        delete frm_Main_Sub.data();
        delete frm_Main_Detail.data();
        delete frm_Main_List.data();
        MainListLinks = {};
        ActionBarLinks = {};
        MainBarTest::TearDown();
    }
    QString phoneOf(const QString &cuscode)
    {
        ScopedConnection connection(drive.path(QStringLiteral("RT4400V6/DATA/RT_BASE.sqlite")));
        QSqlQuery q(connection.database());
        q.prepare(QStringLiteral("SELECT PHONE FROM CD_PERSON WHERE CUSCODE = ?"));
        q.addBindValue(cuscode);
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("<none>");
    }

    ScriptedDialogPresenter dialogs;
};

} // namespace

TEST_F(NotesLabelsBarTest, TheNotesFollowTheListTheSearchFiltersItAndTheLabelsPrint)
{
    LinkBarWindows();
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    EXPECT_TRUE(bar->btn_Main_Sub->isEnabled());
    showBar();
    ASSERT_TRUE(frm_Main_Sub);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_Main_Sub));
    EXPECT_EQ(frm_Main_Sub->frameGeometry(),
              QRect(bar->frameGeometry().topLeft() + QPoint(657, 459), QSize(367, 290)));

    // The search's selection loads the notes of its customer.
    QTest::mouseClick(bar->btn3, Qt::LeftButton);
    ASSERT_FALSE(TSelectedInfo.CUSCODE.isEmpty());
    EXPECT_EQ(frm_Main_Sub->edt_Cus2->text(), phoneOf(TSelectedInfo.CUSCODE));
    EXPECT_TRUE(frm_Main_Sub->btn_Cus1->isEnabled());

    // The list's customer button opens the search with the typed name; the
    // chosen customer's prescriptions alone are listed.
    const QString name = TSelectedInfo.PANAME;
    const QString cuscode = TSelectedInfo.CUSCODE;
    ASSERT_TRUE(frm_Main_List->btn1->isEnabled());
    frm_Main_List->edt2->setText(name);
    dialogs.queue([&](QDialog *dialog) {
        auto *search = qobject_cast<Tfrm_FindCustomer *>(dialog);
        ASSERT_TRUE(search);
        ASSERT_GT(search->qry1->recordCount(), 0);
        ASSERT_TRUE(search->qry1->locate(QStringLiteral("CUSCODE"), cuscode));
        QTest::keyClick(search->rldbgrd1, Qt::Key_Return);
    });
    QTest::mouseClick(frm_Main_List->btn1, Qt::LeftButton);
    EXPECT_EQ(dialogs.shown(), QStringList{QStringLiteral("frm_FindCustomer")});
    EXPECT_TRUE(frm_Main_List->chk1->isChecked());
    AdoQuery *list = frm_Main_List->ADOQM;
    ASSERT_GT(list->recordCount(), 0);
    for (int r = 0; r < list->recordCount(); ++r)
        EXPECT_EQ(list->value(r, list->columnIndex(QStringLiteral("CUSCODE"))).toString(), cuscode);

    // The label button: the demo's two printers are offered, the first
    // prints a label for each dosage group.
    ASSERT_TRUE(frm_Button);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TOLVANE_BIN_DIR "/Tessbar_Yorvik.so"),
                            drive.path(QStringLiteral("RT4400V6/Contents/TolvanePlus/Tessbar_Yorvik.so"))));
    messages.clear();
    messages.queueAnswers({1});
    QTest::mouseClick(frm_Button->btn1, Qt::LeftButton);
    ASSERT_EQ(messages.requests().size(), 1);
    EXPECT_EQ(messages.requests().first().buttons,
              (QStringList{QStringLiteral("라벨1 (8.0x5.0mm)"), QStringLiteral("라벨2 (2.0x4.0mm)"),
                           QStringLiteral("취소")}));
    const QStringList printed = QString::fromUtf8(drive.readFile(QStringLiteral("standins/label.log")))
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(printed.isEmpty());
    for (const QString &line : printed)
        EXPECT_TRUE(line.section(QLatin1Char('\t'), 1)
                        .startsWith(QStringLiteral("Func_LabelPrt\tprinted\tLABEL1\t") + TSelectedInfo.PANAME
                                    + QLatin1Char('\t')))
            << line.toStdString();

    // The bar's button closes the notes and opens them anew.
    QTest::mouseClick(bar->btn_Main_Sub, Qt::LeftButton);
    EXPECT_FALSE(frm_Main_Sub->isVisible());
    QTest::mouseClick(bar->btn_Main_Sub, Qt::LeftButton);
    ASSERT_TRUE(frm_Main_Sub);
    EXPECT_TRUE(frm_Main_Sub->isVisible());
}
