#pragma once

#include <QList>
#include <QString>

class QWidget;

// What a screen reader calls a control: its caption (a button's or label's text, a group box's
// title) or, for a control without one, its hint (the tool tip). Assigned again whenever the
// captions change, as they do when a window takes them from the text table.
void nameAfterCaptions(const QList<QWidget*>& controls);

// Gives `object` the form's name for it, by which tests find it and which accessibility tools
// show beside its caption, and returns it.
template <typename Object> Object* named(Object* object, const QString& name)
{
    object->setObjectName(name);
    return object;
}
