#pragma once

#include <QString>
#include <map>
#include <memory>

namespace tamarack::db { class BlockWriter; class Connection; }

namespace tamarack::data {

class DataSet;

// Inserts of new documents over a whole batch: one block writer per table, kept from
// document to document so that each block size is prepared once rather than once a
// document. Runs in the connection's active transaction.
class InsertWriters {
public:
    explicit InsertWriters(db::Connection &connection);
    ~InsertWriters();
    // Every row of the dataset (all new) as an INSERT of its stored fields. Text the
    // database cannot hold throws DbError(Transliteration) naming the field, before the
    // row is gathered.
    void add(DataSet &rows, const QString &table);
    void flush();

private:
    db::Connection &m_connection;
    std::map<QString, std::unique_ptr<db::BlockWriter>> m_writers;
};

} // namespace tamarack::data
