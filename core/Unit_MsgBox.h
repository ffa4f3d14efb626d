#pragma once

#include "core/ui/MessagePresenter.h"

#include <QColor>
#include <QDialog>
#include <QList>
#include <QPair>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// The program's own message box: a caption, up to ten lines whose runs are
// coloured by control characters, an icon by number and up to five buttons.
// Returns the number of the pressed button, from 1 in the order of Buttons.
//   Caption: empty gives "확인".
//   Text: a carriage return or '|' starts a new line; a character below
//     code 20 sets the colour of the text after it (a line feed: red).
//   Buttons: captions separated by '|'; empty gives "확인". A last caption
//     beginning with "취" is pressed by Esc.
//   Icon: 1 question, 2 stop, 3 red i, 4 exclamation, 5 grey i, other: key.
// Goes through the message presenter (Kind::User), so tests answer it.
// 0 when the box was closed unanswered by the program's close, and at once,
// without a box, once that close has begun (ProgramClose): no caller takes
// 0 for a yes.
int ShowUserMsg(const QString &Caption, const QString &Text, const QString &Buttons, int Icon);

// Shows the message box for a request of Kind::User modally and returns the
// pressed button's number: the presenter's way to the dialog below. Each
// call owns its own box, so a box opened while another is up (from a timer)
// is independent of it.
int presentUserMessageBox(const MessageRequest &request);

// The message box form. It closes only through one of its buttons and stays
// on top of every other window.
class TFrmUserMsg : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmUserMsg(QWidget *parent = nullptr);

    void setMessage(const QString &caption, const QString &text, const QString &buttons, int icon);
    // The number of the pressed button; 0 until one is pressed.
    int userResult() const { return m_result; }
    // Closes the box without a button pressed: its modal loop ends and the
    // result stays 0 (the program's close).
    void closeUnanswered();

    // The line without its characters of code 20 and below.
    static QString StripColorCodes(const QString &line);
    // The runs DrawColoredLine draws: each with its colour and its text,
    // left to right, the control characters left out.
    static QList<QPair<QColor, QString>> coloredRuns(const QString &line);
    static QColor controlCharColor(QChar code);

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    // The box closes only through a button: rejecting it does nothing.
    void reject() override;

private:
    void FormShow();
    // At the first show: centred over the shown main form, else over the
    // primary monitor.
    void placeOverMainForm();
    // At every activation: centred vertically on the box's monitor.
    void FormActivate();
    void ButtonClick();
    void ButtonEnter(QPushButton *button);

    int m_buttonCount = 1;
    int m_lineCount = 1;
    QList<QPushButton *> m_buttons;
    QList<QWidget *> m_lineStrips;
    QString m_lineTexts[10];
    QString m_caption;
    QString m_text;
    QString m_buttonText;
    int m_icon = 0;
    int m_result = 0;

    QList<QLabel *> m_images;
    QWidget *m_panel = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_laidOut = false;
    bool m_unanswered = false;
};
