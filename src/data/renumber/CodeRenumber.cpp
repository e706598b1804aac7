/*
 * Renumbers the user-typed codes of one master table to a given digit count by padding each
 * all-digit code with zeros. Table and column names always come from the fixed codeMasters list,
 * which is why they can be spliced into the SQL text. renumberCodes checks the digit range and the
 * codes outside any transaction. It then reads every key and code, checks them again, updates only
 * the changed codes and tests for duplicates before committing. Each refusal is reported through
 * MessageSink and returns false.
 */
#include "CodeRenumber.h"

#include "data/MessageSink.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace tamarack::data {

namespace {

QString invalidDigitsMessage() { return QStringLiteral("桁数が不正です。"); }
QString notNumericMessage() { return QStringLiteral("コードNoが数字のみでないため、桁数変更することができません。"); }
QString failedMessage()
{
    return QStringLiteral("登録エラーが発生しました。\r\n桁数変更後のコードNoが重複している可能性があります。");
}

// An empty code counts as not all digits, so it stops the renumbering inside the transaction.
bool allDigits(const QString &code)
{
    if (code.isEmpty())
        return false;
    for (const QChar c : code)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The key and code columns are accepted only when they equal the listed ones for that table, so
// caller-supplied names never reach the SQL unchecked.
CodeMaster requireMaster(const QString &table, const QString &keyColumn, const QString &codeColumn)
{
    const std::optional<CodeMaster> m = codeMaster(table);
    if (!m || m->keyColumn != keyColumn || m->codeColumn != codeColumn)
        throw std::invalid_argument("renumberCodes: not a master with a code: " + table.toStdString());
    return *m;
}

// Checked before the transaction so that a refusal costs nothing; "1.5", " 7"
// or "-1" would pass a numeric cast but are not codes we can pad.
bool hasNonDigitCode(db::Connection &c, const CodeMaster &m)
{
    const Value count = db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 NOT SIMILAR TO '[0-9]+'")
                                          .arg(m.table, m.codeColumn));
    return count.toInt() > 0;
}

// A unique index would refuse equal codes on the update itself; our tables have
// none, so the result is checked inside the transaction before it commits.
bool hasDuplicateCodes(db::Connection &c, const CodeMaster &m)
{
    const Value count = db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM (SELECT %1 FROM %2 GROUP BY %1 HAVING COUNT(*) > 1) D")
                                          .arg(m.codeColumn, m.table));
    return count.toInt() > 0;
}

} // namespace

const QVector<CodeMaster> &codeMasters()
{
    static const QVector<CodeMaster> masters = {
        {QStringLiteral("T_SYAIN"), QStringLiteral("SYAIN_ID"), QStringLiteral("SYAIN_CD")},
        {QStringLiteral("T_GENBA"), QStringLiteral("GENBA_ID"), QStringLiteral("GENBA_CD")},
        {QStringLiteral("T_CUSTMOR"), QStringLiteral("CUST_ID"), QStringLiteral("CUST_CD")},
        {QStringLiteral("T_BUZAI"), QStringLiteral("BUZAI_ID"), QStringLiteral("BUZAI_CD")},
        {QStringLiteral("T_SHIKAKU"), QStringLiteral("SHIKAKU_ID"), QStringLiteral("SHIKAKU_CD")},
        {QStringLiteral("T_KOJO"), QStringLiteral("KOJO_ID"), QStringLiteral("KOJO_CD")},
        {QStringLiteral("T_TEATE"), QStringLiteral("TEATE_ID"), QStringLiteral("TEATE_CD")},
        {QStringLiteral("T_K_KUBUN"), QStringLiteral("K_KUBUN_ID"), QStringLiteral("K_KUBUN_CD")},
        {QStringLiteral("T_S_KUBUN"), QStringLiteral("S_KUBUN_ID"), QStringLiteral("S_KUBUN_CD")},
    };
    return masters;
}

std::optional<CodeMaster> codeMaster(const QString &table)
{
    for (const CodeMaster &m : codeMasters())
        if (m.table == table)
            return m;
    return std::nullopt;
}

QString paddedCode(const QString &code, int digits)
{
    qsizetype start = 0;
    // Stops one short of the end, so an all-zero code keeps one zero: "000" with 4 digits gives
    // "0000". "0300" with 2 digits gives "300", since rightJustified does not truncate.
    while (start < code.size() - 1 && code[start] == u'0')
        ++start;
    return code.mid(start).rightJustified(digits, u'0');
}

bool renumberCodes(db::Connection &connection, const QString &table, int digits, MessageSink &messages)
{
    const std::optional<CodeMaster> m = codeMaster(table);
    if (!m)
        throw std::invalid_argument("renumberCodes: not a master with a code: " + table.toStdString());
    return renumberCodes(connection, m->table, m->keyColumn, m->codeColumn, digits, messages);
}

bool renumberCodes(db::Connection &connection, const QString &table, const QString &keyColumn,
                   const QString &codeColumn, int digits, MessageSink &messages)
{
    const CodeMaster m = requireMaster(table, keyColumn, codeColumn);
    if (digits < kMinCodeDigits || digits > kMaxCodeDigits) {
        messages.warning(invalidDigitsMessage());
        return false;
    }
    try {
        if (hasNonDigitCode(connection, m)) {
            messages.warning(notNumericMessage());
            return false;
        }
    } catch (const db::DbError &) {
        messages.warning(notNumericMessage());
        return false;
    }
    // The renumbering needs a transaction of its own to roll back; rather than join one already
    // open, it returns without a message.
    if (connection.inTransaction())
        return false;

    try {
        db::Transaction tr(connection);
        // All rows are read into memory first. The read statement closes with its scope before any
        // update runs on the same connection.
        std::vector<std::pair<QString, QString>> rows; // key, code
        {
            db::Statement read(connection, QStringLiteral("SELECT %1, %2 FROM %3").arg(m.keyColumn, m.codeColumn, m.table));
            read.open();
            while (read.fetch())
                rows.emplace_back(read.value(0).toText(), read.value(1).toText());
        }
        for (const auto &[key, code] : rows) {
            if (!allDigits(code)) { // changed by another desk since the check
                messages.warning(notNumericMessage());
                return false; // rolled back on unwinding
            }
        }

        db::Statement update(connection, QStringLiteral("UPDATE %1 SET %2 = :CODE WHERE %3 = :ID")
                                             .arg(m.table, m.codeColumn, m.keyColumn));
        for (const auto &[key, code] : rows) {
            const QString renumbered = paddedCode(code, digits);
            // Unchanged codes are not written, so a run that pads nothing issues no updates.
            if (renumbered == code)
                continue;
            update.bind(QStringLiteral("CODE"), Value(renumbered));
            update.bind(QStringLiteral("ID"), Value(key));
            update.execute();
        }
        // Checked after all updates, inside the transaction, so a clash undoes every change: "1"
        // and "01" both become "01" for 2 digits.
        if (hasDuplicateCodes(connection, m)) {
            tr.rollback();
            messages.error(failedMessage());
            return false;
        }
        tr.commit();
    } catch (const db::DbError &) {
        messages.error(failedMessage());
        return false;
    }
    return true;
}

} // namespace tamarack::data
