#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

namespace tamarack::data { class DM_db_lookup; class DataSet; }
namespace tamarack::billing { class DM_db_seikyu; }

namespace tamarack::archive {

// Shows a PDF of kept documents in the desktop's PDF viewer (which prints it): a copy is written
// to the user's own cache, readable by the user only, as `fileName`. Returns the copy's path,
// empty when it could not be written (the user was told) or no viewer opened it (told too).
QString openPdfCopy(const QByteArray &pdf, const QString &fileName);

// A reprint of an issued invoice shows its kept file; false when it has none (it is painted then).
bool showKeptInvoice(billing::DM_db_seikyu &dm, const QString &seikyuId, const QString &seikyuNo);

// The chosen invoices of a print selection, when any of them is issued: one PDF of the kept
// files and the others painted, shown in the viewer. False when none has a kept file.
bool showInvoicesWithKept(billing::DM_db_seikyu &dm, data::DM_db_lookup &lookup, data::DataSet &selection, int year,
                          int month);

} // namespace tamarack::archive
