#pragma once

#include "data/DocumentArchive.h"

#include <QDate>
#include <QString>
#include <optional>

class QWidget;
namespace tamarack::data { class DocumentData; }

namespace tamarack::archive {

// Before deleting a document from a list: an issued (or kept) one asks for the reason, naming
// its retention end while it lasts; any other is confirmed with `confirmText`. nullopt when the
// user cancels; otherwise the reason, empty for a document that needs none.
std::optional<QString> askDeletion(data::DocKind kind, const QString &docId, QDate docDate, const QString &confirmText);
// The deletion from a list after that question, with the window disabled while it runs;
// "削除エラーが発生しました。" when it fails.
void deleteFromList(QWidget *window, data::DocumentData &document, const QString &docId, QDate docDate,
                    const QString &confirmText);

// Before saving changes to a document in its editor: an issued (or kept) one asks for the
// reason. nullopt when the user cancels; an empty reason when none is needed.
std::optional<QString> askChangeReason(data::DocKind kind, const QString &docId);

} // namespace tamarack::archive
