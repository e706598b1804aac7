#include "data/ZipImport.h"

#include "core/ShiftJis.h"
#include "data/MessageSink.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFile>
#include <QFileInfo>

namespace tamarack {

QStringList splitCsvLine(const QString &line)
{
    QStringList fields;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    current += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << current;
            current.clear();
        } else if (c != u'\r' && c != u'\n') {
            current += c;
        }
    }
    fields << current;
    return fields;
}

std::optional<ZipRow> zipRowFromNationalLine(const QString &line)
{
    const QStringList f = splitCsvLine(line);
    if (f.size() < 9)
        return std::nullopt;
    const QString code = f[2].trimmed();
    ZipRow row;
    row.zipCode = code.size() == 7 ? code.left(3) + u'-' + code.mid(3) : code;
    row.prefecture = f[6];
    row.city = f[7];
    row.townArea = f[8];
    return row;
}

std::int64_t countLinesForProgress(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    std::int64_t count = 1;
    char buf[1024];
    qint64 got;
    while ((got = f.read(buf, sizeof buf)) > 0)
        for (qint64 i = 0; i < got; ++i)
            count += buf[i] == '\r';
    return count;
}

ZipImportResult importNationalZipCsv(db::Connection &zip, const QString &csvPath, MessageSink &messages,
                                     const std::function<bool(std::int64_t)> &progress)
{
    ZipImportResult result;
    if (csvPath.isEmpty()) {
        messages.warning(QStringLiteral("読込むCSVファイルを指定してください。"));
        return result;
    }
    if (zip.inTransaction()) {
        messages.error(QStringLiteral("トランザクションエラーが発生しました。"));
        return result;
    }
    if (!QFileInfo::exists(csvPath)) {
        messages.error(QStringLiteral("CSVファイルを読込むことができません。"));
        return result;
    }
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) {
        messages.error(csvPath + QStringLiteral("を読み込めません。"));
        return result;
    }
    try {
        db::Transaction tr(zip);
        db::exec(zip, QStringLiteral("DELETE FROM T_ZIP"));
        db::Statement insert(zip, QStringLiteral("INSERT INTO T_ZIP (ZIPCODE, TODOUHUKEN, SIKUTYOUSON, TYOUIKI) "
                                                 "VALUES (:ZIPCODE, :TODOUHUKEN, :SIKUTYOUSON, :TYOUIKI)"));
        for (;;) {
            // readLine, not atEnd: a pipe reports its end only by an empty read.
            const QByteArray raw = file.readLine();
            if (raw.isEmpty())
                break;
            const QString line = decodeCp932(raw);
            const auto row = zipRowFromNationalLine(line);
            if (!row)
                continue; // a blank last line
            insert.bind(QStringLiteral("ZIPCODE"), Value(row->zipCode));
            insert.bind(QStringLiteral("TODOUHUKEN"), Value(row->prefecture));
            insert.bind(QStringLiteral("SIKUTYOUSON"), Value(row->city));
            insert.bind(QStringLiteral("TYOUIKI"), Value(row->townArea));
            insert.execute();
            ++result.rows;
            if (progress && !progress(result.rows)) {
                tr.rollback();
                result.cancelled = true;
                result.rows = 0;
                return result;
            }
        }
        tr.commit();
    } catch (const db::DbError &) {
        // The transaction's destructor has rolled back: the old codes are intact.
        messages.error(QStringLiteral("エラーが発生しました。"));
        result.rows = 0;
        return result;
    }
    result.ok = true;
    messages.information(QStringLiteral("データ読み込みが完了しました。"));
    return result;
}

} // namespace tamarack
