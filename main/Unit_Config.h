#pragma once

#include <QDialog>
#include <QPointer>

class AdoQuery;
class GlowButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTabWidget;

// The settings dialog: the screen settings of Setting.ini [FormSetting]
// (screen mode, font size, the customer display program with its screen
// size and name display). Saving stores them and applies them at once: a
// change of screen mode ends the program for a start in the new mode;
// otherwise the chosen display program is started anew and, when asked, the
// window layout of the screen mode is reset and today's waiting list in the
// monitor table cleared. Created once and kept for the program's run; its
// first show runs the whole start-up load again.
class Tfrm_Config : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrm_Config(QWidget *parent = nullptr);
    ~Tfrm_Config() override;

    // The start-up load again, then the [FormSetting] values into the controls.
    void LoadConfig();
    // The controls into TFormSetting, written with SaveFormSetting; closes
    // the dialog.
    void SaveConfig();
    // Save, then the apply sequence.
    void Button1Click();
    // Closes without storing anything.
    void btn4Click();

    // Whether the first show is still to come.
    bool isFirstShow() const { return m_firstShow; }

    QTabWidget *pgc1 = nullptr;
    QWidget *ts1 = nullptr;
    QGroupBox *grp1 = nullptr, *grp2 = nullptr, *grp3 = nullptr, *grp4 = nullptr;
    QRadioButton *rb1 = nullptr, *rb2 = nullptr;                 // screen mode 1, 2
    QCheckBox *chk37 = nullptr;                                  // asks for the layout reset
    QRadioButton *rb5 = nullptr, *rb3 = nullptr, *rb4 = nullptr; // display program 0, 1, 2
    QComboBox *cbb5 = nullptr;                                   // display screen size 1, 2
    QCheckBox *chk38 = nullptr;                                  // asks for the waiting-list reset
    QCheckBox *chk39 = nullptr, *chk40 = nullptr;                // full names, masked names
    QLabel *lbl1 = nullptr;                                      // "글자크기 :"
    QRadioButton *rb12 = nullptr, *rb13 = nullptr;               // font size 10, 12
    QLabel *img1 = nullptr, *img2 = nullptr, *img3 = nullptr, *img4 = nullptr; // previews
    GlowButton *Button1 = nullptr, *btn4 = nullptr;
    AdoQuery *qry1 = nullptr, *qry2 = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void createControls();
    void centreOnMonitor();
    void applySettings(bool restart);
    void resetLayout();
    void clearWaitingList();

    bool m_firstShow = true;
};

// The one settings dialog; null until the first opening.
extern QPointer<Tfrm_Config> frm_Config;

// Creates the dialog when there is none, centres it on the main bar, lights
// the bar's settings button and runs the dialog modally.
void FormOpen_Config();
