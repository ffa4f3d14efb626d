/*
 * Paints a tool button itself. state() picks one of four colour sets and pictures from the
 * enabled, down, checked and hover flags; paintEvent fills two gradient halves and centres the
 * picture and caption over them; the key handlers pass Enter to the base class as Space. m_hot is
 * kept by the enter and leave events, and m_colors is indexed by the State value, so the enum's
 * order and the array's size of four must match.
 */
#include "core/widgets/GlowButton.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

namespace {

void fillGradient(QPainter &painter, const QRect &rect, const QColor &from, const QColor &to,
                  Qt::Orientation orientation)
{
    // With neither colour valid the half stays unpainted and the parent shows through; with one
    // valid, that colour fills the half flat.
    if (!from.isValid() && !to.isValid())
        return;
    const QColor start = from.isValid() ? from : to;
    const QColor end = to.isValid() ? to : from;
    QLinearGradient gradient(rect.topLeft(), orientation == Qt::Vertical ? rect.bottomLeft()
                                                                         : rect.topRight());
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    painter.fillRect(rect, gradient);
}

// Whether a key event is Return or the keypad's Enter without a modifier
// besides the keypad's own.
bool isEnter(const QKeyEvent *event)
{
    const int key = event->key();
    return (key == Qt::Key_Return || key == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The same key event as Space, so that the button's own handling presses
// (down on the press, a click on the release) as for Space.
QKeyEvent asSpace(const QKeyEvent *event)
{
    // Keeps the event's type, so a press stays a press and a release a release, along with its
    // repeat flag and count.
    return QKeyEvent(event->type(), Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), event->isAutoRepeat(),
                     ushort(event->count()));
}

} // namespace

GlowButton::GlowButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The normal look lets the form show through, so that a picture button
    // looks like its picture; the other states have a light glow of their own.
    m_colors[static_cast<int>(State::Hot)] = {QColor(255, 235, 170), QColor(255, 215, 120),
                                              QColor(255, 200, 90), QColor(255, 230, 150)};
    m_colors[static_cast<int>(State::Down)] = {QColor(250, 200, 120), QColor(245, 170, 80),
                                               QColor(240, 150, 60), QColor(250, 190, 110)};
    // Default colours are invalid, so a disabled button draws no background.
    m_colors[static_cast<int>(State::Disabled)] = {QColor(), QColor(), QColor(), QColor()};
}

void GlowButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    update();
}

void GlowButton::setHotPicture(const QPixmap &picture)
{
    m_hotPicture = picture;
    update();
}

void GlowButton::setDisabledPicture(const QPixmap &picture)
{
    m_disabledPicture = picture;
    update();
}

GlowButton::Colors GlowButton::colors(State state) const
{
    return m_colors[static_cast<int>(state)];
}

void GlowButton::setColors(State state, const Colors &colors)
{
    m_colors[static_cast<int>(state)] = colors;
    update();
}

GlowButton::State GlowButton::state() const
{
    if (!isEnabled())
        return State::Disabled;
    // Disabled wins over everything; checked counts as down, so a checked button keeps the pressed
    // look.
    if (isDown() || isChecked())
        return State::Down;
    return m_hot ? State::Hot : State::Normal;
}

QPixmap GlowButton::pictureFor(State state) const
{
    if (state == State::Disabled && !m_disabledPicture.isNull())
        return m_disabledPicture;
    // Down reuses the hot picture, and each missing picture falls back to the normal one.
    if ((state == State::Hot || state == State::Down) && !m_hotPicture.isNull())
        return m_hotPicture;
    return m_picture;
}

QSize GlowButton::sizeHint() const
{
    const QSize picture = m_picture.isNull() ? QSize() : m_picture.deviceIndependentSize().toSize();
    const QString caption = text();
    const QSize words = caption.isEmpty() ? QSize() : fontMetrics().size(Qt::TextSingleLine, caption);
    // Picture and caption side by side, plus 12 pixels across and 8 down of padding.
    return QSize(picture.width() + words.width() + 12, qMax(picture.height(), words.height()) + 8);
}

void GlowButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const State now = state();
    const Colors &c = m_colors[static_cast<int>(now)];
    const QRect all = rect();
    // The upper half gets the smaller part of an odd height: for 25 pixels, upper is 12 and lower
    // is 13, starting at row 12.
    const QRect upper(all.left(), all.top(), all.width(), all.height() / 2);
    const QRect lower(all.left(), upper.bottom() + 1, all.width(), all.height() - upper.height());
    fillGradient(painter, upper, c.from, c.to, c.gradient);
    fillGradient(painter, lower, c.mirrorFrom, c.mirrorTo, c.mirrorGradient);

    const QPixmap shown = pictureFor(now);
    const QSize pictureSize = shown.isNull() ? QSize() : shown.deviceIndependentSize().toSize();
    const QString caption = text();
    const int textWidth = caption.isEmpty() ? 0 : fontMetrics().horizontalAdvance(caption);
    // The 4-pixel gap is only needed when both a picture and a caption are drawn.
    const int gap = (!shown.isNull() && textWidth > 0) ? 4 : 0;
    // Centres picture, gap and caption as one block: a 100-pixel button with a 16-pixel picture
    // and 40-pixel caption starts at (100-16-4-40)/2 = 20.
    int x = (all.width() - pictureSize.width() - gap - textWidth) / 2;
    if (!shown.isNull()) {
        painter.drawPixmap(QPoint(x, (all.height() - pictureSize.height()) / 2), shown);
        x += pictureSize.width() + gap;
    }
    if (textWidth > 0) {
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::ButtonText));
        painter.drawText(QRect(x, 0, textWidth, all.height()), Qt::AlignVCenter | Qt::AlignLeft,
                         caption);
    }
    // A dotted highlight frame marks focus, since this painting draws no style focus rectangle.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(all.adjusted(0, 0, -1, -1));
    }
}

void GlowButton::enterEvent(QEnterEvent *event)
{
    m_hot = true;
    update();
    QToolButton::enterEvent(event);
}

void GlowButton::leaveEvent(QEvent *event)
{
    m_hot = false;
    update();
    QToolButton::leaveEvent(event);
}

void GlowButton::keyPressEvent(QKeyEvent *event)
{
    // Other keys, and Enter with Shift or Control, take the normal path.
    if (!isEnter(event)) {
        QToolButton::keyPressEvent(event);
        return;
    }
    // A held key's repeats press nothing, and no dialog around the button
    // takes them for its default button.
    if (!event->isAutoRepeat()) {
        // Handed straight to the base class so its Space handling sets the button down; the
        // matching release below completes the click.
        QKeyEvent space = asSpace(event);
        QToolButton::keyPressEvent(&space);
    }
    event->accept();
}

void GlowButton::keyReleaseEvent(QKeyEvent *event)
{
    if (!isEnter(event)) {
        QToolButton::keyReleaseEvent(event);
        return;
    }
    // Repeated releases are dropped like repeated presses, so a held Enter gives one click.
    if (!event->isAutoRepeat()) {
        QKeyEvent space = asSpace(event);
        QToolButton::keyReleaseEvent(&space);
    }
    event->accept();
}
