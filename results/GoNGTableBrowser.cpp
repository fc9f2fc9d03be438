/*
 * Opens one result table file at a time on a SQLite connection of its own and hands that
 * connection to a GoNGTableModel for a grid. The constructor registers a uniquely named connection
 * and turns each failure signal of the model into one errorOccurred text that names the file.
 * open() points the connection at the file by URI, opens it and selects the result table, and
 * closes everything again on any failure. rows() and runRecorded() read through the same open
 * connection, and the destructor releases the model and every handle before it removes the
 * connection.
 */
#include "GoNGTableBrowser.h"

#include "GoNGResultStore.h"
#include "GoNGTableModel.h"
#include "SqlErrorCause.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// Numbered, so that the connections of several windows (in tests) stay apart as well.
QString newConnectionName()
{
    // The counter only grows, so each browser gets a name no earlier one had, e.g.
    // GoNGRecorderTable:1, then GoNGRecorderTable:2.
    static int count = 0;
    return QStringLiteral("GoNGRecorderTable:%1").arg(++count);
}

// how long a read or write waits for a table that another program holds locked
const QString kConnectOptions = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=1000");

} // namespace

GoNGTableBrowser::GoNGTableBrowser(QObject* parent)
    : QObject(parent), m_connectionName(newConnectionName())
{
    m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_database.setConnectOptions(kConnectOptions);
    // The model keeps its own handle to this connection, which is why the destructor resets the
    // model before it removes the connection.
    m_model = std::make_unique<GoNGTableModel>(m_database);
    connect(m_model.get(), &GoNGTableModel::writeFailed, this, [this](const QString& cause) {
        Q_EMIT errorOccurred(describe(tr("Cannot write to the table \"%1\": %2"), m_path, cause));
    });
    connect(m_model.get(), &GoNGTableModel::readFailed, this, [this](const QString& cause) {
        Q_EMIT errorOccurred(describe(tr("Cannot read the table \"%1\": %2"), m_path, cause));
    });
    connect(m_model.get(), &GoNGTableModel::rowChangedElsewhere, this, [this] {
        Q_EMIT errorOccurred(
            tr("The table \"%1\" has been changed by another program since it was shown, so "
               "the change was not written. The table is shown again as it is now.")
                .arg(QDir::toNativeSeparators(m_path)));
    });
}

GoNGTableBrowser::~GoNGTableBrowser()
{
    // removeDatabase expects no handle to the connection to be left, so the model and this member
    // are released first, in this order.
    m_model.reset();
    m_database.close();
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

QString GoNGTableBrowser::open(const QString& path)
{
    // Closing first means a failed open leaves nothing shown, rather than the table that was shown
    // before.
    close();
    if (QFileInfo(path).isDir())
        return describe(tr("Cannot show the table \"%1\": %2"), path,
                        tr("it is a folder, not a table file"));
    // "mode=rw": a file that has gone since the list was filled is reported, not created anew.
    m_database.setDatabaseName(
        QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded) +
        QStringLiteral("?mode=rw"));
    // cause stays empty only when the file opened and the result table's rows could be counted.
    QString cause;
    if (!m_database.open()) {
        cause = sqlErrorCause(m_database.lastError());
    } else {
        m_model->setTable(QLatin1String(GoNGResultStore::kTableName));
        if (!m_model->select())
            cause = sqlErrorCause(m_model->lastError());
    }
    if (!cause.isEmpty()) {
        close();
        return describe(tr("Cannot show the table \"%1\": %2"), path, cause);
    }
    // m_path is set only on success, so after a failed open path() is empty and runRecorded() runs
    // no query.
    m_path = path;
    return {};
}

void GoNGTableBrowser::close()
{
    m_model->clear();
    m_database.close();
    m_path.clear();
}

TablePages GoNGTableBrowser::rows(int cachedPages) const
{
    return TablePages(m_database, QLatin1String(GoNGResultStore::kTableName), cachedPages);
}

QDateTime GoNGTableBrowser::runRecorded() const
{
    // Without a path no file is open, so no query is tried.
    return m_path.isEmpty() ? QDateTime() : GoNGResultStore::runRecorded(m_database);
}

QString GoNGTableBrowser::describe(const QString& format, const QString& path, const QString& cause)
{
    return format.arg(QDir::toNativeSeparators(path), cause);
}
