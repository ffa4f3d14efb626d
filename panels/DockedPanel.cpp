#include "panels/DockedPanel.h"

#include "core/Unit_Common.h"
#include "core/Unit_Const.h"
#include "core/Unit_Setting.h"
#include "core/platform/IniFile.h"
#include "core/platform/Tag.h"
#include "core/widgets/FrameShape.h"
#include "core/widgets/GlowButton.h"
#include "panels/DockedPanelPlacement.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QPainter>
#include <QShowEvent>
#include <QTableView>

namespace {

constexpr int FrameBorderWidth = 2;
constexpr int FrameLineWidth = 2; // as designed; the common look makes it one pixel
constexpr int ClosePictureSize = 14;
const QColor FrameLineColor(166, 202, 240); // sky blue

// The close picture: a cross.
QPixmap closeGlyph()
{
    QPixmap glyph(ClosePictureSize, ClosePictureSize);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(90, 90, 90), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3.5, 3.5), QPointF(10.5, 10.5));
    painter.drawLine(QPointF(10.5, 3.5), QPointF(3.5, 10.5));
    return glyph;
}

const DockedPanelEntry &entryOf(const QString &formName)
{
    static const DockedPanelEntry unknown;
    const DockedPanelEntry *entry = dockedPanelEntry(formName);
    if (!entry)
        qCWarning(lcPanelFrame) << "no docked panel is named" << formName;
    return entry ? *entry : unknown;
}

} // namespace

IniFile programSettings()
{
    return IniFile(SettingIniPath());
}

QPoint mainBarTopLeft()
{
    return MainBarWindow ? MainBarWindow->frameGeometry().topLeft() : QPoint(0, 0);
}

DockedPanel::DockedPanel(const QString &formName)
    : DockedPanel(entryOf(formName))
{
}

DockedPanel::DockedPanel(const DockedPanelEntry &entry)
    : SnapWindow(nullptr, Qt::Tool)
    , m_entry(entry)
{
    setUpFrame();
}

// Leaving the snapping on destruction is SnapWindow's.
DockedPanel::~DockedPanel() = default;

void DockedPanel::setUpFrame()
{
    setObjectName(m_entry.formName);
    setComponentTag(this, m_entry.tag);
    setStoppedByWindowLock(true);
    setPassesWindowPosChanged(m_entry.passesWindowPosChanged);
    setOwnedByMainBar(true);
    setContentsMargins(FrameBorderWidth, FrameBorderWidth, FrameBorderWidth, FrameBorderWidth);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, m_entry.whiteBackground ? QColor(Qt::white)
                                                           : look.color(QPalette::Button));
    setPalette(look);

    // The four frame lines along the edges, inside the border width. Like
    // the shapes they stand for they take no mouse input, so a press on one
    // reaches the panel's own edge.
    const FrameShape::Align sides[] = {FrameShape::Align::Top, FrameShape::Align::Bottom,
                                       FrameShape::Align::Left, FrameShape::Align::Right};
    int number = 0;
    for (FrameShape::Align side : sides) {
        auto *line = new FrameShape(this);
        line->setObjectName(QStringLiteral("shp%1").arg(++number));
        setComponentTag(line, 500);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->setBrushColor(FrameLineColor);
        line->setPenColor(FrameLineColor);
        line->setShapeSize(FrameLineWidth, FrameLineWidth);
        line->setAlign(side);
    }
}

void DockedPanel::FormCreate()
{
    const IniFile settings = programSettings();
    const DockedPanelGeometry place = placeDockedPanel(m_entry, settings, mainBarTopLeft());
    setGeometry(place.rect);
    if (place.pane >= 0)
        setPaneSize(place.pane);

    for (const DockedPanelEntry::KeptGrid &kept : m_entry.grids) {
        if (auto *grid = findChild<QTableView *>(kept.name))
            restoreGridColumnWidths(grid, m_entry.tag, kept.tag, settings);
    }
    for (const QString &name : m_entry.dragBoxes) {
        if (auto *box = findChild<QWidget *>(name))
            addDragHandle(box, DragRule::StopsWhileLocked);
    }
    // The panel's title is the caption of its drag group box, the wording it
    // shows at its top (the frame has no title bar of its own).
    if (windowTitle().isEmpty() && !m_entry.dragBoxes.isEmpty()) {
        if (const auto *box = findChild<QGroupBox *>(m_entry.dragBoxes.first()))
            setWindowTitle(box->title().trimmed());
    }
    addClosePictures();
    // The frame lines stay above the panel's own controls.
    for (FrameShape *line : findChildren<FrameShape *>(Qt::FindDirectChildrenOnly))
        line->raise();
}

void DockedPanel::addClosePictures()
{
    for (const DockedPanelEntry::ClosePicture &close : m_entry.closePictures) {
        auto *box = findChild<QWidget *>(close.groupBox);
        if (!box || box->findChild<GlowButton *>(close.name))
            continue;
        auto *picture = new GlowButton(box);
        picture->setObjectName(close.name);
        picture->setFixedSize(ClosePictureSize, ClosePictureSize);
        picture->setCursor(Qt::PointingHandCursor);
        picture->setPicture(closeGlyph());
        picture->setAccessibleName(QStringLiteral("닫기"));
        connect(picture, &QAbstractButton::clicked, this, &QWidget::close);
        box->installEventFilter(this);
        m_closePictures.append(picture);
    }
    placeClosePictures();
}

void DockedPanel::placeClosePictures()
{
    for (const QPointer<GlowButton> &picture : std::as_const(m_closePictures)) {
        if (picture)
            picture->move(picture->parentWidget()->width() - ClosePictureSize, 0);
    }
}

int DockedPanel::paneSize() const
{
    if (!m_entry.pane)
        return -1;
    const QWidget *pane = findChild<QWidget *>(m_entry.pane->widget);
    if (!pane)
        return -1;
    return m_entry.pane->height ? pane->height() : pane->width();
}

void DockedPanel::setPaneSize(int size)
{
    if (!m_entry.pane)
        return;
    QWidget *pane = findChild<QWidget *>(m_entry.pane->widget);
    if (!pane)
        return;
    if (m_entry.pane->height)
        pane->resize(pane->width(), size);
    else
        pane->resize(size, pane->height());
}

void DockedPanel::setBarButtonLit(bool lit)
{
    if (m_entry.barButton.isEmpty() || !MainBarWindow)
        return;
    auto *button = MainBarWindow->findChild<GlowButton *>(m_entry.barButton);
    if (button)
        button->setPicture(lit ? button->hotPicture() : button->disabledPicture());
}

void DockedPanel::showEvent(QShowEvent *event)
{
    SnapWindow::showEvent(event);
    if (event->spontaneous())
        return;
    if (MagneticInstance && MagneticInstance->IndexOfWindow(handle()) < 0)
        registerSnapping(MainBarWindow ? MainBarWindow->handle() : WindowHandle(0));
    if (!m_firstShow)
        return;
    m_firstShow = false;
    ApplyControlStyleToComponents(this);
    placeClosePictures();
    FormFirstShow();
}

void DockedPanel::closeEvent(QCloseEvent *event)
{
    // A panel closed while hidden (the open routine, the program's end)
    // keeps the keys of its last close: the bar may have moved since, and
    // the keys are the place beside the bar where the user left the panel.
    if (isVisible())
        saveGeometryKeys();
    setBarButtonLit(false);
    event->accept();
}

void DockedPanel::saveGeometryKeys()
{
    IniFile settings = programSettings();
    saveDockedPanelGeometry(m_entry, settings, frameGeometry(), paneSize(), mainBarTopLeft());
    for (const DockedPanelEntry::KeptGrid &kept : m_entry.grids) {
        if (const auto *grid = findChild<QTableView *>(kept.name))
            saveGridColumnWidths(grid, m_entry.tag, kept.tag, settings);
    }
}

bool DockedPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The group boxes of the close pictures resize with the panel.
    if (event->type() == QEvent::Resize && !m_closePictures.isEmpty())
        placeClosePictures();
    return SnapWindow::eventFilter(watched, event);
}
