#include "ExportRows.h"
#include "GridExport.h"

#include "core/ShiftJis.h"
#include "data/dataset/ValueConvert.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <algorithm>
#include <variant>
#include <vector>

namespace tamarack::data {

namespace {

constexpr int kMaxRows = 65536; // sheet rows, the title row included
constexpr int kMaxColumns = 256;
constexpr double kMaxColumnWidth = 100;
constexpr double kLineHeight = 15; // points, the sheet's default row

// A number as the grid shows it: rounded to the decimals its display format
// shows, with the matching spreadsheet format ("1,234.5" → 1234.5 in "#,##0.0").
struct NumberCell {
    double value = 0;
    QString format; // empty: general
    QString shown;
};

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
    static const QString filler = decodeCp932(QByteArrayView("\xFC\x4B\xFC\x4B", 4));
    return text.startsWith(filler);
}

// Width in spreadsheet character units: East Asian full-width characters take two.
int displayWidth(const QString &text)
{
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
        width += (u >= 0x1100 && !halfWidthKana && !c.isLowSurrogate()) ? 2 : 1;
    }
    return std::max(widest, width);
}

// One cell to write: nothing, a text or a number.
using Cell = std::variant<std::monostate, QString, NumberCell>;

class Sheet {
public:
    Sheet(lxw_workbook *book, lxw_worksheet *sheet, int columns)
        : m_book(book), m_sheet(sheet), m_widths(columns, 0) {}

    // Rows go out in order (the sheet streams them to disk).
    void writeRow(int row, std::vector<Cell> &cells)
    {
        int lines = 1;
        for (Cell &cell : cells) {
            if (auto *text = std::get_if<QString>(&cell)) {
                text->replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                lines = std::max(lines, int(text->count(u'\n')) + 1);
            }
        }
        // A memo keeps its lines: the row is made tall enough and the cell wraps.
        if (lines > 1)
            worksheet_set_row(m_sheet, lxw_row_t(row), kLineHeight * lines, nullptr);
        for (int col = 0; col < int(cells.size()); ++col) {
            if (const auto *text = std::get_if<QString>(&cells[col]))
                writeText(row, col, *text);
            else if (const auto *number = std::get_if<NumberCell>(&cells[col]))
                writeNumber(row, col, *number);
        }
    }

    void applyWidths()
    {
        for (int c = 0; c < int(m_widths.size()); ++c) {
            const double width = std::min(kMaxColumnWidth, double(std::max(m_widths[c], 2)) + 1.5);
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c), width, nullptr);
        }
    }

private:
    void writeText(int row, int col, const QString &text)
    {
        if (text.isEmpty())
            return;
        lxw_format *format = text.contains(u'\n') ? wrapFormat() : nullptr;
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), format);
        fit(col, text);
    }

    void writeNumber(int row, int col, const NumberCell &cell)
    {
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), cell.value, numberFormat(cell.format));
        fit(col, cell.shown);
    }

    lxw_format *wrapFormat()
    {
        if (!m_wrap) {
            m_wrap = workbook_add_format(m_book);
            format_set_text_wrap(m_wrap);
        }
        return m_wrap;
    }

    lxw_format *numberFormat(const QString &format)
    {
        if (format.isEmpty())
            return nullptr;
        auto it = m_formats.find(format);
        if (it == m_formats.end()) {
            lxw_format *f = workbook_add_format(m_book);
            format_set_num_format(f, format.toUtf8().constData());
            it = m_formats.insert(format, f);
        }
        return it.value();
    }

    void fit(int col, const QString &shown) { m_widths[col] = std::max(m_widths[col], displayWidth(shown)); }

    lxw_workbook *m_book;
    lxw_worksheet *m_sheet;
    std::vector<int> m_widths;
    QHash<QString, lxw_format *> m_formats;
    lxw_format *m_wrap = nullptr;
};

// Builds the workbook in a private temporary file and returns its bytes (empty on failure).
QByteArray buildWorkbook(DataSet &ds, const QVector<ExportColumn> &columns)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString path = dir.filePath(QStringLiteral("export.xlsx"));
    const QByteArray tmpDir = QFile::encodeName(dir.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows stream out in order; a full sheet stays small in memory
    options.tmpdir = const_cast<char *>(tmpDir.constData());
    lxw_workbook *book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (!book)
        return {};
    lxw_worksheet *ws = workbook_add_worksheet(book, nullptr);
    Sheet sheet(book, ws, int(columns.size()));

    std::vector<Cell> cells;
    for (const ExportColumn &c : columns)
        cells.emplace_back(exportrows::title(c));
    sheet.writeRow(0, cells);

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
            if (def.type == FieldType::Decimal) {
                cells[c] = numberCell(v.toDecimal(), def.displayFormat);
            } else if (QString text = v.toText(); !isFiller(text)) {
                cells[c] = std::move(text);
            }
        }
        sheet.writeRow(r + 1, cells);
    }
    sheet.applyWidths();

    if (workbook_close(book) != LXW_NO_ERROR)
        return {};
    QFile built(path);
    if (!built.open(QIODevice::ReadOnly))
        return {};
    return built.readAll();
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
