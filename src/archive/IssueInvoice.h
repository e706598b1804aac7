#pragma once

#include "archive/IssueDocument.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tamarack::data { class DM_db_lookup; class DataSet; }
namespace tamarack::billing { class DM_db_seikyu; }

namespace tamarack::archive {

// Marks the invoice issued and stores its PDF, rendered once through the invoice report, with
// its index and a history row, all in one transaction. Throws db::DbError, reports::ReportError
// and data::DataSetError; nothing is written then.
IssueOutcome issueInvoice(billing::DM_db_seikyu &dm, data::DM_db_lookup &lookup, const QString &seikyuId,
                          IssueMode mode, const QString &reason = {});

// Each invoice of `seikyuIds` as issueInvoice does, in the batch of issueDocuments: one that
// fails leaves the others issued.
std::vector<IssueItem> issueInvoices(billing::DM_db_seikyu &dm, data::DM_db_lookup &lookup, const QStringList &seikyuIds,
                                     IssueMode mode, const QString &reason = {},
                                     const std::function<bool(int done, int total)> &progress = {});

// The invoice's PDF as a reprint gives it: the bytes kept when it was issued (the latest
// version), else rendered now.
QByteArray invoicePdf(billing::DM_db_seikyu &dm, data::DM_db_lookup &lookup, const QString &seikyuId);

// The chosen invoices of a print selection (CHOICE "●") in one PDF, in its order: an issued
// invoice is its kept file, pages unchanged; the others are painted. `*kept` is told how many
// were kept files. Throws what printing throws, and reports::ReportError for altered kept bytes.
QByteArray invoicesPdf(billing::DM_db_seikyu &dm, data::DM_db_lookup &lookup, data::DataSet &selection, int *kept = nullptr);

} // namespace tamarack::archive
