#pragma once

#include "panels/ActionBarLinks.h"
#include "panels/DockedPanel.h"

#include <QPointer>

class AdoQuery;
class GlowButton;
class QGroupBox;

// The action bar: the narrow vertical panel of the counter and
// dispensing-room layouts. Its buttons act on the prescription selected in
// the list (TSelectedInfo): the dispensing state in the monitor table, the
// labels, the envelope and receipt asked of the host program's main window,
// the medication-guidance sheet through the payment module and the scanned
// prescription image. It has no close picture and no main-bar button: the
// main bar opens it with the panels of the screen mode.
class Tfrm_Button : public DockedPanel
{
    Q_OBJECT

public:
    Tfrm_Button();
    ~Tfrm_Button() override;

    // The dispensing state of the selection: the Tag of the pressed button,
    // 3 (btnComp, counter) or 2 (btnProg, dispensing room).
    void btnCompClick(GlowButton *Sender);
    // btn2: the receipt request (after the print choice), btn3: the envelope
    // request, both to the host program's main window.
    void btnPrtClick(GlowButton *Sender);
    // The receipt request of btn2 for the prescription or sale of that
    // serial: the print choice, then "Chart" + kind + serial to the host
    // program's main window. The payment windows call it for what they
    // approved.
    void printReceipt(const QString &PreSerial);
    // The medication-guidance sheet through the payment module.
    void btn4Click();
    // The scanned prescription image.
    void btn5Click();

    // The controls, by the names the other units know them by.
    QWidget *pnl1 = nullptr;
    QGroupBox *grp1 = nullptr;
    GlowButton *btnComp = nullptr;
    GlowButton *btnProg = nullptr;
    GlowButton *btn1 = nullptr;
    GlowButton *btn2 = nullptr;
    GlowButton *btn3 = nullptr;
    GlowButton *btn4 = nullptr;
    GlowButton *btn5 = nullptr;
    GlowButton *btn6 = nullptr;
    GlowButton *btn7 = nullptr;
    GlowButton *btn8 = nullptr;
    GlowButton *btn9 = nullptr;
    AdoQuery *qry1 = nullptr;
    AdoQuery *qry2 = nullptr;

    // The host program's main window class.
    static const QString HostWindowClass;
    // The title of the guidance sheet: the name, "님(", the age in full
    // years ("0" under one year or without an age), "세/", the sex by the
    // 7th digit of the resident number (odd or no digit: "남", even: "여")
    // and ")".
    static QString GuidanceTitle(const QString &Name, const QString &ResidentNo, const QString &RefDate);

protected:
    void FormFirstShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    // Shows btn1 to btn9 and hides each whose bottom, with 18 pixels to
    // spare, lies below the form.
    void fitButtons();
    // A copy-data text to the host program's main window, when it runs.
    void sendToHost(const QString &text);
    GlowButton **numberedButton(int n);
};

// The action bar of the program; null until it is first opened.
extern QPointer<Tfrm_Button> frm_Button;

// Replaces any action bar by a new one and shows it.
void FormOpen_Button();
