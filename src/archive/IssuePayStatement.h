#pragma once

#include "archive/IssueDocument.h"

#include <QStringList>
#include <functional>

namespace tamarack::data { class DM_db_lookup; }

namespace tamarack::archive {

// Marks the statements of `kyuyoIds` issued and stores each one's PDF, rendered once
// through the pay statement report, with its index and a history row, in the batch of
// issueDocuments: one that fails leaves the others issued. `oldAllowanceStyle` is the user's
// allowance layout.
std::vector<IssueItem> issuePayStatements(db::Connection &connection, data::DM_db_lookup &lookup,
                                          const QStringList &kyuyoIds, IssueMode mode, bool oldAllowanceStyle,
                                          const QString &reason = {},
                                          const std::function<bool(int done, int total)> &progress = {});

} // namespace tamarack::archive
