#pragma once

#include <QString>
#include <QStringList>

namespace tamarack::data { class DataSet; class DM_db_lookup; }

namespace tamarack::billing {

class DM_db_seikyu;

// Every invoice of `selection` (print-selection rows) as a PDF of its own in `folder`, named
// "<number>_<customer code>.pdf" (a second invoice of the same number and customer gets "_2"),
// read in one transaction. Returns the file names in order; throws what opening or printing throws.
QStringList writeInvoiceFiles(DM_db_seikyu &dm, data::DM_db_lookup &lookup, data::DataSet &selection,
                              const QString &folder);

} // namespace tamarack::billing
