#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>

namespace tamarack::db { class Connection; }

namespace tamarack {

// Key text of a drawn number: ten digits, zero-padded ("0000000123").
QString formatKey(std::int64_t number);
// Six-digit document number of invoices and pay statements; wider numbers keep all digits.
QString documentNumber(std::int64_t number);

// Steps the table's generator through its key procedure (e.g. "STR_GET_CUST_ID") and
// returns the new number; never undone by a rollback, so numbers never repeat. Runs in the
// caller's transaction when there is one; commits nothing of its own.
std::int64_t drawKeyNumber(db::Connection &connection, const QString &procedure);
QString drawKey(db::Connection &connection, const QString &procedure);

// While one lives, the keys of the procedures it names are drawn on its connection from blocks:
// the generator behind the procedure is stepped by a whole block in one statement and the numbers
// handed out one by one. A month batch draws dozens of line keys per document, each a round trip
// through a server. Numbers left over at the end are skipped, as a rollback skips them; keys whose
// numbers people read (invoice and statement numbers) are not to be named.
class KeyBlocks {
public:
    KeyBlocks(db::Connection &connection, const QStringList &procedures, int blockSize = 64);
    ~KeyBlocks();
    KeyBlocks(const KeyBlocks &) = delete;
    KeyBlocks &operator=(const KeyBlocks &) = delete;

    // The next number of `procedure` when this scope draws it for `connection`.
    static std::optional<std::int64_t> next(db::Connection &connection, const QString &procedure);

private:
    struct Block {
        std::int64_t next = 0;
        std::int64_t last = -1;
    };
    db::Connection &m_connection;
    int m_blockSize;
    std::map<QString, Block> m_blocks;
    KeyBlocks *m_outer;
};

} // namespace tamarack
