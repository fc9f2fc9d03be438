#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>

// The visible controls of `window` that a screen reader finds without a name, each as its class
// and object name. Controls are the widgets that take the keyboard focus (buttons, boxes, grids,
// knobs, switches...), every button, and the labels and group boxes that show a caption; the
// parts of a combo box, a spin box or a scroll area (its line edit, headers, scroll bars) belong
// to it.
inline QStringList UnnamedControls(QWidget& window)
{
    const auto isControl = [](const QWidget* widget) {
        const auto* label = qobject_cast<const QLabel*>(widget);
        const auto* group = qobject_cast<const QGroupBox*>(widget);
        return widget->focusPolicy() != Qt::NoFocus ||
               qobject_cast<const QAbstractButton*>(widget) ||
               (label && !label->text().isEmpty()) || (group && !group->title().isEmpty());
    };
    const auto isPart = [&window](const QWidget* widget) {
        for (const QWidget* owner = widget->parentWidget(); owner && owner != &window;
             owner = owner->parentWidget()) {
            if (qobject_cast<const QComboBox*>(owner) ||
                qobject_cast<const QAbstractSpinBox*>(owner) ||
                qobject_cast<const QAbstractScrollArea*>(owner))
                return true;
        }
        return false;
    };
    QStringList unnamed;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window) || !isControl(widget) || isPart(widget))
            continue;
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        if (!accessible || accessible->text(QAccessible::Name).isEmpty())
            unnamed << QStringLiteral("%1 \"%2\"")
                           .arg(QLatin1String(widget->metaObject()->className()),
                                widget->objectName());
    }
    return unnamed;
}
