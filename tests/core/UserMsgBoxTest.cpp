/*
 * Drives the user message box end to end. ShowUserMsg builds and runs a modal TFrmUserMsg, and
 * whenBoxShows registers a callback that runs once the box is up, reads what the test needs and
 * presses a button or key so that ShowUserMsg returns. The box is gone after ShowUserMsg returns,
 * so every observation is copied into locals inside the callback. Helpers find buttons, text
 * strips and icons by object name, and fake screens with a registered main form decide where the
 * box appears. A live ScriptedMessagePresenter takes the request instead of the box.
 */
#include "core/Unit_MsgBox.h"
#include "core/ui/MainForm.h"
#include "support/AccessibleNames.h"
#include "support/FakeScreens.h"
#include "support/ScriptedMessagePresenter.h"
#include "support/WhenShown.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The action must end the box, or ShowUserMsg never returns and the test hangs.
void whenBoxShows(std::function<void(TFrmUserMsg *)> action)
{
    whenShown<TFrmUserMsg>(std::move(action));
}

// Buttons are found by the object names BitBtn1 to BitBtn5.
QPushButton *button(TFrmUserMsg *box, int number)
{
    return box->findChild<QPushButton *>(QStringLiteral("BitBtn%1").arg(number));
}

QList<QPushButton *> shownButtons(TFrmUserMsg *box)
{
    QList<QPushButton *> shown;
    // isVisibleTo(box) judges each button against the box itself, so hidden ones drop out; the
    // list keeps the order 1 to 5.
    for (int i = 1; i <= 5; ++i)
        if (button(box, i)->isVisibleTo(box))
            shown.append(button(box, i));
    return shown;
}

QList<QWidget *> shownLines(TFrmUserMsg *box)
{
    QList<QWidget *> shown;
    for (int i = 1; i <= 10; ++i) {
        // The ten text strips are img1 to img10, in display order.
        auto *strip = box->findChild<QWidget *>(QStringLiteral("img%1").arg(i));
        if (strip->isVisibleTo(box))
            shown.append(strip);
    }
    return shown;
}

// The pixels of a widget that are clearly of a colour (not the white ground).
int pixelsNear(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when each channel is within 60 of the target, so most blended edge
            // pixels against the white ground fall out.
            if (qAbs(c.red() - color.red()) < 60 && qAbs(c.green() - color.green()) < 60
                && qAbs(c.blue() - color.blue()) < 60)
                ++count;
        }
    return count;
}

} // namespace

// While a ScriptedMessagePresenter exists, ShowUserMsg hands it a request instead of showing the
// box. The queued 2 answers the first call, and the second call, with nothing queued, returns 1.
TEST(UserMsgBox, ShowUserMsgAsksThePresenterForTheSystemsBox)
{
    ScriptedMessagePresenter scripted;
    scripted.queueAnswers({2});
    EXPECT_EQ(ShowUserMsg("", "본문", "예|아니오|", 4), 2);
    EXPECT_EQ(ShowUserMsg("제목", "본문", "", 1), 1);
    ASSERT_EQ(scripted.requests().size(), 2);
    const MessageRequest &first = scripted.requests()[0];
    EXPECT_EQ(first.kind, MessageRequest::Kind::User);
    // An empty caption becomes "확인". The button text is split on '|' keeping the trailing empty
    // entry, and an empty text gives the single "확인" button.
    EXPECT_EQ(first.caption, "확인");
    EXPECT_EQ(first.buttons, (QStringList{"예", "아니오", ""}));
    EXPECT_EQ(first.icon, 4);
    EXPECT_EQ(scripted.requests()[1].buttons, QStringList{"확인"});
}

TEST(UserMsgBox, TheDefaultCallShowsOneButtonAndTheRedIcon)
{
    int width = 0;
    QString caption;
    QStringList buttons;
    int buttonWidth = 0;
    bool redIcon = false;
    int iconsShown = 0;
    whenBoxShows([&](TFrmUserMsg *box) {
        caption = box->windowTitle();
        width = box->width();
        for (QPushButton *b : shownButtons(box))
            buttons.append(b->text());
        buttonWidth = button(box, 1)->width();
        // Icon 3 shows Image3, and none of the other five icons.
        redIcon = box->findChild<QLabel *>("Image3")->isVisibleTo(box);
        for (int i = 1; i <= 6; ++i)
            iconsShown += box->findChild<QLabel *>(QStringLiteral("Image%1").arg(i))->isVisibleTo(box);
        QTest::mouseClick(button(box, 1), Qt::LeftButton);
    });
    EXPECT_EQ(ShowUserMsg("", "A", "", 3), 1);
    EXPECT_EQ(caption, "확인");
    EXPECT_EQ(buttons, QStringList{"확인"});
    EXPECT_EQ(buttonWidth, 80);
    EXPECT_TRUE(redIcon);
    EXPECT_EQ(iconsShown, 1);
    // With one short caption the button is 80 wide and the box 300.
    EXPECT_EQ(width, 300);
}

TEST(UserMsgBox, EscPressesTheCancelCaptionAndEnterTheFocusedButton)
{
    const QString captions = QStringLiteral("프린터1|프린터2|취소");
    QStringList shown;
    bool firstIsBlue = false;
    whenBoxShows([&](TFrmUserMsg *box) {
        for (QPushButton *b : shownButtons(box))
            shown.append(b->text());
        firstIsBlue = button(box, 1)->palette().color(QPalette::ButtonText) == QColor(Qt::blue);
        // Escape presses the button captioned "취소", the third, so ShowUserMsg returns 3; the
        // focused first caption was blue.
        QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(ShowUserMsg("프린터 선택", "출력할 프린터를 선택하세요", captions, 1), 3);
    EXPECT_EQ(shown, (QStringList{"프린터1", "프린터2", "취소"}));
    EXPECT_TRUE(firstIsBlue);

    // Enter presses the button that has the focus at start, the first.
    whenBoxShows([](TFrmUserMsg *box) { QTest::keyClick(box->focusWidget(), Qt::Key_Return); });
    EXPECT_EQ(ShowUserMsg("프린터 선택", "출력할 프린터를 선택하세요", captions, 1), 1);

    // Focus on the second button: Enter presses it, and its caption turns blue.
    bool secondIsBlue = false;
    whenBoxShows([&](TFrmUserMsg *box) {
        button(box, 2)->setFocus();
        QFocusEvent focusIn(QEvent::FocusIn);
        // The focus event is sent by hand so the colouring runs even if the window system delivers
        // no focus change. The focused caption turns blue and the others black.
        QCoreApplication::sendEvent(button(box, 2), &focusIn);
        secondIsBlue = button(box, 2)->palette().color(QPalette::ButtonText) == QColor(Qt::blue)
                       && button(box, 1)->palette().color(QPalette::ButtonText) == QColor(Qt::black);
        QTest::keyClick(button(box, 2), Qt::Key_Return);
    });
    EXPECT_EQ(ShowUserMsg("프린터 선택", "출력할 프린터를 선택하세요", captions, 1), 2);
    EXPECT_TRUE(secondIsBlue);
}

TEST(UserMsgBox, WithoutACancelCaptionEscAndClosingDoNothing)
{
    bool stillUp = false;
    bool closeRefused = false;
    whenBoxShows([&](TFrmUserMsg *box) {
        QTest::keyClick(box->focusWidget(), Qt::Key_Escape);
        // close() returns false: with no cancel caption, closing is refused.
        closeRefused = !box->close();
        box->reject();
        QCoreApplication::processEvents();
        // Neither Esc, close nor reject gave a result, so the box stays up with userResult 0 until
        // a button is pressed.
        stillUp = box->isVisible() && box->userResult() == 0;
        QTest::mouseClick(button(box, 2), Qt::LeftButton);
    });
    EXPECT_EQ(ShowUserMsg("확인", "저장할까요?", "예|아니오", 1), 2);
    EXPECT_TRUE(closeRefused);
    EXPECT_TRUE(stillUp);
}

TEST(UserMsgBox, ALineFeedTurnsTheRestOfItsLineRed)
{
    QStringList lines;
    QImage first;
    QImage second;
    whenBoxShows([&](TFrmUserMsg *box) {
        for (QWidget *strip : shownLines(box))
            lines.append(strip->objectName());
        const QImage whole = box->grab().toImage();
        first = whole.copy(box->findChild<QWidget *>("img1")->geometry());
        second = whole.copy(box->findChild<QWidget *>("img2")->geometry());
        QTest::mouseClick(button(box, 1), Qt::LeftButton);
    });
    // The part after the line feed goes to the second strip and is drawn in red, while the first
    // strip stays black.
    EXPECT_EQ(ShowUserMsg("확인", "저장했습니다\r\n다시 확인하세요", "확인", 3), 1);
    EXPECT_EQ(lines, (QStringList{"img1", "img2"}));
    EXPECT_EQ(pixelsNear(first, Qt::red), 0);
    EXPECT_GT(pixelsNear(first, Qt::black), 10);
    EXPECT_GT(pixelsNear(second, Qt::red), 10);
    EXPECT_EQ(pixelsNear(second, Qt::black), 0);

    using Runs = QList<QPair<QColor, QString>>;
    EXPECT_EQ(TFrmUserMsg::coloredRuns("\n빨강"), (Runs{{QColor(Qt::red), "빨강"}}));
    EXPECT_EQ(TFrmUserMsg::coloredRuns("검정\x0e파랑\x03녹색"),
              (Runs{{QColor(Qt::black), "검정"}, {QColor(Qt::blue), "파랑"},
                    {QColor(0, 128, 0), "녹색"}}));
    // Colour codes, the line feed and character 20 included, are removed from the plain text.
    EXPECT_EQ(TFrmUserMsg::StripColorCodes(QString("a\nb") + QChar(20) + "c"), "abc");
}

TEST(UserMsgBox, TenLinesAtMostTheLastHoldingTheRest)
{
    QStringList parts;
    for (int i = 1; i <= 12; ++i)
        parts.append(QStringLiteral("줄%1").arg(i));
    // The box is gone once ShowUserMsg returns: what the test looks at is
    // taken while it shows.
    QStringList lines;
    QList<int> tops;
    int height = 0;
    whenBoxShows([&](TFrmUserMsg *box) {
        for (QWidget *line : shownLines(box)) {
            lines.append(line->accessibleName());
            tops.append(line->y());
        }
        height = box->height();
        QTest::mouseClick(button(box, 1), Qt::LeftButton);
    });
    EXPECT_EQ(ShowUserMsg("확인", parts.join('|'), "확인", 5), 1);
    // Twelve parts fill ten strips: nine get one part each, and the tenth gets parts 10 to 12
    // joined again with '|'.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], "줄1");
    EXPECT_EQ(lines[8], "줄9");
    EXPECT_EQ(lines[9], "줄10|줄11|줄12");
    // The height grows by 20 for each line shown: ten lines plus a fixed 55.
    EXPECT_EQ(height, 20 * 10 + 20 + 35);
    // Each line lies below the one before it.
    for (int i = 1; i < tops.size(); ++i)
        EXPECT_GT(tops[i], tops[i - 1]);

    // A text that ends in '|' keeps an empty last line; a blank one shows "!!!".
    int count = 0;
    whenBoxShows([&](TFrmUserMsg *box) {
        count = static_cast<int>(shownLines(box).size());
        QTest::mouseClick(button(box, 1), Qt::LeftButton);
    });
    ShowUserMsg("확인", "한 줄|", "확인", 5);
    // The trailing '|' yields an empty second line, so two strips show.
    EXPECT_EQ(count, 2);
    QStringList blank;
    whenBoxShows([&](TFrmUserMsg *box) {
        for (QWidget *strip : shownLines(box))
            blank.append(strip->accessibleName());
        QTest::mouseClick(button(box, 1), Qt::LeftButton);
    });
    ShowUserMsg("확인", "  ", "확인", 5);
    // Text of only spaces shows one strip reading "!!!".
    EXPECT_EQ(blank, QStringList{"!!!"});
}

TEST(UserMsgBox, ButtonWidthsGrowWithTheLongestCaption)
{
    // Runs one box and returns the widths of its shown buttons, also checking that every caption
    // is narrower than its button.
    auto widthsFor = [](const QString &captions) {
        QList<int> widths;
        bool fits = true;
        whenBoxShows([&](TFrmUserMsg *box) {
            for (QPushButton *b : shownButtons(box)) {
                widths.append(b->width());
                fits = fits && b->fontMetrics().horizontalAdvance(b->text()) < b->width();
            }
            QTest::mouseClick(button(box, 1), Qt::LeftButton);
        });
        ShowUserMsg("확인", "짧은 글", captions, 1);
        EXPECT_TRUE(fits) << captions.toStdString();
        return widths;
    };
    // Short captions keep the 80-pixel minimum. All buttons share the width the longest caption
    // needs, so "다시 시도" raises both to 90.
    EXPECT_EQ(widthsFor("예|아니오"), (QList<int>{80, 80}));
    EXPECT_EQ(widthsFor("예|다시 시도"), (QList<int>{90, 90}));
    const QList<int> seven = widthsFor("예|처방전 다시 출력");
    ASSERT_EQ(seven.size(), 2);
    EXPECT_GE(seven[0], 90);
    const QList<int> twelve = widthsFor("예|처방전을 다시 출력하겠습니다");
    ASSERT_EQ(twelve.size(), 2);
    // A longer caption widens both buttons further.
    EXPECT_GT(twelve[0], seven[0]);
    // More than five captions: five buttons.
    EXPECT_EQ(widthsFor("1|2|3|4|5|6|7").size(), 5);
}

namespace {

// Where the box comes up: centred over the main form when it is shown, else
// on the primary monitor; then vertically centred on the monitor that holds it.
struct PlacementCase
{
    const char *name;
    QList<QRect> monitors; // the system's order
    int primary;           // index into monitors
    // Hidden means registered as the main form but never shown.
    enum { NoMainForm, HiddenMainForm, ShownMainForm } mainForm;
    QRect formPlace;
    // Used only when the form is not shown; for a shown form its own frame is compared instead.
    QRect centredOver; // the area the box is centred over
    int monitor;       // index of the monitor it is centred on vertically
};

// gtest calls this to print a parameter, so a failing case is reported by its name.
void PrintTo(const PlacementCase &c, std::ostream *os)
{
    *os << c.name;
}

class UserMsgBoxPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

// kBelow starts where kCounter ends vertically and kBeside where it ends horizontally; kBar is a
// form place at the origin.
const QRect kCounter(0, 0, 1920, 1080);
const QRect kBelow(0, 1080, 1920, 1200);
const QRect kBeside(1920, 0, 1280, 1024);
const QRect kBar(0, 0, 1174, 98);

} // namespace

TEST_P(UserMsgBoxPlacement, CentredOverTheShownMainFormOrThePrimaryMonitor)
{
    const PlacementCase &c = GetParam();
    QList<ScreenInfo> monitors;
    for (int i = 0; i < c.monitors.size(); ++i)
        monitors.append(FakeScreens::screen(c.monitors[i], i == c.primary));
    // The fake screens stay installed while screens lives, which covers the box's whole run.
    FakeScreens screens(monitors);
    // A main form like the bar: shown, or as the start-up load leaves it
    // (created, not shown yet).
    QWidget mainForm(nullptr, Qt::FramelessWindowHint);
    mainForm.setGeometry(c.formPlace);
    if (c.mainForm == PlacementCase::ShownMainForm)
        mainForm.show();
    if (c.mainForm != PlacementCase::NoMainForm)
        setApplicationMainForm(&mainForm);
    QRect placed;
    whenBoxShows([&](TFrmUserMsg *box) {
        placed = box->frameGeometry();
        QTest::mouseClick(button(box, 1), Qt::LeftButton);
    });
    ShowUserMsg("확인", "가운데", "확인", 1);
    // Unregistered before the asserts, so a failing one cannot leave this form registered for
    // later tests.
    setApplicationMainForm(nullptr);

    ASSERT_TRUE(placed.isValid());
    // For a shown form its actual frame is used, since the window system may place it apart from
    // formPlace.
    const QRect area = c.mainForm == PlacementCase::ShownMainForm ? mainForm.frameGeometry() : c.centredOver;
    const QRect monitor = c.monitors[c.monitor];
    // The horizontal centre may differ by one pixel. The top must be exactly centred on the
    // expected monitor, (1080 - h) / 2 on kCounter.
    EXPECT_NEAR(placed.center().x(), area.center().x(), 1);
    EXPECT_EQ(placed.top(), monitor.top() + (monitor.height() - placed.height()) / 2);
}

// Each case's name field becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserMsgBoxPlacement,
    ::testing::Values(
        PlacementCase{"NoMainForm", {kCounter}, 0, PlacementCase::NoMainForm, {}, kCounter, 0},
        PlacementCase{"HiddenMainFormAtTheOrigin", {kCounter}, 0, PlacementCase::HiddenMainForm, kBar, kCounter, 0},
        PlacementCase{"ShownMainForm", {kCounter}, 0, PlacementCase::ShownMainForm, {100, 50, 800, 98}, {}, 0},
        PlacementCase{"BesideOnTheSecondMonitor", {kCounter, kBeside}, 0, PlacementCase::ShownMainForm,
                      {2000, 0, 1024, 98}, {}, 1},
        PlacementCase{"StackedOnTheUpperMonitor", {kCounter, kBelow}, 0, PlacementCase::ShownMainForm, kBar, {}, 0},
        PlacementCase{"StackedOnTheLowerMonitor", {kCounter, kBelow}, 0, PlacementCase::ShownMainForm,
                      {0, 1100, 1024, 98}, {}, 1},
        // The lower monitor is the primary one and first in the list; the upper
        // one after it begins at the same left edge, but the bar is not on it.
        PlacementCase{"StackedOnTheLowerMonitorListedFirst", {kBelow, kCounter}, 0, PlacementCase::ShownMainForm,
                      {0, 1100, 1024, 98}, {}, 0},
        PlacementCase{"StackedNoMainFormPrimaryBelow", {kCounter, kBelow}, 1, PlacementCase::NoMainForm, {}, kBelow, 1},
        PlacementCase{"StackedHiddenMainFormPrimaryBelow", {kCounter, kBelow}, 1, PlacementCase::HiddenMainForm, kBar,
                      kBelow, 1}),
    [](const ::testing::TestParamInfo<PlacementCase> &info) { return std::string(info.param.name); });

// Moved by the user and activated again (after another window had the
// focus), the box comes back to the vertical middle of its monitor; its
// left edge stays where it was moved.
TEST(UserMsgBox, EveryActivationCentresTheBoxVerticallyAgain)
{
    FakeScreens screens({FakeScreens::screen(kCounter, true)});
    // Another modal window over the box takes the focus for a while.
    QWidget other;
    // Application modal, so while shown it keeps the focus away from the box.
    other.setWindowModality(Qt::ApplicationModal);
    other.setGeometry(1500, 900, 200, 100);
    QRect moved;
    QRect activated;
    whenBoxShows([&](TFrmUserMsg *box) {
        // The box is moved to top 5 and 40 pixels right before the focus leaves it.
        box->move(box->x() + 40, 5);
        moved = box->frameGeometry();
        other.show();
        other.activateWindow();
        const bool otherActive = QTest::qWaitForWindowActive(&other);
        // The user clicks the box again.
        other.hide();
        box->activateWindow();
        // activated stays invalid unless both activations happened, and the ASSERT below reports
        // that instead of comparing a null rectangle.
        if (otherActive && QTest::qWaitForWindowActive(box))
            activated = box->frameGeometry();
        QTest::mouseClick(button(box, 1), Qt::LeftButton);
    });
    ShowUserMsg("확인", "가운데", "확인", 1);
    ASSERT_TRUE(activated.isValid()) << "the box was not activated again";
    EXPECT_EQ(moved.top(), 5);
    EXPECT_EQ(activated.left(), moved.left());
    // The top returns to the middle of the 1080-pixel monitor, while the moved left edge is kept.
    EXPECT_EQ(activated.top(), (kCounter.height() - activated.height()) / 2);
}

TEST(UserMsgBox, TheCaptionIsItsTitleAndEveryButtonIsReadByItsCaption)
{
    ::testing::AssertionResult named = ::testing::AssertionFailure() << "no box came up";
    QString title;
    whenBoxShows([&](TFrmUserMsg *box) {
        // The default result fails, so a box that never comes up fails this check too.
        named = namedForScreenReaders(box);
        title = box->windowTitle();
        QTest::mouseClick(button(box, 3), Qt::LeftButton);
    });
    EXPECT_EQ(ShowUserMsg("프린터 선택", "출력할 프린터를 선택하세요", "라벨1|라벨2|취소", 1), 3);
    EXPECT_TRUE(named);
    EXPECT_EQ(title, "프린터 선택");
}

TEST(UserMsgBox, ASecondBoxFromATimerWhileTheFirstIsUp)
{
    QPointer<TFrmUserMsg> firstBox;
    int secondResult = -1;
    bool firstStillUp = false;
    whenBoxShows([&](TFrmUserMsg *box) {
        firstBox = box;
        // The timer fires inside the first box's modal loop, so the second ShowUserMsg runs nested
        // within the first.
        QTimer::singleShot(0, [&]() {
            // Replacing the callback here gives the second box its own action, answering with its
            // second button.
            whenBoxShows([&](TFrmUserMsg *second) {
                QTest::mouseClick(button(second, 2), Qt::LeftButton);
            });
            secondResult = ShowUserMsg("두번째", "타이머에서", "예|아니오", 1);
            firstStillUp = firstBox && firstBox->isVisible();
            // The first box is closed only after the second call has returned.
            QTest::mouseClick(button(firstBox, 1), Qt::LeftButton);
        });
    });
    EXPECT_EQ(ShowUserMsg("첫번째", "먼저 뜬 창", "확인|취소", 1), 1);
    EXPECT_EQ(secondResult, 2);
    EXPECT_TRUE(firstStillUp);
    // The QPointer is null once the outer call returns, so the box was deleted, not just hidden.
    EXPECT_TRUE(firstBox.isNull());
}

TEST(UserMsgBox, PictureOfTwoLinesOneRed)
{
    QImage picture;
    whenBoxShows([&](TFrmUserMsg *box) {
        picture = box->grab().toImage();
        QTest::mouseClick(button(box, 1), Qt::LeftButton);
    });
    ShowUserMsg("확인", "\n사용자매뉴얼 다운로드를 실패했습니다.\r잠시 후 다시 시도해주세요", "확인",
                3);
    ASSERT_FALSE(picture.isNull());
    // Saved to the temp directory so the picture can be looked at after a run.
    const QString path = QDir::temp().filePath("tolvane_user_msg.png");
    EXPECT_TRUE(picture.save(path));
    // The text after the leading line feed is drawn in red.
    EXPECT_GT(pixelsNear(picture, Qt::red), 50);
}
