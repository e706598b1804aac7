/*
 * Reads an .xlsx file into a Workbook of sheet layouts and a style table. readXlsx inflates the
 * package, follows the root relationships to the workbook part, and then follows the workbook's
 * relationships to its sheets, styles, shared strings and theme. Each of those parts is checked to
 * be well-formed XML before anything is taken from it. Styles and shared strings are read once,
 * then used by readSheet for every worksheet, which fills cells, rows, columns, merges and page
 * setup. After each sheet its print area is set and finish is called; the style table moves into
 * the workbook last.
 */
#include "Workbook.h"

#include "NumberFormat.h"
#include "ReportError.h"
#include "XlsxPackage.h"
#include "XlsxStyles.h"

#include <QDir>
#include <QXmlStreamReader>

namespace tamarack::reports {

namespace {

// Margins in the file are in inches; multiplying gives millimetres, e.g. 0.75 in becomes 19.05 mm.
constexpr double kMmPerInch = 25.4;

// Maps each Relationship's Id to its Target as written, not yet resolved; a repeated Id keeps the
// last Target, and an empty part gives an empty map.
QHash<QString, QString> readRelationships(const QByteArray &xml)
{
    QHash<QString, QString> rels;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship") {
            const auto a = r.attributes();
            rels.insert(a.value(QLatin1String("Id")).toString(), a.value(QLatin1String("Target")).toString());
        }
    }
    return rels;
}

// Name of the relationships part that belongs to `part`: "xl/workbook.xml" gives
// "xl/_rels/workbook.xml.rels". With no slash, lastIndexOf gives -1, so left is empty and mid is
// the whole name, giving "_rels/name.rels".
QString relsPartOf(const QString &part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// Text of an <si> or <is> element: its <t> and runs' <t>, without phonetic guides.
QString readRichText(QXmlStreamReader &r, QStringView endName)
{
    QString text;
    // Depth of open rPh elements; <t> text is kept only at depth zero, so a <t> inside a phonetic
    // run is left out.
    int phonetic = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            if (r.name() == u"rPh")
                ++phonetic;
            else if (r.name() == u"t" && phonetic == 0)
                text += r.readElementText();
        } else if (r.isEndElement()) {
            // Stops on the closing element named endName, so the caller's loop carries on after
            // it.
            if (r.name() == u"rPh")
                --phonetic;
            else if (r.name() == endName)
                break;
        }
    }
    // Escapes are decoded once over the joined text, so a caller must not decode this result
    // again.
    return xlsx::decodeEscapes(text);
}

// One entry per <si> in file order, so a cell of type "s" with value i finds its text at index i.
QStringList readSharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"si")
            strings << readRichText(r, u"si");
    }
    return strings;
}

// True only for "1" or "true"; a missing attribute reads as empty and gives false.
bool attrFlag(const QXmlStreamAttributes &a, const char *name)
{
    const auto v = a.value(QLatin1String(name));
    return v == u"1" || v == u"true";
}

ReportError damaged(const QString &part, const QString &path)
{
    return ReportError(QStringLiteral("ファイルを読み込めません。%1が壊れています。\n").arg(part) + QDir::toNativeSeparators(path));
}

// A part cut short or not XML would otherwise be read up to its fault, and a template
// would print with half its styles or strings.
void requireWellFormed(const QHash<QString, QByteArray> &parts, const QString &part, const QString &path)
{
    // A missing part is not treated as damage here; whether a part must exist is decided by the
    // caller.
    if (!parts.contains(part))
        return;
    QXmlStreamReader r(parts.value(part));
    while (!r.atEnd())
        r.readNext();
    if (r.hasError())
        throw damaged(u'「' + part + u'」', path);
}

// Reads one worksheet part into `sheet` in a single forward pass. A row without "r" follows the
// previous row, and a cell whose "r" does not parse follows the previous cell in that row.
void readSheet(const QByteArray &xml, SheetLayout &sheet, const QStringList &strings, const xlsx::ReadStyles &styles,
               const QString &path)
{
    QXmlStreamReader r(xml);
    // baseColWidth is applied only after the pass and only when defaultColWidth was absent,
    // because padding is added to it.
    bool baseWidthSet = false;
    double baseWidth = 8;
    // Starting at -1 makes a first row without "r" row 0, and a first cell without a reference
    // column 0.
    int row = -1;
    int col = -1;
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement())
            continue;
        const auto n = r.name();
        const QXmlStreamAttributes a = r.attributes();
        if (n == u"sheetFormatPr") {
            if (a.hasAttribute(QLatin1String("defaultColWidth")))
                sheet.defaultColumnWidth = a.value(QLatin1String("defaultColWidth")).toDouble();
            else if (a.hasAttribute(QLatin1String("baseColWidth"))) {
                baseWidthSet = true;
                baseWidth = a.value(QLatin1String("baseColWidth")).toDouble();
            }
            if (a.hasAttribute(QLatin1String("defaultRowHeight")))
                sheet.defaultRowHeight = a.value(QLatin1String("defaultRowHeight")).toDouble();
        } else if (n == u"col") {
            // min and max are 1-based. Example: min=3 max=16384 gives first 2 and last 16383, but
            // the loop stores at most 256 columns, so columns 2 to 257 get the entry.
            const int first = a.value(QLatin1String("min")).toInt() - 1;
            const int last = std::min(a.value(QLatin1String("max")).toInt() - 1, first + 16383);
            ColumnInfo info;
            if (a.hasAttribute(QLatin1String("width")))
                info.width = a.value(QLatin1String("width")).toDouble();
            info.hidden = attrFlag(a, "hidden");
            if (a.hasAttribute(QLatin1String("style")))
                info.style = styles.style(a.value(QLatin1String("style")).toInt());
            // A run up to the last column is how files give every further column a style.
            for (int c = first; c <= last && c - first < 256; ++c)
                sheet.columns[c] = info;
        } else if (n == u"row") {
            row = a.hasAttribute(QLatin1String("r")) ? a.value(QLatin1String("r")).toInt() - 1 : row + 1;
            col = -1;
            RowInfo info;
            // customHeight without ht gives -1, which counts as no height below, so such a row is
            // kept only if it is hidden or styled.
            if (attrFlag(a, "customHeight") || a.hasAttribute(QLatin1String("ht")))
                info.height = a.hasAttribute(QLatin1String("ht")) ? a.value(QLatin1String("ht")).toDouble() : -1;
            info.hidden = attrFlag(a, "hidden");
            if (attrFlag(a, "customFormat"))
                info.style = styles.style(a.value(QLatin1String("s")).toInt());
            // Rows that set nothing are not stored.
            if (info.height >= 0 || info.hidden || info.style >= 0)
                sheet.rows[row] = info;
        } else if (n == u"c") {
            // A parsed reference sets the row as well as the column, so it can override the
            // enclosing <row>'s number.
            if (const auto ref = parseCellName(a.value(QLatin1String("r"))))
                col = ref->col, row = ref->row;
            else
                ++col;
            Cell cell;
            cell.style = styles.style(a.value(QLatin1String("s")).toInt());
            const QString type = a.value(QLatin1String("t")).toString();
            QString raw;
            bool hasValue = false;
            // Reads the cell's children up to </c>; <v> and <is> both set raw, and the later one
            // wins.
            while (!r.atEnd()) {
                r.readNext();
                if (r.isStartElement()) {
                    if (r.name() == u"v") {
                        raw = r.readElementText();
                        hasValue = true;
                    } else if (r.name() == u"is") {
                        raw = readRichText(r, u"is");
                        hasValue = true;
                    } else {
                        r.skipCurrentElement(); // <f>: the cached <v> is what we show
                    }
                } else if (r.isEndElement() && r.name() == u"c") {
                    break;
                }
            }
            if (hasValue) {
                // "s" indexes the shared strings, and an index outside them gives empty text.
                // inlineStr was already decoded by readRichText, while the other text types are
                // decoded here. "b" is true only for "1". "d" parses an ISO date into a serial.
                // Anything else, including no type, is read as a number, and text that does not
                // parse gives 0.
                if (type == u"s") {
                    const int i = raw.toInt();
                    cell.value = CellValue::text(i >= 0 && i < strings.size() ? strings[i] : QString());
                } else if (type == u"str" || type == u"inlineStr" || type == u"e") {
                    cell.value = CellValue::text(type == u"inlineStr" ? raw : xlsx::decodeEscapes(raw));
                } else if (type == u"b") {
                    cell.value = CellValue::boolean(raw == u"1");
                } else if (type == u"d") {
                    cell.value = CellValue::number(toSerial(QDateTime::fromString(raw, Qt::ISODate)));
                } else {
                    cell.value = CellValue::number(raw.toDouble());
                }
            }
            // Every <c> is stored even without a value, so style-only cells keep their style; a
            // repeated reference overwrites the earlier cell.
            sheet.cells[CellRef{row, col}] = cell;
        } else if (n == u"mergeCell") {
            if (const auto range = parseRangeName(a.value(QLatin1String("ref"))))
                sheet.merges.append(*range);
        } else if (n == u"pageMargins") {
            PageSetup &p = sheet.pageSetup;
            p.left = a.value(QLatin1String("left")).toDouble() * kMmPerInch;
            p.right = a.value(QLatin1String("right")).toDouble() * kMmPerInch;
            p.top = a.value(QLatin1String("top")).toDouble() * kMmPerInch;
            p.bottom = a.value(QLatin1String("bottom")).toDouble() * kMmPerInch;
            p.header = a.value(QLatin1String("header")).toDouble() * kMmPerInch;
            p.footer = a.value(QLatin1String("footer")).toDouble() * kMmPerInch;
        } else if (n == u"pageSetup") {
            PageSetup &p = sheet.pageSetup;
            if (a.hasAttribute(QLatin1String("paperSize")))
                p.paper = paperFromCode(a.value(QLatin1String("paperSize")).toInt());
            // A missing orientation means portrait, so each pageSetup element resets it.
            p.orientation = a.value(QLatin1String("orientation")) == u"landscape" ? Orientation::Landscape : Orientation::Portrait;
            if (a.hasAttribute(QLatin1String("scale")))
                p.scale = std::clamp(a.value(QLatin1String("scale")).toInt(), 10, 400);
            if (a.hasAttribute(QLatin1String("fitToWidth")))
                p.fitWidth = a.value(QLatin1String("fitToWidth")).toInt();
            if (a.hasAttribute(QLatin1String("fitToHeight")))
                p.fitHeight = a.value(QLatin1String("fitToHeight")).toInt();
        } else if (n == u"pageSetUpPr") {
            sheet.pageSetup.fitToPage = attrFlag(a, "fitToPage");
        } else if (n == u"printOptions") {
            sheet.pageSetup.centerHorizontally = attrFlag(a, "horizontalCentered");
            sheet.pageSetup.centerVertically = attrFlag(a, "verticalCentered");
        }
    }
    // Any XML fault ends the pass early; throwing keeps the half-filled sheet from being used.
    if (r.hasError())
        throw damaged(QStringLiteral("シート「%1」").arg(sheet.name), path);
    if (baseWidthSet)
        sheet.defaultColumnWidth = baseWidth + 0.71; // the cell padding a spreadsheet adds
}

} // namespace

// Linear search in workbook order; the first sheet with the name wins, and no match gives null.
std::shared_ptr<const SheetLayout> Workbook::sheet(const QString &name) const
{
    for (const auto &s : sheets) {
        if (s->name == name)
            return s;
    }
    return nullptr;
}

Workbook readXlsx(const QString &path, qint64 maxBytes)
{
    const QHash<QString, QByteArray> parts = xlsx::readPackage(path, maxBytes);
    requireWellFormed(parts, QStringLiteral("_rels/.rels"), path);
    // Used when the root relationships name no officeDocument; when several do, the last one wins.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    {
        QXmlStreamReader r(parts.value(QStringLiteral("_rels/.rels")));
        while (!r.atEnd()) {
            if (r.readNext() == QXmlStreamReader::StartElement && r.name() == u"Relationship"
                && r.attributes().value(QLatin1String("Type")).endsWith(u"/officeDocument"))
                workbookPart = xlsx::resolveTarget(QString(), r.attributes().value(QLatin1String("Target")).toString());
        }
    }
    // Without the workbook part there is no sheet list, so the file is rejected as not a workbook.
    if (!parts.contains(workbookPart))
        throw ReportError(QStringLiteral("ファイルを読み込めません。Excelファイル（.xlsx）ではありません。\n")
                          + QDir::toNativeSeparators(path));
    const QHash<QString, QString> rels = readRelationships(parts.value(relsPartOf(workbookPart)));

    struct SheetEntry {
        QString name;
        QString part;
    };
    QVector<SheetEntry> entries;
    QHash<int, QString> printAreas;
    QString stylesPart;
    QString stringsPart;
    QString themePart;
    {
        QXmlStreamReader r(parts.value(workbookPart));
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement)
                continue;
            const QXmlStreamAttributes a = r.attributes();
            if (r.name() == u"sheet") {
                QString id;
                // The relationship id is matched by local name, so it is found whatever prefix the
                // file binds to it.
                for (const auto &attr : a) {
                    if (attr.name() == u"id")
                        id = attr.value().toString();
                }
                // An id with no relationship gives an empty target; that part is then absent and
                // the sheet is skipped below.
                entries.append({a.value(QLatin1String("name")).toString(), xlsx::resolveTarget(workbookPart, rels.value(id))});
            } else if (r.name() == u"definedName" && a.value(QLatin1String("name")) == u"_xlnm.Print_Area"
                       && a.hasAttribute(QLatin1String("localSheetId"))) {
                const int sheetIndex = a.value(QLatin1String("localSheetId")).toInt();
                // Keyed by the sheet's position in the workbook; only the first range of a
                // comma-separated list is kept.
                printAreas.insert(sheetIndex, r.readElementText().section(u',', 0, 0));
            }
        }
    }
    {
        // Second pass over the workbook relationships, this time by Type. A part that is not
        // listed keeps an empty name and reads as an empty part.
        QXmlStreamReader r(parts.value(relsPartOf(workbookPart)));
        while (!r.atEnd()) {
            if (r.readNext() != QXmlStreamReader::StartElement || r.name() != u"Relationship")
                continue;
            const auto type = r.attributes().value(QLatin1String("Type"));
            const QString target = xlsx::resolveTarget(workbookPart, r.attributes().value(QLatin1String("Target")).toString());
            if (type.endsWith(u"/styles"))
                stylesPart = target;
            else if (type.endsWith(u"/sharedStrings"))
                stringsPart = target;
            else if (type.endsWith(u"/theme"))
                themePart = target;
        }
    }

    // Every shared part is checked before any is read, so a damaged one fails the load rather than
    // yielding half its styles or strings.
    for (const QString &part : {workbookPart, relsPartOf(workbookPart), stylesPart, stringsPart, themePart})
        requireWellFormed(parts, part, path);
    xlsx::ReadStyles styles = xlsx::readStyles(parts.value(stylesPart), parts.value(themePart));
    const QStringList strings = readSharedStrings(parts.value(stringsPart));
    Workbook book;
    // Taken before the loop, because the table is moved into the book only after all sheets are
    // read.
    const CellFont defaultFont = styles.table.defaultStyle().font;
    // i counts every entry, skipped ones included, so it stays aligned with localSheetId in
    // printAreas.
    for (int i = 0; i < entries.size(); ++i) {
        auto sheet = std::make_shared<SheetLayout>();
        sheet->name = entries[i].name;
        if (!parts.contains(entries[i].part))
            continue; // chart sheets and the like
        readSheet(parts.value(entries[i].part), *sheet, strings, styles, path);
        if (printAreas.contains(i))
            sheet->printArea = parseRangeName(printAreas.value(i));
        sheet->finish(defaultFont.name, defaultFont.size);
        book.sheets.append(sheet);
    }
    book.styles = std::move(styles.table);
    return book;
}

} // namespace tamarack::reports
