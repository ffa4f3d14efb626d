#pragma once

#include <QColor>
#include <QWidget>

// The shape of the forms (`TShape`): a rectangle filled with its brush colour
// and outlined with its pen. The forms use them as their frame edges: each is
// aligned to one side of its parent, which gives it the full length of that
// side, while its thickness is its own height (top, bottom) or width (left,
// right).
class FrameShape : public QWidget
{
    Q_OBJECT

public:
    enum class Align { None, Top, Bottom, Left, Right };

    explicit FrameShape(QWidget *parent = nullptr);

    QColor brushColor() const { return m_brush; }
    void setBrushColor(const QColor &color);
    QColor penColor() const { return m_pen; }
    void setPenColor(const QColor &color);

    Align align() const { return m_align; }
    void setAlign(Align align);
    // Sets width and height; an aligned shape keeps the length of its side.
    void setShapeSize(int width, int height);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void followParent();

    QColor m_brush = Qt::white;
    QColor m_pen = Qt::black;
    Align m_align = Align::None;
};
