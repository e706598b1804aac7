/*
 * Times loading the nationwide postal CSV into T_ZIP, for a tenth of the file and then all of it.
 * Targets are the embedded engine plus a server when `TAMARACK_TEST_SERVER` is set. Each run goes
 * through `importNationalZipCsv` into a fresh database, then through `rawImport`'s single prepared
 * INSERT into another fresh one, and the two times are compared. The tenth is also decoded up
 * front and written through `BlockWriter` at several block sizes, each in its own database. Every
 * database is dropped after its run, and the `files` counter gives each one a new name.
 */
#include "BenchDatabase.h"
#include "PostalFile.h"
#include "RawFirebird.h"
#include "core/ShiftJis.h"
#include "data/MessageSink.h"
#include "data/ZipImport.h"
#include "db/BlockWriter.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QFile>

using namespace tamarack;
using namespace Firebird;

namespace {
// Prints warnings and errors and answers every confirmation with true, so imports never wait for
// input.
class Quiet : public MessageSink {
public:
    void warning(const QString &t) override { QTextStream(stderr) << t << Qt::endl; }
    void error(const QString &t) override { QTextStream(stderr) << t << Qt::endl; }
    void information(const QString &) override {}
    bool confirm(const QString &) override { return true; }
};

// Unquoted field `index` of a national line, as the file's bytes.
QByteArrayView field(QByteArrayView line, int index)
{
    // Skips `index` commas from the start, then scans to the next comma outside quotes and strips
    // one pair of surrounding quotes. For example, with `1,"ab",c` and index 1, start is 2, the
    // scan stops at 6, and the result is ab.
    qsizetype start = 0;
    for (int i = 0; i < index; ++i)
        start = line.indexOf(',', start) + 1;
    qsizetype end = start;
    bool quoted = false;
    while (end < line.size() && (quoted || line[end] != ',')) {
        quoted ^= line[end] == '"';
        ++end;
    }
    QByteArrayView f = line.sliced(start, end - start);
    if (f.size() >= 2 && f.front() == '"')
        f = f.sliced(1, f.size() - 2);
    return f;
}

// The same rows through one prepared INSERT, one execute per row, in one transaction; the
// file's bytes go to the engine as they are (no decoding).
qint64 rawImport(const db::ConnectParams &p, const QByteArray &data)
{
    // The timer starts after attaching, so connecting is not measured. Deleting the old rows
    // happens inside the same transaction as the inserts.
    bench::raw::Attachment raw(p.database, p.user, p.password);
    QElapsedTimer t;
    t.start();
    ITransaction *tra = raw.begin();
    IStatement *del = raw.prepare(tra, "DELETE FROM T_ZIP");
    del->execute(&raw.status, tra, nullptr, nullptr, nullptr, nullptr);
    del->free(&raw.status);
    IStatement *st = raw.prepare(tra, "INSERT INTO T_ZIP (ZIPCODE, TODOUHUKEN, SIKUTYOUSON, TYOUIKI) VALUES (?, ?, ?, ?)");
    bench::raw::Message in(raw.status, "vvvv", 80);
    for (qsizetype pos = 0; pos < data.size();) {
        qsizetype end = data.indexOf('\n', pos);
        if (end < 0)
            end = data.size();
        // Lines are split on `\n` with any trailing `\r` removed, and empty lines are skipped, so
        // both line-ending styles work.
        QByteArrayView l(data.constData() + pos, end - pos);
        pos = end + 1;
        if (l.endsWith('\r'))
            l.chop(1);
        if (l.isEmpty())
            continue;
        const QByteArrayView code = field(l, 2);
        // Field 2's first three characters, a hyphen, then the rest. For example, 1000001 becomes
        // 100-0001.
        const QByteArray zip = code.first(3).toByteArray() + '-' + code.sliced(3).toByteArray();
        in.setText(0, zip.constData(), unsigned(zip.size()));
        for (int k = 1; k < 4; ++k) {
            // File fields 6, 7 and 8 fill parameters 1 to 3 as raw bytes.
            const QByteArrayView f = field(l, 5 + k);
            in.setText(unsigned(k), f.data(), unsigned(f.size()));
        }
        st->execute(&raw.status, tra, in.meta, in.buffer.data(), nullptr, nullptr);
    }
    // Commit comes before reading the time; freeing the statement afterwards is outside it.
    tra->commit(&raw.status);
    const qint64 ms = t.elapsed();
    st->free(&raw.status);
    return ms;
}

// Rows already decoded, written through blocks of `perBlock` rows: how the block size was chosen.
qint64 blockRun(db::Connection &zip, const std::vector<std::vector<Value>> &rows, int perBlock)
{
    QElapsedTimer t;
    t.start();
    // Each parameter takes its column's type, so the decoded values bind as the table expects. The
    // flush before commit keeps every buffered row inside the transaction.
    db::Transaction tr(zip);
    db::BlockWriter w(zip, QStringLiteral("INSERT INTO T_ZIP (ZIPCODE, TODOUHUKEN, SIKUTYOUSON, TYOUIKI) VALUES (:P0, :P1, :P2, :P3)"),
                      {QStringLiteral("TYPE OF COLUMN T_ZIP.ZIPCODE"), QStringLiteral("TYPE OF COLUMN T_ZIP.TODOUHUKEN"),
                       QStringLiteral("TYPE OF COLUMN T_ZIP.SIKUTYOUSON"), QStringLiteral("TYPE OF COLUMN T_ZIP.TYOUIKI")},
                      {perBlock, false});
    for (const auto &row : rows)
        w.add(row);
    w.flush();
    tr.commit();
    return t.elapsed();
}

QByteArray firstLines(const QByteArray &data, qsizetype lines)
{
    // Returns data up to and including the `lines`-th newline. With fewer newlines, `indexOf`
    // gives -1 and `pos` becomes 0, and zero `lines` also leaves `pos` at 0, so both cases return
    // the whole data.
    qsizetype pos = 0;
    for (qsizetype i = 0; i < lines && pos >= 0; ++i)
        pos = data.indexOf('\n', pos) + 1;
    return pos > 0 ? data.first(pos) : data;
}

} // namespace

// The nationwide postal-code file into T_ZIP, a tenth of it and all of it, embedded and (when
// TAMARACK_TEST_SERVER names a server) through TCP:
//   bench_zip_import [KEN_ALL.CSV | KEN_ALL.CSV.gz]
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QByteArray whole;
    {
        // `postalCsv` may place a prepared file in `dir`, and the file is closed when the scope
        // ends.
        QFile f(bench::postalCsv(argc, argv, dir));
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        whole = f.readAll();
    }
    const qsizetype lineCount = whole.count('\n');

    struct Target {
        QString name;
        db::ConnectParams params;
    };
    std::vector<Target> targets{{QStringLiteral("embedded"),
                                 {dir.filePath(QStringLiteral("ZIP.FDB")), QStringLiteral("SYSDBA"), QStringLiteral("bench")}}};
    const QString server = qEnvironmentVariable("TAMARACK_TEST_SERVER");
    if (!server.isEmpty()) {
        targets.push_back({QStringLiteral("server"),
                           {server + u':' + qEnvironmentVariable("TAMARACK_TEST_SERVER_DIR") + QStringLiteral("/BENCH_ZIP.FDB"),
                            qEnvironmentVariable("TAMARACK_TEST_SERVER_USER"), qEnvironmentVariable("TAMARACK_TEST_SERVER_PASSWORD")}});
    }
    Quiet messages;
    int files = 0;
    for (const Target &target : targets) {
        for (const qsizetype lines : {lineCount / 10, lineCount}) {
            // `importNationalZipCsv` takes a path, so the part is written to disk; `rawImport`
            // gets the same bytes directly.
            const QByteArray data = firstLines(whole, lines);
            const QString path = dir.filePath(QStringLiteral("KEN_PART.CSV"));
            QFile f(path);
            f.open(QIODevice::WriteOnly | QIODevice::Truncate);
            f.write(data);
            f.close();
            // Each run fills a new, empty database, as a first postal update does.
            auto fresh = [&](db::Connection &zip) {
                db::ConnectParams p = target.params;
                p.database.replace(QStringLiteral("ZIP.FDB"), QStringLiteral("ZIP%1.FDB").arg(++files));
                createZipDatabase(zip, p);
                return p;
            };
            db::Connection zip;
            fresh(zip);
            QElapsedTimer t;
            t.start();
            const ZipImportResult r = importNationalZipCsv(zip, path, messages);
            const qint64 ours = t.elapsed();
            zip.dropDatabase();
            if (!r.ok)
                return 1;
            // Our connection is closed, so only `rawImport`'s own attachment is open during its
            // run; it is reopened afterwards only to drop the database.
            const db::ConnectParams rawParams = fresh(zip);
            zip.close();
            const qint64 raw = rawImport(rawParams, data);
            zip.open(rawParams);
            zip.dropDatabase();
            bench::raw::compare(QStringLiteral("postal import, %1 (ours: file, decode, blocks; raw: one prepared INSERT)")
                                    .arg(target.name),
                                double(r.rows), ours, raw, QStringLiteral("rows"));
        }
        // Block sizes over a tenth of the file, each into a new database.
        std::vector<std::vector<Value>> rows;
        // Decoding and parsing happen before any timing, and lines that give no row are left out,
        // so `blockRun` measures writing alone.
        const QByteArray tenth = firstLines(whole, lineCount / 10);
        for (qsizetype pos = 0; pos < tenth.size();) {
            qsizetype end = tenth.indexOf('\n', pos);
            if (end < 0)
                end = tenth.size();
            const auto row = zipRowFromNationalLine(decodeCp932(QByteArrayView(tenth.constData() + pos, end - pos)));
            pos = end + 1;
            if (row)
                rows.push_back({Value(row->zipCode), Value(row->prefecture), Value(row->city), Value(row->townArea)});
        }
        QTextStream out(stdout);
        out << "  rows per block (" << target.name << ", " << rows.size() << " rows):";
        // Every block size writes the same rows into a new database, so no run starts with rows
        // left by another.
        for (const int perBlock : {1, 10, 50, 100, 200, 300}) {
            db::Connection zip;
            const db::ConnectParams p = [&] {
                db::ConnectParams q = target.params;
                q.database.replace(QStringLiteral("ZIP.FDB"), QStringLiteral("ZIP%1.FDB").arg(++files));
                return q;
            }();
            createZipDatabase(zip, p);
            out << ' ' << perBlock << ": " << blockRun(zip, rows, perBlock) << " ms;";
            out.flush();
            zip.dropDatabase();
        }
        out << Qt::endl;
    }
    return 0;
}
