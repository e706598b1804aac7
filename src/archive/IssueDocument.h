#pragma once

#include "data/DocumentArchive.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace tamarack::db { class Connection; }

namespace tamarack::archive {

enum class IssueMode {
    Issue,   // a document already kept as sent stays as it is
    Reissue, // the document as it stands now becomes the next version; the older ones stay
};

struct IssueOutcome {
    QString docId;
    QString docNo;
    int version = 0;       // the version stored, or the one already kept
    bool stored = false;   // false: already kept, nothing written
};

// One document of a batch issued (or failed: `error` holds the system's message).
struct IssueItem {
    IssueOutcome outcome;
    QString error;
};

// The version already kept when issuing would store nothing (the document is issued and
// kept already), else 0.
int alreadyKept(db::Connection &connection, data::DocKind kind, const QString &docId, IssueMode mode, bool flagged);

// In one transaction: takes the document's row, marks it issued and stores `pdf` with `index`
// and a history row, unless (Issue) it is issued and kept already. Throws db::DbError.
IssueOutcome storeIssued(db::Connection &connection, const data::ArchiveIndex &index, const QByteArray &pdf,
                         IssueMode mode, const QString &reason);

} // namespace tamarack::archive
