// The guidance page and the scan image viewer linked into the program on
// the demo drive: the bar's button opens and closes the page, which shows
// the selected prescription and follows the list's selection; the action
// bar's image button opens the viewer on a scanned prescription.
#include "MainBarFixture.h"

#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/JpegView.h"
#include "main/BarWindows.h"
#include "main/Unit_TolvanePlusMain.h"
#include "panels/Unit_Main_List.h"
#include "panels/frm_Button.h"
#include "panels/frm_ImageView.h"
#include "panels/frm_TakeMedi.h"

#include <QBuffer>
#include <QImage>
#include <QTest>
#include <QTextBrowser>

namespace {

class GuidanceBarTest : public MainBarTest
{
protected:
    // The demo drive supplies the prescriptions these tests select and scan.
    bool wantsDemo() const override { return true; }
    void TearDown() override
    {
        // The panels opened through the bar's links are deleted before the base tear-down.
        // Emptying MainListLinks and ActionBarLinks keeps routines filled in by one test from
        // reaching the next.
        delete frm_ImageView.data();
        delete frm_TakeMedi.data();
        delete frm_Button.data();
        delete frm_Main_List.data();
        MainListLinks = {};
        ActionBarLinks = {};
        MainBarTest::TearDown();
    }
    // Selects the list's row of the prescription.
    void select(int recNo)
    {
        // Moving the query's current row and then loading it is what the tests rely on to refresh
        // TSelectedInfo, which they read right after.
        frm_Main_List->ADOQM->setRecNo(recNo);
        frm_Main_List->LoadSelectedPrescription();
    }
};

} // namespace

TEST_F(GuidanceBarTest, TheBarsButtonOpensThePageWhichFollowsTheSelection)
{
    LinkBarWindows();
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    showBar();
    // The search button is clicked before the list's query is read, so the list panel and its rows
    // exist by the time rows are counted and selected.
    QTest::mouseClick(bar->btn3, Qt::LeftButton);
    // Three rows are needed because rows 1 and 3 are both selected and must belong to different
    // patients.
    ASSERT_GE(frm_Main_List->ADOQM->recordCount(), 3);
    select(1);
    const QString first = TSelectedInfo.PANAME;

    ASSERT_TRUE(bar->btn_TakeMedi->isEnabled());
    QTest::mouseClick(bar->btn_TakeMedi, Qt::LeftButton);
    ASSERT_TRUE(frm_TakeMedi);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_TakeMedi));
    // Equal cache keys mean the button shows its hot picture, that is, it is lit while the page is
    // open.
    EXPECT_EQ(bar->btn_TakeMedi->picture().cacheKey(), bar->btn_TakeMedi->hotPicture().cacheKey());
    QString text = frm_TakeMedi->embdwbWEB_MZR->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("환자성명 : ") + first)) << text.toStdString();
    // The demo pharmacy's own name and telephone at the foot.
    EXPECT_TRUE(text.contains(TPharmSetting.NAME));

    // Selecting another row while the page is open must re-render it without another click, so the
    // page text is read again afterwards.
    select(3);
    ASSERT_NE(TSelectedInfo.PANAME, first);
    text = frm_TakeMedi->embdwbWEB_MZR->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("환자성명 : ") + TSelectedInfo.PANAME)) << text.toStdString();

    QTest::mouseClick(bar->btn_TakeMedi, Qt::LeftButton);
    EXPECT_FALSE(frm_TakeMedi->isVisible());
    // Once the page is closed, the button shows its disabled picture, which is its unlit state.
    EXPECT_EQ(bar->btn_TakeMedi->picture().cacheKey(), bar->btn_TakeMedi->disabledPicture().cacheKey());
}

TEST_F(GuidanceBarTest, TheActionBarsImageButtonOpensTheViewerOnAScannedPrescription)
{
    LinkBarWindows();
    createBar(Tfrm_TolvanePlusMain::RunNormal);
    showBar();
    QTest::mouseClick(bar->btn3, Qt::LeftButton);
    ASSERT_TRUE(frm_Button);
    AdoQuery *list = frm_Main_List->ADOQM;
    int scanned = 0;
    // Rows are scanned from 1, and the scanned == 0 condition stops the loop at the first row
    // whose OCR column is "3".
    for (int n = 1; n <= list->recordCount() && scanned == 0; ++n) {
        list->setRecNo(n);
        if (frm_Main_List->currentRow().OCR == QLatin1String("3"))
            scanned = n;
    }
    ASSERT_GT(scanned, 0);
    select(scanned);
    ASSERT_TRUE(frm_Button->btn5->isEnabled());

    // A plain 700x990 JPEG is built in memory and written under
    // ZORN_PREOCR/Image/INDATE/PRESERIAL.Jpg for the selected prescription, which is where the
    // viewer is expected to find it.
    QImage page(700, 990, QImage::Format_RGB32);
    page.fill(QColor(230, 240, 255));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(page.save(&buffer, "JPG"));
    ASSERT_TRUE(drive.writeFile(
        QStringLiteral("ZORN_PREOCR/Image/%1/%2.Jpg").arg(TSelectedInfo.INDATE, TSelectedInfo.PRESERIAL),
        jpeg));
    QTest::mouseClick(frm_Button->btn5, Qt::LeftButton);
    ASSERT_TRUE(frm_ImageView);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frm_ImageView));
    EXPECT_FALSE(frm_ImageView->imgView->isEmpty());
    // The message presenter records no request, so the viewer loaded the image without showing a
    // message box.
    EXPECT_TRUE(messages.requests().isEmpty());
}
