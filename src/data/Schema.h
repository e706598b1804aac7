#pragma once

#include "db/Connection.h"

#include <QString>
#include <functional>
#include <stdexcept>

namespace tamarack {

// Creating a database refused or failed; the text is the system's message.
class SchemaError : public std::runtime_error {
public:
    explicit SchemaError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// The SQL shipped inside the program (tables, indexes, generators, key procedures, reference rows).
QString businessSchemaSql();
QString businessReferenceSql();
QString zipSchemaSql();
// The part of the business schema that keeps issued documents and their history (also the
// upgrade step that adds it to an older database).
QString archiveSchemaSql();

// More rows written into a new database before it takes its name (the example company);
// throwing abandons the new file.
using DatabaseFill = std::function<void(db::Connection &)>;

// Creates a new business database (schema + reference rows, then `fill`) and leaves
// `connection` attached to it. An existing file is refused and left untouched; the file
// appears under its name only when complete.
void createBusinessDatabase(db::Connection &connection, const db::ConnectParams &params, const DatabaseFill &fill = {});
// Creates a new postal-code database with its one table.
void createZipDatabase(db::Connection &connection, const db::ConnectParams &params, const DatabaseFill &fill = {});

} // namespace tamarack
