#pragma once

#include <QLabel>

// The label of the grid pack (`TwLabel`): a label with a left and a right
// margin inside its box.
class GridLabel : public QLabel
{
    Q_OBJECT

public:
    explicit GridLabel(QWidget *parent = nullptr);
    explicit GridLabel(const QString &text, QWidget *parent = nullptr);

    int marginLeft() const { return contentsMargins().left(); }
    int marginRight() const { return contentsMargins().right(); }
    void setMargins(int left, int right);
};
