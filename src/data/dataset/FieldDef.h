#pragma once

#include <QString>

namespace tamarack::data {

enum class FieldType { Text, Decimal, Integer, Timestamp, Time, Blob };

// Stored fields are the table's columns: only they enter the change log and
// decide whether a row counts as modified. The other kinds live in memory.
enum class FieldKind {
    Stored,
    Calculated, // per row; computed by a calc function or written by the module
    LookedUp,   // per row; usually a calc function over a lookup dataset
    Aggregate,  // one value over the visible rows (see AggregateOp)
    InMemory,   // per row; written by the module (sort columns, joined addresses)
};

enum class AggregateOp { Sum, Count, Min, Max };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    FieldKind kind = FieldKind::Stored;
    int length = 0;          // characters, text fields only
    bool required = false;   // post refuses a null
    bool readOnly = false;   // refuses typed text (set-text, grids); code may still write
    QString displayFormat;   // ",0" / "#,##0.00" for numbers, Qt date format for timestamps
    QString title;           // column title; the name when empty

    // Aggregates: op over sourceField of the visible rows.
    AggregateOp aggregateOp = AggregateOp::Sum;
    QString sourceField;

    static FieldDef text(QString name, int length) { return make(std::move(name), FieldType::Text, length); }
    static FieldDef decimal(QString name) { return make(std::move(name), FieldType::Decimal); }
    static FieldDef integer(QString name) { return make(std::move(name), FieldType::Integer); }
    static FieldDef timestamp(QString name) { return make(std::move(name), FieldType::Timestamp); }
    static FieldDef time(QString name) { return make(std::move(name), FieldType::Time); }
    static FieldDef blob(QString name) { return make(std::move(name), FieldType::Blob); }
    static FieldDef aggregate(QString name, AggregateOp op, QString source)
    {
        FieldDef f = make(std::move(name), op == AggregateOp::Count ? FieldType::Integer : FieldType::Decimal);
        f.kind = FieldKind::Aggregate;
        f.aggregateOp = op;
        f.sourceField = std::move(source);
        f.readOnly = true;
        return f;
    }

    FieldDef &as(FieldKind k) { kind = k; return *this; }
    FieldDef &calculated() { return as(FieldKind::Calculated); }
    FieldDef &lookedUp() { return as(FieldKind::LookedUp); }
    FieldDef &inMemory() { return as(FieldKind::InMemory); }
    FieldDef &setRequired(bool on = true) { required = on; return *this; }
    FieldDef &setReadOnly(bool on = true) { readOnly = on; return *this; }
    FieldDef &setFormat(QString format) { displayFormat = std::move(format); return *this; }
    FieldDef &setTitle(QString t) { title = std::move(t); return *this; }

    bool isStored() const { return kind == FieldKind::Stored; }
    bool isAggregate() const { return kind == FieldKind::Aggregate; }
    QString displayTitle() const { return title.isEmpty() ? name : title; }

private:
    static FieldDef make(QString name, FieldType type, int length = 0)
    {
        FieldDef f;
        f.name = std::move(name);
        f.type = type;
        f.length = length;
        return f;
    }
};

} // namespace tamarack::data
