#include "data/ZipImport.h"

#include "data/DatabaseKind.h"

#include "core/ShiftJis.h"
#include "data/MessageSink.h"
#include "db/Connection.h"
#include "db/BlockWriter.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "db/Transaction.h"

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>

#include <array>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace tamarack {

namespace {

struct SplitLine {
    QStringList fields;
    bool quoteOpen = false; // the line ended inside a quoted field
};

// Quotes switch quoting on and off anywhere; "" inside quotes is one quote; line ends
// are dropped. Text between those marks is copied in whole runs.
SplitLine splitLine(QStringView line)
{
    SplitLine out;
    QString current;
    bool quoted = false;
    qsizetype run = 0;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = line[i].unicode();
        if (c != u'"' && c != u',' && c != u'\r' && c != u'\n')
            continue;
        if (c == u',' && quoted)
            continue;
        current += line.mid(run, i - run);
        run = i + 1;
        if (c == u'"') {
            if (quoted && i + 1 < n && line[i + 1] == u'"') {
                current += u'"';
                run = ++i + 1;
            } else {
                quoted = !quoted;
            }
        } else if (c == u',') {
            out.fields << current;
            current.clear();
        }
    }
    current += line.mid(run);
    out.fields << current;
    out.quoteOpen = quoted;
    return out;
}

bool isSevenDigits(const QString &code)
{
    if (code.size() != 7)
        return false;
    for (const QChar c : code) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// The next line of `data` from `pos`, without its end; CR LF, LF and CR each end a line.
QByteArrayView nextLine(const QByteArray &data, qsizetype &pos)
{
    const qsizetype start = pos;
    const qsizetype n = data.size();
    qsizetype i = start;
    while (i < n && data[i] != '\r' && data[i] != '\n')
        ++i;
    pos = i;
    if (pos < n && data[pos] == '\r')
        ++pos;
    if (pos < n && data[pos] == '\n' && (pos == i || data[i] == '\r'))
        ++pos;
    return QByteArrayView(data.constData() + start, i - start);
}

bool isBlank(QByteArrayView line)
{
    for (const char c : line) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

// The import reports its progress this often: enough for a moving bar and a prompt stop button.
constexpr qint64 ProgressIntervalMs = 200;
// Rows sent to the engine in one statement; measured (bench_zip_import).
constexpr int RowsPerBlock = 200;
// Decoded rows handed from the reading thread to the writing one at a time.
constexpr size_t RowsPerChunk = 4096;

// One decoded batch of the file: its rows, and the refusal of the line that ended the reading.
struct DecodedChunk {
    std::vector<std::array<QString, 4>> rows;
    QString refusal;
    bool last = false;
};

// Decodes and checks the file's lines on a thread of its own while the engine stores the rows
// already decoded: the two take about as long as each other, so the import takes the longer of
// the two, not their sum. Stopping early (a refusal, a cancel, an error) ends the thread.
class ZipDecoder {
public:
    explicit ZipDecoder(const QByteArray &data) : m_data(data), m_thread([this] { run(); }) {}
    ~ZipDecoder()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    ZipDecoder(const ZipDecoder &) = delete;
    ZipDecoder &operator=(const ZipDecoder &) = delete;

    DecodedChunk next()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_ready.empty(); });
        DecodedChunk chunk = std::move(m_ready.front());
        m_ready.pop_front();
        m_changed.notify_all();
        return chunk;
    }

private:
    // False when the reader stopped waiting for more.
    bool hand(DecodedChunk &&chunk)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_stop || m_ready.size() < 4; });
        if (m_stop)
            return false;
        m_ready.push_back(std::move(chunk));
        m_changed.notify_all();
        return true;
    }

    void run()
    {
        DecodedChunk chunk;
        qsizetype pos = 0;
        qsizetype previousFields = 0;
        for (std::int64_t lineNo = 1; pos < m_data.size(); ++lineNo) {
            const QByteArrayView raw = nextLine(m_data, pos);
            if (isBlank(raw))
                continue;
            const SplitLine split = splitLine(decodeCp932(raw));
            const QStringList &f = split.fields;
            // A download or copy cut short ends in a line without its end and short of the
            // fields every line before it has; its rows would replace the whole list.
            const bool endsTheFile = raw.data() + raw.size() == m_data.constData() + m_data.size();
            if (endsTheFile && f.size() < previousFields) {
                chunk.refusal = QStringLiteral("CSVファイルの%1行目で途切れています。ファイルが最後まで揃っているか確かめてください。").arg(lineNo);
                break;
            }
            previousFields = f.size();
            if (f.size() < 9 || split.quoteOpen) {
                chunk.refusal = QStringLiteral("CSVファイルの%1行目は郵便番号データの形式ではありません。").arg(lineNo);
                break;
            }
            const QString code = f[2].trimmed();
            if (!isSevenDigits(code)) {
                chunk.refusal = QStringLiteral("CSVファイルの%1行目の郵便番号「%2」は7桁の数字ではありません。").arg(lineNo).arg(code);
                break;
            }
            chunk.rows.push_back({code.left(3) + u'-' + code.mid(3), f[6], f[7], f[8]});
            if (chunk.rows.size() == RowsPerChunk) {
                if (!hand(std::exchange(chunk, DecodedChunk())))
                    return;
                chunk.rows.reserve(RowsPerChunk);
            }
        }
        chunk.last = true;
        hand(std::move(chunk));
    }

    const QByteArray &m_data;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<DecodedChunk> m_ready;
    bool m_stop = false;
    std::thread m_thread; // last: starts once the rest is set up
};

} // namespace

QStringList splitCsvLine(const QString &line)
{
    return splitLine(line).fields;
}

std::optional<ZipRow> zipRowFromNationalLine(const QString &line)
{
    const SplitLine split = splitLine(line);
    const QStringList &f = split.fields;
    if (f.size() < 9 || split.quoteOpen)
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
    // Every line end counts once: CR LF, a lone CR or a lone LF.
    std::int64_t count = 1;
    char buf[1024];
    qint64 got;
    char previous = 0;
    while ((got = f.read(buf, sizeof buf)) > 0) {
        for (qint64 i = 0; i < got; ++i) {
            count += buf[i] == '\r' || (buf[i] == '\n' && previous != '\r');
            previous = buf[i];
        }
    }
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
    try {
        if (const auto wrong = wrongDatabaseKind(zip, DatabaseKind::Zip)) {
            messages.error(*wrong);
            return result;
        }
    } catch (const db::DbError &e) {
        messages.error(e.text());
        return result;
    }
    QFile file(csvPath);
    if (!file.open(QIODevice::ReadOnly)) {
        messages.error(csvPath + QStringLiteral("を読み込めません。"));
        return result;
    }
    // A pipe reports its end only by an empty read, so read to the end rather than by size.
    const QByteArray data = file.readAll();
    file.close();
    QString refusal;
    try {
        db::Transaction tr(zip);
        db::exec(zip, QStringLiteral("DELETE FROM T_ZIP"));
        db::BlockWriter insert(zip,
                               QStringLiteral("INSERT INTO T_ZIP (ZIPCODE, TODOUHUKEN, SIKUTYOUSON, TYOUIKI) "
                                              "VALUES (:P0, :P1, :P2, :P3)"),
                               {QStringLiteral("TYPE OF COLUMN T_ZIP.ZIPCODE"), QStringLiteral("TYPE OF COLUMN T_ZIP.TODOUHUKEN"),
                                QStringLiteral("TYPE OF COLUMN T_ZIP.SIKUTYOUSON"), QStringLiteral("TYPE OF COLUMN T_ZIP.TYOUIKI")},
                               {RowsPerBlock, false});
        QElapsedTimer sinceReport;
        auto report = [&] {
            sinceReport.start();
            return !progress || progress(result.rows);
        };
        // Nothing of the file is kept then: the previous codes stay complete.
        auto abandon = [&] {
            tr.rollback();
            result.rows = 0;
            return result;
        };
        ZipDecoder decoder(data);
        for (bool last = false; !last && refusal.isEmpty();) {
            DecodedChunk chunk = decoder.next();
            for (std::array<QString, 4> &r : chunk.rows) {
                insert.add({Value(std::move(r[0])), Value(std::move(r[1])), Value(std::move(r[2])), Value(std::move(r[3]))});
                ++result.rows;
                if ((result.rows == 1 || sinceReport.elapsed() >= ProgressIntervalMs) && !report()) {
                    result.cancelled = true;
                    return abandon();
                }
            }
            refusal = chunk.refusal;
            last = chunk.last;
        }
        if (refusal.isEmpty() && result.rows == 0)
            refusal = QStringLiteral("CSVファイルに郵便番号データがありません。");
        if (!refusal.isEmpty()) {
            messages.error(refusal);
            return abandon();
        }
        insert.flush();
        if (!report()) {
            result.cancelled = true;
            return abandon();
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

bool zipDictionaryEmpty(db::Connection &zip)
{
    if (!zip.isOpen())
        return false;
    try {
        db::Statement query(zip, QStringLiteral("SELECT FIRST 1 ZIPCODE FROM T_ZIP"));
        query.open();
        return !query.fetch();
    } catch (const db::DbError &) {
        return false;
    }
}

} // namespace tamarack
