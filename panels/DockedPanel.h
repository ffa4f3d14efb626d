#pragma once

#include "core/ui/SnapWindow.h"
#include "panels/DockedPanelEntry.h"

#include <QPointer>

class GlowButton;
class IniFile;

// The frame every docked panel shares: a borderless window (border width 2,
// white or button-face background, four frame lines with Tag 500) that
//  - is placed at its creation from the panel's table entry and Setting.ini
//    (FormCreate), its kept grids taking their stored column widths;
//  - registers with the window snapping as a child of the main bar when it
//    is shown and is not registered yet, and leaves it when destroyed;
//  - at its first show gives its components the common look, puts its close
//    pictures in place and runs the panel's own first-show work;
//  - keeps each close picture (a 14 x 14 picture button, made in its group
//    box at creation) at the group box's top-right corner; a click on one
//    closes the panel;
//  - is only hidden by closing, which stores its place relative to the main
//    bar, its pane and its grids' column widths and unlights its main-bar
//    button;
//  - is sized by its 5-pixel edges and moved by its drag group boxes, both
//    stopped by the window lock.
// A panel class derives from it, builds its controls in its constructor and
// is opened through openDockedPanel, which runs FormCreate once the controls
// exist.
class DockedPanel : public SnapWindow
{
    Q_OBJECT

public:
    // formName names an entry of the panel table.
    explicit DockedPanel(const QString &formName);
    explicit DockedPanel(const DockedPanelEntry &entry);
    ~DockedPanel() override;

    const DockedPanelEntry &entry() const { return m_entry; }

    // The creation steps: the place, the pane and the kept column widths.
    virtual void FormCreate();
    // Set at creation, cleared by the first show.
    bool isFirstShow() const { return m_firstShow; }

    // The size the pane key keeps: the named pane's width (or height); -1
    // when the panel has no pane key or the pane does not exist. A panel whose
    // pane sits in a splitter overrides both.
    virtual int paneSize() const;
    virtual void setPaneSize(int size);

    // Gives the panel's main-bar button its lit or unlit look.
    void setBarButtonLit(bool lit);

protected:
    // The panel's own work at its first show, after the frame's.
    virtual void FormFirstShow() {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpFrame();
    void addClosePictures();
    void placeClosePictures();
    void saveGeometryKeys();

    DockedPanelEntry m_entry;
    bool m_firstShow = true;
    QList<QPointer<GlowButton>> m_closePictures;
};

// The settings file of the program, ProgramDir + "Setting.ini".
IniFile programSettings();
// The main bar's top-left on the screen; (0, 0) while there is no bar.
QPoint mainBarTopLeft();

// The open routine of a panel kept in `global`: an open instance is closed
// and freed, a new one is created and placed, its main-bar button lit, and
// it is shown. Call it from outside the instance (a main-bar button, a menu):
// the instance it replaces is gone when it returns.
template <class Panel>
Panel *openDockedPanel(QPointer<Panel> &global)
{
    if (global) {
        global->close();
        delete global.data();
        global.clear();
    }
    global = new Panel();
    global->FormCreate();
    global->setBarButtonLit(true);
    global->show();
    return global.data();
}
