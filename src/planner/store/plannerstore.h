#pragma once

#include <QHash>
#include <QObject>
#include <QPluginLoader>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>

class QSqlDatabase;
class TableDefinition;

/// The database file "Data.edb" that holds the plans, notes and ledger entries.
///
/// A missing file is created with its three tables and an index for every field. A file that is not a
/// database, lacks a table, or cannot be written is reported once and left exactly as it was; the tables
/// it cannot serve are unavailable for the run and the program goes on without them.
///
/// An open store connects to the file when a statement needs it. While no cursor is on any table, it lets
/// the connection and the database driver go a moment after the last statement: the clock rests for hours
/// between the few times its plans are read, and keeps none of that code or cache in memory meanwhile.
class PlannerStore : public QObject
{
    Q_OBJECT
public:
    using Reporter = std::function<void(const QString &)>;

    explicit PlannerStore(QObject *parent = nullptr);
    ~PlannerStore() override;

    /// Connects to the file at `path` unless already connected. Every problem found goes to `report`, at
    /// most one message for this call. True when at least one table is available.
    bool open(const QString &path, const Reporter &report);
    void close();
    bool isOpen() const { return m_open; }
    QString path() const { return m_path; }

    bool isAvailable(const TableDefinition &table) const;
    /// Whether the file has an index on that single field, so rows can be ordered by it.
    bool hasIndex(const TableDefinition &table, const QString &field) const;

    /// The connection statements run on, connected again if it rested; not valid when that failed.
    QSqlDatabase database();
    /// Lets go of the connection and the driver now, unless a cursor is on a table; the next statement
    /// connects again. Never while a statement on the connection is alive.
    void rest();
    bool isConnected() const { return m_connected; }
    /// How long the connection stays after the last statement.
    static constexpr int RestDelay = 2000;
    // Lets go of the pages the connection keeps cached; a walk of every plan fills the cache, and the
    // clock rests for hours after it.
    void releaseMemory();
    QString connectionName() const { return m_connection; }

    /// Tells every cursor on the table that its rows changed behind it; `source` is the one that changed
    /// them, which does not need telling.
    void notifyChanged(const TableDefinition &table, const QObject *source = nullptr);

    static QString notDatabaseMessage(const QString &path);
    static QString missingTableMessage(const QString &path, const QString &table);
    static QString readOnlyMessage(const QString &path);
    static QString cannotCreateMessage(const QString &path, const QString &reason);

    /// What the cursors say: while any is on a table the connection stays.
    void addCursor() { ++m_cursors; }
    void removeCursor();

signals:
    void tableChanged(const QString &table, const QObject *source);

private:
    bool create(const QString &path, QString *error);
    bool connectFile(const QString &path, bool readOnly, QString *error);
    void closeConnection();
    QStringList checkTables();
    void readIndexes(const TableDefinition &table);

    QString m_connection;
    QString m_path;
    bool m_open = false;
    bool m_readOnly = false;
    bool m_connected = false;
    int m_cursors = 0;
    QTimer m_restTimer;
    QPluginLoader m_driver;
    QSet<QString> m_available;
    QHash<QString, QSet<QString>> m_indexed;
};
