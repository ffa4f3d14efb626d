#pragma once

#include <QLineEdit>

// The edit box of the grid pack (`TwEdit`): an edit box with a left and a
// right margin around its text.
class GridEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit GridEdit(QWidget *parent = nullptr);

    int marginLeft() const { return textMargins().left(); }
    int marginRight() const { return textMargins().right(); }
    void setMargins(int left, int right);
};
