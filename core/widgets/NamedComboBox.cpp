/*
 * Registers an accessibility factory so that a screen reader takes a NamedComboBox's name from its
 * accessible name and its value from the current entry.
 */
#include "core/widgets/NamedComboBox.h"

#include <QAccessibleWidget>

namespace {

class NamedComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit NamedComboBoxAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::ComboBox) { }

    QString text(QAccessible::Text kind) const override
    {
        const auto *box = static_cast<const QComboBox *>(widget());
        if (kind == QAccessible::Value)
            return box->currentText();
        if (kind == QAccessible::Name && !box->accessibleName().isEmpty())
            return box->accessibleName();
        // Without an accessible name, and for every other kind of text, the default widget text is
        // given.
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface *namedComboBoxFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("NamedComboBox") && object && object->isWidgetType())
        return new NamedComboBoxAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

NamedComboBox::NamedComboBox(QWidget *parent) : QComboBox(parent)
{
    // The factory is installed once per process, by the first box made.
    static const bool installed = [] {
        QAccessible::installFactory(namedComboBoxFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
