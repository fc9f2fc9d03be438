#pragma once

#include "TablePages.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QSqlError>

// One table of a connection for browsing and editing in a grid; a change is written to the file
// as soon as a field is changed.
//
// The number of rows is known as soon as the table is selected, and the rows are read a page at
// a time as a view asks for them, holding only the pages around the last ones asked for
// (TablePages): a table of a million rows shows at once, any row of it is one step away, and
// memory stays bounded wherever the view goes.
//
// The grid may show rows that another program has changed since (a completing GO/NG run rewrites
// its table). A change is written only to the row as it was shown, found by its rowid and all its
// values; when the file has been changed elsewhere, or that row is not there as shown, nothing is
// written, rowChangedElsewhere() tells, and the table is selected again to show it as it now is.
// Rows read after another program has written are read only after the table is selected again.
class GoNGTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // What a field takes, from the type the table declares for it: a whole number of 32 bits for
    // an integer type, at most `maxLength` characters for a text type of a width (0: any).
    struct FieldRule
    {
        bool integer = false;
        int maxLength = 0;
    };

    static constexpr int kCachedPages = 32;

    explicit GoNGTableModel(const QSqlDatabase& database, QObject* parent = nullptr);

    void setTable(const QString& table);
    // Counts the rows of the table; lastError() tells a failure, and the model is empty then.
    bool select();
    // Shows nothing.
    void clear();
    QSqlError lastError() const { return m_lastError; }
    FieldRule fieldRule(int column) const { return m_rules.value(column); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes the value to the row's field in the file. A value the field does not take (see
    // FieldRule; an empty value makes an integer field empty) is refused and nothing is written.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Deletes the rows from the file and from the model.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // Adds an empty row after the last row of the table and writes it; returns its row, or -1.
    int appendRow();

Q_SIGNALS:
    // the cause in SQLite's words
    void writeFailed(const QString& cause);
    void readFailed(const QString& cause);
    // A change was not written because the table has been changed by another program since it
    // was shown; the model shows the table anew.
    void rowChangedElsewhere();

private:
    const TablePages::Row* rowAt(int position) const;
    std::optional<QVariant> accepted(int column, const QVariant& value) const;
    // a condition on all fields of a row being as they were shown, with its values
    QString rowAsShown(const TablePages::Row& row, QVariantList* values) const;
    // whether the file is as the rows were read; tells and shows the table anew when not
    bool shownAsItIs();
    bool writeRowChange(const QString& statement, const QVariantList& values);
    void readRules();
    void reloadLater() const;
    QString escapedTable() const;
    QString escapedField(int column) const;

    QSqlDatabase m_database;
    QString m_table;
    QSqlError m_lastError;
    QVector<FieldRule> m_rules;
    // mutable: a view's reading fills the window of rows held
    mutable TablePages m_pages;
    mutable bool m_readFailed = false;
    mutable bool m_reloadPending = false;
};
