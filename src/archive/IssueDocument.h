#pragma once

#include "data/DocumentArchive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tamarack::db { class Connection; }
namespace tamarack::reports { class PdfStream; class ReportDocument; }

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

// What a renderer tells of the document it read and painted.
struct RenderedDocument {
    data::ArchiveIndex index;
    QString title; // of its PDF
};
// Reads the document and paints its pages into `pages`.
using DocumentRenderer = std::function<RenderedDocument(const QString &docId, reports::PdfStream &pages)>;

// Issues each document of `docIds` through the month batch runner: its row locked, then unless
// (Issue) it is issued and kept already, `render` reads and paints it and it is marked issued
// inside a savepoint of its own. The documents of a commit group are painted into one PDF,
// which embeds the fonts once, and cut into a file per document that is kept with its history
// before the group commits. One that fails leaves the others issued; a second desk issuing the
// same documents waits, then finds them kept. `progress` is told after each document and stops
// the run by returning false.
std::vector<IssueItem> issueDocuments(db::Connection &connection, data::DocKind kind, const QStringList &docIds,
                                      IssueMode mode, const QString &reason, const DocumentRenderer &render,
                                      const std::function<bool(int done, int total)> &progress = {});

// Runs `paint` with the document's closed pages going to `pages`. When it fails, a page it
// left open is dropped, so the next document starts on a page of its own.
void paintInto(reports::ReportDocument &document, reports::PdfStream &pages, const std::function<void()> &paint);

} // namespace tamarack::archive
