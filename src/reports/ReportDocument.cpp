/*
 * Fills report pages from template layouts. loadTemplate or newDocument sets the layouts and a
 * fresh style table, and useLayoutSheet opens a page as a Sheet that shares one layout. ReportCell
 * forwards each write to write() or align(), which act on whichever page is open at that moment.
 * newPage closes that page and hands it to the sink when one is set; otherwise the page stays in
 * m_pages for pages() and saveWorkbook. Formatting is applied by deriving styles in m_styles,
 * never by changing the template's own styles.
 */
#include "ReportDocument.h"

#include "NumberFormat.h"
#include "ReportError.h"
#include "XlsxWriter.h"

#include "data/settings/Folders.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <map>

namespace tamarack::reports {

namespace {
// Excel number-format codes: "mm" following "yyyy/" is the month, while "mm" following "h:" is
// minutes.
const QString kDateFormat = QStringLiteral("yyyy/mm/dd");
const QString kDateTimeFormat = QStringLiteral("yyyy/mm/dd h:mm");
const QString kTimeFormat = QStringLiteral("h:mm");

// Templates parsed once per process while their file stays the same: a folder of invoices loads the
// same workbook for every file. Layouts are immutable and shared; each document gets its own styles.
Workbook templateWorkbook(const QString &path)
{
    // The modification time and size stored with each entry tell whether the file changed since it
    // was parsed.
    struct Cached {
        QDateTime modified;
        qint64 size = 0;
        Workbook book;
    };
    static QMutex mutex;
    static std::map<QString, Cached> cache;
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    QMutexLocker lock(&mutex);
    const auto it = cache.find(path);
    // A cached entry for a file that no longer exists is not used, so readXlsx runs and reports
    // the missing file.
    if (it != cache.end() && info.exists() && it->second.modified == modified && it->second.size == info.size())
        return it->second.book;
    // Parsing runs under the lock, so concurrent callers wait for one parse instead of reading the
    // same file twice.
    Workbook book = readXlsx(path, xlsx::kMaxTemplateBytes);
    // Not least-recently-used: when a 17th distinct path arrives, all 16 entries are dropped and
    // the cache refills from empty.
    if (cache.size() >= 16)
        cache.clear();
    cache[path] = {modified, info.size(), book};
    return book;
}
} // namespace

ReportCell &ReportCell::setValue(const QString &text)
{
    // m_ref is only a position; the value lands on the page open when setValue runs, and m_doc
    // must outlive this ReportCell.
    m_doc->write(m_ref, CellValue::text(text));
    return *this;
}

ReportCell &ReportCell::setValue(double number)
{
    m_doc->write(m_ref, CellValue::number(number));
    return *this;
}

ReportCell &ReportCell::setValue(Decimal4 number)
{
    m_doc->write(m_ref, CellValue::number(number.toDouble()));
    return *this;
}

ReportCell &ReportCell::setValue(qint64 number)
{
    m_doc->write(m_ref, CellValue::number(double(number)));
    return *this;
}

ReportCell &ReportCell::setValue(QDate date)
{
    // An invalid date writes nothing, so the cell keeps what the template has.
    if (date.isValid())
        m_doc->write(m_ref, CellValue::number(toSerial(date)), kDateFormat);
    return *this;
}

ReportCell &ReportCell::setValue(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return *this;
    // A time of exactly 0:00 counts as a plain date and gets kDateFormat instead of the
    // date-and-time format.
    const bool dateOnly = dateTime.time() == QTime(0, 0);
    m_doc->write(m_ref, CellValue::number(toSerial(dateTime)), dateOnly ? kDateFormat : kDateTimeFormat);
    return *this;
}

ReportCell &ReportCell::setValue(QTime time)
{
    if (time.isValid())
        m_doc->write(m_ref, CellValue::number(time.msecsSinceStartOfDay() / 86400000.0), kTimeFormat);
    return *this;
}

ReportCell &ReportCell::setValue(const Value &value)
{
    std::visit(
        [this](const auto &v) {
            using T = std::decay_t<decltype(v)>;
            // Any other alternative of the variant, null among them, writes nothing.
            if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, Decimal4> || std::is_same_v<T, QDateTime>
                          || std::is_same_v<T, QTime>)
                setValue(v);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                setValue(qint64(v));
        },
        value.storage());
    return *this;
}

ReportCell &ReportCell::setAlignment(HAlign align)
{
    m_doc->align(m_ref, align);
    return *this;
}

ReportDocument::ReportDocument() = default;

void ReportDocument::loadTemplate(const QString &path)
{
    // templateWorkbook may throw; nothing below runs in that case, so a failed load keeps the
    // previous template and pages.
    Workbook book = templateWorkbook(path);
    m_templatePath = path;
    m_layouts = book.sheets;
    m_styles = std::move(book.styles);
    m_pages.clear();
    m_open = false;
    // m_sink is not reset, so streaming carries on across template loads.
    m_streamed = 0;
}

void ReportDocument::newDocument()
{
    auto layout = std::make_shared<SheetLayout>();
    layout->name = QStringLiteral("Sheet1");
    // A fresh style table; its default style's font sets the digit width that finish measures.
    m_styles = StyleTable();
    const CellFont font = m_styles.defaultStyle().font;
    layout->finish(font.name, font.size);
    m_templatePath.clear();
    m_layouts = {layout};
    m_pages.clear();
    m_open = false;
    m_streamed = 0;
}

QStringList ReportDocument::layoutSheets() const
{
    QStringList names;
    for (const auto &l : m_layouts)
        names << l->name;
    return names;
}

void ReportDocument::useLayoutSheet(const QString &sheetName)
{
    for (const auto &l : m_layouts) {
        if (l->name == sheetName) {
            // Closes any open page first; if the sink throws there, no new page is appended.
            newPage();
            m_pages.append(Sheet(l));
            m_open = true;
            return;
        }
    }
    // Tells a missing template apart from an unknown sheet name.
    if (m_layouts.isEmpty())
        throw ReportError(QStringLiteral("帳票テンプレートが読み込まれていません。"));
    throw ReportError(QStringLiteral("シート「%1」が帳票テンプレートにありません。").arg(sheetName));
}

void ReportDocument::newPage()
{
    if (!m_open)
        return;
    m_open = false;
    // Without a sink, the closed page stays in m_pages.
    if (!m_sink)
        return;
    // The page is taken out and counted before the sink runs, so even if the sink throws,
    // pageCount stays right and the page is gone.
    const Sheet page = m_pages.takeLast();
    ++m_streamed;
    m_sink(page, m_styles);
}

void ReportDocument::streamPagesTo(PageSink sink)
{
    m_sink = std::move(sink);
}

Sheet &ReportDocument::current()
{
    if (!m_open)
        throw ReportError(QStringLiteral("帳票のページが開始されていません。"));
    // While m_open is set, the open page is always the last one: useLayoutSheet appends it, and
    // only newPage clears the flag.
    return m_pages.last();
}

const Sheet &ReportDocument::current() const
{
    if (!m_open)
        throw ReportError(QStringLiteral("帳票のページが開始されていません。"));
    return m_pages.last();
}

bool ReportDocument::hasTag(const QString &tag) const
{
    // m_open is checked first because with no open page there may be no last page to look at.
    return m_open && m_pages.last().layout().tags.contains(tag);
}

CellRef ReportDocument::cellByTag(const QString &tag, int colOffset, int rowOffset) const
{
    const Sheet &page = current();
    const auto it = page.layout().tags.constFind(tag);
    if (it == page.layout().tags.constEnd())
        throw ReportError(QStringLiteral("タグ「%1」がシート「%2」にありません。").arg(tag, page.name()));
    // Example: a tag at column 2, row 5 with rowOffset 3 gives column 2, row 8.
    const CellRef ref = it.value().moved(colOffset, rowOffset);
    // These are the last 0-based row and column of an xlsx sheet (1,048,576 rows, 16,384 columns).
    if (ref.row < 0 || ref.col < 0 || ref.row > 1048575 || ref.col > 16383)
        throw ReportError(QStringLiteral("タグ「%1」からの位置がシートの範囲外です。").arg(tag));
    return ref;
}

ReportCell ReportDocument::cell(const QString &tag, int colOffset, int rowOffset)
{
    return ReportCell(this, cellByTag(tag, colOffset, rowOffset));
}

std::optional<ReportCell> ReportDocument::optionalCell(const QString &tag, int colOffset, int rowOffset)
{
    // With no open page, hasTag is false, so this returns nullopt instead of throwing.
    if (!hasTag(tag))
        return std::nullopt;
    return cell(tag, colOffset, rowOffset);
}

ReportCell ReportDocument::cellAt(CellRef ref)
{
    // Called only to throw when no page is open; `ref` itself is not range-checked.
    current();
    return ReportCell(this, ref);
}

void ReportDocument::write(CellRef ref, const CellValue &value, const QString &formatIfPlain)
{
    Sheet &page = current();
    int style = page.styleAt(ref);
    // A cell whose style already has a date format keeps it; otherwise a variant of its style with
    // `formatIfPlain` is derived.
    if (!formatIfPlain.isEmpty() && !isDateFormat(m_styles.at(style).numberFormat))
        style = m_styles.withNumberFormat(style, formatIfPlain);
    // Replaces the whole cell in the page's written map; the shared layout is untouched.
    page.setCell(ref, Cell{value, style});
}

void ReportDocument::align(CellRef ref, HAlign align)
{
    Sheet &page = current();
    const Cell *existing = page.cell(ref);
    // Aligning an empty cell creates a written cell with an empty value to carry the alignment
    // style.
    Cell c = existing ? *existing : Cell{CellValue(), page.styleAt(ref)};
    c.style = m_styles.withHAlign(c.style, align);
    page.setCell(ref, c);
}

PageSetup &ReportDocument::pageSetup()
{
    return current().pageSetup();
}

void ReportDocument::addTextBox(const QRectF &rectMm)
{
    // Starts with no runs; addText appends to the last box added.
    current().textBoxes().append(TextBox{rectMm, {}});
}

void ReportDocument::addText(const QString &text, const QString &fontName, double sizePt)
{
    Sheet &page = current();
    if (page.textBoxes().isEmpty())
        throw ReportError(QStringLiteral("テキストボックスがありません。"));
    page.textBoxes().last().runs.append(TextRun{text, fontName, sizePt});
}

void ReportDocument::saveWorkbook(const QString &path) const
{
    if (m_streamed > 0) // the streamed pages are gone; half a workbook would pass for the whole
        throw ReportError(QStringLiteral("出力済みのページはブックに保存できません。"));
    writeXlsx(path, m_styles, m_pages, pageSheetNames(m_pages));
}

QString reportTemplatePath(const QString &fileName)
{
    // An installation's own templates in its data folder, then those shipped beside the program,
    // then the built-in ones.
    for (const QString &folder : {settings::dataFolder(), settings::programFolder()}) {
        // The folder paths are joined without a separator, so each must end in '/'.
        const QString local = folder + QStringLiteral("print/") + fileName;
        if (QFileInfo::exists(local))
            return local;
    }
    // A Qt resource path into the templates built into the program.
    return QStringLiteral(":/print/") + fileName;
}

} // namespace tamarack::reports
