#pragma once

#include <QString>
#include <cstdint>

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

} // namespace tamarack
