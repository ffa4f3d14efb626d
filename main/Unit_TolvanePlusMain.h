#pragma once

#include "core/Unit_Setting.h"
#include "core/ui/SnapWindow.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class AdoQuery;
class CopyDataReceiver;
class FrameShape;
class GlowButton;
class HttpClient;
class Panel;
class ProgramClose;
class QCheckBox;
class QDateEdit;
class QLabel;

// The main program's main window: a slim borderless bar at the top of the
// screen with the query period of the prescription list, a search button,
// the window lock, the user-manual link, minimise and close and a toggle
// button for each window of the program. It owns the program's start-up (its
// creation loads the settings, its first show lays out the panels) and its
// close (geometry, the day's counters, the report, the panels, the display
// programs). Other programs send it copy-data commands under its window
// class "Tfrm_TolvanePlusMain".
class Tfrm_TolvanePlusMain : public SnapWindow
{
    Q_OBJECT

public:
    enum RunMode { RunNone = 0, RunNormal = 1, RunDebug = 2 };
    // The window class other programs address their copy-data commands to.
    static inline const QString windowClass = QStringLiteral("Tfrm_TolvanePlusMain");

    // Creates the controls and runs FormCreate.
    explicit Tfrm_TolvanePlusMain(QWidget *parent = nullptr);
    ~Tfrm_TolvanePlusMain() override;

    int runMode() const { return m_runMode; }
    void setRunMode(int mode) { m_runMode = mode; }
    // How the start-up load of the creation ended.
    EnvironmentResult environment() const { return m_environment; }
    // Whether the first show is still to come.
    bool isFirstShow() const { return m_firstShow; }
    // Whether the program's close has begun (or the program ends for a
    // restart): copy-data commands and the bar's buttons are refused.
    bool closeBegun() const { return m_close || m_closed; }

    // The controls' handlers, callable as the controls call them.
    void btn_FormOpenClick(GlowButton *clicked);
    void btn_sysClick(GlowButton *clicked);
    void chk1Click();
    void btnDnClick();
    void lbl2Click();
    void TitleDblClick(QWidget *picture);
    void img3Click();
    // A copy-data text (decoded), as the window class receives it.
    void handleCopyData(const QString &text);

    // Gives a toggle button its lit (hot picture) or unlit (disabled
    // picture) look; false when there is no such button.
    bool setButtonLit(const QString &buttonName, bool lit);

    // Stops the first running Patronview, then the first Twinview.
    static void stopCustomerDisplays();
    // Starts the customer display program TFormSetting.CustomMode names
    // (1 Patronview, 2 Twinview, any other value none).
    static void startCustomerDisplay();
    // Opens a window of the bar's links table through its open routine;
    // nothing when it has none.
    static void openWindow(const QString &formName);
    // The bar at its built-in place: 0,0, 1024 wide.
    void placeAtBuiltInPlace();
    // Ends the program without its close steps, for a start in another
    // screen mode: no geometry, no report, no panel closes. Only the day's
    // counters are stored first, since they live in memory alone until
    // then. Emits closed(); a later close does nothing.
    void endForRestart();

    // The controls, by the names the other units know them by.
    FrameShape *shp1 = nullptr, *shp2 = nullptr, *shp3 = nullptr, *shp4 = nullptr;
    Panel *pnl1 = nullptr; // first row
    Panel *pnl2 = nullptr; // right panel of the first row
    Panel *pnl3 = nullptr; // second row
    QLabel *img1 = nullptr, *img3 = nullptr, *img2 = nullptr;
    GlowButton *btn_Main_List = nullptr, *btn_Main_Sub = nullptr, *btn_Main_Detail = nullptr,
               *btn_CardCash = nullptr, *btn_Approval = nullptr, *btn_TakeMedi = nullptr,
               *btn_SaleHistory = nullptr, *btn_Order = nullptr, *btn_EasyAppr = nullptr,
               *btn_Config = nullptr, *btn_Manage = nullptr, *btn_Orbisto = nullptr, *btn_Tax = nullptr;
    QLabel *lbl2 = nullptr;
    QCheckBox *chk1 = nullptr;
    GlowButton *btn_min = nullptr, *btn_close = nullptr;
    QLabel *lbl26 = nullptr, *lbl27 = nullptr, *lbl1 = nullptr;
    QDateEdit *dtp1 = nullptr, *dtp2 = nullptr;
    GlowButton *btn3 = nullptr;
    AdoQuery *qryADOQT = nullptr;
    HttpClient *idhtp1 = nullptr;

    // The thirteen toggle buttons with the form each one toggles.
    static const QList<QPair<QString, QString>> &toggleButtons();
    // The forms the close closes when they exist, in order.
    static const QStringList &closeOrder();

signals:
    // The program ends: the close steps have run, or were left out for a
    // restart (endForRestart).
    void closed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createControls();
    void layoutRows();
    void FormCreate();
    void FormShow();
    void firstShow();
    // The close, however it comes: it ends the open boxes and dialogs at
    // once, then runs the close steps once no payment step and no wait runs.
    void beginClose();
    void finishCloseWhenIdle();
    void finishClose();
    void FormClose();
    // Whether a command or click must be refused because the program closes
    // (logged with what was refused).
    bool refused(const char *what) const;
    void placeOnFirstShow();
    void openScreenModePanels();
    void togglePortal(int kind);
    void openEasyAppr(const QString &text);
    bool titleEdgePress(QWidget *picture, QEvent *event);

    int m_runMode = RunNone;
    EnvironmentResult m_environment = EnvironmentResult::NoHostIni;
    bool m_firstShow = false;
    std::unique_ptr<ProgramClose> m_close;
    bool m_inCloseEvent = false;
    bool m_closed = false;
    CopyDataReceiver *m_copyData = nullptr;
    QList<GlowButton *> m_toggles;
};

// The one main bar of the program; null while there is none.
extern QPointer<Tfrm_TolvanePlusMain> frm_TolvanePlusMain;
