#pragma once

#include "TablePages.h"

#include <QDateTime>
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
    QString open(const QString& path);
    // Empties the model and closes the file.
    void close();
    // the file shown, or ""
    const QString& path() const { return m_path; }
    GoNGTableModel* model() const { return m_model.get(); }

    // The rows of the table shown, for a reader of its own (a report), holding at most
    // `cachedPages` pages; load() them before use.
    TablePages rows(int cachedPages) const;
    // When the run whose results the table holds was recorded; invalid when the table does not
    // say (a table recorded before the time was kept, or one from elsewhere).
    QDateTime runRecorded() const;

Q_SIGNALS:
    // A change in the grid could not be written, or rows could not be read, while the table was
    // browsed; the text names the file and the cause, or says that the table had been changed by
    // another program and is shown anew.
    void errorOccurred(const QString& text);

private:
    // `format` with the file for %1 and the cause for %2
    static QString describe(const QString& format, const QString& path, const QString& cause);

    QString m_connectionName;
    QSqlDatabase m_database;
    std::unique_ptr<GoNGTableModel> m_model;
    QString m_path;
};
