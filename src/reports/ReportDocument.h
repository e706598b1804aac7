#pragma once

#include "CellRef.h"
#include "CellStyle.h"
#include "PageSetup.h"
#include "Sheet.h"
#include "Workbook.h"

#include "core/Decimal4.h"
#include "core/Value.h"

#include <QDate>
#include <QDateTime>
#include <QRectF>
#include <QString>
#include <QTime>
#include <functional>
#include <optional>

namespace tamarack::reports {

class ReportDocument;

// One cell of the current page, found by tag or position; the write target of documents.
class ReportCell {
public:
    CellRef ref() const { return m_ref; }

    ReportCell &setValue(const QString &text);
    ReportCell &setValue(double number);
    ReportCell &setValue(Decimal4 number);
    ReportCell &setValue(qint64 number);
    ReportCell &setValue(int number) { return setValue(qint64(number)); }
    // Dates and times keep the cell's own date format; a cell without one gets
    // "yyyy/mm/dd" (a time of day "h:mm"; a date with a time "yyyy/mm/dd h:mm").
    ReportCell &setValue(QDate date);
    ReportCell &setValue(const QDateTime &dateTime);
    ReportCell &setValue(QTime time);
    // A field's value by its type; null leaves the cell as the template has it.
    ReportCell &setValue(const Value &value);
    ReportCell &setAlignment(HAlign align);

private:
    friend class ReportDocument;
    ReportCell(ReportDocument *doc, CellRef ref) : m_doc(doc), m_ref(ref) {}
    ReportDocument *m_doc;
    CellRef m_ref;
};

// A document filled from a template, page by page:
//
//   ReportDocument doc;
//   doc.loadTemplate(reportTemplatePath("custmor.xlsx"));
//   doc.useLayoutSheet("契約先一覧表");           // a page begins as a copy of that sheet
//   doc.cell("**CUST_CD", 0, row).setValue(code); // the tag's cell moved by column/row offsets
//   doc.newPage();                                // the page is closed
//
// Tags are cells whose whole text is "**NAME"; on a page they start blank. Every fault
// (missing template, sheet or tag, a write without an open page) throws ReportError.
class ReportDocument {
public:
    ReportDocument();

    void loadTemplate(const QString &path);
    // An empty document with one A4 portrait layout "Sheet1" (labels and other free layouts).
    void newDocument();
    QString templatePath() const { return m_templatePath; }
    QStringList layoutSheets() const;

    // Begins a new page as a copy of the named layout sheet (an open page is closed first).
    void useLayoutSheet(const QString &sheetName);
    // Closes the current page; nothing happens when none is open.
    void newPage();
    int pageCount() const { return int(m_pages.size()) + m_streamed; }

    // From now on every page is handed to `sink` when it is closed and then let go, so
    // memory stays flat for any page count; page() and pages() hold only the pages kept
    // before. The sink may throw; the page is let go all the same.
    using PageSink = std::function<void(const Sheet &page, const StyleTable &styles)>;
    void streamPagesTo(PageSink sink);
    bool hasOpenPage() const { return m_open; }

    // The cell of `tag` on the current page, moved by the offsets.
    CellRef cellByTag(const QString &tag, int colOffset = 0, int rowOffset = 0) const;
    bool hasTag(const QString &tag) const;
    ReportCell cell(const QString &tag, int colOffset = 0, int rowOffset = 0);
    // For tags only some templates carry: nullopt when the current layout lacks it.
    std::optional<ReportCell> optionalCell(const QString &tag, int colOffset = 0, int rowOffset = 0);
    ReportCell cellAt(CellRef ref);

    // Page setup and text boxes of the current page.
    PageSetup &pageSetup();
    void addTextBox(const QRectF &rectMm);
    // Appends a run to the last text box ("\r\n" ends a line).
    void addText(const QString &text, const QString &fontName, double sizePt);

    void saveWorkbook(const QString &path) const;

    const QVector<Sheet> &pages() const { return m_pages; }
    const Sheet &page(int index) const { return m_pages.at(index); }
    const StyleTable &styles() const { return m_styles; }

private:
    friend class ReportCell;
    Sheet &current();
    const Sheet &current() const;
    void write(CellRef ref, const CellValue &value, const QString &formatIfPlain = {});
    void align(CellRef ref, HAlign align);

    QString m_templatePath;
    QVector<std::shared_ptr<const SheetLayout>> m_layouts;
    StyleTable m_styles;
    QVector<Sheet> m_pages;
    bool m_open = false;
    PageSink m_sink;
    int m_streamed = 0;
};

// A template of the program's "print" folder: the file beside the program when there is
// one (offices may edit theirs), otherwise the copy built into the program.
QString reportTemplatePath(const QString &fileName);

} // namespace tamarack::reports
