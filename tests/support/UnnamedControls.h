#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTabBar>

// The visible controls of `window` that a screen reader finds without a name, each as its class
// and object name: every widget that takes the keyboard focus (knobs, switches, grids...), and
// buttons, labels, combo boxes, line edits, spin boxes, sliders, group boxes, tab bars and scroll
// areas. The parts of a combo box or a scroll area (its line edit, headers, scroll bars) belong
// to it and are not counted.
inline QStringList UnnamedControls(QWidget& window)
{
    const auto isControl = [](const QWidget* widget) {
        return widget->focusPolicy() != Qt::NoFocus ||
               qobject_cast<const QAbstractButton*>(widget) ||
               qobject_cast<const QLabel*>(widget) || qobject_cast<const QComboBox*>(widget) ||
               qobject_cast<const QLineEdit*>(widget) ||
               qobject_cast<const QAbstractSpinBox*>(widget) ||
               (qobject_cast<const QAbstractSlider*>(widget) &&
                !qobject_cast<const QScrollBar*>(widget)) ||
               qobject_cast<const QGroupBox*>(widget) || qobject_cast<const QTabBar*>(widget) ||
               qobject_cast<const QAbstractScrollArea*>(widget);
    };
    const auto isPart = [&window](const QWidget* widget) {
        for (const QWidget* owner = widget->parentWidget(); owner && owner != &window;
             owner = owner->parentWidget()) {
            if (qobject_cast<const QComboBox*>(owner) ||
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
