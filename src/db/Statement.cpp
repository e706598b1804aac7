/*
 * Wraps one prepared Firebird statement: named parameters become positional ones, bound Values are
 * packed into an input message whose layout follows the bound types, and output messages are
 * decoded back into Values. Every call picks a transaction through Impl::transaction(): the
 * connection's active one, the connection's read-only one, or a short one of its own.
 * Constructing, execute(), and open() followed by fetch() and closeCursor() each start that own
 * transaction when needed and end it. The input layout is rebuilt only when the bound values stop
 * fitting it, and blob columns and parameters are streamed in 32 KiB segments.
 */
#include "db/Statement.h"

#include "db/Connection.h"
#include "db/FbApi.h"
#include "db/NamedParameters.h"
#include "db/Transaction.h"
#include "db/WireText.h"

#include <QDateTime>
#include <QHash>
#include <cstring>

namespace tamarack::db {

using namespace Firebird;

namespace {

// Character set id compared against a column's; when it matches, text columns are returned as raw
// QByteArray instead of being decoded.
constexpr unsigned CharsetOctets = 1;
// Largest blob segment written or read in one call; 70000 bytes go out as 32768, 32768 and 4464.
constexpr unsigned MaxSegment = 32 * 1024;

// Returned by reference from value() for an index out of range, so callers always get a null Value
// to read.
Value nullValue;

// The index of T among a Value's alternatives, for switching on a layout's kinds.
template<class T, std::size_t I = 0>
constexpr int alternativeIndex()
{
    if constexpr (std::is_same_v<std::variant_alternative_t<I, Value::Storage>, T>)
        return int(I);
    else
        return alternativeIndex<T, I + 1>();
}
// Constant, so it can be used as a case label when switching on inKinds.
template<class T>
constexpr int kind = alternativeIndex<T>();

// Firebird time fractions are ten-thousandths of a second, so dividing by 10 gives milliseconds:
// 12345 becomes 1234 ms, and the last digit is dropped.
QDateTime decodeTimestamp(const ISC_TIMESTAMP &ts)
{
    unsigned y, m, d, hh, mm, ss, frac;
    fb::util()->decodeDate(ts.timestamp_date, &y, &m, &d);
    fb::util()->decodeTime(ts.timestamp_time, &hh, &mm, &ss, &frac);
    return QDateTime(QDate(int(y), int(m), int(d)), QTime(int(hh), int(mm), int(ss), int(frac / 10)), Qt::UTC);
}

QTime decodeTime(ISC_TIME t)
{
    unsigned hh, mm, ss, frac;
    fb::util()->decodeTime(t, &hh, &mm, &ss, &frac);
    return QTime(int(hh), int(mm), int(ss), int(frac / 10));
}

// Inverse of decodeTime: milliseconds times 10 are ten-thousandths, so 250 ms is encoded as 2500.
ISC_TIME encodeTime(QTime t)
{
    return fb::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                  unsigned(t.msec()) * 10);
}

ISC_TIMESTAMP encodeTimestamp(const QDateTime &dt)
{
    ISC_TIMESTAMP ts;
    const QDate d = dt.date();
    ts.timestamp_date = fb::util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
    ts.timestamp_time = encodeTime(dt.time());
    return ts;
}

// Scaled integer from the wire → Value: scale 0 is an integer, a negative scale a Decimal4.
Value scaledInteger(std::int64_t v, int scale)
{
    if (scale == 0)
        return Value(v);
    // Scales -1 to -4 are shifted to four fraction digits exactly. For scale -2 the loop runs for
    // i = -2 and -3, giving factor 100, so 1234 (12.34) becomes raw 123400, the same units the
    // scale -4 input layout sends.
    if (scale >= -4) {
        std::int64_t factor = 1;
        for (int i = scale; i > -4; --i)
            factor *= 10;
        return Value(Decimal4::fromRaw(v * factor));
    }
    // Scales below -4 cannot be shifted exactly, so they go through a double: 1234567 at scale -6
    // becomes 1.234567 before Decimal4::fromDouble.
    double x = double(v);
    for (int i = scale; i < 0; ++i)
        x /= 10.0;
    return Value(Decimal4::fromDouble(x));
}

} // namespace

// Per-statement state shared by every Statement method: the prepared handle, the input layout with
// its buffers, the output buffer and decoded row, the open cursor and the transaction that the
// statement owns.
struct Statement::Impl {
    Connection &connection;
    QString sql;
    // Upper-cased parameter names by position, from translateNamedParameters; bind(name) searches
    // this list.
    QStringList names;
    IStatement *stmt = nullptr;
    // Statement type reported by the engine; isSelect() and affectedRows() compare it with the
    // isc_info_sql_stmt constants.
    unsigned type = 0;

    // Input
    std::vector<Value> params;
    IMessageMetadata *inMeta = nullptr;  // built for the parameter types bound so far
    std::vector<int> inKinds;            // Value storage index a parameter's layout holds, -1 declared
    std::vector<unsigned> inWidths;      // bytes a text parameter's layout holds
    // Byte positions of each parameter's data and its null flag inside inBuffer, read from inMeta.
    std::vector<unsigned> inOffsets, inNullOffsets;
    std::vector<unsigned char> inBuffer;
    std::vector<QByteArray> inText; // text parameters in the connection's bytes

    // Output
    IMessageMetadata *outMeta = nullptr;
    std::vector<unsigned char> outBuffer;
    QStringList columnNames;
    QHash<QString, int> columnAt; // the first column of each name
    std::vector<Value> row;

    IResultSet *cursor = nullptr;
    ITransaction *ownTransaction = nullptr; // when the connection has no active one
    bool readOnlyWhenAlone = false;         // then the connection's read-only one instead

    explicit Impl(Connection &c) : connection(c) {}

    // Priority order: a caller's active Transaction, then the connection's read-only transaction
    // if requested, then a transaction owned here. Only the last one is kept in ownTransaction,
    // started lazily and reused until endOwnTransaction.
    ITransaction *transaction()
    {
        if (Transaction *t = connection.activeTransaction())
            return t->handle();
        if (readOnlyWhenAlone)
            return connection.readOnlyTransaction();
        if (!ownTransaction)
            ownTransaction = Transaction::startDetached(connection);
        return ownTransaction;
    }

    void endOwnTransaction(bool commit) { fb::endTransaction(ownTransaction, commit); }

    // Runs inside a transaction because prepare needs one, using dialect 3 and prefetching
    // metadata. Sets params to the declared parameter count and sizes outBuffer and row from the
    // output metadata. A column's name is its alias when it has one, otherwise its field name.
    void prepare()
    {
        fb::Status status;
        const QByteArray bytes = toConnectionBytes(sql);
        ITransaction *tra = transaction();
        stmt = connection.attachment()->prepare(&status, tra, 0, bytes.constData(), 3,
                                                IStatement::PREPARE_PREFETCH_METADATA);
        type = stmt->getType(&status);
        fb::Ref<IMessageMetadata> declared(stmt->getInputMetadata(&status));
        params.assign(declared->getCount(&status), Value());
        outMeta = stmt->getOutputMetadata(&status);
        const unsigned outCount = outMeta->getCount(&status);
        outBuffer.assign(outMeta->getMessageLength(&status), 0);
        for (unsigned i = 0; i < outCount; ++i) {
            const char *alias = outMeta->getAlias(&status, i);
            columnNames << fromConnectionBytes(alias && *alias ? alias : outMeta->getField(&status, i));
            if (!columnAt.contains(columnNames.back()))
                columnAt.insert(columnNames.back(), int(i)); // a repeated name finds its first column
        }
        row.assign(outCount, Value());
    }

    // Parameter types follow the bound values; the server converts to the column's type.
    // The layout is built once and kept while the values fit it: a null fits any type, text
    // fits while its bytes fit the width (the declared column's, so a text column never needs
    // another layout). Kind -1 is the declared type, used for a null before any value came.
    static int kindOf(const Value &v)
    {
        return int(v.storage().index());
    }

    // False when no layout exists yet, when a non-null value's kind differs from its slot, or when
    // converted text is longer than the width. With a width of 20 bytes, a 25-byte string forces a
    // rebuild, and buildLayout then uses width 25.
    bool layoutFits() const
    {
        if (!inMeta)
            return false;
        for (size_t i = 0; i < params.size(); ++i) {
            if (params[i].isNull())
                continue;
            if (kindOf(params[i]) != inKinds[i])
                return false;
            if (std::holds_alternative<QString>(params[i].storage()) && unsigned(inText[i].size()) > inWidths[i])
                return false;
        }
        return true;
    }

    // Starts from the declared metadata and overrides each parameter's type with the kind it
    // holds. Clearing bit 0 strips the nullable flag, and adding 1 sets it again, so every
    // parameter accepts a null. inKinds keeps earlier kinds when it is resized, so a parameter
    // that is null now keeps the kind of its last value.
    void buildLayout()
    {
        fb::Status status;
        if (inMeta) {
            inMeta->release();
            inMeta = nullptr;
        }
        fb::Ref<IMessageMetadata> declared(stmt->getInputMetadata(&status));
        fb::Ref<IMetadataBuilder> builder(declared->getBuilder(&status));
        inKinds.resize(params.size(), -1);
        inWidths.resize(params.size(), 0);
        for (unsigned i = 0; i < params.size(); ++i) {
            if (!params[i].isNull())
                inKinds[i] = kindOf(params[i]);
            const unsigned declaredType = declared->getType(&status, i) & ~1u;
            switch (inKinds[i]) {
            case -1:
                builder->setType(&status, i, declaredType + 1); // the declared type, made nullable
                break;
            case kind<QString>: {
                // A text column's declared width in the connection's bytes holds any value it accepts.
                const bool declaredText = declaredType == SQL_VARYING || declaredType == SQL_TEXT;
                // A non-text column bound to text gets a width of 0 here, so the text's own length
                // decides. "42" for an integer column gives width 2, and the 1 is a floor so an
                // empty string still gets a 1-byte field.
                unsigned width = declaredText ? declared->getLength(&status, i) : 0;
                width = std::max({width, unsigned(inText[i].size()), 1u});
                inWidths[i] = width;
                builder->setType(&status, i, SQL_VARYING + 1);
                builder->setCharSet(&status, i, ConnectionCharsetId);
                builder->setLength(&status, i, width);
                break;
            }
            case kind<std::int64_t>:
                builder->setType(&status, i, SQL_INT64 + 1);
                builder->setLength(&status, i, sizeof(std::int64_t));
                builder->setScale(&status, i, 0);
                break;
            case kind<Decimal4>:
                builder->setType(&status, i, SQL_INT64 + 1);
                builder->setLength(&status, i, sizeof(std::int64_t));
                builder->setScale(&status, i, -4);
                break;
            case kind<QDateTime>:
                builder->setType(&status, i, SQL_TIMESTAMP + 1);
                builder->setLength(&status, i, sizeof(ISC_TIMESTAMP));
                break;
            case kind<QTime>:
                builder->setType(&status, i, SQL_TYPE_TIME + 1);
                builder->setLength(&status, i, sizeof(ISC_TIME));
                break;
            case kind<QByteArray>:
                builder->setType(&status, i, SQL_BLOB + 1);
                builder->setSubType(&status, i, 0);
                builder->setLength(&status, i, sizeof(ISC_QUAD));
                break;
            }
        }
        // Offsets and message length come from the built metadata, since types and widths differ
        // from the declared ones; inBuffer is zeroed to the new size.
        inMeta = builder->getMetadata(&status);
        inOffsets.resize(params.size());
        inNullOffsets.resize(params.size());
        for (unsigned i = 0; i < params.size(); ++i) {
            inOffsets[i] = inMeta->getOffset(&status, i);
            inNullOffsets[i] = inMeta->getNullOffset(&status, i);
        }
        inBuffer.assign(inMeta->getMessageLength(&status), 0);
    }

    // Text is converted to connection bytes before layoutFits, because widths are checked in those
    // bytes, not in characters.
    void buildInput(ITransaction *tra)
    {
        fb::Status status;
        inText.resize(params.size());
        for (size_t i = 0; i < params.size(); ++i) {
            if (const auto *text = std::get_if<QString>(&params[i].storage()))
                inText[i] = toConnectionBytes(*text);
        }
        if (!layoutFits())
            buildLayout();

        for (unsigned i = 0; i < params.size(); ++i) {
            unsigned char *field = inBuffer.data() + inOffsets[i];
            // The null flag is -1 for null and 0 otherwise; a null value writes no data bytes
            // after it.
            auto *nullFlag = reinterpret_cast<short *>(inBuffer.data() + inNullOffsets[i]);
            const auto &s = params[i].storage();
            *nullFlag = params[i].isNull() ? -1 : 0;
            if (std::holds_alternative<QString>(s)) {
                const QByteArray &bytes = inText[i];
                // VARYING data is a 2-byte length followed by the bytes, and layoutFits has
                // ensured they fit in the width.
                const auto len = static_cast<unsigned short>(bytes.size());
                std::memcpy(field, &len, sizeof len);
                std::memcpy(field + sizeof len, bytes.constData(), size_t(bytes.size()));
            } else if (const auto *i64 = std::get_if<std::int64_t>(&s)) {
                std::memcpy(field, i64, sizeof *i64);
            } else if (const auto *dec = std::get_if<Decimal4>(&s)) {
                const std::int64_t raw = dec->raw();
                std::memcpy(field, &raw, sizeof raw);
            } else if (const auto *dt = std::get_if<QDateTime>(&s)) {
                const ISC_TIMESTAMP ts = encodeTimestamp(*dt);
                std::memcpy(field, &ts, sizeof ts);
            } else if (const auto *tm = std::get_if<QTime>(&s)) {
                const ISC_TIME t = encodeTime(*tm);
                std::memcpy(field, &t, sizeof t);
            } else if (const auto *bytes = std::get_if<QByteArray>(&s)) {
                ISC_QUAD id;
                // Each byte-array parameter becomes a new blob in the same transaction as the
                // execution, and only its id goes into the message.
                fb::Ref<IBlob> blob(connection.attachment()->createBlob(&status, tra, &id, 0, nullptr));
                for (qsizetype pos = 0; pos < bytes->size(); pos += MaxSegment) {
                    const auto chunk = unsigned(std::min<qsizetype>(MaxSegment, bytes->size() - pos));
                    blob->putSegment(&status, chunk, bytes->constData() + pos);
                }
                blob->close(&status);
                // Clearing the pointer stops the Ref from releasing the blob a second time.
                blob.p = nullptr; // close() released it
                std::memcpy(field, &id, sizeof id);
            }
        }
    }

    // Appends segments while getSegment reports a whole segment (OK) or a partial one that filled
    // buf (SEGMENT); any other result ends the loop.
    QByteArray readBlob(ITransaction *tra, ISC_QUAD id)
    {
        fb::Status status;
        QByteArray out;
        fb::Ref<IBlob> blob(connection.attachment()->openBlob(&status, tra, &id, 0, nullptr));
        char buf[MaxSegment];
        for (;;) {
            unsigned got = 0;
            const int rc = blob->getSegment(&status, sizeof buf, buf, &got);
            if (rc == IStatus::RESULT_OK || rc == IStatus::RESULT_SEGMENT)
                out.append(buf, qsizetype(got));
            else
                break;
        }
        blob->close(&status);
        blob.p = nullptr;
        return out;
    }

    // Reads each column through the offsets in outMeta; the null flag is checked first, so a null
    // column becomes a null Value whatever its type. tra is the transaction the row came from and
    // is used to open blob columns.
    void decodeRow(ITransaction *tra)
    {
        fb::Status status;
        const unsigned count = unsigned(row.size());
        for (unsigned i = 0; i < count; ++i) {
            const unsigned char *field = outBuffer.data() + outMeta->getOffset(&status, i);
            const short isNull = *reinterpret_cast<const short *>(outBuffer.data() + outMeta->getNullOffset(&status, i));
            if (isNull) {
                row[i] = Value();
                continue;
            }
            const unsigned t = outMeta->getType(&status, i) & ~1u;
            const int scale = outMeta->getScale(&status, i);
            switch (t) {
            case SQL_VARYING: {
                unsigned short len;
                std::memcpy(&len, field, sizeof len);
                const char *data = reinterpret_cast<const char *>(field + sizeof len);
                if (outMeta->getCharSet(&status, i) == CharsetOctets)
                    row[i] = Value(QByteArray(data, len));
                else
                    row[i] = Value(fromConnectionBytes(QByteArrayView(data, len)));
                break;
            }
            // Fixed-width CHAR data is padded with spaces to its byte length; the padding is
            // trimmed for text but kept for octets.
            case SQL_TEXT: {
                const unsigned len = outMeta->getLength(&status, i);
                const char *data = reinterpret_cast<const char *>(field);
                if (outMeta->getCharSet(&status, i) == CharsetOctets) {
                    row[i] = Value(QByteArray(data, qsizetype(len)));
                } else {
                    QByteArrayView bytes(data, qsizetype(len));
                    while (bytes.endsWith(' '))
                        bytes.chop(1);
                    row[i] = Value(fromConnectionBytes(bytes));
                }
                break;
            }
            case SQL_SHORT: {
                std::int16_t v;
                std::memcpy(&v, field, sizeof v);
                row[i] = scaledInteger(v, scale);
                break;
            }
            case SQL_LONG: {
                std::int32_t v;
                std::memcpy(&v, field, sizeof v);
                row[i] = scaledInteger(v, scale);
                break;
            }
            case SQL_INT64: {
                std::int64_t v;
                std::memcpy(&v, field, sizeof v);
                row[i] = scaledInteger(v, scale);
                break;
            }
            case SQL_DOUBLE: {
                double v;
                std::memcpy(&v, field, sizeof v);
                // FLOAT and DOUBLE columns, like scaled integers, come back as Decimal4 rather
                // than as a floating type.
                row[i] = Value(Decimal4::fromDouble(v));
                break;
            }
            case SQL_FLOAT: {
                float v;
                std::memcpy(&v, field, sizeof v);
                row[i] = Value(Decimal4::fromDouble(double(v)));
                break;
            }
            // Booleans become integers 1 or 0.
            case SQL_BOOLEAN:
                row[i] = Value(std::int64_t(*field ? 1 : 0));
                break;
            case SQL_TIMESTAMP: {
                ISC_TIMESTAMP ts;
                std::memcpy(&ts, field, sizeof ts);
                row[i] = Value(decodeTimestamp(ts));
                break;
            }
            case SQL_TYPE_DATE: {
                ISC_DATE d;
                std::memcpy(&d, field, sizeof d);
                unsigned y, m, dd;
                fb::util()->decodeDate(d, &y, &m, &dd);
                row[i] = Value(QDate(int(y), int(m), int(dd)));
                break;
            }
            case SQL_TYPE_TIME: {
                ISC_TIME tm;
                std::memcpy(&tm, field, sizeof tm);
                row[i] = Value(decodeTime(tm));
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id;
                std::memcpy(&id, field, sizeof id);
                const QByteArray bytes = readBlob(tra, id);
                // Blob subtype 1 is decoded as connection text; any other subtype stays as raw
                // bytes.
                if (outMeta->getSubType(&status, i) == 1)
                    row[i] = Value(fromConnectionBytes(bytes));
                else
                    row[i] = Value(bytes);
                break;
            }
            // Any other column type stops the row with a DbError, so execute() and fetch() roll
            // back their own transaction.
            default:
                throw DbError(ErrorCategory::Other, QStringLiteral("unsupported column type %1").arg(t));
            }
        }
    }

    // close() releases the cursor on success, and on failure it is released explicitly. Either way
    // the pointer is cleared so later calls see no cursor.
    void closeCursorNoThrow()
    {
        if (!cursor)
            return;
        fb::Status status;
        try {
            cursor->close(&status);
        } catch (const FbException &) {
            cursor->release();
        }
        cursor = nullptr;
    }
};

// Preparation may start an own transaction; when the connection has no active one, it is committed
// right away, so the statement holds no transaction between calls. A failure rolls it back, and
// the FbException is rethrown as a DbError.
Statement::Statement(Connection &connection, const QString &sql)
    : d(std::make_unique<Impl>(connection))
{
    NamedParameters np = translateNamedParameters(sql);
    d->sql = np.sql;
    d->names = np.names;
    try {
        d->prepare();
        if (!connection.inTransaction())
            d->endOwnTransaction(true);
    } catch (const FbException &e) {
        d->endOwnTransaction(false);
        throw fb::toDbError(e);
    }
}

// The cursor is closed before its transaction ends, and the statement is freed last. Errors are
// swallowed because a destructor must not throw. free() on success, or release() on failure, gives
// up the statement handle.
Statement::~Statement()
{
    d->closeCursorNoThrow();
    try {
        d->endOwnTransaction(true);
    } catch (const DbError &) {
    }
    if (d->inMeta)
        d->inMeta->release();
    if (d->outMeta)
        d->outMeta->release();
    if (d->stmt) {
        fb::Status status;
        try {
            d->stmt->free(&status);
        } catch (const FbException &) {
            d->stmt->release();
        }
    }
}

int Statement::parameterCount() const
{
    return int(d->params.size());
}

void Statement::bind(int index, const Value &value)
{
    if (index < 0 || index >= int(d->params.size()))
        throw DbError(ErrorCategory::Other, QStringLiteral("parameter %1 out of range").arg(index));
    d->params[size_t(index)] = value;
}

// The name is upper-cased and every position with that name is set, so ":id" used twice binds
// both.
void Statement::bind(const QString &name, const Value &value)
{
    const QString upper = name.toUpper();
    bool found = false;
    for (int i = 0; i < d->names.size(); ++i) {
        if (d->names[i] == upper) {
            d->params[size_t(i)] = value;
            found = true;
        }
    }
    if (!found)
        throw DbError(ErrorCategory::Other, QStringLiteral("unknown parameter :%1").arg(name));
}

// Nulls fit any layout, so clearing never forces a new input layout.
void Statement::clearBindings()
{
    for (Value &v : d->params)
        v = Value();
}

bool Statement::isSelect() const
{
    return d->type == isc_info_sql_stmt_select || d->type == isc_info_sql_stmt_select_for_upd;
}

// own is decided before transaction() runs. The connection's read-only transaction is therefore
// never ended here, and only a transaction started by this call is committed or rolled back.
// Output is decoded only when the statement has output columns, such as EXECUTE PROCEDURE results,
// and value() then reads them.
void Statement::execute()
{
    d->closeCursorNoThrow();
    fb::Status status;
    const bool own = !d->connection.inTransaction() && !d->readOnlyWhenAlone;
    try {
        ITransaction *tra = d->transaction();
        d->buildInput(tra);
        d->stmt->execute(&status, tra, d->inMeta, d->inBuffer.data(), d->outMeta,
                         d->row.empty() ? nullptr : d->outBuffer.data());
        if (!d->row.empty())
            d->decodeRow(tra);
        if (own)
            d->endOwnTransaction(true);
    } catch (const FbException &e) {
        if (own)
            d->endOwnTransaction(false);
        throw fb::toDbError(e);
    } catch (...) {
        if (own)
            d->endOwnTransaction(false);
        throw;
    }
}

// Returns 0 for statement types other than INSERT, UPDATE and DELETE without asking the engine.
std::int64_t Statement::affectedRows() const
{
    if (d->type != isc_info_sql_stmt_insert && d->type != isc_info_sql_stmt_update && d->type != isc_info_sql_stmt_delete)
        return 0;
    fb::Status status;
    try {
        return std::int64_t(d->stmt->getAffectedRecords(&status));
    } catch (const FbException &e) {
        throw fb::toDbError(e);
    }
}

void Statement::useReadOnlyTransactionWhenAlone()
{
    d->readOnlyWhenAlone = true;
}

// An own transaction stays open after the cursor opens, because fetch() reads rows and blobs
// through it; closeCursor(), or fetch() reaching the end, commits it. A failure to open rolls it
// back.
void Statement::open()
{
    d->closeCursorNoThrow();
    fb::Status status;
    try {
        ITransaction *tra = d->transaction();
        d->buildInput(tra);
        d->cursor = d->stmt->openCursor(&status, tra, d->inMeta, d->inBuffer.data(), d->outMeta, 0);
    } catch (const FbException &e) {
        d->endOwnTransaction(false);
        throw fb::toDbError(e);
    } catch (...) {
        d->endOwnTransaction(false);
        throw;
    }
}

bool Statement::fetch()
{
    if (!d->cursor)
        return false;
    fb::Status status;
    try {
        // Picks the same transaction the rows come from, so blob columns in the row can be opened.
        ITransaction *tra = d->connection.inTransaction() ? d->connection.activeTransaction()->handle()
                                                          : d->ownTransaction;
        if (d->cursor->fetchNext(&status, d->outBuffer.data()) == IStatus::RESULT_OK) {
            d->decodeRow(tra);
            return true;
        }
    } catch (const FbException &e) {
        d->closeCursorNoThrow();
        d->endOwnTransaction(false);
        throw fb::toDbError(e);
    }
    // Past the last row the cursor is closed and the own transaction committed, so a loop that
    // runs fetch() to false needs no closeCursor().
    closeCursor();
    return false;
}

void Statement::closeCursor()
{
    d->closeCursorNoThrow();
    d->endOwnTransaction(true);
}

int Statement::columnCount() const
{
    return int(d->row.size());
}

QString Statement::columnName(int index) const
{
    return d->columnNames.value(index);
}

// Length is set only for text columns, and an unrecognised type leaves the default Text.
ColumnInfo Statement::columnInfo(int index) const
{
    fb::Status status;
    ColumnInfo info;
    info.name = columnName(index);
    const auto i = unsigned(index);
    const unsigned t = d->outMeta->getType(&status, i) & ~1u;
    const int scale = d->outMeta->getScale(&status, i);
    info.nullable = d->outMeta->isNullable(&status, i);
    switch (t) {
    case SQL_VARYING:
    case SQL_TEXT: {
        // Lengths are bytes, as the engine checks them (a VARCHAR(5) holds ten).
        const unsigned bytes = d->outMeta->getLength(&status, i);
        const bool octets = d->outMeta->getCharSet(&status, i) == CharsetOctets;
        info.type = octets ? ColumnType::Blob : ColumnType::Text;
        info.length = int(bytes);
        break;
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        info.type = scale == 0 ? ColumnType::Integer : ColumnType::Decimal;
        break;
    case SQL_DOUBLE:
    case SQL_FLOAT:
        info.type = ColumnType::Decimal;
        break;
    case SQL_BOOLEAN:
        info.type = ColumnType::Boolean;
        break;
    case SQL_TIMESTAMP:
        info.type = ColumnType::Timestamp;
        break;
    case SQL_TYPE_DATE:
        info.type = ColumnType::Date;
        break;
    case SQL_TYPE_TIME:
        info.type = ColumnType::Time;
        break;
    case SQL_BLOB:
        info.type = d->outMeta->getSubType(&status, i) == 1 ? ColumnType::TextBlob : ColumnType::Blob;
        break;
    default:
        break;
    }
    return info;
}

int Statement::columnIndex(const QString &name) const
{
    // Names are asked for in capitals nearly always: then no upper-cased copy is made.
    if (const auto it = d->columnAt.constFind(name); it != d->columnAt.constEnd())
        return it.value();
    return d->columnAt.value(name.toUpper(), -1);
}

// Also catches the -1 that columnIndex returns for an unknown name, so value(name) gives a null
// Value for it.
const Value &Statement::value(int index) const
{
    if (index < 0 || index >= int(d->row.size()))
        return nullValue;
    return d->row[size_t(index)];
}

const Value &Statement::value(const QString &name) const
{
    return value(columnIndex(name));
}

const std::vector<Value> &Statement::row() const
{
    return d->row;
}

// The Statement is destroyed on return, which commits its own transaction if one is still open.
void exec(Connection &connection, const QString &sql, const std::vector<std::pair<QString, Value>> &params)
{
    Statement st(connection, sql);
    for (const auto &[name, value] : params)
        st.bind(name, value);
    st.execute();
}

// sql is used only when slot is empty; later calls return the kept statement even when they pass a
// different sql.
Statement &prepareOnce(Connection &connection, std::unique_ptr<Statement> &slot, const QString &sql)
{
    if (!slot)
        slot = std::make_unique<Statement>(connection, sql);
    return *slot;
}

// Only the first row is read, and closeCursor then commits any own transaction. A null Value
// stands for both no row and a null first column.
Value scalar(Connection &connection, const QString &sql, const std::vector<std::pair<QString, Value>> &params)
{
    Statement st(connection, sql);
    for (const auto &[name, value] : params)
        st.bind(name, value);
    st.open();
    Value v = st.fetch() ? st.value(0) : Value();
    st.closeCursor();
    return v;
}

} // namespace tamarack::db
