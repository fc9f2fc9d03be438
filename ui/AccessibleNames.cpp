/*
 * Sets each listed control's accessible name from its caption, or its tool tip where captionOf
 * finds none.
 */
#include "AccessibleNames.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace {

QString captionOf(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    return {};
}

} // namespace

void nameAfterCaptions(const QList<QWidget*>& controls)
{
    for (QWidget* control : controls) {
        const QString caption = captionOf(control);
        // A control of another kind, or with an empty caption, takes its tool tip, which may be
        // empty too.
        control->setAccessibleName(caption.isEmpty() ? control->toolTip() : caption);
    }
}
