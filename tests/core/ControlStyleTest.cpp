/*
 * Checks how ApplyControlStyleToComponents and ApplyControlStyle give a form's controls the
 * configured font and a common look, chosen by control kind and by component tag. SetUp saves the
 * global TFormSetting and DbConnString, sets known values, designs the form in a large bold italic
 * pixel font and adds two queries tagged 0 and 3; TearDown puts the saved globals back, so one
 * test's change of font size does not reach the next. Each test adds controls through `add`,
 * applies the style once, then checks fonts, margins, alignment, colours and geometry. Changing
 * the form's font afterwards tells a control that still inherits from one that was given a font of
 * its own.
 */
#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/db/AdoQuery.h"
#include "core/platform/Tag.h"
#include "core/widgets/ColumnGrid.h"
#include "core/widgets/DataGrid.h"
#include "core/widgets/FrameShape.h"
#include "core/widgets/GlowButton.h"
#include "core/widgets/GridEdit.h"
#include "core/widgets/GridLabel.h"
#include "core/widgets/MemoryGrid.h"
#include "core/widgets/Panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

// The colour the style gives grid highlights and aligned frame shapes.
const QColor kFrame(32, 87, 128);

// The object name is printed in failure output, and the tag is what the style routine chooses its
// treatment by.
template <typename T>
T *add(QWidget *parent, const char *name, int tag)
{
    auto *widget = new T(parent);
    widget->setObjectName(name);
    setComponentTag(widget, tag);
    return widget;
}

// A form with one control of each kind, designed in a large bold italic
// font so that every change of the common look shows.
class ControlStyleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before any change, so a test may alter the settings, as the small-font test does,
        // without the change leaking.
        m_saved = TFormSetting;
        m_savedConn = DbConnString;
        TFormSetting.FontName = QStringLiteral("NanumGothic");
        TFormSetting.FontSize = 12;
        // Only checked for being copied unchanged onto tag 0 queries.
        DbConnString = QStringLiteral("Provider=SQLite;Data Source=RT_BASE");

        QFont designed(QStringLiteral("DejaVu Serif"));
        designed.setPixelSize(20);
        designed.setBold(true);
        designed.setItalic(true);
        form.setFont(designed);
        form.resize(400, 300);

        // Tag 0 should receive the connection string; tag 3 shows that other tags are left empty.
        for (int tag : {0, 3}) {
            auto *query = new AdoQuery(&form);
            query->setObjectName(QStringLiteral("qry_%1").arg(tag));
            setComponentTag(query, tag);
        }
    }
    void TearDown() override
    {
        TFormSetting = m_saved;
        DbConnString = m_savedConn;
    }

    // The configured font: name and size from the settings, plain.
    static void expectConfigured(const QWidget *w)
    {
        // The configured size is in points while the designed font is in pixels, so a point-size
        // match shows the configured font and a pixel-size match shows the designed one.
        EXPECT_EQ(w->font().family(), "NanumGothic") << w->objectName().toStdString();
        EXPECT_EQ(w->font().pointSize(), 12) << w->objectName().toStdString();
        EXPECT_FALSE(w->font().bold()) << w->objectName().toStdString();
        EXPECT_FALSE(w->font().italic()) << w->objectName().toStdString();
    }
    static void expectDesigned(const QWidget *w)
    {
        EXPECT_EQ(w->font().family(), "DejaVu Serif") << w->objectName().toStdString();
        EXPECT_EQ(w->font().pixelSize(), 20) << w->objectName().toStdString();
    }
    // A control with a font of its own keeps it when the form's font changes.
    void changeFormFont()
    {
        // This font differs from both the designed and the configured one, so an inheriting widget
        // shows it while one with a font of its own keeps its own.
        QFont other(QStringLiteral("DejaVu Sans Mono"));
        other.setPixelSize(30);
        form.setFont(other);
    }

    QWidget form;

private:
    TFormSettingRecord m_saved;
    QString m_savedConn;
};

} // namespace

TEST_F(ControlStyleTest, QueriesWithTagZeroGetTheConnectionString)
{
    ApplyControlStyleToComponents(&form);
    EXPECT_EQ(form.findChild<AdoQuery *>("qry_0")->connectionString(), DbConnString);
    // Only tag 0 takes the string; the tag 3 query keeps its empty one.
    EXPECT_EQ(form.findChild<AdoQuery *>("qry_3")->connectionString(), "");
}

TEST_F(ControlStyleTest, EditsLabelsAndBoxesWithTagZeroGetTheConfiguredFont)
{
    auto *gridEdit = add<GridEdit>(&form, "wedt0", 0);
    auto *gridEdit5 = add<GridEdit>(&form, "wedt5", 5);
    auto *edit = add<QLineEdit>(&form, "edt0", 0);
    auto *edit5 = add<QLineEdit>(&form, "edt5", 5);
    auto *date = add<QDateEdit>(&form, "dtp0", 0);
    auto *combo = add<QComboBox>(&form, "cbb0", 0);
    auto *check = add<QCheckBox>(&form, "chk0", 0);
    auto *memo = add<QPlainTextEdit>(&form, "mmo0", 0);
    auto *radio = add<QRadioButton>(&form, "rb0", 0);
    auto *gridLabel = add<GridLabel>(&form, "wlbl0", 0);
    auto *label = add<QLabel>(&form, "lbl0", 0);
    auto *label5 = add<QLabel>(&form, "lbl5", 5);
    // Styling keeps the horizontal part and replaces the vertical part with the centre:
    // AlignRight|AlignTop becomes AlignRight|AlignVCenter, and AlignHCenter|AlignBottom becomes
    // AlignHCenter|AlignVCenter.
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    gridLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);

    ApplyControlStyleToComponents(&form);

    // The date picker is absent here although tagged 0: it keeps the designed font, as checked
    // after the form's font changes.
    for (QWidget *w : std::initializer_list<QWidget *>{gridEdit, edit, combo, check, memo, radio,
                                                       gridLabel, label})
        expectConfigured(w);
    // A tag 0 GridEdit loses its frame and gets 3-pixel side margins; the tag 5 one keeps its
    // frame and zero margin.
    EXPECT_EQ(gridEdit->marginLeft(), 3);
    EXPECT_EQ(gridEdit->marginRight(), 3);
    EXPECT_FALSE(gridEdit->hasFrame());
    EXPECT_TRUE(gridEdit5->hasFrame());
    EXPECT_EQ(gridEdit5->marginLeft(), 0);
    EXPECT_EQ(gridLabel->marginLeft(), 3);
    EXPECT_EQ(gridLabel->marginRight(), 3);
    EXPECT_EQ(gridLabel->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    EXPECT_EQ(label->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(label5->alignment(), Qt::AlignLeft | Qt::AlignVCenter); // QLabel's own default

    // Other Tags and the date picker keep the designed font, but as their own.
    changeFormFont();
    // These still show the designed family at 20 px after the form font changed, so styling pinned
    // the designed font on them; the tag 0 label still shows the configured one.
    for (QWidget *w : std::initializer_list<QWidget *>{gridEdit5, edit5, date, label5})
        expectDesigned(w);
    expectConfigured(label);
}

TEST_F(ControlStyleTest, GroupBoxesAreBoldAndTagNineMovesThePanel)
{
    auto *group0 = add<QGroupBox>(&form, "grp0", 0);
    auto *group9 = add<QGroupBox>(&form, "grp9", 9);
    auto *group5 = add<QGroupBox>(&form, "grp5", 5);
    // An explicit non-bold font shows that a tag 5 group box is not made bold or given the
    // configured family.
    QFont plain = group5->font();
    plain.setBold(false);
    group5->setFont(plain);

    ApplyControlStyleToComponents(&form);

    // Tags 0 and 9 both get the configured font made bold; only tag 9 also gets the move cursor.
    for (QGroupBox *g : {group0, group9}) {
        EXPECT_EQ(g->font().family(), "NanumGothic");
        EXPECT_EQ(g->font().pointSize(), 12);
        EXPECT_TRUE(g->font().bold());
    }
    EXPECT_EQ(group9->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(group0->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(group5->font().bold());
    EXPECT_EQ(group5->font().family(), "DejaVu Serif");
}

TEST_F(ControlStyleTest, GridsPanelsShapesAndGlowButtonsGetTheCommonLookWhateverTheirTag)
{
    auto *columnGrid = add<ColumnGrid>(&form, "advclmngrd1", 0);
    columnGrid->setColumnCount(2);
    // Captured before styling, to show that the column grid's palette is left untouched.
    const QPalette columnPalette = columnGrid->palette();
    auto *memoryGrid = add<MemoryGrid>(&form, "rlgrd1", 101);
    memoryGrid->setColumnTitles({"No", "약품명"});
    QFont boldColumn(QStringLiteral("DejaVu Sans"));
    boldColumn.setBold(true);
    // Column 1 is bold: styling takes over the family and size but keeps the bold.
    memoryGrid->setColumnFont(1, boldColumn);
    auto *dataGrid = add<DataGrid>(&form, "rldbgrd1", 0);
    auto *panel = add<Panel>(&form, "pnl1", 7);
    // A grey panel tagged 7 comes out white, so panels are recoloured whatever their tag.
    panel->setColor(Qt::gray);
    auto *edge = add<FrameShape>(&form, "shp500", 500);
    // Aligned to the top at 10 by 2; after styling it becomes a 1-pixel line across the form's
    // full width and follows resizes, while the unaligned shape keeps its geometry.
    edge->setAlign(FrameShape::Align::Top);
    edge->setShapeSize(10, 2);
    auto *shape = add<FrameShape>(&form, "shp0", 0);
    shape->setGeometry(5, 5, 20, 20);
    auto *glow = add<GlowButton>(&form, "btn0", 0);
    auto *glow110 = add<GlowButton>(&form, "btn110", 110);

    ApplyControlStyleToComponents(&form);

    // The column grid keeps its designed look and still follows the form.
    EXPECT_EQ(columnGrid->palette(), columnPalette);
    // The column grid's family follows the new form font, so styling gave it no font of its own.
    changeFormFont();
    EXPECT_EQ(columnGrid->font().family(), "DejaVu Sans Mono");

    // FontSize 12: headers 37, rows 36.
    EXPECT_EQ(memoryGrid->horizontalHeader()->height(), 37);
    EXPECT_EQ(memoryGrid->verticalHeader()->defaultSectionSize(), 36);
    EXPECT_EQ(dataGrid->horizontalHeader()->height(), 37);
    for (QTableView *grid : std::initializer_list<QTableView *>{memoryGrid, dataGrid}) {
        EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(Qt::white));
        EXPECT_EQ(grid->palette().color(QPalette::Highlight), kFrame);
        EXPECT_EQ(grid->palette().color(QPalette::HighlightedText), QColor(Qt::white));
        EXPECT_EQ(grid->horizontalHeader()->font().family(), "NanumGothic");
        EXPECT_EQ(grid->font().pointSize(), 12);
        EXPECT_FALSE(grid->font().bold());
    }
    const QFont column = memoryGrid->cellDelegate()->columnFont(1);
    EXPECT_EQ(column.family(), "NanumGothic");
    EXPECT_EQ(column.pointSize(), 12);
    EXPECT_TRUE(column.bold()); // name and size only

    EXPECT_EQ(panel->color(), QColor(Qt::white));

    EXPECT_EQ(edge->brushColor(), kFrame);
    EXPECT_EQ(edge->penColor(), kFrame);
    // Before the form is shown, the aligned shape already spans the form's 400-pixel width at
    // height 1.
    EXPECT_EQ(edge->geometry(), QRect(0, 0, form.width(), 1));
    form.show();
    form.resize(500, 300);
    EXPECT_EQ(edge->geometry(), QRect(0, 0, 500, 1)); // aligned: the full top edge
    EXPECT_EQ(shape->brushColor(), QColor(Qt::white));
    EXPECT_EQ(shape->geometry(), QRect(5, 5, 20, 20));

    // Tag 0 and tag 110 buttons get the same hand cursor and hover, pressed and disabled colours.
    for (GlowButton *b : {glow, glow110}) {
        EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
        const GlowButton::Colors hot = b->colors(GlowButton::State::Hot);
        EXPECT_EQ(hot.from, QColor(173, 200, 245));
        EXPECT_EQ(hot.to, QColor(173, 200, 245));
        EXPECT_EQ(hot.mirrorFrom, QColor(173, 200, 245));
        EXPECT_EQ(hot.mirrorTo, QColor(173, 200, 245));
        EXPECT_EQ(hot.gradient, Qt::Vertical);
        EXPECT_EQ(hot.mirrorGradient, Qt::Vertical);
        const GlowButton::Colors down = b->colors(GlowButton::State::Down);
        EXPECT_EQ(down.from, QColor(156, 180, 245));
        EXPECT_EQ(down.mirrorTo, QColor(156, 180, 245));
        EXPECT_EQ(b->colors(GlowButton::State::Disabled).mirrorFrom, QColor(242, 242, 242));
    }
    // The tag 110 button takes the configured 12-point font, while the tag 0 button below keeps
    // its designed 20-pixel font.
    EXPECT_EQ(glow110->font().pointSize(), 12);
    EXPECT_EQ(glow->font().pixelSize(), 20); // its designed size, kept as its own
    EXPECT_EQ(glow->font().family(), "DejaVu Serif");
}

TEST_F(ControlStyleTest, SmallerFontsGiveTheSmallerGridHeights)
{
    // Set before the grids are made; each grid is then styled on its own by ApplyControlStyle.
    TFormSetting.FontSize = 9;
    auto *memoryGrid = add<MemoryGrid>(&form, "rlgrd1", 0);
    auto *dataGrid = add<DataGrid>(&form, "rldbgrd1", 0);
    ApplyControlStyle(memoryGrid);
    ApplyControlStyle(dataGrid);
    // Worked: at size 9 the memory grid's header is 28 and the data grid's is 23, though at size
    // 12 both are 37; rows are 22 for both, against 36 at size 12.
    EXPECT_EQ(memoryGrid->horizontalHeader()->height(), 28);
    EXPECT_EQ(memoryGrid->verticalHeader()->defaultSectionSize(), 22);
    EXPECT_EQ(dataGrid->horizontalHeader()->height(), 23);
    EXPECT_EQ(dataGrid->verticalHeader()->defaultSectionSize(), 22);
    // A null widget is passed last; the test only needs this call to return.
    ApplyControlStyle(nullptr);
}

TEST_F(ControlStyleTest, QtsOwnInnerPartsAreLeftAlone)
{
    auto *date = add<QDateEdit>(&form, "dtp1", 0);
    // QDateEdit builds an inner line edit of its own; styling by tag must not reach into it, so
    // its family is compared before and after.
    auto *inner = date->findChild<QLineEdit *>();
    ASSERT_NE(inner, nullptr);
    const QFont before = inner->font();
    ApplyControlStyleToComponents(&form);
    EXPECT_EQ(inner->font().family(), before.family());
}
