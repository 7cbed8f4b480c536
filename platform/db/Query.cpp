// The dataset: rows read once at Open, a current record, an edit buffer, and one SQL
// statement per post or delete. Locate and lookups use per-field hash indexes that are
// built on first use and dropped when a write changes the indexed column.
#include "platform/db/Query.h"

#include "platform/db/BackgroundOpening.h"
#include "platform/db/BackgroundOpeningWork.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <algorithm>

namespace Kolvetra::Db {

namespace {

// Maps the metatype Qt reports for a result column to a field kind. UInt and the 64-bit types go
// to LargeInt so their range fits. Any other type becomes Text when the driver reports a length
// from 1 to 65535, and Memo otherwise, which includes a length of 0 or -1.
FieldKind kindOf(const QSqlField &f)
{
    switch (f.metaType().id()) {
    case QMetaType::Bool:
        return FieldKind::Boolean;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return FieldKind::SmallInt;
    case QMetaType::Int:
        return FieldKind::Integer;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return FieldKind::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldKind::Real;
    case QMetaType::QByteArray:
        return FieldKind::Blob;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return FieldKind::DateTime;
    default:
        return f.length() > 0 && f.length() < 65536 ? FieldKind::Text : FieldKind::Memo;
    }
}

bool isIntegral(FieldKind kind)
{
    // Boolean counts as integral, so in findIndexed its keys go into the integer hash as 0 and 1.
    return kind == FieldKind::Integer || kind == FieldKind::SmallInt || kind == FieldKind::LargeInt
           || kind == FieldKind::Boolean;
}

QString textKey(const QVariant &v)
{
    // Doubles use 17 significant digits, so two different doubles never share a key in
    // findIndexed's text hash. Other values use their text form.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 17);
    return v.toString();
}

// Case folding for case-insensitive matching that also treats the Turkish dotted and
// dotless i (İ, ı) as i, so that "İzmir", "izmir" and "IZMIR" match.
QString folded(const QString &text)
{
    QString out = text.toLower();
    // Example: "IZMIR" lower-cases to "izmir" directly. In "ızmir" the dotless ı is replaced, also
    // giving "izmir".
    for (QChar &c : out)
        if (c == QChar(0x0131))
            c = u'i';
    out.remove(QChar(0x0307)); // the combining dot that lower-casing İ leaves
    return out;
}

} // namespace

Query::Query(QObject *parent)
    : QObject(parent)
{}

Query::~Query() = default;

void Query::SetConnection(Connection *connection)
{
    // Setting the same connection again does nothing, so nothing is closed.
    if (m_connection == connection)
        return;
    // A QSqlQuery belongs to the handle it was created on, so both prepared statements are dropped
    // along with the rows.
    Close();
    // The hook from the previous connection is removed so that connection can no longer close this
    // dataset.
    if (m_closeHook)
        disconnect(m_closeHook);
    m_connection = connection;
    m_select.reset();
    m_insert.reset();
    if (connection)
        m_closeHook = connect(connection, &Connection::aboutToClose, this, [this] {
            Close();
            m_select.reset();
            m_insert.reset();
        });
}

QString Query::label() const
{
    // Every error message starts with this label. Without an object name it falls back to the
    // table named in the SQL.
    return objectName().isEmpty() ? UpdatingTable() : objectName();
}

void Query::SetSQL(const QString &sql)
{
    Close();
    m_sql = sql;
    m_select.reset();
    m_insert.reset();
    // Before a connection is set, the text is parsed with the generic dialect.
    m_parsed = parseSql(sql, m_connection ? m_connection->dialect() : SqlDialect::generic());
    std::vector<std::unique_ptr<Param>> params;
    // Parameters are rebuilt from the parsed names. Each one keeps the value of an earlier
    // parameter with the same name, compared case-insensitively. FindParam still searches the old
    // list here, because m_params is replaced only afterwards.
    for (const QString &name : m_parsed.names) {
        auto p = std::make_unique<Param>(name);
        if (Param *old = name.isEmpty() ? nullptr : FindParam(name))
            p->SetValue(old->Value());
        params.push_back(std::move(p));
    }
    m_params = std::move(params);
}

QString Query::UpdatingTable() const
{
    // An explicitly set updating table wins. Otherwise the table name is taken from the SQL text.
    if (!m_updatingTable.isEmpty())
        return m_updatingTable;
    // The lazy ".*?" stops at the first "from". The name may be double-quoted, back-quoted,
    // bracketed, or plain with dots and "$". Example: "select * from dbo.items where x" gives
    // "dbo.items". Text that does not start with select gives "".
    static const QRegularExpression from(
        QStringLiteral(R"(^\s*select\b.*?\bfrom\s+("[^"]+"|`[^`]+`|\[[^\]]+\]|[A-Za-z_][\w.$]*))"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = from.match(m_sql);
    if (!m.hasMatch())
        return QString();
    QString table = m.captured(1);
    // One enclosing quote character is stripped from each end: "[Order Lines]" gives "Order
    // Lines".
    if (table.startsWith(u'"') || table.startsWith(u'`') || table.startsWith(u'['))
        table = table.mid(1, table.size() - 2);
    return table;
}

QString Query::tableSql() const
{
    // The table as the SQL text names it: a plain name keeps the server's own case rules
    // (Firebird folds it to upper case), a quoted one is quoted again.
    const QString table = UpdatingTable();
    static const QRegularExpression plain(
        QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_$]*(\.[A-Za-z_][A-Za-z0-9_$]*)?$)"));
    if (plain.match(table).hasMatch())
        return table;
    // Example: "Order Lines" contains a space, so it fails the pattern and is quoted by the
    // driver.
    return m_connection->handle().driver()->escapeIdentifier(table, QSqlDriver::TableName);
}

Param *Query::FindParam(const QString &name)
{
    // Names are compared case-insensitively, and the first match wins.
    for (auto &p : m_params)
        if (p->Name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

Param &Query::ParamByName(const QString &name)
{
    if (Param *p = FindParam(name))
        return *p;
    throw DbError(QStringLiteral("%1: \"%2\" adında parametre yok.").arg(label(), name));
}

Field &Query::AddField(const QString &name, FieldKind kind, int size)
{
    // Fields can be declared only while closed. Open fixes the stored column positions that rows
    // are laid out by.
    if (Active())
        throw DbError(QStringLiteral("%1: açık veri kümesine alan eklenemez.").arg(label()));
    // Once any field is declared, bindFields keeps the declared list instead of creating one field
    // per result column.
    m_declared = true;
    m_fields.push_back(std::make_unique<Field>(this, name, kind, size));
    return *m_fields.back();
}

Field &Query::AddLookupField(const QString &name, FieldKind kind, int size, const QString &keyField,
                             Query *lookupDataset, const QString &lookupKey,
                             const QString &lookupResult)
{
    Field &f = AddField(name, kind, size);
    // A lookup field gets no stored column. Its value is fetched when read, through the other
    // dataset's Lookup.
    f.m_lookupKeyField = keyField;
    f.m_lookupDataset = lookupDataset;
    f.m_lookupKey = lookupKey;
    f.m_lookupResult = lookupResult;
    return f;
}

Field *Query::FindField(const QString &name) const
{
    for (auto &f : m_fields)
        if (f->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field &Query::FieldByName(const QString &name) const
{
    if (Field *f = FindField(name))
        return *f;
    throw DbError(QStringLiteral("%1: \"%2\" alanı bulunamadı.").arg(label(), name));
}

void Query::checkActive(const char *operation) const
{
    // operation is the method name, shown as Latin-1 text in the message.
    if (!Active())
        throw DbError(QStringLiteral("%1 kapalı; %2 yapılamaz.")
                          .arg(label(), QString::fromLatin1(operation)));
}

void Query::fire(const Callback &callback)
{
    if (callback)
        callback(*this);
}

void Query::setState(DatasetState state)
{
    // stateChanged is emitted only when the state really changes.
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged();
}

QString Query::quoted(const QString &identifier) const
{
    // This needs a connected handle with a driver. The write paths call it only after checking the
    // dataset is open.
    return m_connection->handle().driver()->escapeIdentifier(identifier, QSqlDriver::FieldName);
}

void Query::bindParams(QSqlQuery &query) const
{
    // placeholders holds the parameter index for each marker, in text order. A parameter named
    // twice is therefore bound twice.
    for (int index : m_parsed.placeholders)
        query.addBindValue(m_params.at(size_t(index))->Value());
}

void Query::bindFields(const QSqlRecord &record)
{
    // Without declared fields, the field list is rebuilt from the result's columns at every open.
    if (!m_declared) {
        m_fields.clear();
        for (int i = 0; i < record.count(); ++i) {
            const QSqlField f = record.field(i);
            m_fields.push_back(std::make_unique<Field>(this, f.name(), kindOf(f), f.length()));
        }
    }
    // Stored columns are numbered in field order, skipping lookups. With fields id, name (lookup)
    // and price, id gets column 0, price column 1, and m_storedCount is 2.
    int column = 0;
    for (auto &f : m_fields) {
        if (f->IsLookup()) {
            f->m_column = -1;
            continue;
        }
        // A declared stored field must appear in the result; otherwise Open fails with the field's
        // name.
        if (record.indexOf(f->FieldName()) < 0)
            throw DbError(QStringLiteral("%1: sorgu sonucunda \"%2\" sütunu yok.")
                              .arg(label(), f->FieldName()));
        f->m_column = column++;
    }
    m_storedCount = column;
}

void Query::checkPostgresMarks() const
{
    // The check applies only to the QPSQL driver.
    if (m_connection->driverName() == u"QPSQL") {
        // Sent as it is, such a "?" would become a parameter of the driver's own and the
        // query would run with other values than written: refused, not run.
        const qsizetype at = questionMarkTakenByPostgresDriver(m_parsed.text);
        if (at >= 0)
            throw DbError(
                QStringLiteral("%1 açılamadı: PostgreSQL sürücüsü tek tırnaklı metin dışındaki "
                               "\"?\" işaretini parametre yerine koyar; sorgudaki \"?\" "
                               "(\"%2\" yakınında) sunucuya yazıldığı gibi ulaşamaz. İşareti "
                               "tek tırnaklı bir metnin içine alın ya da yerine bir işlev "
                               "kullanın (örneğin ? işleci yerine jsonb_exists).")
                    .arg(label(), m_parsed.text.mid(std::max<qsizetype>(0, at - 12), 25)));
    }
}

void Query::Open()
{
    // Open on an already open dataset does nothing and fires no callbacks.
    if (Active())
        return;
    if (!m_connection || !m_connection->Connected())
        throw DbError(
            QStringLiteral("%1 açılamadı: veritabanı bağlantısı açık değil.").arg(label()));
    fire(BeforeOpen);
    const QSqlDatabase db = m_connection->handle();
    checkPostgresMarks();
    // The select is prepared once and reused by later opens and by Refresh, until SetSQL or
    // SetConnection drops it. It is forward-only because rows are copied into m_rows in one pass.
    if (!m_select) {
        m_select.emplace(db);
        m_select->setForwardOnly(true);
        if (!m_select->prepare(m_parsed.text)) {
            const QString error = m_select->lastError().text();
            // A failed prepare is dropped, so the next Open prepares again.
            m_select.reset();
            throw DbError(QStringLiteral("%1 açılamadı: %2").arg(label(), error));
        }
    }
    // Values are bound anew before each exec, so parameter changes made between opens take effect.
    bindParams(*m_select);
    if (!m_select->exec()) {
        const QString error = m_select->lastError().text();
        // finish releases the server's result before the error propagates. The prepared statement
        // is kept.
        m_select->finish();
        throw DbError(QStringLiteral("%1 açılamadı: %2").arg(label(), error));
    }
    // If binding fields or reading rows fails, the partial rows are dropped. The state stays
    // Inactive because opened() is never reached.
    try {
        bindFields(m_select->record());
        readRows();
    } catch (...) {
        m_select->finish();
        m_rows.clear();
        throw;
    }
    m_select->finish();
    opened();
}

void Query::opened()
{
    // Indexes from an earlier open point at rows that are gone.
    m_indexes.clear();
    // The first record becomes current. An empty result has no current record and is at both ends.
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    setState(DatasetState::Browse);
    emit rowsReset();
    emit currentChanged(displayRow());
    fire(AfterOpen);
    fire(AfterScroll);
}

void Query::OpenInBackground(const std::function<void(BackgroundOpening &)> &waiter)
{
    if (Active())
        return;
    if (!m_connection || !m_connection->Connected())
        throw DbError(
            QStringLiteral("%1 açılamadı: veritabanı bağlantısı açık değil.").arg(label()));
    const QSqlDatabase db = m_connection->handle();
    // A second connection to an in-memory database would see another, empty database.
    const QString name = db.databaseName();
    // Examples that stay on this thread: an empty name, ":memory:", or a URI containing
    // "mode=memory". They go through the ordinary Open.
    if (db.driverName() == u"QSQLITE"
        && (name.isEmpty() || name.startsWith(u":memory:") || name.contains(u"mode=memory"))) {
        Open();
        return;
    }
    fire(BeforeOpen);
    checkPostgresMarks();
    // Parameter values are copied in placeholder order, since the opening receives values rather
    // than the Param objects.
    QVariantList values;
    for (int index : m_parsed.placeholders)
        values << m_params.at(size_t(index))->Value();
    BackgroundOpening opening(db, m_parsed.text, values);
    // waiter is called only if the work has not finished by then. Work still running when waiter
    // returns is cancelled, and the cancel is reported as a DbError.
    opening.start();
    if (!opening.isFinished())
        waiter(opening);
    if (!opening.isFinished())
        opening.cancel();
    if (opening.isCancelled())
        throw DbError(QStringLiteral("%1: sorgu iptal edildi.").arg(label()));
    Internal::OpeningWork &work = *opening.fWork;
    // The work's results are read with its mutex held. The lock is released before opened(), so
    // the callbacks it fires run without it.
    QMutexLocker lock(&work.mutex);
    if (!work.error.isEmpty())
        throw DbError(QStringLiteral("%1 açılamadı: %2").arg(label(), work.error));
    bindFields(work.record);
    m_rows.clear();
    m_rows.reserve(work.data.size());
    std::vector<std::pair<const Field *, int>> columns;
    for (auto &f : m_fields)
        if (!f->IsLookup())
            columns.emplace_back(f.get(), work.record.indexOf(f->FieldName()));
    // Cells are converted as in readRows: a cell that cannot be converted reads as null.
    for (const QVector<QVariant> &values : work.data) {
        Row row(m_storedCount);
        for (const auto &[field, column] : columns) {
            try {
                row[field->m_column] = field->normalized(values.value(column));
            } catch (const DbError &) {
                row[field->m_column] = QVariant();
            }
        }
        m_rows.push_back(std::move(row));
    }
    // The work's own copy of the rows is cleared once they have been moved into m_rows.
    work.data.clear();
    lock.unlock();
    opened();
}

void Query::readRows()
{
    // readRows expects m_select to have just been executed. Result column positions are looked up
    // once per read, not once per row.
    m_rows.clear();
    std::vector<std::pair<const Field *, int>> columns;
    const QSqlRecord record = m_select->record();
    for (auto &f : m_fields)
        if (!f->IsLookup())
            columns.emplace_back(f.get(), record.indexOf(f->FieldName()));
    while (m_select->next()) {
        Row row(m_storedCount);
        for (const auto &[field, column] : columns) {
            // A stored value that is no value of its field's kind (text in a number column
            // of a file written by hand) reads as empty: one such cell does not stop the
            // whole table from opening.
            try {
                row[field->m_column] = field->normalized(m_select->value(column));
            } catch (const DbError &) {
                row[field->m_column] = QVariant();
            }
        }
        m_rows.push_back(std::move(row));
    }
    // An error met while stepping through the result is raised after the loop. Open then drops the
    // rows read so far.
    if (m_select->lastError().isValid())
        throw DbError(
            QStringLiteral("%1 okunamadı: %2").arg(label(), m_select->lastError().text()));
}

void Query::DisableControls()
{
    // Calls nest. Only the first call blocks signals, remembering whether they were already
    // blocked. Each call must be paired with EnableControls.
    if (m_controlsDisabled++ == 0)
        m_signalsWereBlocked = blockSignals(true);
}

void Query::EnableControls()
{
    // Extra EnableControls calls are ignored. Only the outermost call restores the earlier
    // blocking and re-emits rowsReset, currentChanged and stateChanged. These reach views only if
    // signals were not already blocked before the first DisableControls.
    if (m_controlsDisabled == 0 || --m_controlsDisabled > 0)
        return;
    blockSignals(m_signalsWereBlocked);
    emit rowsReset();
    emit currentChanged(displayRow());
    emit stateChanged();
}

void Query::Close()
{
    if (!Active())
        return;
    fire(BeforeClose);
    m_rows.clear();
    // shrink_to_fit gives back the memory of a large result as soon as the dataset closes.
    m_rows.shrink_to_fit();
    m_indexes.clear();
    // An edit or insert in progress is discarded, without posting it and without the cancel
    // callbacks.
    m_buffer.clear();
    m_modified = false;
    m_insertPos = -1;
    m_cur = -1;
    m_bof = m_eof = true;
    setState(DatasetState::Inactive);
    emit rowsReset();
    fire(AfterClose);
}

void Query::Refresh()
{
    checkActive("Refresh");
    checkBrowseMode();
    // The key value of the current record is remembered. After the prepared select runs again with
    // the current parameters, the record with that key becomes current. If it is gone, or there is
    // no key, the first record does.
    Field *key = keyField();
    const QVariant keyValue = key && m_cur >= 0 ? m_rows[size_t(m_cur)][key->m_column] : QVariant();
    bindParams(*m_select);
    if (!m_select->exec())
        throw DbError(
            QStringLiteral("%1 yenilenemedi: %2").arg(label(), m_select->lastError().text()));
    readRows();
    m_select->finish();
    m_indexes.clear();
    // Rows were replaced, so findIndexed builds a fresh index for the key over the new rows.
    int found = keyValue.isNull() ? -1 : findIndexed(*key, keyValue);
    m_cur = found >= 0 ? found : (m_rows.empty() ? -1 : 0);
    m_bof = m_eof = m_rows.empty();
    emit rowsReset();
    emit currentChanged(displayRow());
}

// --- navigation ------------------------------------------------------------------------

void Query::checkBrowseMode()
{
    // Any move away from an edit or insert posts it if a field changed, and cancels it otherwise.
    // If that Post raises, the move does not happen.
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert) {
        if (m_modified)
            Post();
        else
            Cancel();
    }
}

void Query::First()
{
    checkActive("First");
    checkBrowseMode();
    fire(BeforeScroll);
    m_cur = m_rows.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.empty();
    emit currentChanged(displayRow());
    fire(AfterScroll);
}

void Query::Last()
{
    checkActive("Last");
    checkBrowseMode();
    fire(BeforeScroll);
    m_cur = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.empty();
    emit currentChanged(displayRow());
    fire(AfterScroll);
}

void Query::Next()
{
    checkActive("Next");
    checkBrowseMode();
    // The end flag is set only by a Next that finds no following row. That Next keeps the record
    // and emits no currentChanged, so a loop that calls Next until the flag is set visits the last
    // row once.
    if (m_eof)
        return;
    fire(BeforeScroll);
    if (m_cur + 1 < int(m_rows.size())) {
        ++m_cur;
        m_bof = false;
        emit currentChanged(displayRow());
    } else {
        m_eof = true;
    }
    fire(AfterScroll);
}

void Query::Prior()
{
    checkActive("Prior");
    checkBrowseMode();
    // Prior mirrors Next at the start: the begin flag is set only by a Prior that finds no earlier
    // row.
    if (m_bof)
        return;
    fire(BeforeScroll);
    if (m_cur > 0) {
        --m_cur;
        m_eof = false;
        emit currentChanged(displayRow());
    } else {
        m_bof = true;
    }
    fire(AfterScroll);
}

int Query::RecNo() const
{
    // The row being inserted has no number. Otherwise numbers are 1-based, and an empty dataset
    // gives 0 because m_cur is -1.
    if (m_state == DatasetState::Insert)
        return 0;
    return m_cur + 1;
}

void Query::SetRecNo(int recNo)
{
    checkActive("RecNo");
    checkBrowseMode();
    // Numbers out of range, and the current number, are ignored without an error or callbacks.
    if (recNo < 1 || recNo > int(m_rows.size()) || recNo == m_cur + 1)
        return;
    fire(BeforeScroll);
    m_cur = recNo - 1;
    m_bof = m_eof = false;
    emit currentChanged(displayRow());
    fire(AfterScroll);
}

// --- locating ---------------------------------------------------------------------------

void Query::invalidateIndexes()
{
    m_indexes.clear();
}

int Query::findIndexed(const Field &field, const QVariant &value)
{
    // The value is first converted to the field's kind, so "42" finds integer 42; a value that
    // cannot be converted raises DbError. A null value falls back to a scan for the first row
    // holding null.
    const QVariant wanted = field.normalized(value);
    if (wanted.isNull())
        return findScan({const_cast<Field *>(&field)}, {QVariant()}, {});
    // Indexes are keyed by stored column position and built on the first search of that column.
    auto it = m_indexes.find(field.m_column);
    if (it == m_indexes.end()) {
        // Example: for ids 5, 7, 5 in rows 0 to 2, row 2 is inserted first and row 0 then replaces
        // it. Key 5 maps to row 0, and null cells are never indexed.
        Index index;
        const bool integral = isIntegral(field.Kind());
        // Walk backwards so that the first of equal values wins.
        for (int r = int(m_rows.size()) - 1; r >= 0; --r) {
            const QVariant &v = m_rows[size_t(r)][field.m_column];
            if (v.isNull())
                continue;
            if (integral)
                index.ints.insert(v.toLongLong(), r);
            else
                index.texts.insert(textKey(v), r);
        }
        it = m_indexes.emplace(field.m_column, std::move(index)).first;
    }
    if (isIntegral(field.Kind()))
        return it->second.ints.value(wanted.toLongLong(), -1);
    return it->second.texts.value(textKey(wanted), -1);
}

int Query::findScan(const QList<Field *> &fields, const QVariantList &values,
                    LocateOptions options) const
{
    // Every given field must match. Each value is converted to its field's kind before the scan,
    // so one value that cannot be converted raises DbError.
    const Qt::CaseSensitivity cs
        = options.testFlag(LocateOption::CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QVariantList wanted;
    for (int i = 0; i < fields.size(); ++i)
        wanted << fields[i]->normalized(values.value(i));
    for (int r = 0; r < int(m_rows.size()); ++r) {
        bool match = true;
        for (int i = 0; i < fields.size() && match; ++i) {
            const QVariant &v = m_rows[size_t(r)][fields[i]->m_column];
            const QVariant &w = wanted[i];
            // A null matches only a null, for every kind.
            if (v.isNull() || w.isNull()) {
                match = v.isNull() && w.isNull();
            } else if (fields[i]->Kind() == FieldKind::Text
                       || fields[i]->Kind() == FieldKind::Memo) {
                // Case folding and the PartialKey prefix test apply only to Text and Memo; other
                // kinds compare with QVariant equality. Example: with both options, "İZ" folds to
                // "iz" and matches "izmir".
                const bool fold = cs == Qt::CaseInsensitive;
                const QString a = fold ? folded(v.toString()) : v.toString();
                const QString b = fold ? folded(w.toString()) : w.toString();
                match = options.testFlag(LocateOption::PartialKey) ? a.startsWith(b) : a == b;
            } else {
                match = v == w;
            }
        }
        if (match)
            return r;
    }
    return -1;
}

bool Query::Locate(const QString &fieldNames, const QVariant &values, LocateOptions options)
{
    checkActive("Locate");
    checkBrowseMode();
    QList<Field *> fields;
    // Names are separated by ";" and trimmed, and empty parts are skipped, so "id;" names one
    // field. An unknown name raises DbError.
    for (const QString &name : fieldNames.split(u';', Qt::SkipEmptyParts)) {
        Field &f = FieldByName(name.trimmed());
        if (f.IsLookup())
            throw DbError(QStringLiteral("%1: hesaplanan \"%2\" alanında arama yapılamaz.")
                              .arg(label(), f.FieldName()));
        fields << &f;
    }
    // With one field the value is used as given. With several, values must be a list in field
    // order, and missing entries count as null.
    const QVariantList list = fields.size() == 1 ? QVariantList{values} : values.toList();
    // Only a single field with no options uses the hash index. Anything else scans every row.
    const int row = fields.size() == 1 && !options ? findIndexed(*fields[0], list.value(0))
                                                   : findScan(fields, list, options);
    if (row < 0)
        return false;
    // The scroll callbacks fire only on success. A failed Locate keeps the current record and
    // fires nothing.
    fire(BeforeScroll);
    m_cur = row;
    m_bof = m_eof = false;
    emit currentChanged(displayRow());
    fire(AfterScroll);
    return true;
}

QVariant Query::Lookup(const QString &keyField, const QVariant &keyValue,
                       const QString &resultField)
{
    // A closed dataset answers null instead of raising. Lookup never moves the current record.
    if (!Active())
        return QVariant();
    Field &key = FieldByName(keyField);
    Field &result = FieldByName(resultField);
    const int row = findIndexed(key, keyValue);
    // No row found, or a result that is itself a lookup field, gives null.
    if (row < 0 || result.IsLookup())
        return QVariant();
    return m_rows[size_t(row)][result.m_column];
}

// --- values -----------------------------------------------------------------------------

const Query::Row *Query::activeRow() const
{
    // During an edit or insert every field reads from the buffer, not from the stored row.
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return &m_buffer;
    if (m_cur >= 0 && m_cur < int(m_rows.size()))
        return &m_rows[size_t(m_cur)];
    return nullptr;
}

QVariant Query::fieldValue(const Field &field) const
{
    const Row *row = activeRow();
    if (!row)
        return QVariant();
    if (field.IsLookup()) {
        // The key is read from the active row, so while editing a changed key shows its new
        // looked-up value at once. The result is converted to this field's kind.
        Field *key = FindField(field.m_lookupKeyField);
        if (!key || key->IsLookup() || !field.m_lookupDataset)
            return QVariant();
        const QVariant keyValue = (*row)[key->m_column];
        if (keyValue.isNull())
            return QVariant();
        return field.normalized(
            field.m_lookupDataset->Lookup(field.m_lookupKey, keyValue, field.m_lookupResult));
    }
    if (field.m_column < 0)
        return QVariant();
    return (*row)[field.m_column];
}

void Query::setFieldValue(Field &field, const QVariant &value)
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        throw DbError(QStringLiteral("%1 düzenleme durumunda değil; \"%2\" alanı değiştirilemez.")
                          .arg(label(), field.FieldName()));
    if (field.IsLookup())
        throw DbError(QStringLiteral("%1: \"%2\" alanı hesaplanır, değiştirilemez.")
                          .arg(label(), field.FieldName()));
    const QVariant v = field.normalized(value);
    // Example: for a field of Size 10, "İstanbul Havalimanı" has 19 characters. It is refused with
    // both numbers, and the buffer is left unchanged.
    if (field.Kind() == FieldKind::Text && field.Size() > 0 && v.toString().size() > field.Size())
        throw DbError(QStringLiteral("%1: \"%2\" alanı en çok %3 karakter alır; verilen metin %4 "
                                     "karakter.")
                          .arg(label(), field.FieldName())
                          .arg(field.Size())
                          .arg(v.toString().size()));
    m_buffer[field.m_column] = v;
    // m_changed marks the columns Post writes. Only these columns appear in the insert or update
    // statement.
    m_changed[size_t(field.m_column)] = true;
    m_modified = true;
    // rowChanged carries the display row, so a view can repaint the row being edited.
    emit rowChanged(displayRow());
    emit fieldChanged(field.FieldName());
}

void Query::checkWidths(const Row &row) const
{
    // Applies the same width rule over every stored Text field of the buffer just before Post
    // writes it.
    for (auto &f : m_fields)
        if (!f->IsLookup() && f->Kind() == FieldKind::Text && f->Size() > 0
            && row[f->m_column].toString().size() > f->Size())
            throw DbError(QStringLiteral("%1: \"%2\" alanı en çok %3 karakter alır; verilen metin "
                                         "%4 karakter.")
                              .arg(label(), f->FieldName())
                              .arg(f->Size())
                              .arg(row[f->m_column].toString().size()));
}

// --- editing ----------------------------------------------------------------------------

void Query::beginInsert(int position)
{
    // position is the index the new row takes in m_rows after Post. The buffer starts all null
    // with no column marked changed. rowsReset is emitted because displayCount grows by one while
    // inserting.
    checkActive("Insert");
    checkBrowseMode();
    fire(BeforeInsert);
    fire(BeforeScroll);
    m_insertPos = position;
    m_buffer = Row(m_storedCount);
    m_changed.assign(size_t(m_storedCount), false);
    m_modified = false;
    setState(DatasetState::Insert);
    emit rowsReset();
    emit currentChanged(displayRow());
    fire(AfterInsert);
    fire(AfterScroll);
}

void Query::Insert()
{
    // The new row goes before the current one; with no current record it goes at position 0.
    beginInsert(m_cur < 0 ? 0 : m_cur);
}

void Query::Append()
{
    beginInsert(int(m_rows.size()));
}

void Query::Edit()
{
    checkActive("Edit");
    if (m_state == DatasetState::Edit || m_state == DatasetState::Insert)
        return;
    // Edit on an empty dataset begins an insert instead.
    if (m_rows.empty()) {
        Insert();
        return;
    }
    fire(BeforeEdit);
    // The buffer starts as a copy of the current row, so unchanged fields keep their stored
    // values. With no column marked, an Edit followed directly by Post sends no SQL.
    m_buffer = m_rows[size_t(m_cur)];
    m_changed.assign(size_t(m_storedCount), false);
    m_modified = false;
    setState(DatasetState::Edit);
    fire(AfterEdit);
}

void Query::Cancel()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return;
    fire(BeforeCancel);
    const bool wasInsert = m_state == DatasetState::Insert;
    // Only cancelling an insert counts as a scroll, since the display goes back from the new row
    // to the earlier current record.
    if (wasInsert)
        fire(BeforeScroll);
    m_buffer.clear();
    m_modified = false;
    m_insertPos = -1;
    setState(DatasetState::Browse);
    emit rowsReset();
    emit currentChanged(displayRow());
    fire(AfterCancel);
    if (wasInsert)
        fire(AfterScroll);
}

Field *Query::keyField() const
{
    // A set key name wins even when no field has it; FindField then gives null.
    if (!m_keyFieldName.isEmpty())
        return FindField(m_keyFieldName);
    if (m_connection && m_connection->Connected()) {
        // Only a single-column primary key that the driver reports for the table is used. Failing
        // that, a field named "id" in any case is tried.
        const QSqlIndex primary = m_connection->handle().primaryIndex(UpdatingTable());
        if (primary.count() == 1)
            if (Field *f = FindField(primary.fieldName(0)))
                return f;
    }
    return FindField(QStringLiteral("id"));
}

void Query::writeInsert(Row &row)
{
    Field *key = keyField();
    const QSqlDatabase db = m_connection->handle();
    // PostgreSQL and Firebird read the new key back with "returning". The other drivers use
    // lastInsertId.
    const bool returning = db.driverName() == u"QPSQL" || db.driverName() == u"QIBASE";
    // Only the columns given a value are written, so the table's defaults apply to the rest.
    QList<Field *> columns;
    for (auto &f : m_fields)
        if (!f->IsLookup() && f.get() != key && m_changed[size_t(f->m_column)])
            columns << f.get();
    QStringList names, marks;
    for (Field *f : columns) {
        names << quoted(f->FieldName());
        marks << QStringLiteral("?");
    }
    QString sql;
    // With no columns given, MySQL needs "() values ()"; the other drivers get "default values".
    if (columns.isEmpty())
        sql = db.driverName() == u"QMYSQL"
                  ? QStringLiteral("insert into %1 () values ()").arg(tableSql())
                  : QStringLiteral("insert into %1 default values").arg(tableSql());
    else
        sql = QStringLiteral("insert into %1 (%2) values (%3)")
                  .arg(tableSql(), names.join(u", "), marks.join(u", "));
    if (returning && key)
        sql += QStringLiteral(" returning ") + quoted(key->FieldName());
    // The insert is prepared again only when its text differs from the last one, that is, when a
    // different set of columns was given.
    if (!m_insert || m_insertSql != sql) {
        m_insert.emplace(db);
        m_insertSql = sql;
        if (!m_insert->prepare(sql)) {
            const QString error = m_insert->lastError().text();
            m_insert.reset();
            throw DbError(QStringLiteral("%1: kayıt eklenemedi: %2").arg(label(), error));
        }
    }
    for (Field *f : columns)
        m_insert->addBindValue(row[f->m_column]);
    if (!m_insert->exec()) {
        const QString error = m_insert->lastError().text();
        m_insert->finish();
        throw DbError(QStringLiteral("%1: kayıt eklenemedi: %2").arg(label(), error));
    }
    if (key) {
        QVariant id;
        if (returning && m_insert->next())
            id = m_insert->value(0);
        else
            id = m_insert->lastInsertId();
        // The key read back is stored in the row copy that Post then keeps, so the new record
        // carries its generated key.
        row[key->m_column] = key->normalized(id);
    }
    m_insert->finish();
}

void Query::writeUpdate(const Row &row)
{
    // The key is never in the set list and is matched against the stored row, so a changed key
    // value in the buffer is not written.
    Field *key = keyField();
    if (!key)
        throw DbError(
            QStringLiteral("%1: anahtar alanı olmadığından kayıt güncellenemez.").arg(label()));
    QStringList sets;
    QVariantList values;
    for (auto &f : m_fields) {
        if (f->IsLookup() || f.get() == key || !m_changed[size_t(f->m_column)])
            continue;
        sets << quoted(f->FieldName()) + QStringLiteral(" = ?");
        values << row[f->m_column];
    }
    // When no column was changed, no statement is sent.
    if (sets.isEmpty())
        return;
    QSqlQuery q(m_connection->handle());
    const QString sql = QStringLiteral("update %1 set %2 where %3 = ?")
                            .arg(tableSql(), sets.join(u", "), quoted(key->FieldName()));
    if (!q.prepare(sql))
        throw DbError(
            QStringLiteral("%1: kayıt güncellenemedi: %2").arg(label(), q.lastError().text()));
    for (const QVariant &v : values)
        q.addBindValue(v);
    q.addBindValue(m_rows[size_t(m_cur)][key->m_column]);
    if (!q.exec())
        throw DbError(
            QStringLiteral("%1: kayıt güncellenemedi: %2").arg(label(), q.lastError().text()));
    // Firebird's client reports no count once the statement's transaction has ended.
    if (q.numRowsAffected() == 0 && m_connection->handle().driverName() != u"QIBASE")
        throw DbError(
            QStringLiteral("%1: güncellenecek kayıt (%2 = %3) veritabanında yok.")
                .arg(label(), key->FieldName(), m_rows[size_t(m_cur)][key->m_column].toString()));
}

void Query::Post()
{
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        throw DbError(
            QStringLiteral("%1 düzenleme durumunda değil; kaydedilecek bir şey yok.").arg(label()));
    fire(BeforePost);
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        return; // the callback posted or cancelled it
    // Widths and the target table are checked before any SQL is sent.
    checkWidths(m_buffer);
    if (UpdatingTable().isEmpty())
        throw DbError(QStringLiteral("%1: yazılacak tablo belli değil.").arg(label()));
    if (m_state == DatasetState::Insert) {
        Row row = m_buffer;
        writeInsert(row);
        // The saved position is clamped to the current row count: 5 with 3 rows gives 3.
        const int pos = std::clamp(m_insertPos, 0, int(m_rows.size()));
        m_rows.insert(m_rows.begin() + pos, std::move(row));
        m_cur = pos;
        // All indexes are dropped, because the rows after pos move down by one.
        invalidateIndexes();
    } else {
        writeUpdate(m_buffer);
        // An update moves no rows, so only the indexes of changed columns are dropped.
        for (auto &f : m_fields)
            if (!f->IsLookup() && m_changed[size_t(f->m_column)])
                m_indexes.erase(f->m_column);
        // The stored row is replaced only after the server accepted the statement. A failed Post
        // raises before this, leaving the edit state and buffer as they were.
        m_rows[size_t(m_cur)] = m_buffer;
    }
    m_buffer.clear();
    m_modified = false;
    m_insertPos = -1;
    m_bof = m_eof = false;
    setState(DatasetState::Browse);
    emit rowsReset();
    emit currentChanged(displayRow());
    fire(AfterPost);
}

void Query::writeDelete(const Row &row)
{
    Field *key = keyField();
    if (!key)
        throw DbError(
            QStringLiteral("%1: anahtar alanı olmadığından kayıt silinemez.").arg(label()));
    QSqlQuery q(m_connection->handle());
    if (!q.prepare(QStringLiteral("delete from %1 where %2 = ?")
                       .arg(tableSql(), quoted(key->FieldName()))))
        throw DbError(
            QStringLiteral("%1: kayıt silinemedi: %2").arg(label(), q.lastError().text()));
    // The row is matched by the key value it stores.
    q.addBindValue(row[key->m_column]);
    if (!q.exec())
        throw DbError(
            QStringLiteral("%1: kayıt silinemedi: %2").arg(label(), q.lastError().text()));
}

void Query::Delete()
{
    checkActive("Delete");
    // Deleting during an insert only discards the new row; nothing is sent to the server.
    if (m_state == DatasetState::Insert) {
        Cancel();
        return;
    }
    if (m_rows.empty())
        throw DbError(QStringLiteral("%1 boş; silinecek kayıt yok.").arg(label()));
    // A pending edit is cancelled, not posted, before deleting.
    if (m_state == DatasetState::Edit)
        Cancel();
    fire(BeforeDelete);
    fire(BeforeScroll);
    writeDelete(m_rows[size_t(m_cur)]);
    // The row is removed locally only after the server delete succeeded.
    m_rows.erase(m_rows.begin() + m_cur);
    invalidateIndexes();
    // Deleting the last row makes the new last row current. Example: with 3 rows, deleting index 2
    // leaves m_cur at 1. Emptying the dataset leaves -1.
    if (m_cur >= int(m_rows.size()))
        m_cur = int(m_rows.size()) - 1;
    m_bof = m_cur <= 0;
    m_eof = m_rows.empty();
    emit rowsReset();
    emit currentChanged(displayRow());
    fire(AfterDelete);
    fire(AfterScroll);
}

// --- views ------------------------------------------------------------------------------

int Query::displayCount() const
{
    // While inserting, views see one extra row at m_insertPos.
    return int(m_rows.size()) + (m_state == DatasetState::Insert ? 1 : 0);
}

int Query::displayRow() const
{
    if (m_state == DatasetState::Insert)
        return m_insertPos;
    return m_cur;
}

QVariant Query::displayValue(int row, int fieldIndex) const
{
    const Field &field = Fields(fieldIndex);
    const int current = displayRow();
    // The current display row reads through the field, so it shows the edit buffer or the row
    // being inserted.
    if (row == current && Active())
        return field.Value();
    int dataRow = row;
    // Rows below the insert position shift back by one. Example: inserting at 2 with 5 stored
    // rows, display row 3 reads stored row 2.
    if (m_state == DatasetState::Insert && row > m_insertPos)
        --dataRow;
    if (dataRow < 0 || dataRow >= int(m_rows.size()))
        return QVariant();
    const Row &r = m_rows[size_t(dataRow)];
    if (field.IsLookup()) {
        Field *key = FindField(field.m_lookupKeyField);
        // The looked-up value is returned as the other dataset stores it.
        if (!key || !field.m_lookupDataset || r[key->m_column].isNull())
            return QVariant();
        return field.m_lookupDataset->Lookup(field.m_lookupKey, r[key->m_column],
                                             field.m_lookupResult);
    }
    return r[field.m_column];
}

void Query::moveToDisplayRow(int row)
{
    if (row == displayRow())
        return;
    // A pending edit is posted or cancelled before the move. Display rows are 0-based and RecNo
    // 1-based, hence the +1.
    checkBrowseMode();
    SetRecNo(row + 1);
}

} // namespace Kolvetra::Db

#include "moc_Query.cpp"
