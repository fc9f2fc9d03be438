#pragma once

#include <QStyledItemDelegate>

// The cell editor of a result table's grid, which takes only what the field's declared layout
// holds (GoNGTableModel::FieldRule): whole numbers in an integer field, at most as many
// characters as a text field's width. Emptying an integer field leaves it empty.
class ResultFieldDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
};
