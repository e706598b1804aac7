#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace tamarack::data { class DataSet; class DM_db_lookup; }

namespace tamarack::billing {

class DM_db_seikyu;

// Every invoice of `selection` (print-selection rows) as a PDF of its own in `folder`, named
// "<number>_<customer code>.pdf" (a second invoice of the same number and customer gets "_2"),
// read in one transaction. An invoice for which `kept` gives bytes (the PDF kept when it was issued)
// is written as those bytes; the others are printed. Returns the file names in order; throws what
// opening or printing throws.
using KeptPdf = std::function<std::optional<QByteArray>(const QString &seikyuId)>;
QStringList writeInvoiceFiles(DM_db_seikyu &dm, data::DM_db_lookup &lookup, data::DataSet &selection,
                              const QString &folder, const KeptPdf &kept = {});

} // namespace tamarack::billing
