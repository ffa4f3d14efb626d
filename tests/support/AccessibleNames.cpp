/*
 * Walks a window's widgets and compares the name Qt's accessibility interface reads for each one
 * with the name the widget has of its own, giving one fault line per mismatch. isControl picks the
 * widgets that count, isPartOfAControl skips those nested inside spin boxes, combo boxes and item
 * views, ownName derives the expected name and readName asks QAccessible. namedForScreenReaders
 * turns the fault list into a gtest assertion result.
 */
#include "support/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// A caption as it is read: without its mnemonic marks ("&&" is one '&').
QString withoutMnemonics(const QString &caption)
{
    QString read;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // For example "Save && E&xit" reads as "Save & Exit"; a lone '&' at the end is dropped.
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                read.append(caption.at(++i));
            continue;
        }
        read.append(caption.at(i));
    }
    return read;
}

bool isControl(const QWidget *widget)
{
    // A header view is itself a QAbstractItemView, so it has to be ruled out before the item view
    // test below.
    if (qobject_cast<const QHeaderView *>(widget))
        return false;
    return qobject_cast<const QAbstractButton *>(widget) || qobject_cast<const QLineEdit *>(widget)
           || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget)
           || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QComboBox *>(widget)
           || qobject_cast<const QAbstractItemView *>(widget);
}

// Inside a control that is named as a whole.
bool isPartOfAControl(const QWidget *widget, const QWidget *window)
{
    // The walk stops at the window, so the window is never taken as the enclosing control.
    for (const QWidget *above = widget->parentWidget(); above && above != window; above = above->parentWidget()) {
        if (qobject_cast<const QAbstractSpinBox *>(above) || qobject_cast<const QComboBox *>(above)
            || qobject_cast<const QAbstractItemView *>(above))
            return true;
    }
    return false;
}

QString ownName(const QWidget *control, const QWidget *window)
{
    // The accessible name, then a button's caption, then a buddy label's text: the first non-empty
    // one is the control's own name.
    if (!control->accessibleName().isEmpty())
        return control->accessibleName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control); button && !button->text().isEmpty())
        return withoutMnemonics(button->text());
    // The first label anywhere in the window whose buddy is this control gives the name.
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->buddy() == control)
            return withoutMnemonics(label->text());
    }
    return {};
}

QString describe(const QWidget *widget)
{
    // For example "saveButton (QPushButton)".
    return QStringLiteral("%1 (%2)").arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()));
}

QString readName(QWidget *widget)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    // A widget without an accessible interface reads as empty and is reported as unnamed.
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

QStringList accessibilityFaults(const QWidget *window)
{
    QStringList faults;
    // The const_cast is needed because findChildren and queryAccessibleInterface take non-const
    // widgets.
    auto *form = const_cast<QWidget *>(window);
    const QString title = readName(form);
    // A window without a title is a fault whatever name is read for it.
    if (window->windowTitle().isEmpty())
        faults.append(describe(window) + QStringLiteral(": a window without a title"));
    else if (title != window->windowTitle())
        faults.append(describe(window) + QStringLiteral(": titled \"%1\" but read as \"%2\"").arg(window->windowTitle(), title));

    for (QWidget *widget : form->findChildren<QWidget *>()) {
        // isVisibleTo(window) also works while the window has not been shown.
        if (!isControl(widget) || !widget->isVisibleTo(window) || isPartOfAControl(widget, window))
            continue;
        const QString name = readName(widget);
        const QString own = ownName(widget, window);
        // Qt on Linux reads a drop-down list by the item it shows and names
        // it through its label's relation: named when it has a name of its own.
        const auto *list = qobject_cast<const QComboBox *>(widget);
        // A non-editable combo box with a name of its own that reads as its current item counts as
        // named.
        if (list && !list->isEditable() && !own.isEmpty() && name == list->currentText())
            continue;
        if (name.isEmpty())
            faults.append(describe(widget) + QStringLiteral(": read without a name"));
        else if (name != own)
            faults.append(describe(widget) + QStringLiteral(": read as \"%1\", not a name of its own").arg(name));
    }
    return faults;
}

::testing::AssertionResult namedForScreenReaders(const QWidget *window)
{
    const QStringList faults = accessibilityFaults(window);
    if (faults.isEmpty())
        return ::testing::AssertionSuccess();
    // The failure message holds one fault per line.
    return ::testing::AssertionFailure() << faults.join(QLatin1Char('\n')).toStdString();
}
