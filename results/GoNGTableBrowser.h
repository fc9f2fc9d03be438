#pragma once

#include "TableRows.h"

#include <QObject>
#include <QSqlDatabase>

#include <memory>

class GoNGTableModel;

// The GoNG Manager's view of one result table file at a time: a connection of its own, named
// apart from the result store's, so that both can be open at once, and the model a grid shows.
class GoNGTableBrowser : public QObject
{
    Q_OBJECT
public:
    explicit GoNGTableBrowser(QObject* parent = nullptr);
    ~GoNGTableBrowser() override;

    // Closes the table shown and shows the result table of the file at `path` in model().
    // Returns "" or an error text that names the file and the cause; nothing is shown then.
    QString Open(const QString& path);
    // Empties the model and closes the file.
    void Close();
    // the file shown, or ""
    const QString& path() const { return m_path; }
    GoNGTableModel* model() const { return m_model.get(); }

    // Every row of the table shown, read from the file; the grid writes each change at once, so
    // these are the rows it shows. On failure `error` names the file and the cause.
    TableRows ReadRows(QString* error);

Q_SIGNALS:
    // A change in the grid could not be written, or rows could not be read, while the table was
    // browsed; the text names the file and the cause.
    void errorOccurred(const QString& text);

private:
    // `format` with the file for %1 and the cause for %2
    static QString describe(const QString& format, const QString& path, const QString& cause);

    QString m_connectionName;
    QSqlDatabase m_database;
    std::unique_ptr<GoNGTableModel> m_model;
    QString m_path;
};
