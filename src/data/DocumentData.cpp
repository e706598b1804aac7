/*
 * Gives every document kind the same save, discard, delete and issue paths over the datasets it
 * declared. Each bulk step walks m_tables.tables in declared order, lines before the header.
 * commitDocument posts every table, asks whether an existing document may change, then passes the
 * tables to commitDataSets with two steps around the writes: locking the owner row for a new
 * document or taking the snapshot for an existing one, and recording the history after.
 */
#include "data/DocumentData.h"

#include "data/DMdb_lookup.h"
#include "data/InsertWriters.h"
#include "data/MonthBatch.h"
#include "data/dataset/DataSet.h"
#include "db/Statement.h"

namespace tamarack::data {

DocumentData::DocumentData(db::Connection &business, DM_db_lookup &lookup, MessageSink &messages)
    : m_db(business), m_lookup(lookup), m_messages(messages)
{
}

DocumentData::~DocumentData() = default;

void DocumentData::fillPart(DataSet &part, const QString &sql, const QString &keyName, const QString &id)
{
    // m_partQueries[&part] makes an empty slot on a part's first fill; prepareOnce fills it, so
    // each dataset keeps one statement, keyed by its address.
    fillDataSet(db::prepareOnce(m_db, m_partQueries[&part], sql), part, {{keyName, Value(id)}});
}

Value DocumentData::company(const char16_t *column)
{
    DataSet &k = m_lookup.CDS_T_KAISYA();
    // With no company row this returns an empty Value instead of reading row 0.
    return k.isEmpty() ? Value() : k.rowAt(0).value(QStringView(column));
}

void DocumentData::postAll()
{
    for (const TableWrite &t : m_tables.tables)
        t.dataSet->post();
}

void DocumentData::applyUpdates()
{
    // Posting first moves any open edit into the change log, so the write below includes it.
    postAll();
    for (const TableWrite &t : m_tables.tables)
        data::applyUpdates(m_db, *t.dataSet, t.table);
}

void DocumentData::insertNew(InsertWriters &writers)
{
    postAll();
    showAllRows();
    for (const TableWrite &t : m_tables.tables)
        writers.add(*t.dataSet, t.table);
    // The writers are shared with other documents, so this sends whatever they hold for every
    // table.
    writers.flush();
}

void DocumentData::mergeChangeLogs()
{
    for (const TableWrite &t : m_tables.tables)
        t.dataSet->mergeChangeLog();
}

void DocumentData::cancelUpdates()
{
    for (const TableWrite &t : m_tables.tables) {
        if (!t.dataSet->isOpen())
            continue;
        // An open edit is cancelled before the logged changes are dropped; closed datasets are
        // skipped.
        if (t.dataSet->isEditing())
            t.dataSet->cancel();
        t.dataSet->cancelUpdates();
    }
}

bool DocumentData::hasPendingChanges() const
{
    for (const TableWrite &t : m_tables.tables) {
        // An edit not yet posted counts as pending.
        if (t.dataSet->hasPendingChanges() || t.dataSet->isEditing())
            return true;
    }
    return false;
}

bool DocumentData::commitDocument(QString *error, const QString &reason)
{
    DataSet &h = header();
    const bool isNew = isNewDocument();
    try {
        postAll();
    } catch (const DataSetError &e) {
        if (error)
            *error = e.message();
        return false;
    }
    DocumentChange change(m_db, m_tables.kind, documentId(), history::Change, reason);
    // A new document has no stored rows, so it is never asked for a reason.
    if (!isNew && !mayChange(change, error))
        return false;
    return commitDataSets(
        m_db, m_tables.tables, error,
        [&] {
            // A month batch of another desk waits for this owner, or this waits for it.
            if (isNew)
                lockBatchOwner(m_db, m_tables.ownerTable, m_tables.ownerKey, h.field(m_tables.ownerColumn).asText());
            else
                change.before();
        },
        [&] {
            // after() compares with the snapshot before() took inside the same transaction.
            if (!isNew)
                change.after();
        });
}

bool DocumentData::deleteDocument(const QString &docId, QString *error, const QString &reason)
{
    return data::deleteDocument(m_db, m_tables.kind, docId, error, reason);
}

bool DocumentData::setIssued(const QString &docId, bool issued, QString *error, const QString &reason)
{
    return setIssuedFlag(m_db, m_tables.kind, docId, issued, error, reason);
}

} // namespace tamarack::data
