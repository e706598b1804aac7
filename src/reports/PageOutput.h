#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;

namespace tamarack::reports {

class ReportDocument;
struct PageSetup;

// Progress of printing or export: pages done and pages in all; false stops the run.
using PageProgress = std::function<bool(int done, int total)>;

// Paints pages `first`..`last` (0-based, inclusive) `copies` times, collated, each page
// on paper of its own size and orientation. The device must print the whole paper
// (zero margins; a printer in full-page mode). Returns false when progress stopped it.
bool renderPages(QPagedPaintDevice &device, const ReportDocument &doc, int first, int last, int copies = 1,
                 const PageProgress &progress = {});

// Every page into a PDF file; throws ReportError when the file cannot be written.
// Returns false when progress stopped it (the file is then removed).
bool exportPdf(const ReportDocument &doc, const QString &path, const PageProgress &progress = {});

// Sets the device's paper for a page setup, with zero margins; false when the device refuses.
bool applyPaper(QPagedPaintDevice &device, const PageSetup &setup);

} // namespace tamarack::reports
