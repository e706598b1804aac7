#pragma once

#include "data/DocumentArchive.h"
#include "data/Provider.h"
#include "data/dataset/DataSet.h"

#include <QString>
#include <map>
#include <memory>
#include <vector>

namespace tamarack { class MessageSink; class Value; }
namespace tamarack::db { class Connection; class Statement; }

namespace tamarack::data {

class DM_db_lookup;
class InsertWriters;

// What a kind of month document (invoice, pay statement) declares to the data module they share.
struct DocumentTables {
    DocKind kind;
    std::vector<TableWrite> tables; // in the order they are posted and written: lines first, the header last
    int keyColumn;                  // the header's key, the document's id in the archive and its history
    QString ownerTable;             // the master row a month batch of another desk holds ("T_CUSTMOR")
    QString ownerKey;               // its key, a column of the header too ("CUST_ID")
    int ownerColumn;
};

// The open document's datasets, saved, discarded, deleted and (un)issued the same way for
// every kind: one transaction, refused while the connection has one open; a failed save writes
// nothing and keeps every change pending; an issued document changes only with a reason,
// which its history keeps with the rows before and after.
class DocumentData {
public:
    DocumentData(const DocumentData &) = delete;
    DocumentData &operator=(const DocumentData &) = delete;

    // The same writes inside the caller's transaction (batch work); throws db::DbError.
    void applyUpdates();
    // A new document written whole through the batch's writers (same transaction rule).
    void insertNew(InsertWriters &writers);
    // After the caller's commit, or to drop every change after a failure.
    void mergeChangeLogs();
    void cancelUpdates();
    bool hasPendingChanges() const;
    db::Connection &connection() { return m_db; }
    DocKind kind() const { return m_tables.kind; }
    QString documentId() { return header().field(m_tables.keyColumn).asText(); }
    bool isNewDocument() { return header().currentRowState() == RowState::Inserted; }
    bool commitDocument(QString *error, const QString &reason);
    // Deleting or un-issuing an issued document needs `reason` (kept in its history); its archived
    // versions stay. Setting the flag alone stores no PDF: issuing goes through the archive.
    bool deleteDocument(const QString &docId, QString *error, const QString &reason);
    bool setIssued(const QString &docId, bool issued, QString *error, const QString &reason);

protected:
    DocumentData(db::Connection &business, DM_db_lookup &lookup, MessageSink &messages);
    virtual ~DocumentData();
    // Called by the kind's constructor, once its datasets exist.
    void declareTables(DocumentTables tables) { m_tables = std::move(tables); }

    void postAll();
    // Before a batch writes: rows a view hides are written too.
    virtual void showAllRows() {}
    Value company(const char16_t *column);
    // Fills a part of the open document (its header or a table of its lines) through a statement
    // prepared for that part once and kept for the next document.
    void fillPart(DataSet &part, const QString &sql, const QString &keyName, const QString &id);
    DataSet &header() { return *m_tables.tables.back().dataSet; }
    const std::vector<TableWrite> &tables() const { return m_tables.tables; }

    db::Connection &m_db;
    DM_db_lookup &m_lookup;
    MessageSink &m_messages;

private:
    DocumentTables m_tables;
    std::map<const DataSet *, std::unique_ptr<db::Statement>> m_partQueries;
};

} // namespace tamarack::data
