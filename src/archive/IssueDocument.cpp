/*
 * Issues documents: it marks each document's row issued and keeps its PDF as a numbered version
 * with a history row. `storeIssued` does this for one document in its own transaction.
 * `issueDocuments` does it for many through `runBatch`, whose `write` callback reads the row, asks
 * `alreadyKept` whether Issue mode skips it, then renders the document into the group's shared
 * PdfStream and marks it. Its `beforeCommit` callback cuts the group PDF into one file per
 * document and stores each version. The `versions` map is filled by both callbacks and read after
 * the run. `paintInto` routes a ReportDocument's closed pages into a PdfStream for renderers.
 */
#include "archive/IssueDocument.h"

#include "data/MonthBatch.h"
#include "data/Provider.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "db/Statement.h"
#include "reports/PageOutput.h"
#include "reports/PdfPages.h"
#include "reports/ReportDocument.h"
#include "reports/ReportError.h"

#include <map>
#include <memory>

namespace tamarack::archive {

namespace {

// The table, key column and number column of one document kind.
struct Header {
    QString table;
    QString key;
    QString no;
};

Header headerOf(data::DocKind kind)
{
    // Only Invoice picks T_SEIKYU; every other kind maps to T_KYUYO.
    return kind == data::DocKind::Invoice
               ? Header{QStringLiteral("T_SEIKYU"), QStringLiteral("SEIKYU_ID"), QStringLiteral("SEIKYU_NO")}
               : Header{QStringLiteral("T_KYUYO"), QStringLiteral("KYUYO_ID"), QStringLiteral("KYUYO_NO")};
}

// The issued flag and number of a document whose row the transaction holds (read committed:
// what another desk committed before it let go of the row).
struct HeldDocument {
    bool flagged = false;
    QString no;
};

// The statement in `read` must select the flag first and the number second, and take an :ID
// parameter.
HeldDocument heldDocument(db::Statement &read, const Header &h, const QString &docId)
{
    read.bind(QStringLiteral("ID"), Value(docId));
    read.open();
    if (!read.fetch()) { // deleted by another desk meanwhile
        // The cursor is closed before throwing as well, so the same statement can be opened for
        // the next document.
        read.closeCursor();
        throw db::DbError(db::ErrorCategory::Conflict, QStringLiteral("%1 %2 not found").arg(h.table, docId));
    }
    // Any non-null flag value counts as issued.
    HeldDocument held{.flagged = !read.value(0).isNull(), .no = read.value(1).toText()};
    read.closeCursor();
    return held;
}

void markIssued(db::Connection &c, const Header &h, const QString &docId)
{
    db::Statement &st = c.rowStatement(QStringLiteral("UPDATE %1 SET SUMI_FLG = :SUMI_FLG WHERE %2 = :ID").arg(h.table, h.key));
    st.bind(QStringLiteral("SUMI_FLG"), Value(data::IssuedFlag.toString()));
    st.bind(QStringLiteral("ID"), Value(docId));
    st.execute();
}

// Inside the open transaction: keeps `pdf` as the document's next version with a history row.
int keepVersion(db::Connection &c, const data::ArchiveIndex &index, const QByteArray &pdf, const QString &reason)
{
    // The version number returned drives the history action: version 1 is recorded as Issue and
    // every later one as Reissue.
    const int version = data::storeArchivedVersion(c, index, pdf);
    // The history row's after-text records the version and the PDF's hash, for example "版=2,
    // SHA256=<hex>".
    data::appendHistory(c, {.kind = index.kind,
                            .docId = index.docId,
                            .docNo = index.docNo,
                            .action = version == 1 ? data::history::Issue : data::history::Reissue,
                            .after = QStringLiteral("版=%1, SHA256=%2").arg(version).arg(data::sha256Hex(pdf)),
                            .reason = reason.trimmed()});
    return version;
}

// The documents of the open commit group, painted one after another into one PDF.
class GroupPdf {
public:
    // The stream is made lazily on the first page of a group and clears the previous group's
    // bytes, so `take` must move the stream out for the next group to start fresh.
    reports::PdfStream &pages()
    {
        if (!m_stream) {
            m_bytes.clear();
            m_stream = std::make_unique<reports::PdfStream>(&m_bytes);
        }
        return *m_stream;
    }
    void add(const data::ArchiveIndex &index, const reports::PdfPart &part) { m_documents.push_back({index, part}); }

    // Each document's own file with its index; the group is empty again, also when this throws.
    std::vector<std::pair<data::ArchiveIndex, QByteArray>> take()
    {
        // Moving both members out before anything that can throw leaves the group empty even if
        // finish or splitPdf fails.
        auto documents = std::move(m_documents);
        m_documents.clear();
        auto stream = std::move(m_stream);
        // A group with no added documents, such as one where every document was skipped, yields
        // nothing. Any stream opened for it is dropped with `stream`.
        if (documents.empty())
            return {};
        // The stream is finished before splitting. Parts are listed in the order the documents
        // were added, so files[i] belongs to documents[i].
        stream->finish();
        std::vector<reports::PdfPart> parts;
        for (const auto &d : documents)
            parts.push_back(d.part);
        std::vector<QByteArray> files = reports::splitPdf(m_bytes, parts);
        std::vector<std::pair<data::ArchiveIndex, QByteArray>> out;
        for (std::size_t i = 0; i < documents.size(); ++i)
            out.emplace_back(documents[i].index, std::move(files[i]));
        return out;
    }

private:
    struct Document {
        data::ArchiveIndex index;
        reports::PdfPart part;
    };
    QByteArray m_bytes;
    std::unique_ptr<reports::PdfStream> m_stream;
    std::vector<Document> m_documents;
};

} // namespace

int alreadyKept(db::Connection &connection, data::DocKind kind, const QString &docId, IssueMode mode, bool flagged)
{
    // Non-zero only in Issue mode for a flagged document. In Reissue mode, or for an unflagged
    // one, callers go on to store a new version.
    return mode == IssueMode::Issue && flagged ? data::latestVersionNumber(connection, kind, docId) : 0;
}

IssueOutcome storeIssued(db::Connection &c, const data::ArchiveIndex &index, const QByteArray &pdf, IssueMode mode,
                         const QString &reason)
{
    const Header h = headerOf(index.kind);
    IssueOutcome outcome{.docId = index.docId, .docNo = index.docNo};
    // `runInOneTransaction` reports a failure instead of throwing, so it is rethrown after the
    // transaction has ended.
    const auto failure = data::runInOneTransaction(c, [&] {
        // Taking the document's row first: a second desk issuing it waits here, then finds it kept.
        db::Statement lock(c, QStringLiteral("SELECT SUMI_FLG, %3 FROM %1 WHERE %2 = :ID WITH LOCK").arg(h.table, h.key, h.no));
        // The early return leaves the transaction without writing anything, so `stored` stays
        // false and `version` names the kept one.
        if (const int kept = alreadyKept(c, index.kind, index.docId, mode, heldDocument(lock, h, index.docId).flagged)) {
            outcome.version = kept;
            return;
        }
        markIssued(c, h, index.docId);
        outcome.version = keepVersion(c, index, pdf, reason);
        outcome.stored = true;
    });
    if (failure)
        throw *failure;
    return outcome;
}

std::vector<IssueItem> issueDocuments(db::Connection &c, data::DocKind kind, const QStringList &docIds, IssueMode mode,
                                      const QString &reason, const DocumentRenderer &render,
                                      const std::function<bool(int, int)> &progress)
{
    const Header h = headerOf(kind);
    // Prepared once and reused for every document of the run. Unlike the query in `storeIssued`,
    // it has no WITH LOCK.
    db::Statement read(c, QStringLiteral("SELECT SUMI_FLG, %3 FROM %1 WHERE %2 = :ID").arg(h.table, h.key, h.no));
    std::vector<data::BatchOwner> documents;
    for (const QString &id : docIds)
        documents.push_back({.id = id});
    // Filled for skipped documents in `write` and for stored ones in `beforeCommit`, then read
    // when the entries are turned into items.
    std::map<QString, int> versions; // by document
    GroupPdf group;
    data::BatchItem item{.ownerTable = h.table, .ownerKey = h.key};
    item.write = [&](const data::BatchOwner &document, data::BatchEntry &entry) {
        const HeldDocument held = heldDocument(read, h, document.id);
        entry.documentNo = held.no;
        if (const int kept = alreadyKept(c, kind, document.id, mode, held.flagged)) {
            versions[document.id] = kept;
            entry.outcome = data::BatchOutcome::SkippedIssued;
            return;
        }
        reports::PdfStream &pages = group.pages();
        // The difference in page count gives this document's part. For example, a stream at 4
        // pages that the render brings to 6 gives first 4 and count 2.
        const int first = pages.pageCount();
        const RenderedDocument rendered = render(document.id, pages);
        const int count = pages.pageCount() - first;
        // A document that paints no pages fails before it is marked, so its flag stays as it was.
        if (count == 0)
            throw reports::ReportError(QStringLiteral("%1 %2 のページがありません。").arg(data::docKindText(kind), held.no));
        // Marking comes after rendering, so a render that throws leaves the row unmarked.
        markIssued(c, h, document.id);
        group.add(rendered.index, {.firstPage = first, .pageCount = count, .title = rendered.title});
        entry.outcome = data::BatchOutcome::Created;
    };
    // Runs before the group commits, so the issued flags and the kept versions with their history
    // commit together.
    item.beforeCommit = [&] {
        for (const auto &[index, pdf] : group.take())
            versions[index.docId] = keepVersion(c, index, pdf, reason);
    };
    // Returns a fixed text whatever string it is given.
    item.conflictMessage = [](const QString &) { return QStringLiteral("他の端末がこの書類を発行中か、削除しました。"); };
    item.failureText = [](const db::DbError &e) { return db::failureMessage(e, {}); };
    const data::BatchRun run = data::runBatch(c, documents, item, progress);

    std::vector<IssueItem> items;
    for (const data::BatchEntry &e : run.entries) {
        const bool failed = e.outcome == data::BatchOutcome::Failed;
        // A failed document reports version 0. A skipped one reports the kept version with stored
        // false.
        items.push_back({.outcome = {.docId = e.owner.id,
                                     .docNo = e.documentNo,
                                     .version = failed ? 0 : versions[e.owner.id],
                                     .stored = e.outcome == data::BatchOutcome::Created},
                         .error = e.reason});
    }
    return items;
}

void paintInto(reports::ReportDocument &document, reports::PdfStream &pages, const std::function<void()> &paint)
{
    // Every page the document closes from here on is appended to `pages`.
    document.streamPagesTo([&pages](const reports::Sheet &page, const reports::StyleTable &styles) {
        pages.addPage(page, styles);
    });
    try {
        paint();
    } catch (...) {
        // On failure the pages are routed to a sink that discards them. newPage then closes the
        // page left open into that sink, and the routing is cleared before rethrowing.
        document.streamPagesTo([](const reports::Sheet &, const reports::StyleTable &) {});
        document.newPage();
        document.streamPagesTo({});
        throw;
    }
    // The routing is cleared on success too, so later pages of `document` no longer reach `pages`.
    document.streamPagesTo({});
}

} // namespace tamarack::archive
