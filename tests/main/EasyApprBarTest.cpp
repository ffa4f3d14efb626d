// The simple payment linked to the main bar: another program's copy-data
// command with card data opens it with the card filled, the bar's button
// opens it without and closes it again, and two commands at once open their
// windows one after the other.
#include "MainBarFixture.h"

#include "core/db/AdoQuery.h"
#include "core/platform/WindowMessages.h"
#include "core/widgets/GlowButton.h"
#include "main/BarWindows.h"
#include "main/Unit_TolvanePlusMain.h"
#include "payment/Unit_EasyAppr.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

// Watches the simple payment's windows as they are shown: for each window,
// numbered as it first shows, when its first show began and when its list
// was read.
class FirstShows : public QObject
{
public:
    FirstShows() { qApp->installEventFilter(this); }
    ~FirstShows() override { qApp->removeEventFilter(this); }

    QStringList steps;
    QList<QPointer<Tfrm_EasyAppr>> windows;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *window = qobject_cast<Tfrm_EasyAppr *>(watched);
        if (event->type() != QEvent::Show || !window || windows.contains(window))
            return false;
        windows.append(window);
        const QString number = QString::number(windows.size());
        steps << QStringLiteral("show ") + number;
        connect(window->qry1, &AdoQuery::activeChanged, this, [this, number](bool active) {
            if (active)
                steps << QStringLiteral("list ") + number;
        });
        return false;
    }
};

class EasyApprBarTest : public MainBarTest
{
protected:
    void TearDown() override
    {
        delete frm_EasyAppr.data();
        MainBarTest::TearDown();
    }
    static bool lit(const GlowButton *button)
    {
        return button->picture().cacheKey() == button->hotPicture().cacheKey();
    }
    bool shown() const { return frm_EasyAppr && frm_EasyAppr->isVisible(); }
};

} // namespace

TEST_F(EasyApprBarTest, CopyDataWithCardDataOpensItFilledAndTheButtonClosesIt)
{
    LinkBarWindows();
    writeSettings("[FormSetting]\nScreenMode=3\n");
    createBar(Tfrm_TolvanePlusMain::RunDebug);
    showBar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));

    ASSERT_EQ(WindowMessages::sendCopyData(Tfrm_TolvanePlusMain::windowClass, "KWT9410123456781234=2912"),
              WindowMessages::SendResult::Delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(); }, 3000));
    EXPECT_EQ(frm_EasyAppr->edt_CardNum->text(), QStringLiteral("9410-12**-****-1234"));
    EXPECT_EQ(frm_EasyAppr->edt_Card_Track_2->text(), QStringLiteral("=2912"));
    EXPECT_TRUE(lit(bar->btn_EasyAppr));

    // A second click while it is shown closes it.
    QTest::mouseClick(bar->btn_EasyAppr, Qt::LeftButton);
    EXPECT_FALSE(shown());
    EXPECT_FALSE(lit(bar->btn_EasyAppr));

    // "KWT" without a track is no card data: the window opens empty.
    ASSERT_EQ(WindowMessages::sendCopyData(Tfrm_TolvanePlusMain::windowClass, "KWT9410123456781234"),
              WindowMessages::SendResult::Delivered);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown(); }, 3000));
    EXPECT_TRUE(frm_EasyAppr->edt_CardNum->text().isEmpty());
    EXPECT_TRUE(frm_EasyAppr->edt_Card_Track_2->text().isEmpty());
    frm_EasyAppr->close();
    EXPECT_FALSE(lit(bar->btn_EasyAppr));

    // The button opens it without card data.
    QTest::mouseClick(bar->btn_EasyAppr, Qt::LeftButton);
    ASSERT_TRUE(shown());
    EXPECT_TRUE(frm_EasyAppr->edt_CardNum->text().isEmpty());
    EXPECT_TRUE(lit(bar->btn_EasyAppr));
}

// Two commands sent at once: the first window's show processes events, and
// the second command handled there must not free that window under its own
// show. Its window comes after the first one's show has ended.
TEST_F(EasyApprBarTest, TwoCommandsQueuedBeforeTheFirstIsHandledOpenOneWindowAfterTheOther)
{
    LinkBarWindows();
    writeSettings("[FormSetting]\nScreenMode=3\n");
    createBar(Tfrm_TolvanePlusMain::RunDebug);
    showBar();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar));

    FirstShows shows;
    for (const char *command : {"KWT9410123456781234=2912", "KWT5310987654321098=2801"})
        ASSERT_EQ(WindowMessages::sendCopyData(Tfrm_TolvanePlusMain::windowClass, command),
                  WindowMessages::SendResult::Delivered);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shown() && frm_EasyAppr->edt_Card_Track_2->text() == QStringLiteral("=2801"); }, 3000));
    QCoreApplication::processEvents();
    EXPECT_EQ(shows.steps, (QStringList{"show 1", "list 1", "show 2", "list 2"}));
    ASSERT_EQ(shows.windows.size(), 2);
    EXPECT_TRUE(shows.windows.first().isNull());
    EXPECT_EQ(shows.windows.last().data(), frm_EasyAppr.data());
    int open = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        open += qobject_cast<Tfrm_EasyAppr *>(window) ? 1 : 0;
    EXPECT_EQ(open, 1);
    EXPECT_TRUE(lit(bar->btn_EasyAppr));
}
