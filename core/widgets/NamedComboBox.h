#pragma once

#include <QComboBox>

// A drop-down list that a screen reader reads by its own accessible name,
// with its current entry as its value. (On this platform the plain combo
// box is read by its current entry alone, so a list of dates or codes would
// be announced as that entry, without saying what it is.)
class NamedComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit NamedComboBox(QWidget *parent = nullptr);
};
