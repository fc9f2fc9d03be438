/*
 * Edits a result table's cells with a frameless line edit limited by the column's
 * GoNGTableModel::FieldRule. Integer fields get a 32-bit integer validator; other fields get a
 * maximum length when the rule gives one. The editor's text goes back to the model unless the
 * validator finds it incomplete.
 */
#include "ResultFieldDelegate.h"

#include "GoNGTableModel.h"

#include <QIntValidator>
#include <QLineEdit>

#include <limits>

namespace {

// Any model other than GoNGTableModel yields a default-constructed rule.
GoNGTableModel::FieldRule ruleOf(const QModelIndex& index)
{
    const auto* model = qobject_cast<const GoNGTableModel*>(index.model());
    return model ? model->fieldRule(index.column()) : GoNGTableModel::FieldRule();
}

} // namespace

QWidget* ResultFieldDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                           const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    const GoNGTableModel::FieldRule rule = ruleOf(index);
    // An integer field takes no length limit; its bound is the qint32 range.
    if (rule.integer)
        editor->setValidator(new QIntValidator(std::numeric_limits<qint32>::min(),
                                               std::numeric_limits<qint32>::max(), editor));
    else if (rule.maxLength > 0)
        editor->setMaxLength(rule.maxLength);
    return editor;
}

void ResultFieldDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // Starts from the EditRole value, not the displayed text.
    static_cast<QLineEdit*>(editor)->setText(index.data(Qt::EditRole).toString());
}

void ResultFieldDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                       const QModelIndex& index) const
{
    const auto* line = static_cast<QLineEdit*>(editor);
    // A sign alone, which the editor lets stand while a number is typed, is no number; the
    // field keeps its value. An empty field is left empty.
    if (line->validator() && !line->text().isEmpty() && !line->hasAcceptableInput())
        return;
    model->setData(index, line->text(), Qt::EditRole);
}
