#include "planner/store/plannerstore.h"

#include "planner/store/storeerror.h"
#include "planner/store/tabledefinition.h"
#include "platform/heap.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlDriverPlugin>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QString errorText(const QSqlQuery &query)
{
    return StoreError::text(query.lastError());
}

// The statements that make the tables and their indexes in an empty database.
QStringList schemaStatements()
{
    QStringList statements;
    for (const TableDefinition *table : TableDefinition::all()) {
        QStringList columns;
        for (const FieldDefinition &field : table->fields)
            columns.append(quotedName(field.name) % QLatin1Char(' ') % field.sqlType());
        // The key comes after the fields, so the fields keep their positions for tools that read the file.
        columns.append(
            quotedName(TableDefinition::KeyField) % QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT"));
        statements.append(QStringLiteral("CREATE TABLE ") % quotedName(table->name) % QStringLiteral(" (")
            % columns.join(QStringLiteral(", ")) % QLatin1Char(')'));
        for (const FieldDefinition &field : table->fields) {
            statements.append(QStringLiteral("CREATE INDEX ")
                % quotedName(table->name % QLatin1Char('_') % field.name) % QStringLiteral(" ON ")
                % quotedName(table->name) % QStringLiteral(" (") % quotedName(field.name) % QLatin1Char(')'));
        }
    }
    return statements;
}

} // namespace

PlannerStore::PlannerStore(QObject *parent)
    : QObject(parent)
    , m_connection(QStringLiteral("planner-%1").arg(quintptr(this), 0, 16))
{
    m_restTimer.setSingleShot(true);
    m_restTimer.setInterval(RestDelay);
    connect(&m_restTimer, &QTimer::timeout, this, &PlannerStore::rest);
    // Loaded with each connection, rather than through QSqlDatabase's own plugin list, which would keep
    // the driver and SQLite mapped for the rest of the run. The driver registers nothing with Qt that
    // outlives its connection, so it may go with it.
    m_driver.setLoadHints({});
    m_driver.setFileName(QStringLiteral("sqldrivers/qsqlite"));
}

PlannerStore::~PlannerStore()
{
    close();
}

QString PlannerStore::notDatabaseMessage(const QString &path)
{
    return QStringLiteral("“%1”不是可以读取的数据文件。本次运行中计划、记事和理财都不可用，文件保持原样。")
        .arg(path);
}

QString PlannerStore::missingTableMessage(const QString &path, const QString &table)
{
    return QStringLiteral("数据文件“%1”中没有完整的“%2”。本次运行中不能使用这张表，文件保持原样。")
        .arg(path, table);
}

QString PlannerStore::readOnlyMessage(const QString &path)
{
    return QStringLiteral(
        "数据文件“%1”或它所在的文件夹不能写入。本次运行中计划、记事和理财都不可用，文件保持原样。")
        .arg(path);
}

QString PlannerStore::cannotCreateMessage(const QString &path, const QString &reason)
{
    return QStringLiteral("不能创建数据文件“%1”：%2").arg(path, reason);
}

bool PlannerStore::open(const QString &path, const Reporter &report)
{
    if (m_open)
        return true;
    m_path = path;
    m_readOnly = false;
    m_available.clear();
    m_indexed.clear();
    const auto fail = [&](const QString &message) {
        close();
        if (report)
            report(message);
        return false;
    };

    const QFileInfo info(path);
    const bool existed = info.exists();
    if (existed && (!info.isFile() || !info.isReadable()))
        return fail(notDatabaseMessage(path));
    if (existed && !info.isWritable())
        return fail(readOnlyMessage(path));
    if (!QFileInfo(info.absolutePath()).isWritable())
        return fail(readOnlyMessage(path));

    QString error;
    if (!connectFile(path, false, &error))
        return fail(existed ? notDatabaseMessage(path) : cannotCreateMessage(path, error));

    // Reading the schema is the first thing that touches the file's contents; it writes nothing, so a file
    // that is not a database stays as it was.
    QSqlQuery schema(database());
    if (!schema.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !schema.next())
        return fail(notDatabaseMessage(path));
    const bool empty = schema.value(0).toInt() == 0;
    // A statement left open holds a read transaction, and the journal mode cannot change under one.
    schema.finish();
    if (empty && !create(path, &error))
        return fail(existed ? readOnlyMessage(path) : cannotCreateMessage(path, error));

    const QStringList problems = checkTables();
    if (m_available.isEmpty()) {
        const QString message = problems.join(QLatin1Char('\n'));
        return fail(message.isEmpty() ? notDatabaseMessage(path) : message);
    }

    // A file that failed the check was promised to stay as it is: not even its journal mode changes, and
    // the tables it can serve are read only.
    if (!problems.isEmpty()) {
        m_readOnly = true;
        if (!connectFile(path, true, &error))
            return fail(notDatabaseMessage(path));
        m_open = true;
        if (report)
            report(problems.join(QLatin1Char('\n')));
        return true;
    }

    // WAL keeps a post's wait for the disk cheap and lets readers go on while a row is written.
    QSqlQuery pragma(database());
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL")) || !pragma.next()
        || pragma.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0) {
        return fail(readOnlyMessage(path));
    }
    m_open = true;
    return true;
}

void PlannerStore::releaseMemory()
{
    if (m_connected)
        QSqlQuery(QStringLiteral("PRAGMA shrink_memory"), database());
}

void PlannerStore::close()
{
    m_open = false;
    m_available.clear();
    closeConnection();
}

void PlannerStore::rest()
{
    if (m_cursors > 0 || !m_connected)
        return;
    closeConnection();
    // Only here, from the event loop, where no statement of the store's is alive: the results of one
    // would be deleted through the driver's code.
    if (m_driver.isLoaded())
        m_driver.unload();
    // What SQLite cached and the statements allocated is free now; give it back for the hours of rest.
    Heap::releaseUnused();
}

void PlannerStore::removeCursor()
{
    if (--m_cursors == 0 && m_connected)
        m_restTimer.start();
}

QSqlDatabase PlannerStore::database()
{
    if (m_open && !m_connected) {
        // The file was checked when the store opened. One that is gone since is not made again, empty: the
        // statements fail and say the file cannot be read.
        QString error;
        if (!QFileInfo(m_path).isFile() || !connectFile(m_path, m_readOnly, &error))
            closeConnection();
    }
    if (m_connected)
        m_restTimer.start();
    return QSqlDatabase::database(m_connection, false);
}

void PlannerStore::closeConnection()
{
    m_restTimer.stop();
    m_connected = false;
    if (QSqlDatabase::contains(m_connection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool PlannerStore::connectFile(const QString &path, bool readOnly, QString *error)
{
    closeConnection();
    auto *plugin = qobject_cast<QSqlDriverPlugin *>(m_driver.instance());
    QSqlDriver *driver = plugin ? plugin->create(QStringLiteral("QSQLITE")) : nullptr;
    QSqlDatabase db = driver ? QSqlDatabase::addDatabase(driver, m_connection)
                             : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    m_connected = true;
    db.setDatabaseName(path);
    // Another program holding the file (a backup, the sqlite3 shell) makes a statement wait a moment
    // rather than fail at once; never long enough to look like a hang.
    db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000")
                                  : QStringLiteral("QSQLITE_BUSY_TIMEOUT=1000"));
    if (!db.open()) {
        *error = StoreError::text(db.lastError());
        return false;
    }
    // Each post returns only once it is on the disk.
    if (!readOnly)
        QSqlQuery(QStringLiteral("PRAGMA synchronous=FULL"), db);
    return true;
}

bool PlannerStore::create(const QString &, QString *error)
{
    // One transaction: a program stopped half-way leaves an empty database, which the next start fills.
    QSqlDatabase db = database();
    QSqlQuery query(db);
    if (!db.transaction()) {
        *error = StoreError::text(db.lastError());
        return false;
    }
    for (const QString &statement : schemaStatements()) {
        if (!query.exec(statement)) {
            *error = errorText(query);
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        *error = StoreError::text(db.lastError());
        db.rollback();
        return false;
    }
    return true;
}

QStringList PlannerStore::checkTables()
{
    QStringList problems;
    for (const TableDefinition *table : TableDefinition::all()) {
        QSqlQuery query(database());
        query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
        query.addBindValue(table->name);
        QSet<QString> columns;
        if (query.exec()) {
            while (query.next())
                columns.insert(query.value(0).toString());
        }
        bool complete = !columns.isEmpty();
        for (const FieldDefinition &field : table->fields)
            complete = complete && columns.contains(field.name);
        // Rows are told apart by their rowid; a table without one cannot be browsed.
        QSqlQuery rowid(database());
        complete = complete
            && rowid.exec(
                QStringLiteral("SELECT rowid FROM ") % quotedName(table->name) % QStringLiteral(" LIMIT 0"));
        if (!complete) {
            problems.append(missingTableMessage(m_path, table->name));
            continue;
        }
        m_available.insert(table->name);
        readIndexes(*table);
    }
    return problems;
}

void PlannerStore::readIndexes(const TableDefinition &table)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT ii.name, (SELECT count(*) FROM pragma_index_info(il.name)) "
                                 "FROM pragma_index_list(?) AS il, pragma_index_info(il.name) AS ii "
                                 "WHERE il.partial = 0"));
    query.addBindValue(table.name);
    if (!query.exec())
        return;
    QSet<QString> &fields = m_indexed[table.name];
    while (query.next()) {
        if (query.value(1).toInt() == 1 && !query.value(0).isNull())
            fields.insert(query.value(0).toString());
    }
}

bool PlannerStore::isAvailable(const TableDefinition &table) const
{
    return m_open && m_available.contains(table.name);
}

bool PlannerStore::hasIndex(const TableDefinition &table, const QString &field) const
{
    return m_indexed.value(table.name).contains(field);
}

void PlannerStore::notifyChanged(const TableDefinition &table, const QObject *source)
{
    emit tableChanged(table.name, source);
}
