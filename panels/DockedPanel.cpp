#include "panels/DockedPanel.h"

#include "core/Tag.h"
#include "core/Unit_Const.h"
#include "core/platform/IniFile.h"
#include "panels/DockedPanelPlacement.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QTableView>

namespace {

constexpr int FrameBorderWidth = 2;

const DockedPanelSpec &specOf(const QString &formName)
{
    static const DockedPanelSpec unknown;
    const DockedPanelSpec *spec = dockedPanelSpec(formName);
    return spec ? *spec : unknown;
}

} // namespace

IniFile programSettings()
{
    return IniFile(ProgramDir + QStringLiteral("Setting.ini"));
}

QPoint mainBarTopLeft()
{
    return MainBarWindow ? MainBarWindow->frameGeometry().topLeft() : QPoint(0, 0);
}

DockedPanel::DockedPanel(const QString &formName)
    : DockedPanel(specOf(formName))
{
}

DockedPanel::DockedPanel(const DockedPanelSpec &spec)
    : SnapWindow(nullptr, Qt::Tool)
    , m_spec(spec)
{
    setUpFrame();
}

// Leaving the snapping on destruction is SnapWindow's.
DockedPanel::~DockedPanel() = default;

void DockedPanel::setUpFrame()
{
    setObjectName(m_spec.formName);
    setComponentTag(this, m_spec.tag);
    setStoppedByWindowLock(true);
    setPassesWindowPosChanged(m_spec.passesWindowPosChanged);
    setContentsMargins(FrameBorderWidth, FrameBorderWidth, FrameBorderWidth, FrameBorderWidth);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, m_spec.whiteBackground ? QColor(Qt::white)
                                                           : look.color(QPalette::Button));
    setPalette(look);
}

void DockedPanel::FormCreate()
{
    const IniFile settings = programSettings();
    const DockedPanelGeometry place = placeDockedPanel(m_spec, settings, mainBarTopLeft());
    setGeometry(place.rect);
    if (place.pane >= 0)
        setPaneSize(place.pane);

    for (const DockedPanelSpec::KeptGrid &kept : m_spec.grids) {
        if (auto *grid = findChild<QTableView *>(kept.name))
            restoreGridColumnWidths(grid, m_spec.tag, kept.tag, settings);
    }
    for (const QString &name : m_spec.dragBoxes) {
        if (auto *box = findChild<QWidget *>(name))
            addDragHandle(box, DragRule::StopsWhileLocked);
    }
}

int DockedPanel::paneSize() const
{
    if (!m_spec.pane)
        return -1;
    const QWidget *pane = findChild<QWidget *>(m_spec.pane->widget);
    if (!pane)
        return -1;
    return m_spec.pane->height ? pane->height() : pane->width();
}

void DockedPanel::setPaneSize(int size)
{
    if (!m_spec.pane)
        return;
    QWidget *pane = findChild<QWidget *>(m_spec.pane->widget);
    if (!pane)
        return;
    if (m_spec.pane->height)
        pane->resize(pane->width(), size);
    else
        pane->resize(size, pane->height());
}

void DockedPanel::setBarButtonLit(bool lit)
{
    (void)lit;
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
    saveDockedPanelGeometry(m_spec, settings, frameGeometry(), paneSize(), mainBarTopLeft());
    for (const DockedPanelSpec::KeptGrid &kept : m_spec.grids) {
        if (const auto *grid = findChild<QTableView *>(kept.name))
            saveGridColumnWidths(grid, m_spec.tag, kept.tag, settings);
    }
}

bool DockedPanel::eventFilter(QObject *watched, QEvent *event)
{
    return SnapWindow::eventFilter(watched, event);
}
