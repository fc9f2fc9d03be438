/*
 * Implements a grid model over one table of a SQLite connection, reading rows through a TablePages
 * window and writing each edit straight to the file. select() loads the row count and the field
 * rules taken from the table's declared types. data() and setData() reach rows through rowAt(),
 * which turns a read failure into one readFailed signal and a changed file into a deferred reload.
 * Before an edit or a deletion, shownAsItIs() refuses it when the file has changed since it was
 * read. Each UPDATE or DELETE then matches the rowid together with every shown value, so exactly
 * one affected row proves the row was still as shown.
 */
#include "GoNGTableModel.h"

#include "SqlErrorCause.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>

#include <limits>

GoNGTableModel::GoNGTableModel(const QSqlDatabase& database, QObject* parent)
    : QAbstractTableModel(parent), m_database(database), m_pages(database, QString(), kCachedPages)
{
}

void GoNGTableModel::setTable(const QString& table)
{
    // The new pages are not loaded here, so select() must follow before any rows or rules match
    // the new table.
    beginResetModel();
    m_table = table;
    m_pages = TablePages(m_database, table, kCachedPages);
    m_rules.clear();
    endResetModel();
}

bool GoNGTableModel::select()
{
    beginResetModel();
    m_lastError = m_pages.load();
    // Resetting both flags lets a read failure be told again for the fresh rows, and turns an
    // already queued reload into a no-op.
    m_readFailed = false;
    m_reloadPending = false;
    // On failure the pages are emptied, so the model shows no rows; otherwise the field rules are
    // read anew for the table.
    if (m_lastError.isValid())
        m_pages.clear();
    else
        readRules();
    endResetModel();
    return !m_lastError.isValid();
}

void GoNGTableModel::clear()
{
    beginResetModel();
    m_reloadPending = false;
    m_pages.clear();
    m_rules.clear();
    m_lastError = QSqlError();
    endResetModel();
}

int GoNGTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_pages.rowCount();
}

int GoNGTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_pages.fields().count();
}

QVariant GoNGTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const TablePages::Row* row = rowAt(index.row());
    // A row that could not be read shows as empty, and value() also gives an empty variant for a
    // column past the row's values.
    return row ? row->values.value(index.column()) : QVariant();
}

QVariant GoNGTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_pages.fields().fieldName(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags GoNGTableModel::flags(const QModelIndex& index) const
{
    // Every cell is editable; whether a value is kept is decided in setData().
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool GoNGTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !shownAsItIs())
        return false;
    const std::optional<QVariant> taken = accepted(index.column(), value);
    const TablePages::Row* shown = rowAt(index.row());
    if (!taken || !shown)
        return false;
    // An unchanged value counts as success without a write; the isNull comparison makes a change
    // between an empty value and one that compares equal to it still be written.
    if (shown->values.value(index.column()) == *taken &&
        shown->values.value(index.column()).isNull() == taken->isNull())
        return true;
    // The bind order follows the placeholders: the new value, the rowid, then one value per shown
    // field appended by rowAsShown(); with three fields that is five values.
    QVariantList values{*taken, shown->rowId};
    const QString statement =
        QStringLiteral("UPDATE %1 SET %2 = ? WHERE rowid = ? AND %3")
            .arg(escapedTable(), escapedField(index.column()), rowAsShown(*shown, &values));
    // The window is updated from this copy only after the file took the change, so the grid never
    // shows a value that was not written.
    QVector<QVariant> changed = shown->values;
    if (!writeRowChange(statement, values))
        return false;
    changed[index.column()] = *taken;
    m_pages.replace(index.row(), changed);
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

bool GoNGTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // The range must lie within the rows counted, and the file must still be as it was read.
    if (parent.isValid() || count < 1 || row < 0 || row + count > rowCount() || !shownAsItIs())
        return false;
    // All deletions share one transaction, so a row not found as shown undoes the ones already
    // deleted.
    if (!m_database.transaction()) {
        Q_EMIT writeFailed(sqlErrorCause(m_database.lastError()));
        return false;
    }
    bool removed = true;
    for (int position = row; removed && position < row + count; ++position) {
        const TablePages::Row* shown = rowAt(position);
        // A placeholder value keeps the list well formed for an unreadable row; the loop stops on
        // that row anyway, because removed becomes false.
        QVariantList values{shown ? shown->rowId : 0};
        removed = shown && writeRowChange(QStringLiteral("DELETE FROM %1 WHERE rowid = ? AND %2")
                                              .arg(escapedTable(), rowAsShown(*shown, &values)),
                                          values);
    }
    if (!removed) {
        m_database.rollback();
        return false;
    }
    // A failed commit is reported and rolled back, leaving the file and the model as they were.
    if (!m_database.commit()) {
        Q_EMIT writeFailed(sqlErrorCause(m_database.lastError()));
        m_database.rollback();
        return false;
    }
    // Later rows move up after a deletion, so the table is selected anew rather than patched in
    // the window.
    select();
    return true;
}

int GoNGTableModel::appendRow()
{
    QSqlQuery insert(m_database);
    // No shown row is involved, so no shownAsItIs() check is made; DEFAULT VALUES gives each field
    // its declared default.
    if (!insert.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(escapedTable()))) {
        Q_EMIT writeFailed(sqlErrorCause(insert.lastError()));
        return -1;
    }
    // The new row has the rowid after the last one, so it is the last row.
    select();
    return rowCount() - 1;
}

const TablePages::Row* GoNGTableModel::rowAt(int position) const
{
    TablePages::Failure failure;
    const TablePages::Row* row = m_pages.row(position, &failure);
    // A file changed elsewhere is not reported as a read error; the model only reloads once the
    // view is done asking.
    if (failure.changed) {
        reloadLater();
    } else if (failure.error.isValid() && !m_readFailed) {
        // told once: a view asks for the same rows again at each paint
        m_readFailed = true;
        // rowAt() is const because data() calls it, so emitting needs a const_cast.
        Q_EMIT const_cast<GoNGTableModel*>(this)->readFailed(sqlErrorCause(failure.error));
    }
    return row;
}

std::optional<QVariant> GoNGTableModel::accepted(int column, const QVariant& value) const
{
    const FieldRule rule = fieldRule(column);
    const QString text = value.toString();
    // A text field takes any text up to maxLength characters: with VARCHAR(20) a 21-character
    // value is refused, and maxLength 0 takes any length.
    if (!rule.integer)
        return rule.maxLength > 0 && text.size() > rule.maxLength ? std::nullopt
                                                                  : std::optional<QVariant>(text);
    // Blank or whitespace-only input to an integer field becomes a null value, which empties the
    // field.
    if (text.trimmed().isEmpty())
        return QVariant();
    bool whole = false;
    // Only a whole 32-bit number is taken after trimming: " 42 " gives 42, while "4.2" or
    // "3000000000" is refused.
    const int number = text.trimmed().toInt(&whole);
    return whole ? std::optional<QVariant>(number) : std::nullopt;
}

QString GoNGTableModel::rowAsShown(const TablePages::Row& row, QVariantList* values) const
{
    QStringList conditions;
    // IS rather than = lets a NULL value match a NULL field; fields A and B give "A" IS ? AND "B"
    // IS ?, with the two shown values appended.
    for (int column = 0; column < row.values.size(); ++column) {
        conditions << escapedField(column) + QStringLiteral(" IS ?");
        *values << row.values.at(column);
    }
    // A row without fields gets the condition 1, which always holds, so the rowid alone decides.
    return conditions.isEmpty() ? QStringLiteral("1") : conditions.join(QStringLiteral(" AND "));
}

bool GoNGTableModel::shownAsItIs()
{
    // Rows changed elsewhere are not where they were shown; their values would not tell a row
    // rewritten with the same values.
    if (!m_pages.changedElsewhere())
        return true;
    Q_EMIT rowChangedElsewhere();
    reloadLater();
    return false;
}

bool GoNGTableModel::writeRowChange(const QString& statement, const QVariantList& values)
{
    QSqlQuery query(m_database);
    bool written = query.prepare(statement);
    for (const QVariant& value : values)
        query.addBindValue(value);
    written = written && query.exec();
    if (!written) {
        Q_EMIT writeFailed(sqlErrorCause(query.lastError()));
        return false;
    }
    // No affected row means the rowid or some value differs from what was shown, so the change is
    // refused and the table is shown anew.
    if (query.numRowsAffected() != 1) {
        Q_EMIT rowChangedElsewhere();
        reloadLater();
        return false;
    }
    return true;
}

void GoNGTableModel::readRules()
{
    // "INTEGER", "VARCHAR(20)", "CHAR(8)", ...: SQLite's own reading of declared types
    static const QRegularExpression kWidth(QStringLiteral("CHAR\\s*\\(\\s*(\\d+)\\s*\\)"),
                                           QRegularExpression::CaseInsensitiveOption);
    QSqlQuery info(m_database);
    info.setForwardOnly(true);
    m_rules = QVector<FieldRule>(m_pages.fields().count());
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(escapedTable())))
        return;
    for (int column = 0; info.next() && column < m_rules.size(); ++column) {
        const QString type = info.value(QStringLiteral("type")).toString();
        FieldRule& rule = m_rules[column];
        // Any type containing INT, such as INTEGER or BIGINT, counts as integer; VARCHAR(20) gives
        // a text rule of 20 characters, and TEXT one of any length.
        rule.integer = type.contains(QLatin1String("INT"), Qt::CaseInsensitive);
        const QRegularExpressionMatch match = kWidth.match(type);
        if (!rule.integer && match.hasMatch())
            rule.maxLength = match.captured(1).toInt();
    }
}

void GoNGTableModel::reloadLater() const
{
    // A view asks for rows while it paints; the model is reset once that is over, unless it has
    // been selected anew or cleared meanwhile.
    if (std::exchange(m_reloadPending, true))
        return;
    auto* model = const_cast<GoNGTableModel*>(this);
    QMetaObject::invokeMethod(
        model,
        [model] {
            // The flag is checked again when the queued call runs, because a select() or clear()
            // in between resets it and the reload is then not needed.
            if (model->m_reloadPending)
                model->select();
        },
        Qt::QueuedConnection);
}

QString GoNGTableModel::escapedTable() const
{
    // The driver escapes names, so a table or field name with spaces or quotes still forms a valid
    // statement.
    return m_database.driver()->escapeIdentifier(m_table, QSqlDriver::TableName);
}

QString GoNGTableModel::escapedField(int column) const
{
    return m_database.driver()->escapeIdentifier(m_pages.fields().fieldName(column),
                                                 QSqlDriver::FieldName);
}
