#pragma once

#include <QFrame>

// The panel of the forms (`TPanel`): a plain container with a background of
// its own colour.
class Panel : public QFrame
{
    Q_OBJECT

public:
    explicit Panel(QWidget *parent = nullptr);

    QColor color() const;
    void setColor(const QColor &color);
};
