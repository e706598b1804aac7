#pragma once

#include <QString>
#include <QVector>
#include <optional>

namespace tamarack { class MessageSink; }
namespace tamarack::db { class Connection; }

namespace tamarack::data {

// A master whose user-typed codes can be renumbered. Other tables refer to a
// master by its key, so the code column of the master itself is all that changes.
struct CodeMaster {
    QString table;
    QString keyColumn;
    QString codeColumn;
};

// The masters the renumbering serves; table and column names in its SQL come
// from this list only.
const QVector<CodeMaster> &codeMasters();
std::optional<CodeMaster> codeMaster(const QString &table);

constexpr int kMinCodeDigits = 1;
constexpr int kMaxCodeDigits = 14;

// "1" → "001" for 3 digits: the number zero-padded on the left to at least
// `digits` digits; longer numbers keep all their digits ("0300" → "300" for 2).
// `code` must be all digits.
QString paddedCode(const QString &code, int digits);

// Rewrites every code of one master to `digits` digits, in one transaction on
// the business connection, and returns whether the codes changed. The calling
// list then reloads itself and the master's lookup copy.
//
// Refused with a warning when `digits` is outside 1..14 ("桁数が不正です。") or when
// any code is not all digits ("コードNoが数字のみでないため、桁数変更することができません。"),
// before anything changes. Refused silently while the connection has a transaction
// open. When an update fails (a code too long for its column) or two codes would
// become equal, everything is rolled back with the error
// "登録エラーが発生しました。\r\n桁数変更後のコードNoが重複している可能性があります。".
//
// `table` with its key and code column must be one of codeMasters() (anything else
// is a programming error: std::invalid_argument).
bool renumberCodes(db::Connection &connection, const QString &table, const QString &keyColumn,
                   const QString &codeColumn, int digits, MessageSink &messages);
bool renumberCodes(db::Connection &connection, const QString &table, int digits, MessageSink &messages);

} // namespace tamarack::data
