/*
 * Writes and checks this program's backup file: a 16-byte header, the engine's backup as payload,
 * a compact JSON manifest, and a 97-byte tail holding the JSON's length and SHA-256.
 * BackupFileWriter hashes the payload as it streams through. finish() then completes the manifest
 * and appends it with the tail. inspectBackupFile works through the same layout in reverse. It
 * checks the header, parses the tail, checks the JSON against its hash and the payload size
 * against the layout, and finally re-hashes the payload. The catalog readers supply the manifest's
 * counts and schema digest, and the last two functions turn counts into messages.
 */
#include "maintenance/BackupManifest.h"

#include "db/Connection.h"
#include "db/Statement.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace tamarack::maintenance {

namespace {

// A file that does not start with these bytes is reported as WithoutManifest, not as Damaged.
const QByteArray kHead = QByteArrayLiteral("TAMARACK-BACKUP\n");
// "\nTAMARACK-MANIFEST <length, 12 digits> <SHA-256 of the manifest, 64 hex>\n"
constexpr qint64 kTailSize = 1 + 17 + 1 + 12 + 1 + 64 + 1;

} // namespace

// Lists user tables: system flag 0 or null, and views excluded by their non-null view BLR. Names
// are trimmed of the fixed-width catalog column's padding and come sorted, so the order is stable.
QStringList userTableNames(db::Connection &c)
{
    QStringList out;
    db::Statement st(c, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL "
                                       "ORDER BY RDB$RELATION_NAME"));
    st.open();
    while (st.fetch())
        out << st.value(0).toText().trimmed();
    return out;
}

namespace {

// Doubles embedded quotes and wraps the name, so it is used as an exact identifier: A"B becomes
// "A""B".
QString quotedName(QString name)
{
    return u'"' + name.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The format is always written as 1, the only value fromJson accepts.
QJsonObject toJson(const BackupManifest &m)
{
    QJsonObject counts;
    for (auto it = m.rowCounts.cbegin(); it != m.rowCounts.cend(); ++it)
        counts.insert(it.key(), it.value());
    return QJsonObject{
        {QStringLiteral("format"), 1},
        {QStringLiteral("sha256"), m.sha256},
        {QStringLiteral("size"), m.size},
        {QStringLiteral("rowCounts"), counts},
        {QStringLiteral("schema"), m.schema},
        {QStringLiteral("program"), m.program},
        {QStringLiteral("created"), m.created},
        {QStringLiteral("database"), m.database},
    };
}

// Returns nothing for malformed JSON, a non-object, a format other than 1, or rowCounts that is
// not an object. Missing strings become empty.
std::optional<BackupManifest> fromJson(const QByteArray &bytes)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("format")).toInt() != 1 || !o.value(QStringLiteral("rowCounts")).isObject())
        return std::nullopt;
    BackupManifest m;
    m.sha256 = o.value(QStringLiteral("sha256")).toString();
    // A missing or non-integer size becomes -1, which never equals a computed payload size, so
    // inspection reports Damaged.
    m.size = o.value(QStringLiteral("size")).toInteger(-1);
    const QJsonObject counts = o.value(QStringLiteral("rowCounts")).toObject();
    for (auto it = counts.begin(); it != counts.end(); ++it)
        m.rowCounts.insert(it.key(), it.value().toInteger(-1));
    m.schema = o.value(QStringLiteral("schema")).toString();
    m.program = o.value(QStringLiteral("program")).toString();
    m.created = o.value(QStringLiteral("created")).toString();
    m.database = o.value(QStringLiteral("database")).toString();
    return m;
}

BackupInspection damaged(const QString &why)
{
    BackupInspection r;
    r.kind = BackupKind::Damaged;
    r.why = why;
    return r;
}

} // namespace

// Runs one COUNT(*) per user table, in name order, on the given connection.
TableCounts tableRowCounts(db::Connection &c)
{
    TableCounts out;
    for (const QString &table : userTableNames(c))
        out.insert(table, db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM %1").arg(quotedName(table))).toInt());
    return out;
}

// Hashes one "TABLE.COLUMN" line per column of user tables and views in sorted order, so catalog
// order does not matter. Only names count: a changed column type keeps the same digest.
QString schemaFingerprint(db::Connection &c)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    db::Statement st(c, QStringLiteral("SELECT RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME FROM RDB$RELATION_FIELDS RF "
                                       "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                                       "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 "
                                       "ORDER BY RF.RDB$RELATION_NAME, RF.RDB$FIELD_NAME"));
    st.open();
    while (st.fetch())
        hash.addData((st.value(0).toText().trimmed() + u'.' + st.value(1).toText().trimmed() + u'\n').toUtf8());
    // Keeps the first 16 hex digits, that is 64 bits of the SHA-256.
    return QString::fromLatin1(hash.result().toHex().left(16));
}

BackupFileWriter::BackupFileWriter(QFile &file)
    : m_file(file)
    , m_hash(QCryptographicHash::Sha256)
{
    // The header goes out at construction; if that write fails, m_ok stays false and every later
    // call reports failure.
    m_ok = m_file.write(kHead) == kHead.size();
}

bool BackupFileWriter::write(const char *data, qint64 size)
{
    // Hash and size track every byte offered, even after a failure. The file write is skipped once
    // m_ok is false.
    m_hash.addData(QByteArrayView(data, size));
    m_size += size;
    m_ok = m_ok && m_file.write(data, size) == size;
    return m_ok;
}

bool BackupFileWriter::finish(BackupManifest &manifest)
{
    manifest.sha256 = QString::fromLatin1(m_hash.result().toHex());
    manifest.size = m_size;
    const QByteArray json = QJsonDocument(toJson(manifest)).toJson(QJsonDocument::Compact);
    const QByteArray tail = QByteArrayLiteral("\nTAMARACK-MANIFEST ") + QByteArray::number(json.size()).rightJustified(12, '0')
        + ' ' + QCryptographicHash::hash(json, QCryptographicHash::Sha256).toHex() + '\n';
    // 1 newline + 17 marker characters + 1 space + 12 digits + 1 space + 64 hex + 1 newline = 97.
    // Zero-padding the length to 12 digits keeps the tail fixed whatever the JSON size.
    Q_ASSERT(tail.size() == kTailSize);
    // Stops at the first failed step. The flush hands buffered bytes to the system before the
    // caller syncs and closes.
    m_ok = m_ok && m_file.write(json) == json.size() && m_file.write(tail) == tail.size() && m_file.flush();
    return m_ok;
}

BackupInspection inspectBackupFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return damaged(QStringLiteral("%1 を読み込めません。").arg(path));
    // A file shorter than the header, or with other first bytes, counts in full as payload.
    if (file.read(kHead.size()) != kHead) {
        BackupInspection r;
        r.kind = BackupKind::WithoutManifest;
        r.payloadSize = file.size();
        return r;
    }
    const qint64 size = file.size();
    const QString cut = QStringLiteral("ファイルの終わりの検証情報がありません（途中で切れています）。");
    // At least 16 + 97 = 113 bytes are needed for header and tail.
    if (size < kHead.size() + kTailSize)
        return damaged(cut);
    file.seek(size - kTailSize);
    static const QRegularExpression tailPattern(QStringLiteral("^\\nTAMARACK-MANIFEST (\\d{12}) ([0-9a-f]{64})\\n$"));
    // Latin-1 maps each byte to one character, so the anchored pattern must cover exactly the 97
    // tail bytes.
    const auto tail = tailPattern.match(QString::fromLatin1(file.read(kTailSize)));
    if (!tail.hasMatch())
        return damaged(cut);
    const qint64 jsonSize = tail.captured(1).toLongLong();
    // Example: a 1,000,000-byte file with 300 bytes of JSON gives 1,000,000 − 16 − 97 − 300 =
    // 999,587 payload bytes. A negative result means the recorded length cannot fit.
    const qint64 payloadSize = size - kHead.size() - kTailSize - jsonSize;
    if (payloadSize < 0)
        return damaged(QStringLiteral("検証情報が壊れています。"));
    file.seek(kHead.size() + payloadSize);
    const QByteArray json = file.read(jsonSize);
    // The JSON is checked against its own hash before it is parsed, so any change to the manifest
    // is caught here.
    if (QCryptographicHash::hash(json, QCryptographicHash::Sha256).toHex() != tail.captured(2).toLatin1())
        return damaged(QStringLiteral("検証情報が壊れています。"));
    const auto manifest = fromJson(json);
    if (!manifest || manifest->size != payloadSize)
        return damaged(QStringLiteral("検証情報が壊れています。"));

    file.seek(kHead.size());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads in 1 MiB blocks, so memory stays fixed whatever the backup's size.
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 left = payloadSize; left > 0;) {
        const qint64 n = file.read(block.data(), std::min<qint64>(left, block.size()));
        // A read that stops before the payload ends is reported as unreadable.
        if (n <= 0)
            return damaged(QStringLiteral("%1 を読み込めません。").arg(path));
        hash.addData(QByteArrayView(block.constData(), n));
        left -= n;
    }
    if (QString::fromLatin1(hash.result().toHex()) != manifest->sha256)
        return damaged(QStringLiteral("バックアップの内容が作成時と一致しません（SHA-256 が違います）。"));
    BackupInspection r;
    r.kind = BackupKind::Proven;
    r.manifest = *manifest;
    r.payloadOffset = kHead.size();
    r.payloadSize = payloadSize;
    return r;
}

// Only tables in `expected` are compared; extra tables in `actual` are ignored. A table missing
// from `actual` reads as -1 and gets the "no table" wording.
QStringList countDifferences(const TableCounts &expected, const TableCounts &actual)
{
    QStringList out;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const qint64 got = actual.value(it.key(), -1);
        if (got != it.value())
            out << (got < 0 ? QStringLiteral("%1: 作成時 %2 件、復元後 テーブルなし").arg(it.key()).arg(it.value())
                            : QStringLiteral("%1: 作成時 %2 件、復元後 %3 件").arg(it.key()).arg(it.value()).arg(got));
    }
    return out;
}

// Tables with 0 rows collapse into one closing tally. Other counts use Japanese digit grouping,
// e.g. 12345 as "12,345", and lines are joined with CRLF.
QString countsText(const TableCounts &counts)
{
    const QLocale locale(QLocale::Japanese, QLocale::Japan);
    QStringList lines;
    int empty = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() == 0)
            ++empty;
        else
            lines << QStringLiteral("%1　%2 件").arg(it.key(), locale.toString(it.value()));
    }
    if (empty > 0)
        lines << QStringLiteral("（ほか %1 テーブルは 0 件）").arg(empty);
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace tamarack::maintenance
