#pragma once

#include <QColor>
#include <QWidget>

// The rounded background box of the forms (`TAdvSmoothExpanderGroup`): a
// filled rectangle with rounded corners and a border, holding the controls
// placed in it. Its look: fill colour, border colour and width, corner
// rounding and the inner margin its contents keep to.
class RoundedBox : public QWidget
{
    Q_OBJECT

public:
    explicit RoundedBox(QWidget *parent = nullptr);

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &color);
    QColor borderColor() const { return m_border; }
    void setBorderColor(const QColor &color);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    int rounding() const { return m_rounding; }
    void setRounding(int rounding);
    int innerMargin() const { return m_margin; }
    void setInnerMargin(int margin);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill = Qt::white;
    QColor m_border = QColor(0xC0, 0xC0, 0xC0);
    int m_borderWidth = 1;
    int m_rounding = 5;
    int m_margin = 0;
};
