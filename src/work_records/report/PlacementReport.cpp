/*
 * Fills the placement check sheet from haichi.xlsx. Each page gets its title and site heading,
 * then one row per shortfall, with the site's details looked up by its id in in.rules. When the
 * rows pass the list's last row, a new page with fresh headings starts.
 */
#include "work_records/report/PlacementReport.h"

#include "reports/MasterListReport.h"

namespace tamarack::work_records::placement {

namespace {

// The title is the caption, a full-width space, then the year and month followed by 年 and 月.
void headings(reports::ReportDocument &doc, int year, int month, const QString &siteWord)
{
    doc.useLayoutSheet(PlacementReportCaption);
    doc.cell(QStringLiteral("**TITLE")).setValue(QStringLiteral("%1　%2年%3月").arg(PlacementReportCaption).arg(year).arg(month));
    doc.cell(QStringLiteral("**GENBA_TITLE")).setValue(siteWord + QStringLiteral("名"));
}

} // namespace

void fillPlacementReport(reports::ReportDocument &doc, const PlacementInput &in, const QVector<Shortfall> &found,
                         int year, int month, const QString &siteWord)
{
    doc.loadTemplate(reports::reportTemplatePath(QStringLiteral("haichi.xlsx")));
    headings(doc, year, month, siteWord);
    // With no shortfalls, the message goes into the first row's MISSING cell and the loop writes
    // nothing more.
    if (found.isEmpty())
        doc.cell(QStringLiteral("**MISSING")).setValue(QStringLiteral("配置基準の不足はありません。"));
    int row = 0;
    for (const Shortfall &s : found) {
        // The break is checked before writing, so a new page starts only when another shortfall
        // remains.
        if (row > reports::kListLastRow) {
            doc.newPage();
            headings(doc, year, month, siteWord);
            row = 0;
        }
        const SiteRule rule = in.rules.value(s.siteId);
        doc.cell(QStringLiteral("**GENBA_CD"), 0, row).setValue(rule.code);
        doc.cell(QStringLiteral("**GENBA_NAME"), 0, row).setValue(rule.name);
        doc.cell(QStringLiteral("**J_DATE"), 0, row).setValue(s.date);
        doc.cell(QStringLiteral("**HAICHI_SYU"), 0, row).setValue(masters::placement::info(rule.kind).word);
        // The prefecture is added in full-width parentheses only when it is not empty.
        doc.cell(QStringLiteral("**HAICHI_RIYU"), 0, row)
            .setValue(rule.prefecture.isEmpty() ? rule.reason : rule.reason + QStringLiteral("（") + rule.prefecture + QStringLiteral("）"));
        doc.cell(QStringLiteral("**SHIFT"), 0, row).setValue(s.shift);
        doc.cell(QStringLiteral("**SPAN"), 0, row).setValue(spanText(s));
        doc.cell(QStringLiteral("**MISSING"), 0, row).setValue(missingText(s));
        ++row;
    }
    doc.newPage();
}

} // namespace tamarack::work_records::placement
