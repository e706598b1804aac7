#include "archive/IssueDocument.h"

#include "data/Provider.h"
#include "db/DbError.h"
#include "db/Statement.h"

namespace tamarack::archive {

namespace {

struct Header {
    QString table;
    QString key;
};

Header headerOf(data::DocKind kind)
{
    return kind == data::DocKind::Invoice ? Header{QStringLiteral("T_SEIKYU"), QStringLiteral("SEIKYU_ID")}
                                          : Header{QStringLiteral("T_KYUYO"), QStringLiteral("KYUYO_ID")};
}

} // namespace

int alreadyKept(db::Connection &connection, data::DocKind kind, const QString &docId, IssueMode mode, bool flagged)
{
    return mode == IssueMode::Issue && flagged ? data::latestVersionNumber(connection, kind, docId) : 0;
}

IssueOutcome storeIssued(db::Connection &c, const data::ArchiveIndex &index, const QByteArray &pdf, IssueMode mode,
                         const QString &reason)
{
    const Header h = headerOf(index.kind);
    IssueOutcome outcome{.docId = index.docId, .docNo = index.docNo};
    const auto failure = data::runInOneTransaction(c, [&] {
        // Taking the document's row first: a second desk issuing it waits here, then finds it kept.
        db::Statement lock(c, QStringLiteral("SELECT SUMI_FLG FROM %1 WHERE %2 = :ID WITH LOCK").arg(h.table, h.key));
        lock.bind(QStringLiteral("ID"), Value(index.docId));
        lock.open();
        if (!lock.fetch()) // deleted by another desk meanwhile
            throw db::DbError(db::ErrorCategory::Conflict, QStringLiteral("%1 %2 not found").arg(h.table, index.docId));
        const bool flagged = !lock.value(0).isNull();
        lock.closeCursor();
        if (const int kept = alreadyKept(c, index.kind, index.docId, mode, flagged)) {
            outcome.version = kept;
            return;
        }
        db::exec(c, QStringLiteral("UPDATE %1 SET SUMI_FLG = :SUMI_FLG WHERE %2 = :ID").arg(h.table, h.key),
                 {{QStringLiteral("SUMI_FLG"), Value(data::IssuedFlag.toString())}, {QStringLiteral("ID"), Value(index.docId)}});
        outcome.version = data::storeArchivedVersion(c, index, pdf);
        outcome.stored = true;
        data::appendHistory(c, {.kind = index.kind,
                                .docId = index.docId,
                                .docNo = index.docNo,
                                .action = outcome.version == 1 ? data::history::Issue : data::history::Reissue,
                                .after = QStringLiteral("版=%1, SHA256=%2").arg(outcome.version).arg(data::sha256Hex(pdf)),
                                .reason = reason.trimmed()});
    });
    if (failure)
        throw *failure;
    return outcome;
}

} // namespace tamarack::archive
