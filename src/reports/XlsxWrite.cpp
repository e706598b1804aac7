/*
 * Builds an XLSX workbook from report pages by assembling each XML part by hand as bytes and
 * handing the list of named parts to xlsx::writePackage. writeXlsx walks the pages in order. For
 * each page it renders the worksheet through sheetXml and, when the page has text boxes, also a
 * drawing part and the sheet relationship file that points at it. Along the way it collects
 * content-type overrides, workbook sheet entries, relationships and print-area names. One
 * SharedStrings table serves every sheet: cell text is indexed into it while sheets render, so its
 * XML is produced only after the last sheet. pageSheetNames makes the unique, length-limited names
 * that writeXlsx takes by page index.
 */
#include "XlsxWriter.h"

#include "XlsxPackage.h"
#include "XlsxStyles.h"
#include "XmlWriter.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <cmath>
#include <optional>

namespace tamarack::reports {

namespace {

using xlsx::escaped;
using xlsx::num;

// DrawingML positions are in EMU; at 36000 per millimetre a 10 mm offset becomes 360000.
constexpr double kEmuPerMm = 36000.0;

QByteArray cellRefBytes(CellRef ref)
{
    return cellName(ref).toLatin1();
}

// Deduplicating string table; m_index and m_list are kept in step, so a string's index is its
// position in the list.
class SharedStrings {
public:
    // Returns the existing index for text already seen, otherwise appends it, so indexes follow
    // first use: "A", "B", "A" give 0, 1, 0.
    int index(const QString &s)
    {
        const auto it = m_index.constFind(s);
        if (it != m_index.constEnd())
            return it.value();
        const int i = int(m_list.size());
        m_index.insert(s, i);
        m_list.append(s);
        return i;
    }
    // uses is the caller's count of every reference and uniqueCount is the list size, so the
    // example above writes count 3 and uniqueCount 2. Entries whose encoded text starts or ends
    // with a space or holds a newline get xml:space preserve, which marks that whitespace as
    // significant.
    QByteArray xml(int uses) const
    {
        QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"";
        x += QByteArray::number(uses) + "\" uniqueCount=\"" + QByteArray::number(m_list.size()) + "\">";
        for (const QString &s : m_list) {
            const QString enc = xlsx::encodeEscapes(s);
            x += (enc.startsWith(u' ') || enc.endsWith(u' ') || enc.contains(u'\n')) ? "<si><t xml:space=\"preserve\">"
                                                                                      : "<si><t>";
            xlsx::appendEscaped(x, enc);
            x += "</t></si>";
        }
        x += "</sst>";
        return x;
    }

private:
    // Maps text to its position in m_list; lookups only, no ordering.
    QHash<QString, int> m_index;
    // Output order of the si entries, which is what the indexes in cells point at.
    QStringList m_list;
};

// A page of text boxes only (labels) has no cells to break pages at; one column and a
// few rows sized to the printable area keep a spreadsheet program from splitting it.
struct BoxGrid {
    // Width of the single column in digit widths, the unit defaultColWidth also uses.
    double columnChars = 0;
    // Number of equal rows the printable height is split into; at least 1.
    int rows = 0;
    // Height of each row in points.
    double rowHeight = 0;
};

// Yields a grid only for pages with no layout cells, no written cells and at least one text box.
// Margins are subtracted from the paper in millimetres before converting to points. Height is
// split into ceil(height / 400) rows, so 760 pt gives 2 rows of floor(760 × 0.999 / 2 × 100) / 100
// = 379.62 pt. Scaling by 0.999 and flooring to hundredths keep the column and the row total just
// under the printable size rather than rounding above it.
std::optional<BoxGrid> boxGridOf(const Sheet &page)
{
    if (!page.layout().cells.empty() || !page.written().empty() || page.textBoxes().isEmpty())
        return std::nullopt;
    const PageSetup &ps = page.pageSetup();
    const QSizeF paper = ps.paperMm();
    const double width = (paper.width() - ps.left - ps.right) * kPointsPerMm;
    const double height = (paper.height() - ps.top - ps.bottom) * kPointsPerMm;
    BoxGrid g;
    g.columnChars = std::floor(width * 0.999 / page.layout().digitWidthPt * 100) / 100;
    g.rows = std::max(1, int(std::ceil(height / 400)));
    g.rowHeight = std::floor(height * 0.999 / g.rows * 100) / 100;
    return g;
}

// The schema fixes the element order written here: sheetPr, dimension, sheetViews, sheetFormatPr,
// cols, sheetData, mergeCells, printOptions, pageMargins, pageSetup, drawing. strings and
// stringUses are shared across calls, so every sheet indexes into the one table. selected marks
// the tab that opens selected.
QByteArray sheetXml(const Sheet &page, const StyleTable &styles, SharedStrings &strings, int &stringUses,
                    bool selected, bool hasDrawing)
{
    const SheetLayout &layout = page.layout();
    const PageSetup &ps = page.pageSetup();
    QByteArray x;
    x.reserve(64 * 1024);
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">";
    if (ps.fitToPage)
        x += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
    // The dimension element is written only when printRange yields a range.
    if (const auto range = page.printRange(styles))
        x += "<dimension ref=\"" + rangeName(*range).toLatin1() + "\"/>";
    x += "<sheetViews><sheetView workbookViewId=\"0\"";
    if (selected)
        x += " tabSelected=\"1\"";
    x += " showGridLines=\"0\"/></sheetViews>";
    x += "<sheetFormatPr defaultColWidth=\"" + num(layout.defaultColumnWidth) + "\" defaultRowHeight=\""
        + num(layout.defaultRowHeight) + "\" customHeight=\"1\"/>";
    // A box-grid page gets one fixed-width column and its fixed-height rows instead of the
    // layout's column definitions.
    const std::optional<BoxGrid> boxGrid = boxGridOf(page);
    if (boxGrid) {
        x += "<cols><col min=\"1\" max=\"1\" width=\"" + num(boxGrid->columnChars) + "\" customWidth=\"1\"/></cols>";
    } else if (!layout.columns.empty()) {
        x += "<cols>";
        // Layout columns are zero-based and XLSX columns one-based. A negative width means unset:
        // the default width is written without customWidth. Style 0 is omitted.
        for (const auto &[col, info] : layout.columns) {
            const QByteArray c = QByteArray::number(col + 1);
            x += "<col min=\"" + c + "\" max=\"" + c + "\" width=\""
                + num(info.width >= 0 ? info.width : layout.defaultColumnWidth) + "\"";
            if (info.width >= 0)
                x += " customWidth=\"1\"";
            if (info.hidden)
                x += " hidden=\"1\"";
            if (info.style > 0)
                x += " style=\"" + QByteArray::number(info.style) + "\"";
            x += "/>";
        }
        x += "</cols>";
    }
    x += "<sheetData>";
    if (boxGrid) {
        for (int r = 0; r < boxGrid->rows; ++r)
            x += "<row r=\"" + QByteArray::number(r + 1) + "\" ht=\"" + num(boxGrid->rowHeight) + "\" customHeight=\"1\"/>";
    }
    // Merges layout row settings with the cells. This relies on layout.rows iterating, and
    // forEachCell visiting, rows in ascending order.
    auto rowInfo = layout.rows.begin();
    // -1 means no row element is open yet.
    int openRow = -1;
    // Writes the opening row tag with any height, hidden flag or style from layout.rows.
    // customFormat accompanies s so the row style applies to the row's empty cells.
    const auto openRowTag = [&](int row) {
        x += "<row r=\"" + QByteArray::number(row + 1) + "\"";
        const auto it = layout.rows.find(row);
        if (it != layout.rows.end()) {
            if (it->second.height >= 0)
                x += " ht=\"" + num(it->second.height) + "\" customHeight=\"1\"";
            if (it->second.hidden)
                x += " hidden=\"1\"";
            if (it->second.style >= 0)
                x += " s=\"" + QByteArray::number(it->second.style) + "\" customFormat=\"1\"";
        }
        x += ">";
        openRow = row;
    };
    // Emits row elements for layout rows below row that have not been written yet, closing
    // whichever row is open before each one.
    const auto flushRowsBefore = [&](int row) {
        // Rows with a height or style but no cells still need their own element.
        while (rowInfo != layout.rows.end() && rowInfo->first < row) {
            if (rowInfo->first != openRow) {
                if (openRow >= 0)
                    x += "</row>";
                openRowTag(rowInfo->first);
            }
            ++rowInfo;
        }
    };
    // On reaching a new row, layout-only rows before it are flushed first and then its own row is
    // opened. rowInfo is then stepped past this row's entry, since openRowTag already applied it.
    // Example: layout rows {2, 5} and cells in rows 5 and 7 give an empty row 3 element, row 6
    // with its settings, then a plain row 8.
    page.forEachCell([&](CellRef ref, const Cell &cell) {
        if (ref.row != openRow) {
            flushRowsBefore(ref.row);
            if (ref.row != openRow) {
                if (openRow >= 0)
                    x += "</row>";
                openRowTag(ref.row);
            }
            if (rowInfo != layout.rows.end() && rowInfo->first == ref.row)
                ++rowInfo;
        }
        x += "<c r=\"" + cellRefBytes(ref) + "\"";
        if (cell.style > 0)
            x += " s=\"" + QByteArray::number(cell.style) + "\"";
        // Empty values and empty text become self-closing cells that keep only their style and add
        // no shared-string entry.
        switch (cell.value.kind()) {
        case CellValue::Kind::Empty:
            x += "/>";
            break;
        case CellValue::Kind::Text:
            if (cell.value.text().isEmpty()) {
                x += "/>";
            } else {
                ++stringUses;
                x += " t=\"s\"><v>" + QByteArray::number(strings.index(cell.value.text())) + "</v></c>";
            }
            break;
        case CellValue::Kind::Number:
            // 17 significant digits make the written text convert back to the same double.
            x += "><v>" + QByteArray::number(cell.value.number(), 'g', 17) + "</v></c>";
            break;
        case CellValue::Kind::Boolean:
            x += " t=\"b\"><v>" + QByteArray(cell.value.number() != 0 ? "1" : "0") + "</v></c>";
            break;
        }
    });
    // INT_MAX flushes every layout row after the last cell.
    flushRowsBefore(INT_MAX);
    if (openRow >= 0)
        x += "</row>";
    x += "</sheetData>";
    if (!layout.merges.isEmpty()) {
        x += "<mergeCells count=\"" + QByteArray::number(layout.merges.size()) + "\">";
        for (const CellRange &m : layout.merges)
            x += "<mergeCell ref=\"" + rangeName(m).toLatin1() + "\"/>";
        x += "</mergeCells>";
    }
    if (ps.centerHorizontally || ps.centerVertically) {
        x += "<printOptions";
        if (ps.centerHorizontally)
            x += " horizontalCentered=\"1\"";
        if (ps.centerVertically)
            x += " verticalCentered=\"1\"";
        x += "/>";
    }
    // Margins are stored in millimetres and written in inches, rounded to four places: 20 mm is
    // 0.787401… and becomes 0.7874.
    const auto inch = [](double mm) { return num(std::round(mm / 25.4 * 10000) / 10000); };
    x += "<pageMargins left=\"" + inch(ps.left) + "\" right=\"" + inch(ps.right) + "\" top=\"" + inch(ps.top)
        + "\" bottom=\"" + inch(ps.bottom) + "\" header=\"" + inch(ps.header) + "\" footer=\"" + inch(ps.footer) + "\"/>";
    // The paper enum's integer value is written as paperSize. scale is always written; fitToWidth
    // and fitToHeight are added only with fitToPage.
    x += "<pageSetup paperSize=\"" + QByteArray::number(int(ps.paper)) + "\" scale=\"" + QByteArray::number(ps.scale)
        + "\"";
    if (ps.fitToPage)
        x += " fitToWidth=\"" + QByteArray::number(ps.fitWidth) + "\" fitToHeight=\"" + QByteArray::number(ps.fitHeight)
            + "\"";
    x += ps.orientation == Orientation::Landscape ? " orientation=\"landscape\"/>" : " orientation=\"portrait\"/>";
    // rId1 matches the sheet relationship file writeXlsx creates under the same condition, a
    // non-empty textBoxes list.
    if (hasDrawing)
        x += "<drawing r:id=\"rId1\"/>";
    x += "</worksheet>";
    return x;
}

// Rounds to the nearest whole EMU: 12.5 mm gives 450000.
QByteArray emu(double mm)
{
    return QByteArray::number(qint64(std::llround(mm * kEmuPerMm)));
}

// Each box becomes an absolutely anchored rectangle with the same position in xdr:pos and a:xfrm,
// no fill and no outline. Zero insets start text at the box edge, and overflow is clipped. Shape
// ids start at 2 while names count from 1, so the second box is id 3, "TextBox 2".
QByteArray drawingXml(const Sheet &page)
{
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
                   "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">";
    int id = 2;
    for (const TextBox &box : page.textBoxes()) {
        const QByteArray x0 = emu(box.rectMm.x()), y0 = emu(box.rectMm.y());
        const QByteArray cx = emu(box.rectMm.width()), cy = emu(box.rectMm.height());
        x += "<xdr:absoluteAnchor><xdr:pos x=\"" + x0 + "\" y=\"" + y0 + "\"/><xdr:ext cx=\"" + cx + "\" cy=\"" + cy
            + "\"/><xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"" + QByteArray::number(id)
            + "\" name=\"TextBox " + QByteArray::number(id - 1)
            + "\"/><xdr:cNvSpPr txBox=\"1\"/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=\"" + x0 + "\" y=\"" + y0
            + "\"/><a:ext cx=\"" + cx + "\" cy=\"" + cy
            + "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/><a:ln><a:noFill/></a:ln>"
              "</xdr:spPr><xdr:txBody><a:bodyPr vertOverflow=\"clip\" horzOverflow=\"clip\" wrap=\"square\" "
              "lIns=\"0\" tIns=\"0\" rIns=\"0\" bIns=\"0\" rtlCol=\"0\" anchor=\"t\"/><a:lstStyle/>";
        ++id;
        // Paragraphs end at line breaks; a run may end one and the next run begins another.
        QByteArray paragraph;
        // Size for the final paragraph marker: that of the last run, or 11 when the box has no
        // runs.
        double lastSize = 11;
        const auto runProps = [](const TextRun &run) {
            // Sizes go in hundredths of a point, so 10.5 gives 1050. The run's font is set for
            // both Latin and East Asian text.
            return "<a:rPr lang=\"ja-JP\" altLang=\"en-US\" sz=\"" + QByteArray::number(qRound(run.size * 100))
                + "\"><a:latin typeface=\"" + escaped(run.font) + "\"/><a:ea typeface=\"" + escaped(run.font)
                + "\"/></a:rPr>";
        };
        // The endParaRPr size keeps empty lines at the height of the text around them.
        const auto endParagraph = [&](double size) {
            x += "<a:p>" + paragraph + "<a:endParaRPr lang=\"ja-JP\" sz=\"" + QByteArray::number(qRound(size * 100))
                + "\"/></a:p>";
            paragraph.clear();
        };
        for (const TextRun &run : box.runs) {
            QString text = run.text;
            // CRLF and lone CR are folded to LF before splitting, so every break style ends a
            // paragraph. "a\n\nb" gives paragraphs "a" and "" and leaves "b" open for the next
            // run; empty pieces add no run.
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
            const QStringList lines = text.split(u'\n');
            for (int i = 0; i < lines.size(); ++i) {
                if (i > 0)
                    endParagraph(run.size);
                if (!lines[i].isEmpty())
                    paragraph += "<a:r>" + runProps(run) + "<a:t>" + escaped(lines[i]) + "</a:t></a:r>";
            }
            lastSize = run.size;
        }
        // Closes the trailing paragraph when it holds runs. It also closes one for a box with no
        // runs, so the body still has a paragraph. Text ending in a line break adds no extra empty
        // paragraph.
        if (!paragraph.isEmpty() || box.runs.isEmpty())
            endParagraph(lastSize);
        x += "</xdr:txBody></xdr:sp><xdr:clientData/></xdr:absoluteAnchor>";
    }
    x += "</xdr:wsDr>";
    return x;
}

// Quotes a sheet name for a formula reference, doubling embedded quotes ("A's" becomes 'A''s'),
// then XML-escapes it for the defined name.
QByteArray quotedSheet(const QString &name)
{
    QString n = name;
    n.replace(u'\'', QStringLiteral("''"));
    return "'" + escaped(n) + "'";
}

// Absolute range with $ before column and row; zero-based rows are written +1, so row 0 becomes 1.
QByteArray absoluteRange(const CellRange &r)
{
    const auto abs = [](CellRef c) {
        return "$" + columnName(c.col).toLatin1() + "$" + QByteArray::number(c.row + 1);
    };
    return abs(r.first) + ":" + abs(r.last);
}

} // namespace

// Replaces characters not allowed in sheet names with '_' and uses "Sheet" for empty names. Names
// are compared in lower case so they differ ignoring case. The base is cut so base plus suffix fit
// 31 characters. counts keeps the last number used per base: pages "A", "A (2)", "A" give "A", "A
// (2)", then "A (3)", because "A (2)" is taken.
QStringList pageSheetNames(const QVector<Sheet> &pages)
{
    QStringList names;
    QSet<QString> used;
    QHash<QString, int> counts;
    for (const Sheet &page : pages) {
        QString base = page.name();
        for (QChar bad : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
            base.replace(bad, u'_');
        if (base.isEmpty())
            base = QStringLiteral("Sheet");
        int n = ++counts[base];
        QString name;
        do {
            const QString suffix = n == 1 ? QString() : QStringLiteral(" (%1)").arg(n);
            name = base.left(31 - suffix.size()) + suffix;
            ++n;
        } while (used.contains(name.toLower()));
        counts[base] = n - 1;
        used.insert(name.toLower());
        names << name;
    }
    return names;
}

// Sheets take relationship ids rId1..rIdN, styles rIdN+1 and shared strings rIdN+2, so they never
// clash. Drawings are numbered only among pages that have boxes: if pages 1 and 3 have boxes they
// get drawing1 and drawing2.
void writeXlsx(const QString &path, const StyleTable &styles, const QVector<Sheet> &pages, const QStringList &sheetNames)
{
    QVector<std::pair<QString, QByteArray>> parts;
    SharedStrings strings;
    int stringUses = 0;
    QByteArray contentTypes = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                              "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                              "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                              "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>"
                              "<Override PartName=\"/docProps/core.xml\" ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
                              "<Override PartName=\"/docProps/app.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>";
    QByteArray workbookSheets;
    QByteArray definedNames;
    QByteArray workbookRels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    QVector<std::pair<QString, QByteArray>> sheetParts;
    int drawings = 0;
    for (int i = 0; i < pages.size(); ++i) {
        const Sheet &page = pages[i];
        const QByteArray n = QByteArray::number(i + 1);
        const bool hasDrawing = !page.textBoxes().isEmpty();
        sheetParts.append({QStringLiteral("xl/worksheets/sheet%1.xml").arg(i + 1),
                           sheetXml(page, styles, strings, stringUses, i == 0, hasDrawing)});
        if (hasDrawing) {
            ++drawings;
            const QByteArray d = QByteArray::number(drawings);
            sheetParts.append({QStringLiteral("xl/worksheets/_rels/sheet%1.xml.rels").arg(i + 1),
                               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                               "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                               "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing\" Target=\"../drawings/drawing"
                                   + d + ".xml\"/></Relationships>"});
            sheetParts.append({QStringLiteral("xl/drawings/drawing%1.xml").arg(drawings), drawingXml(page)});
            contentTypes += "<Override PartName=\"/xl/drawings/drawing" + d
                + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.drawing+xml\"/>";
        }
        contentTypes += "<Override PartName=\"/xl/worksheets/sheet" + n
            + ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        workbookSheets += "<sheet name=\"" + escaped(sheetNames.value(i)) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n
            + "\"/>";
        workbookRels += "<Relationship Id=\"rId" + n
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
              "Target=\"worksheets/sheet"
            + n + ".xml\"/>";
        // Box-grid pages print A1 down to their last grid row; other pages use the layout's print
        // area if set. localSheetId is the zero-based page index, while sheetId is one-based.
        if (const auto grid = boxGridOf(page))
            definedNames += "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"" + QByteArray::number(i) + "\">"
                + quotedSheet(sheetNames.value(i)) + "!$A$1:$A$" + QByteArray::number(grid->rows) + "</definedName>";
        else if (page.layout().printArea)
            definedNames += "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"" + QByteArray::number(i) + "\">"
                + quotedSheet(sheetNames.value(i)) + "!" + absoluteRange(*page.layout().printArea) + "</definedName>";
    }
    const int base = int(pages.size());
    workbookRels += "<Relationship Id=\"rId" + QByteArray::number(base + 1)
        + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
          "<Relationship Id=\"rId"
        + QByteArray::number(base + 2)
        + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
          "Target=\"sharedStrings.xml\"/></Relationships>";
    contentTypes += "</Types>";

    QByteArray workbook = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                          "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                          "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>"
        + workbookSheets + "</sheets>";
    if (!definedNames.isEmpty())
        workbook += "<definedNames>" + definedNames + "</definedNames>";
    workbook += "</workbook>";

    // Creation time in UTC, ISO format, as the W3CDTF type expects.
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1();
    parts.append({QStringLiteral("[Content_Types].xml"), contentTypes});
    parts.append({QStringLiteral("_rels/.rels"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                  "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                  "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                  "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
                  "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
                  "</Relationships>"});
    parts.append({QStringLiteral("docProps/core.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                  "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                  "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><dc:creator>Tamarack</dc:creator>"
                  "<dcterms:created xsi:type=\"dcterms:W3CDTF\">"
                      + now + "</dcterms:created></cp:coreProperties>"});
    parts.append({QStringLiteral("docProps/app.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                  "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
                  "<Application>Tamarack</Application></Properties>"});
    parts.append({QStringLiteral("xl/workbook.xml"), workbook});
    parts.append({QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRels});
    parts.append({QStringLiteral("xl/styles.xml"), xlsx::writeStyles(styles)});
    parts += sheetParts;
    // Built only after every sheetXml call, so it holds all strings and the full use count.
    parts.append({QStringLiteral("xl/sharedStrings.xml"), strings.xml(stringUses)});
    xlsx::writePackage(path, parts);
}

} // namespace tamarack::reports
