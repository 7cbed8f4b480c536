// A dataset over one SQL query: it reads the whole result into memory, moves a current
// record over it, and writes each posted or deleted record to the database at once (one
// statement, committed on its own). States, callbacks and field access follow the
// classic dataset model the application is written against.
#pragma once

#include "platform/db/Field.h"
#include "platform/db/Param.h"
#include "platform/db/SqlParser.h"

#include <QHash>
#include <QObject>
#include <QSqlQuery>
#include <QVector>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Kolvetra::Db {

class BackgroundOpening;
class Connection;

enum class DatasetState { Inactive, Browse, Edit, Insert };

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
using LocateOptions = QFlags<LocateOption>;
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

class Query : public QObject
{
    Q_OBJECT
public:
    using Callback = std::function<void(Query &)>;

    explicit Query(QObject *parent = nullptr);
    ~Query() override;

    void SetConnection(Connection *connection);
    Connection *connection() const { return m_connection; }

    // The SQL text; its parameters are found at once (values of same-named ones are kept).
    void SetSQL(const QString &sql);
    const QString &SQL() const { return m_sql; }
    // The table that posts and deletes write to (found from "from <table>" when not set).
    void SetUpdatingTable(const QString &table) { m_updatingTable = table; }
    QString UpdatingTable() const;
    // The key column that the database assigns on insert (found from the table when not set).
    void SetKeyField(const QString &name) { m_keyFieldName = name; }

    int ParamCount() const { return int(m_params.size()); }
    Param &Params(int index) { return *m_params.at(size_t(index)); }
    // Raises DbError when the query has no parameter of that name.
    Param &ParamByName(const QString &name);
    Param *FindParam(const QString &name);

    // Declared fields: when a dataset declares fields, it shows exactly those, in that
    // order, and opening fails when the result lacks one. Without declarations the fields
    // come from the result's columns.
    Field &AddField(const QString &name, FieldKind kind, int size = 0);
    // A field that is not stored: the value of lookupResult in the record of
    // lookupDataset whose lookupKey equals this dataset's keyField.
    Field &AddLookupField(const QString &name, FieldKind kind, int size, const QString &keyField,
                          Query *lookupDataset, const QString &lookupKey,
                          const QString &lookupResult);
    int FieldCount() const { return int(m_fields.size()); }
    Field &Fields(int index) const { return *m_fields.at(size_t(index)); }
    Field &FieldByName(const QString &name) const;
    Field *FindField(const QString &name) const;

    void Open();
    // Opens like Open, but the statement runs and its rows are read on a second connection
    // in a worker thread, so that this thread's event loop keeps running. waiter runs here
    // while the work goes on and returns once the opening has finished (it runs the event
    // loop and may cancel it). A cancel raises DbError ("… sorgu iptal edildi.") and leaves
    // the dataset closed. An in-memory SQLite database, which a second connection would not
    // see, is opened with Open.
    void OpenInBackground(const std::function<void(BackgroundOpening &)> &waiter);
    void Close();
    bool Active() const { return m_state != DatasetState::Inactive; }
    DatasetState State() const { return m_state; }
    // Reads the rows again, keeping the current record when it still exists.
    void Refresh();

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return m_eof; }
    bool Bof() const { return m_bof; }
    bool IsEmpty() const { return m_rows.empty(); }
    int RecordCount() const { return int(m_rows.size()); }
    // 1-based number of the current record, 0 when there is none.
    int RecNo() const;
    void SetRecNo(int recNo);

    // Makes the first record whose fields (names separated by ";") equal values (a list
    // for several fields) current. Equality lookups of one field use an index kept in
    // memory. Returns false and stays put when there is none.
    bool Locate(const QString &fieldNames, const QVariant &values, LocateOptions options = {});
    // The resultField of the first record whose keyField equals keyValue, without moving.
    QVariant Lookup(const QString &keyField, const QVariant &keyValue, const QString &resultField);

    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    bool Modified() const { return m_modified; }

    Callback BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Callback BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    Callback BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Callback BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;

    // While controls are disabled the dataset tells its views nothing (its notifications
    // below are held back; its callbacks still run), so that a walk over thousands of
    // records does not redraw every grid and editor bound to it at each step. When the last
    // EnableControls matches the first DisableControls, the views are told once that all
    // rows, the current record and the state may have changed. Calls nest.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return m_controlsDisabled > 0; }

    // For views: the shown rows (the record being inserted included) and their values.
    int displayCount() const;
    int displayRow() const;
    QVariant displayValue(int row, int fieldIndex) const;
    // Moves to a shown row (posting pending edits first).
    void moveToDisplayRow(int row);

signals:
    void stateChanged();
    void rowsReset();
    void rowChanged(int displayRow);
    // A field of the active record was set.
    void fieldChanged(const QString &fieldName);
    void currentChanged(int displayRow);

private:
    friend class Field;
    using Row = QVector<QVariant>;

    QVariant fieldValue(const Field &field) const;
    void setFieldValue(Field &field, const QVariant &value);
    const Row *activeRow() const;
    void checkActive(const char *operation) const;
    void checkBrowseMode();
    void setState(DatasetState state);
    void fire(const Callback &callback);
    void beginInsert(int position);
    void readRows();
    void opened();
    void checkPostgresMarks() const;
    void bindFields(const class QSqlRecord &record);
    void bindParams(QSqlQuery &query) const;
    QString label() const;
    QString quoted(const QString &identifier) const;
    QString tableSql() const;
    Field *keyField() const;
    void checkWidths(const Row &row) const;
    void writeInsert(Row &row);
    void writeUpdate(const Row &row);
    void writeDelete(const Row &row);
    void invalidateIndexes();
    int findIndexed(const Field &field, const QVariant &value);
    int findScan(const QList<Field *> &fields, const QVariantList &values,
                 LocateOptions options) const;

    Connection *m_connection = nullptr;
    QString m_sql;
    ParsedSql m_parsed;
    QString m_updatingTable;
    QString m_keyFieldName;
    std::vector<std::unique_ptr<Param>> m_params;
    std::vector<std::unique_ptr<Field>> m_fields;
    bool m_declared = false;
    int m_storedCount = 0;

    std::vector<Row> m_rows;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    DatasetState m_state = DatasetState::Inactive;
    int m_controlsDisabled = 0;
    bool m_signalsWereBlocked = false;
    Row m_buffer;
    std::vector<bool> m_changed;
    bool m_modified = false;
    int m_insertPos = -1;

    struct Index
    {
        QHash<qint64, int> ints;
        QHash<QString, int> texts;
    };
    std::unordered_map<int, Index> m_indexes;

    std::optional<QSqlQuery> m_select;
    std::optional<QSqlQuery> m_insert;
    QString m_insertSql;
    QMetaObject::Connection m_closeHook;
};

// Disables a dataset's controls for its lifetime (see Query::DisableControls).
class ControlsDisabledScope
{
public:
    explicit ControlsDisabledScope(Query &query)
        : m_query(query)
    {
        m_query.DisableControls();
    }
    ~ControlsDisabledScope() { m_query.EnableControls(); }
    ControlsDisabledScope(const ControlsDisabledScope &) = delete;
    ControlsDisabledScope &operator=(const ControlsDisabledScope &) = delete;

private:
    Query &m_query;
};

} // namespace Kolvetra::Db
