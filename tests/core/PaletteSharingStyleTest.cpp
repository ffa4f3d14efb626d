// The style that draws controls of the same colours with one palette, so
// that the pixmaps the style caches under the palette's key are found again
// by the next window instead of being cached anew under new keys.
#include "core/ui/PaletteSharingStyle.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Seen
{
    qint64 cacheKey;
    QPalette::ColorGroup group;
    QColor button;
};

// The platform's style, recording the palette of every complex control and
// control it is asked to draw.
class RecordingStyle : public QProxyStyle
{
public:
    RecordingStyle()
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
    {
    }
    mutable QList<Seen> controls;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        record(option);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        record(option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

private:
    void record(const QStyleOption *option) const
    {
        controls.append({option->palette.cacheKey(), option->palette.currentColorGroup(),
                         option->palette.color(QPalette::Button)});
    }
};

// A window of the given button colour with a combo box and a date box, as
// a form made anew each time it opens; the cache keys its controls were
// drawn with.
QList<qint64> drawWindow(QStyle *style, const QColor &button)
{
    QWidget window;
    window.setPalette(QPalette(button));
    auto *layout = new QVBoxLayout(&window);
    auto *combo = new QComboBox;
    combo->addItem(QStringLiteral("처방전"));
    auto *date = new QDateEdit;
    for (QWidget *control : {static_cast<QWidget *>(combo), static_cast<QWidget *>(date)}) {
        control->setStyle(style);
        layout->addWidget(control);
    }
    auto *recorder = static_cast<RecordingStyle *>(static_cast<QProxyStyle *>(style)->baseStyle());
    recorder->controls.clear();
    window.grab();
    QList<qint64> keys;
    for (const Seen &seen : std::as_const(recorder->controls)) {
        EXPECT_EQ(seen.button, button);
        keys.append(seen.cacheKey);
    }
    return keys;
}

// A push button drawn straight through the style, as a control's paint
// event does, onto a pixmap.
struct ButtonDraw
{
    ButtonDraw() { option.rect = QRect(0, 0, 40, 20); }
    void draw() { style.drawControl(QStyle::CE_PushButton, &option, &painter); }

    RecordingStyle *recorder = new RecordingStyle;
    PaletteSharingStyle style{recorder};
    QPixmap pixmap{40, 20};
    QPainter painter{&pixmap};
    QStyleOptionButton option;
};

} // namespace

TEST(PaletteSharingStyle, WindowsMadeAnewDrawWithTheSamePaletteKeyForTheSameColours)
{
    PaletteSharingStyle style(new RecordingStyle);
    const QList<qint64> first = drawWindow(&style, QColor(0xE0, 0xF0, 0xFF));
    ASSERT_FALSE(first.isEmpty());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(drawWindow(&style, QColor(0xE0, 0xF0, 0xFF)), first) << "window " << i + 2;

    // Other colours, other keys; and the first colours still find theirs.
    const QList<qint64> other = drawWindow(&style, QColor(0xFF, 0xE0, 0xE0));
    ASSERT_FALSE(other.isEmpty());
    EXPECT_NE(other.first(), first.first());
    EXPECT_EQ(drawWindow(&style, QColor(0xE0, 0xF0, 0xFF)), first);

    // The platform's style alone gives every window keys of its own: what
    // the sharing is for.
    QProxyStyle pass(new RecordingStyle);
    const QList<qint64> once = drawWindow(&pass, QColor(0xE0, 0xF0, 0xFF));
    const QList<qint64> again = drawWindow(&pass, QColor(0xE0, 0xF0, 0xFF));
    ASSERT_FALSE(once.isEmpty());
    ASSERT_FALSE(again.isEmpty());
    EXPECT_NE(once.first(), again.first());
}

TEST(PaletteSharingStyle, TheCallersOptionKeepsItsPaletteAndItsColourGroupIsDrawn)
{
    ButtonDraw button;
    button.option.palette = QPalette(Qt::green);
    button.draw();
    const qint64 shared = button.recorder->controls.last().cacheKey;

    button.option.palette = QPalette(Qt::green);
    button.option.palette.setCurrentColorGroup(QPalette::Disabled);
    const qint64 own = button.option.palette.cacheKey();
    ASSERT_NE(own, shared);
    button.recorder->controls.clear();
    button.draw();
    ASSERT_FALSE(button.recorder->controls.isEmpty());
    EXPECT_EQ(button.recorder->controls.first().cacheKey, shared);
    EXPECT_EQ(button.recorder->controls.first().group, QPalette::Disabled);
    EXPECT_EQ(button.option.palette.cacheKey(), own) << "the caller's option got its own palette back";
    EXPECT_EQ(button.option.palette.currentColorGroup(), QPalette::Disabled);
}

TEST(PaletteSharingStyle, PastTheLimitPalettesAreDrawnAsTheyAre)
{
    ButtonDraw button;
    for (int i = 0; i < PaletteSharingStyle::MaxSharedPalettes + 5; ++i) {
        button.option.palette = QPalette(QColor(i % 256, i / 256, 0x80));
        button.recorder->controls.clear();
        button.draw();
        ASSERT_FALSE(button.recorder->controls.isEmpty());
        EXPECT_EQ(button.recorder->controls.first().button, button.option.palette.color(QPalette::Button)) << i;
    }
    EXPECT_EQ(button.style.sharedPalettes(), PaletteSharingStyle::MaxSharedPalettes);
    EXPECT_EQ(button.recorder->controls.first().cacheKey, button.option.palette.cacheKey());
}
