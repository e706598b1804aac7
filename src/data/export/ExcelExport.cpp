/*
 * Turns a dataset and its grid columns into a one-sheet .xlsx workbook held in memory, then hands
 * the bytes to the shared export helpers so the file is written all or nothing. EXCEL_EXPORT posts
 * any pending edit, checks the sheet limits and opens the target before calling buildWorkbook.
 * buildWorkbook turns each value into a Cell (empty, text or NumberCell) and streams the rows into
 * a Sheet. Sheet gathers the row XML, column widths and distinct number formats as rows arrive, so
 * sheetXml and stylesXml must come after the last writeRow. zipWorkbook adds fixed package parts,
 * and any zip error gives empty bytes.
 */
#include "ExportRows.h"
#include "GridExport.h"

#include "core/ShiftJis.h"
#include "data/dataset/ValueConvert.h"

#include <QBuffer>
#include <QStringList>
#include <QXmlStreamWriter>

#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <algorithm>
#include <variant>
#include <vector>

namespace tamarack::data {

namespace {

// excelExportRefusal compares this with >= against the dataset's row count. So 65,535 data rows
// plus the title row fill the sheet exactly, and 65,536 are refused.
constexpr int kMaxRows = 65536; // sheet rows, the title row included
constexpr int kMaxColumns = 256;
// Cap, in character units, on a fitted column width, however long the widest cell is.
constexpr double kMaxColumnWidth = 100;
// Height given per text line, so a three-line memo row gets ht 45.
constexpr double kLineHeight = 15; // points, the sheet's default row

// A number as the grid shows it: rounded to the decimals its display format
// shows, with the matching spreadsheet format ("1,234.5" → 1234.5 in "#,##0.0").
struct NumberCell {
    // Parsed back from the shown text, so it equals what the grid displays rather than the
    // full-precision Decimal4.
    double value = 0;
    QString format; // empty: general
    // Width fitting measures this text, not the stored value.
    QString shown;
};

// The formatted text decides the result: commas are stripped before parsing, the digits after the
// dot give the decimal count, and a comma anywhere in the display format picks the grouped code. A
// shown "1,234,568" has no dot, so it gets "#,##0". A shown "12.50" from a format without a comma
// gives 12.5 with "0.00", since 5 - 2 - 1 = 2 decimals.
NumberCell numberCell(Decimal4 number, const QString &displayFormat)
{
    if (displayFormat.isEmpty())
        return {number.toDouble(), {}, number.toString()};
    NumberCell cell;
    cell.shown = formatNumber(number, displayFormat);
    QString plain = cell.shown;
    plain.remove(u',');
    cell.value = plain.toDouble();
    const qsizetype dot = plain.indexOf(u'.');
    const qsizetype decimals = dot < 0 ? 0 : plain.size() - dot - 1;
    cell.format = displayFormat.contains(u',') ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        cell.format += u'.' + QString(decimals, u'0');
    return cell;
}

// A text opening with two of CP932's last kanji (FC4B) is a placeholder that
// sorts after every real value, not data: the sheet shows it empty.
bool isFiller(const QString &text)
{
    // Built once on first use; startsWith means anything after the two characters is ignored.
    static const QString filler = decodeCp932(QByteArrayView("\xFC\x4B\xFC\x4B", 4));
    return text.startsWith(filler);
}

// Width in spreadsheet character units: East Asian full-width characters take two.
int displayWidth(const QString &text)
{
    // Keeps the longest line, since a wrapped memo cell only needs its widest line: "ab\nabcd"
    // measures 4.
    int widest = 0;
    int width = 0;
    for (const QChar c : text) {
        if (c == u'\n') {
            widest = std::max(widest, width);
            width = 0;
            continue;
        }
        const char16_t u = c.unicode();
        const bool halfWidthKana = u >= 0xFF61 && u <= 0xFF9F;
        // Code units from U+1100 up count two, except the half-width katakana block. So "ｱ" counts
        // 1 and "ア" counts 2.
        width += (u >= 0x1100 && !halfWidthKana && !c.isLowSurrogate()) ? 2 : 1;
    }
    return std::max(widest, width);
}

// One cell to write: nothing, a text or a number.
using Cell = std::variant<std::monostate, QString, NumberCell>;

// Characters XML 1.0 cannot carry (controls other than tab and line ends) are dropped.
QString xmlSafe(const QString &text)
{
    // Every other code unit passes unchanged; QXmlStreamWriter escapes the markup characters
    // itself.
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        if (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r')
            out += c;
    return out;
}

// Maps a zero-based index to letters in bijective base 26: 0 gives "A" and 25 gives "Z". For 26,
// col becomes 27, remainder 0 gives 'A', then 1 gives 'A', so "AA".
QString columnName(int col)
{
    QString name;
    for (++col; col > 0; col = (col - 1) / 26)
        name.prepend(QChar(u'A' + (col - 1) % 26));
    return name;
}

// The one sheet of the workbook, written as its XML part, with the cell formats it uses.
class Sheet {
public:
    // Rows go as bare XML fragments into the buffer, with no document start, because sheetXml
    // wraps them in its own header and sheetData element. m_widths starts at 0 for each exported
    // column.
    explicit Sheet(int columns) : m_widths(columns, 0) { m_xml.setAutoFormatting(false); m_xml.setDevice(&m_rows); m_rows.open(QIODevice::WriteOnly); }

    // Cells are taken by reference and CR LF becomes LF in place, so the line count and the
    // written text agree. The row height follows the text with the most lines. An empty variant
    // writes no c element, which leaves a blank cell. row is zero-based, while the r attribute and
    // cell references are one-based.
    void writeRow(int row, std::vector<Cell> &cells)
    {
        int lines = 1;
        for (Cell &cell : cells) {
            if (auto *text = std::get_if<QString>(&cell)) {
                text->replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                lines = std::max(lines, int(text->count(u'\n')) + 1);
            }
        }
        m_xml.writeStartElement(QStringLiteral("row"));
        m_xml.writeAttribute(QStringLiteral("r"), QString::number(row + 1));
        // A memo keeps its lines: the row is made tall enough and the cell wraps.
        if (lines > 1) {
            m_xml.writeAttribute(QStringLiteral("ht"), QString::number(kLineHeight * lines));
            m_xml.writeAttribute(QStringLiteral("customHeight"), QStringLiteral("1"));
        }
        for (int col = 0; col < int(cells.size()); ++col) {
            const QString ref = columnName(col) + QString::number(row + 1);
            if (const auto *text = std::get_if<QString>(&cells[col]))
                writeText(ref, col, *text);
            else if (const auto *number = std::get_if<NumberCell>(&cells[col]))
                writeNumber(ref, col, *number);
        }
        m_xml.writeEndElement();
    }

    // Copies the buffer as it stands, so it must follow the last writeRow. Each width is at least
    // 2 plus 1.5 padding and at most kMaxColumnWidth: 4-wide text gives 5.5, an empty column 3.5.
    QByteArray sheetXml()
    {
        QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
        out += "<cols>";
        for (int c = 0; c < int(m_widths.size()); ++c) {
            const double width = std::min(kMaxColumnWidth, double(std::max(m_widths[c], 2)) + 1.5);
            out += QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"%2\" customWidth=\"1\"/>").arg(c + 1).arg(width).toUtf8();
        }
        out += "</cols><sheetData>";
        out += m_rows.data();
        out += "</sheetData></worksheet>";
        return out;
    }

    // Style 0 is the default, 1 wraps, then one per number format (custom formats from 164).
    QByteArray stylesXml() const
    {
        QByteArray formats;
        QByteArray xfs = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
                         "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
                         "<alignment wrapText=\"1\" vertical=\"top\"/></xf>";
        // Format i becomes custom numFmtId 164 + i and cell style 2 + i, matching the numbers
        // styleOf handed out during writeRow.
        for (int i = 0; i < m_formats.size(); ++i) {
            QString code = m_formats[i];
            code.replace(u'"', QStringLiteral("&quot;"));
            formats += QStringLiteral("<numFmt numFmtId=\"%1\" formatCode=\"%2\"/>").arg(164 + i).arg(code).toUtf8();
            xfs += QStringLiteral("<xf numFmtId=\"%1\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>")
                       .arg(164 + i)
                       .toUtf8();
        }
        QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                         "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
        // The numFmts element is left out entirely when no number cell carried a format.
        if (!m_formats.isEmpty())
            out += "<numFmts count=\"" + QByteArray::number(m_formats.size()) + "\">" + formats + "</numFmts>";
        out += "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"IPAexゴシック\"/><family val=\"3\"/><charset val=\"128\"/></font></fonts>"
               "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
               "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
               "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>";
        // Two fixed styles plus one per format, the same count the loop above produced.
        out += "<cellXfs count=\"" + QByteArray::number(2 + m_formats.size()) + "\">" + xfs + "</cellXfs>";
        out += "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles></styleSheet>";
        return out;
    }

private:
    // Empty text writes nothing and leaves the width untouched. Inline strings need no
    // shared-strings part, and only multi-line text gets style 1 so it wraps. The width is
    // measured on the text before control characters are dropped.
    void writeText(const QString &ref, int col, const QString &text)
    {
        if (text.isEmpty())
            return;
        m_xml.writeStartElement(QStringLiteral("c"));
        m_xml.writeAttribute(QStringLiteral("r"), ref);
        m_xml.writeAttribute(QStringLiteral("t"), QStringLiteral("inlineStr"));
        if (text.contains(u'\n'))
            m_xml.writeAttribute(QStringLiteral("s"), QStringLiteral("1"));
        m_xml.writeStartElement(QStringLiteral("is"));
        m_xml.writeStartElement(QStringLiteral("t"));
        m_xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
        m_xml.writeCharacters(xmlSafe(text));
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        m_xml.writeEndElement();
        fit(col, text);
    }

    // Without a format the s attribute is omitted, so style 0 applies. The 17 significant digits
    // write the double exactly as computed here.
    void writeNumber(const QString &ref, int col, const NumberCell &cell)
    {
        m_xml.writeStartElement(QStringLiteral("c"));
        m_xml.writeAttribute(QStringLiteral("r"), ref);
        if (!cell.format.isEmpty())
            m_xml.writeAttribute(QStringLiteral("s"), QString::number(styleOf(cell.format)));
        m_xml.writeTextElement(QStringLiteral("v"), QString::number(cell.value, 'g', 17));
        m_xml.writeEndElement();
        fit(col, cell.shown);
    }

    // Linear search over the formats seen so far. A repeated format reuses its first style, so
    // style numbers match stylesXml's order.
    int styleOf(const QString &format)
    {
        qsizetype i = m_formats.indexOf(format);
        if (i < 0) {
            m_formats << format;
            i = m_formats.size() - 1;
        }
        return int(2 + i);
    }

    void fit(int col, const QString &shown) { m_widths[col] = std::max(m_widths[col], displayWidth(shown)); }

    QBuffer m_rows;
    QXmlStreamWriter m_xml;
    std::vector<int> m_widths;
    // Distinct number formats in first-use order; entry i is style 2 + i.
    QStringList m_formats;
};

QByteArray packagePart(const char *xml)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n") + xml;
}

// Zips the parts of a one-sheet workbook (through QuaZip, the program's one zip library).
QByteArray zipWorkbook(const QByteArray &sheetXml, const QByteArray &stylesXml)
{
    // Fixed parts naming one workbook with one sheet and its styles; only the sheet and styles
    // bytes vary.
    const QVector<std::pair<QString, QByteArray>> parts = {
        {QStringLiteral("[Content_Types].xml"),
         packagePart("<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                     "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                     "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                     "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                     "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
                     "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
                     "</Types>")},
        {QStringLiteral("_rels/.rels"),
         packagePart("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
                     "</Relationships>")},
        {QStringLiteral("xl/workbook.xml"),
         packagePart("<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                     "<sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         packagePart("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                     "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
                     "</Relationships>")},
        {QStringLiteral("xl/worksheets/sheet1.xml"), sheetXml},
        {QStringLiteral("xl/styles.xml"), stylesXml},
    };
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        // The inner scope destroys QuaZip before buffer.data() is read, and zip.close() finishes
        // the archive first. Any open, short write or close error returns empty bytes, which the
        // caller reports as a write failure.
        QuaZip zip(&buffer);
        if (!zip.open(QuaZip::mdCreate))
            return {};
        for (const auto &[name, data] : parts) {
            QuaZipFile file(&zip);
            if (!file.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) || file.write(data) != data.size())
                return {};
            file.close();
            if (file.getZipError() != 0)
                return {};
        }
        zip.close();
        if (zip.getZipError() != 0)
            return {};
    }
    return buffer.data();
}

// Builds the workbook in memory and returns its bytes (empty on failure).
QByteArray buildWorkbook(DataSet &ds, const QVector<ExportColumn> &columns)
{
    // One cells vector is reused for every row. Titles are sheet row 0, so dataset row r goes to
    // sheet row r + 1.
    Sheet sheet(int(columns.size()));

    std::vector<Cell> cells;
    for (const ExportColumn &c : columns)
        cells.emplace_back(exportrows::title(c));
    sheet.writeRow(0, cells);

    // A column whose field is missing gets -1; exportrows::cell returns null for it, so the cell
    // stays empty.
    const QVector<int> fields = exportrows::fieldIndexes(ds, columns);
    const int rows = ds.recordCount();
    for (int r = 0; r < rows; ++r) {
        cells.assign(fields.size(), Cell());
        for (int c = 0; c < fields.size(); ++c) {
            const int f = fields[c];
            const Value v = exportrows::cell(ds, r, f);
            if (v.isNull())
                continue;
            const FieldDef &def = ds.fieldDefs()[f];
            // Only Decimal fields become numbers; every other field type goes out as its text.
            if (def.type == FieldType::Decimal) {
                cells[c] = numberCell(v.toDecimal(), def.displayFormat);
            } else if (QString text = v.toText(); !isFiller(text)) {
                cells[c] = std::move(text);
            }
        }
        sheet.writeRow(r + 1, cells);
    }
    return zipWorkbook(sheet.sheetXml(), sheet.stylesXml());
}

} // namespace

QString excelExportRefusal(int rowCount, int columnCount)
{
    if (rowCount >= kMaxRows)
        return QStringLiteral("表示している行数が多すぎます。");
    if (columnCount > kMaxColumns)
        return QStringLiteral("表示している列数が多すぎます。");
    return {};
}

// Order matters here. prepare posts the pending edit before the row count is checked, and the
// target is opened before building so an unwritable path fails early. finish moves the cursor
// whether or not building succeeded. An empty build cancels the save file, leaving any existing
// file untouched.
bool EXCEL_EXPORT(DataSet &ds, const QVector<ExportColumn> &columns, const QString &xlsxPath, QString *error)
{
    if (!exportrows::prepare(ds, error))
        return false;
    const QString refusal = excelExportRefusal(ds.recordCount(), int(columns.size()));
    if (!refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    const std::unique_ptr<QSaveFile> file = exportrows::openTarget(xlsxPath, error);
    if (!file)
        return false;

    const QByteArray bytes = buildWorkbook(ds, columns);
    exportrows::finish(ds);
    if (bytes.isEmpty()) {
        file->cancelWriting();
        if (error)
            *error = exportrows::writeFailedMessage();
        return false;
    }
    return exportrows::writeTarget(*file, bytes, error);
}

} // namespace tamarack::data
