/*
 * Fills the work-record sheets in a fixed order of calls: setKind picks one of four kinds from a
 * fixed table, A_PRE_SYORI loads that kind's template into a fresh document, an action lays the
 * source rows out through fillPages, and A_AFTER_SYORI moves the finished document out. The flag
 * m_loaded ties these together: setKind and A_AFTER_SYORI clear it, so the next action reloads the
 * template before writing. fillPages counts record slots per page and turns each slot into a
 * template row offset. JissekiSheetCells supplies the cell writers that use that offset.
 */
#include "Fap_jisseki.h"

#include "JissekiSheetCells.h"

#include "reports/ReportError.h"

#include "data/dataset/DataSet.h"

namespace tamarack::work_records {

using reports::ReportError;

// The three entry kinds share one template file and differ only in the layout sheet named by the
// caption. The site list holds 37 one-row records a page; the entry sheets hold 19 two-row
// records.
const QVector<JissekiSheetKind> &TF_ap_jisseki::kinds()
{
    static const QString meisai = QStringLiteral("jisseki_genba_meisai.xlsx");
    static const QVector<JissekiSheetKind> all{
        {sheet_kinds::SiteList, QStringLiteral("jisseki_genba.xlsx"), QStringLiteral("実績一覧表"), 37, 1},
        {sheet_kinds::Entry, meisai, QStringLiteral("実績"), 19, 2},
        {sheet_kinds::EntryBilling, meisai, QStringLiteral("請求明細"), 19, 2},
        {sheet_kinds::EntryPay, meisai, QStringLiteral("給与明細"), 19, 2},
    };
    return all;
}

// An unknown kind throws and leaves the previous kind in place. A match clears m_loaded, so the
// new kind's template is loaded before the next action writes.
void TF_ap_jisseki::setKind(const QString &kind)
{
    for (const JissekiSheetKind &k : kinds()) {
        if (k.kind == kind) {
            m_kind = k;
            m_loaded = false;
            return;
        }
    }
    throw ReportError(QStringLiteral("帳票の種類 %1 は印刷できません。").arg(kind));
}

void TF_ap_jisseki::A_PRE_SYORI()
{
    // The kind is empty only while setKind has never succeeded.
    if (m_kind.kind.isEmpty())
        throw ReportError(QStringLiteral("帳票の種類が指定されていません。"));
    // A fresh document is needed so a second run does not write onto the pages of the earlier one.
    m_doc = reports::ReportDocument();
    m_doc.loadTemplate(reports::reportTemplatePath(m_kind.templateFile));
    m_loaded = true;
}

reports::ReportDocument TF_ap_jisseki::A_AFTER_SYORI()
{
    m_loaded = false;
    // m_doc is left moved-from, and m_loaded is already false, so any later action loads a
    // template again before touching it.
    return std::move(m_doc);
}

// Worked example for an entry sheet: the offsets run 0, 2, …, 36 for slots 0 to 18. The 20th
// record starts a new page at offset 0. With exactly 19 records, the totals find slot 19 above
// lastSlot and go to a new page that gets its own header.
void TF_ap_jisseki::fillPages(int rows, const std::function<void()> &header,
                              const std::function<void(int row, int rowOffset)> &writeRow, const WriteSlot &totals)
{
    if (!m_loaded)
        A_PRE_SYORI();
    const int lastSlot = m_kind.perPage - 1;
    const auto beginPage = [&] {
        m_doc.useLayoutSheet(m_kind.caption);
        header();
    };
    beginPage();
    int slot = 0;
    const auto nextSlot = [&] {
        // The check comes before a slot is taken, so a page is begun only when something is about
        // to be written into it.
        if (slot > lastSlot) {
            m_doc.newPage();
            beginPage();
            slot = 0;
        }
        return slot++ * m_kind.rowsPerRecord;
    };
    for (int i = 0; i < rows; ++i)
        writeRow(i, nextSlot());
    // The site list passes an empty function, so it gets no totals slot.
    if (totals)
        totals(nextSlot());
    m_doc.newPage();
}

void TF_ap_jisseki::A_JISSEKI_GENBA(data::DataSet &list, QDate from, QDate to, const QString &siteWord)
{
    const sheet::Columns columns = sheet::siteListColumns(list);
    const QString period = from.toString(u"yyyy/MM/dd") + QStringLiteral("～") + to.toString(u"yyyy/MM/dd");
    fillPages(
        list.recordCount(),
        [&] {
            m_doc.cell(QStringLiteral("**GENBA_TITLE")).setValue(siteWord + QStringLiteral("名"));
            m_doc.cell(QStringLiteral("**KIKAN")).setValue(period);
        },
        [&](int row, int rowOffset) { sheet::writeRow(m_doc, columns, list.rowAt(row), rowOffset); }, {});
}

void TF_ap_jisseki::A_JISSEKI_GENBA_MEISAI(data::DataSet &records, data::DataSet &site)
{
    fillEntrySheet(sheet::Side::Both, records, site);
}

void TF_ap_jisseki::A_JISSEKI_GENBA_MEISAI_SEIKYU(data::DataSet &records, data::DataSet &site)
{
    fillEntrySheet(sheet::Side::Billing, records, site);
}

void TF_ap_jisseki::A_JISSEKI_GENBA_MEISAI_KYUYO(data::DataSet &records, data::DataSet &site)
{
    fillEntrySheet(sheet::Side::Pay, records, site);
}

void TF_ap_jisseki::fillEntrySheet(sheet::Side side, data::DataSet &records, data::DataSet &site)
{
    const sheet::Columns columns = sheet::entryColumns(side, records);
    // The site name is read from the site dataset's current row. It stays empty when that dataset
    // is closed or has no rows.
    const QString siteName = site.isOpen() && !site.isEmpty() ? site.value(u"GENBA_NAME").toText() : QString();
    fillPages(
        records.recordCount(), [&] { m_doc.cell(QStringLiteral("**GENBA_NAME")).setValue(siteName); },
        [&](int row, int rowOffset) { sheet::writeEntryRow(m_doc, columns, records.rowAt(row), rowOffset); },
        [&](int rowOffset) { sheet::writeEntryTotals(m_doc, side, records, rowOffset); });
}

} // namespace tamarack::work_records
