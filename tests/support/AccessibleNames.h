#pragma once

#include <QStringList>

#include <gtest/gtest.h>

class QWidget;

// What a screen reader cannot name in a window, one line per fault:
//  - the window itself, when it has no title or the bus reads it otherwise;
//  - every control a user works with that is visible in it (buttons, line
//    and text edits, date and spin boxes, combo boxes, check boxes, grids),
//    when the bus reads no name for it, or a name that is not its own: its
//    own is its accessible name, else its caption, else the text of a label
//    whose buddy it is. A name Qt falls back on otherwise (the caption of a
//    group box around it) is a fault.
// The parts of a composite control (the edit inside a date box, a grid's
// headers and corner button) are the composite's and are not walked.
// Empty when everything is named.
QStringList accessibilityFaults(const QWidget *window);

// Success when accessibilityFaults(window) is empty, else a failure that
// lists the faults: EXPECT_TRUE(namedForScreenReaders(form)).
::testing::AssertionResult namedForScreenReaders(const QWidget *window);
