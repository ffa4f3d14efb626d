#pragma once

#include <QPixmap>
#include <QToolButton>

// The glow button of the forms (the TMS glow button, `TAdvGlowButton`): a
// button with a picture for its normal, hot (mouse over it) and disabled
// look, and a background of two gradients, the upper half and its mirror
// below, in the colours of the state it is in. Many of these buttons carry
// their wording only in their pictures and have no caption. Enter (Return
// and the keypad's Enter) presses a focused button as Space does.
class GlowButton : public QToolButton
{
    Q_OBJECT

public:
    // The colours of one state: the upper half runs from `from` to `to`,
    // the mirror half from `mirrorFrom` to `mirrorTo`.
    struct Colors
    {
        QColor from;
        QColor to;
        QColor mirrorFrom;
        QColor mirrorTo;
        Qt::Orientation gradient = Qt::Vertical;
        Qt::Orientation mirrorGradient = Qt::Vertical;
    };
    enum class State { Normal, Hot, Down, Disabled };

    explicit GlowButton(QWidget *parent = nullptr);

    QPixmap picture() const { return m_picture; }
    void setPicture(const QPixmap &picture);
    QPixmap hotPicture() const { return m_hotPicture; }
    void setHotPicture(const QPixmap &picture);
    QPixmap disabledPicture() const { return m_disabledPicture; }
    void setDisabledPicture(const QPixmap &picture);

    Colors colors(State state) const;
    void setColors(State state, const Colors &colors);

    // The state the button is drawn in now.
    State state() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    QPixmap pictureFor(State state) const;

    QPixmap m_picture;
    QPixmap m_hotPicture;
    QPixmap m_disabledPicture;
    Colors m_colors[4];
    bool m_hot = false;
};
