/*
 * Opens a table file through a SQLite connection under a name of its own, apart from the program's
 * connection, and runs statements on it.
 */
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// Another program's connection to a table file, closed when it ends.
class OtherProgram
{
public:
    ~OtherProgram()
    {
        m_database.close();
        // The handle is released first because removeDatabase warns while a connection is still in
        // use.
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(kName);
    }
    bool open(const QString& path)
    {
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), kName);
        m_database.setDatabaseName(path);
        return m_database.open();
    }
    bool execute(const QString& statement) { return QSqlQuery(m_database).exec(statement); }

private:
    static inline const QString kName = QStringLiteral("OtherProgram");
    QSqlDatabase m_database;
};
