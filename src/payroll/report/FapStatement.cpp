// The pay statement: a page header on every page, the totals block and pay items on
// the first, then four sections (day counts, allowance sums, deductions, lines) that
// each fill their own area and continue on the next page where it runs out.
#include "Fap_kyuyo.h"

#include "payroll/DMdb_kyuyo.h"
#include "payroll/PayWords.h"

#include <algorithm>

namespace tamarack::payroll {

namespace {
const QString kTotalName = QStringLiteral("合　　　　　　　計");
} // namespace

// Progress of one statement's filling, kept across pages. The index fields say where each section
// resumes, while c, d, e and n are the next free row of the summary, day-count, deduction and line
// areas on the current page, reset to 0 at each new page. p is a reference, so the payslip must
// outlive it.
struct TF_ap_kyuyo::Statement {
    struct DayCount {
        QString kubun, tani;
        Decimal4 nissu;
    };
    struct AllowanceSum {
        QString name;
        bool nonTaxable = false;
        int su = 0;
        Decimal4 kingaku;
    };
    // The statement is filled from this payslip, held by reference.
    const Payslip &p;
    QVector<DayCount> dayCounts;
    QVector<AllowanceSum> allowanceSums;
    // Parallel to p.dayAllowances: an entry turns true when that allowance is written, whether on
    // its line or as a row of its own. This way none is printed twice across pages.
    QVector<bool> printed;      // day allowances already on a line
    Decimal4 inSum, outSum;     // running sums of the printed day allowances
    // Resume points of the day counts, allowance sums, deductions, lines and leftover allowances;
    // they keep their values when the page changes.
    int dayIndex = 0, allowanceIndex = 0, deductionIndex = 0, lineIndex = 0, orphanIndex = 0;
    bool advanceDone = false;   // the advance payment row of the deductions
    int c = 0, d = 0, e = 0, n = 0;
};

// Builds the statement's totals first, then repeats a page loop until all four sections report
// they are done.
void TF_ap_kyuyo::fillStatement(const Payslip &p)
{
    Statement s{p};
    // day counts by kind and unit, in the order they first appear
    for (const PayslipLine &l : p.lines) {
        if (l.nissu.isZero())
            continue;
        auto it = std::find_if(s.dayCounts.begin(), s.dayCounts.end(), [&](const Statement::DayCount &dc) {
            return dc.kubun == l.nissuKubun && dc.tani == l.nissuTani;
        });
        if (it != s.dayCounts.end())
            it->nissu += l.nissu;
        else
            s.dayCounts.append({l.nissuKubun, l.nissuTani, l.nissu});
    }
    // allowance sums in the master's order; allowances missing from the master are not summed
    QHash<QString, int> kindIndex;
    // One entry per master kind, in the master's order, even when its amount stays zero; zero
    // entries are skipped when printing.
    for (const AllowanceKind &k : m_settings.allowances) {
        kindIndex.insert(k.id, int(s.allowanceSums.size()));
        s.allowanceSums.append({k.name, k.kazeiKubun == words::NonTaxable, 0, {}});
    }
    // Only day allowances are counted, so the count column shows day entries while the amount also
    // includes monthly ones.
    for (const PayslipAllowance &a : p.dayAllowances) {
        if (const auto it = kindIndex.constFind(a.teateId); it != kindIndex.constEnd()) {
            s.allowanceSums[*it].kingaku += a.kingaku;
            ++s.allowanceSums[*it].su;
        }
    }
    for (const PayslipAllowance &a : p.monthlyAllowances) {
        if (const auto it = kindIndex.constFind(a.teateId); it != kindIndex.constEnd())
            s.allowanceSums[*it].kingaku += a.kingaku;
    }
    // Every day allowance starts as not yet printed.
    s.printed.fill(false, p.dayAllowances.size());

    const QString sheet = m_layout.statementSheet;
    begin(sheet);
    pageHeader(p, m_statementPage);
    // the totals block and the pay items, first page only
    m_doc.cell(QStringLiteral("**BIKOU")).setValue(p.bikou);
    m_doc.cell(QStringLiteral("**JIKAN")).setValue(p.jitsudoJikan);
    if (!p.kazeiKei.isZero())
        m_doc.cell(QStringLiteral("**KAZEI")).setValue(p.kazeiKei);
    if (!p.hikazeiKei.isZero())
        m_doc.cell(QStringLiteral("**HIKAZEI")).setValue(p.hikazeiKei);
    m_doc.cell(QStringLiteral("**TOTAL")).setValue(p.shikyuKei);
    if (!(p.kojoKei + p.kariKei).isZero())
        m_doc.cell(QStringLiteral("**K_KIN_TOTAL")).setValue(p.kojoKei + p.kariKei);
    m_doc.cell(QStringLiteral("**SHIKYU")).setValue(p.sashihikiKei);
    // Up to four pay items take the first summary rows, skipping zeros. The allowance sums then
    // continue from s.c in the same column.
    for (const auto &[label, amount] : {std::pair{QStringLiteral("基本給"), p.kihonKin},
                                        {QStringLiteral("時間外手当"), p.zangyoKin},
                                        {QStringLiteral("深夜手当"), p.shinyaKin},
                                        {QStringLiteral("休日勤務手当"), p.kyujitsuKin}}) {
        if (amount.isZero())
            continue;
        m_doc.cell(QStringLiteral("**SUMMARY"), 0, s.c).setValue(label);
        m_doc.cell(QStringLiteral("**S_KIN"), 0, s.c).setValue(amount);
        ++s.c;
    }

    const int lastSummary = m_layout.summaryRows - 1;
    const int lastDeduction = m_layout.deductionRows - 1;
    const int lastLine = m_layout.lines - 1;
    bool dayCountsDone = false, allowancesDone = false, deductionsDone = false, linesDone = false;
    // Each pass fills what fits on the current page. A section that runs out of rows clears its
    // done flag and resumes from its index on the next pass. When every section is done the loop
    // ends; otherwise a new page is started.
    for (;;) {
        if (!dayCountsDone) { // day counts
            dayCountsDone = true;
            for (; s.dayIndex < s.dayCounts.size(); ++s.dayIndex) {
                const Statement::DayCount &dc = s.dayCounts[s.dayIndex];
                if (dc.nissu.isZero())
                    continue;
                // The day-count area has three rows, 0 to 2, per page; a fourth entry waits for
                // the next page.
                if (s.d > 2) {
                    dayCountsDone = false;
                    break;
                }
                m_doc.cell(QStringLiteral("**NISSU_KUBUN"), 0, s.d).setValue(dc.kubun);
                m_doc.cell(QStringLiteral("**NISSU"), 0, s.d).setValue(dc.nissu);
                m_doc.cell(QStringLiteral("**NISSU_TANI"), 0, s.d).setValue(dc.tani);
                ++s.d;
            }
        }
        if (!allowancesDone) { // allowances, after the pay items
            allowancesDone = true;
            for (; s.allowanceIndex < s.allowanceSums.size(); ++s.allowanceIndex) {
                const Statement::AllowanceSum &a = s.allowanceSums[s.allowanceIndex];
                if (a.kingaku.isZero())
                    continue;
                // Example: with 12 summary rows and 4 pay items on page 1, 8 allowance sums fit
                // there and the ninth goes to row 0 of page 2.
                if (s.c > lastSummary) {
                    allowancesDone = false;
                    break;
                }
                m_doc.cell(QStringLiteral("**SUMMARY"), 0, s.c)
                    .setValue(a.nonTaxable ? QStringLiteral("［非］") + a.name : a.name);
                if (a.su != 0)
                    m_doc.cell(QStringLiteral("**T_SU"), 0, s.c).setValue(a.su);
                m_doc.cell(QStringLiteral("**S_KIN"), 0, s.c).setValue(a.kingaku);
                ++s.c;
            }
        }
        if (!deductionsDone) { // deductions, then the advance payment
            deductionsDone = true;
            for (; s.deductionIndex < p.deductions.size(); ++s.deductionIndex) {
                const PayslipDeduction &k = p.deductions[s.deductionIndex];
                if (k.kingaku.isZero())
                    continue;
                if (s.e > lastDeduction) {
                    deductionsDone = false;
                    break;
                }
                m_doc.cell(QStringLiteral("**KOJO"), 0, s.e).setValue(k.name);
                m_doc.cell(QStringLiteral("**K_KIN"), 0, s.e).setValue(k.kingaku);
                ++s.e;
            }
            // The advance row comes after every deduction. If the deductions filled the area
            // exactly, the next pass finds no deductions left and writes this row at row 0 of the
            // new page.
            if (deductionsDone && !s.advanceDone && !p.kariKei.isZero()) {
                if (s.e > lastDeduction) {
                    deductionsDone = false;
                } else {
                    m_doc.cell(QStringLiteral("**KOJO"), 0, s.e).setValue(QStringLiteral("前払金"));
                    m_doc.cell(QStringLiteral("**K_KIN"), 0, s.e).setValue(p.kariKei);
                    s.advanceDone = true;
                }
            }
        }
        // fillLines returns true only after the lines, the leftover allowances and the total row
        // are all written.
        if (!linesDone)
            linesDone = fillLines(s, lastLine);
        if (dayCountsDone && allowancesDone && deductionsDone && linesDone)
            break;
        m_doc.newPage();
        begin(sheet);
        pageHeader(p, m_statementPage);
        // Only the row counters reset; the indexes keep each section's place.
        s.c = s.d = s.e = s.n = 0;
    }
    // Closes the final page.
    m_doc.newPage();
}

// Writes line rows from s.lineIndex, then allowance rows for day allowances that no line took,
// then the total row. It returns false as soon as the line area is full, and s records where to
// continue.
bool TF_ap_kyuyo::fillLines(Statement &s, int lastLine)
{
    const Payslip &p = s.p;
    const bool split = m_layout.splitAllowances;
    // The split layout puts in-wage-base amounts and other amounts in separate columns; otherwise
    // their sum goes in one. The running sums grow either way, but only the split total row reads
    // them.
    auto allowanceCells = [&](int row, Decimal4 in, Decimal4 out) {
        if (split) {
            writeAmount(QStringLiteral("**IN_TEATE_KIN"), row, in);
            writeAmount(QStringLiteral("**TEATE_KIN"), row, out);
        } else {
            writeAmount(QStringLiteral("**TEATE_KIN"), row, in + out);
        }
        s.inSum += in;
        s.outSum += out;
    };
    // An id that is not in the master counts as not in the wage base.
    auto inWageBase = [&](const QString &teateId) {
        const AllowanceKind *k = allowance(teateId);
        return k && k->chinginKubun == words::InWageBase;
    };
    for (; s.lineIndex < p.lines.size(); ++s.lineIndex) {
        // The check comes before writing, so line rows 0 to lastLine fit on a page.
        if (s.n > lastLine)
            return false;
        const PayslipLine &l = p.lines[s.lineIndex];
        // Each line takes rowsPerLine template rows. Example: with 2 rows per line, the fourth
        // line on a page (n = 3) starts at row 6.
        const int row = s.n * m_layout.rowsPerLine;
        if (l.date.isValid())
            m_doc.cell(QStringLiteral("**DATE"), 0, row).setValue(l.date);
        m_doc.cell(QStringLiteral("**GENBA"), 0, row).setValue(siteText(l, true));
        m_doc.cell(QStringLiteral("**KUBUN"), 0, row).setValue(l.nissuKubun);
        if (l.joban.isValid())
            m_doc.cell(QStringLiteral("**JOBAN"), 0, row).setValue(l.joban);
        if (l.geban.isValid())
            m_doc.cell(QStringLiteral("**GEBAN"), 0, row).setValue(l.geban);
        if (m_layout.withBreak)
            m_doc.cell(QStringLiteral("**KYUKEI"), 0, row).setValue(l.kyukeiJikan);
        m_doc.cell(QStringLiteral("**GAI_JIKAN"), 0, row).setValue(l.zangyoJikan);
        m_doc.cell(QStringLiteral("**KIHON_KIN"), 0, row).setValue(l.kihonKin);
        if (m_layout.portrait) {
            m_doc.cell(QStringLiteral("**KIHON_JIKAN"), 0, row).setValue(l.kihonJikan);
            writeAmount(QStringLiteral("**GAI_KIN"), row, l.zangyoKin);
            m_doc.cell(QStringLiteral("**SHINYA_JIKAN"), 0, row).setValue(l.shinyaJikan);
            m_doc.cell(QStringLiteral("**KYUJITSU_JIKAN"), 0, row).setValue(l.kyujitsuJikan);
            writeAmount(QStringLiteral("**SHINYA_KIN"), row, l.shinyaKin);
            writeAmount(QStringLiteral("**KYUJITSU_KIN"), row, l.kyujitsuKin);
            m_doc.cell(QStringLiteral("**JIKAN_KEI"), 0, row).setValue(l.jitsudoJikan);
        } else {
            // The landscape layout prints overtime, night and holiday pay combined in a single
            // column.
            writeAmount(QStringLiteral("**WARIMASHI_KIN"), row, l.zangyoKin + l.shinyaKin + l.kyujitsuKin);
        }
        Decimal4 in, out;
        // Each day allowance goes to the first line with its record id; the printed flag stops a
        // later line with the same id from taking it again.
        for (int i = 0; i < p.dayAllowances.size(); ++i) {
            const PayslipAllowance &a = p.dayAllowances[i];
            if (s.printed[i] || a.jissekiId != l.jissekiId)
                continue;
            (inWageBase(a.teateId) ? in : out) += a.kingaku;
            s.printed[i] = true;
        }
        allowanceCells(row, in, out);
        writeAmount(QStringLiteral("**KIN"), row, l.kinTotal);
        ++s.n;
    }
    // day allowances of no line of the statement: one row each, named in the site column
    for (; s.orphanIndex < p.dayAllowances.size(); ++s.orphanIndex) {
        if (s.printed[s.orphanIndex])
            continue;
        // This check follows the printed test, so a new page is started only when an unprinted
        // allowance is still waiting.
        if (s.n > lastLine)
            return false;
        const PayslipAllowance &a = p.dayAllowances[s.orphanIndex];
        const int row = s.n * m_layout.rowsPerLine;
        // The site column holds the allowance name; these rows have no date or times.
        m_doc.cell(QStringLiteral("**GENBA"), 0, row).setValue(teateName(a.teateId));
        const bool inBase = inWageBase(a.teateId);
        allowanceCells(row, inBase ? a.kingaku : Decimal4(), inBase ? Decimal4() : a.kingaku);
        writeAmount(QStringLiteral("**KIN"), row, a.kingaku);
        s.printed[s.orphanIndex] = true;
        ++s.n;
    }
    // the total row
    m_doc.cell(QStringLiteral("**GOKEI_NAME")).setValue(kTotalName);
    // Reached only once all rows are written, so the total row appears on the last page alone.
    m_doc.cell(QStringLiteral("**SUM_GAI_JIKAN")).setValue(p.zangyoJikan);
    m_doc.cell(QStringLiteral("**SUM_KIHON_KIN")).setValue(p.kihonKin);
    if (m_layout.portrait) {
        m_doc.cell(QStringLiteral("**SUM_JIKAN")).setValue(p.jitsudoJikan);
        m_doc.cell(QStringLiteral("**SUM_KIHON_JIKAN")).setValue(p.kihonJikan);
        m_doc.cell(QStringLiteral("**SUM_GAI_KIN")).setValue(p.zangyoKin);
        m_doc.cell(QStringLiteral("**SUM_SHINYA_JIKAN")).setValue(p.shinyaJikan);
        m_doc.cell(QStringLiteral("**SUM_KYUJITSU_JIKAN")).setValue(p.kyujitsuJikan);
        m_doc.cell(QStringLiteral("**SUM_SHINYA_KIN")).setValue(p.shinyaKin);
        m_doc.cell(QStringLiteral("**SUM_KYUJITSU_KIN")).setValue(p.kyujitsuKin);
    } else {
        const Decimal4 premium = p.zangyoKin + p.shinyaKin + p.kyujitsuKin;
        if (!premium.isZero())
            m_doc.cell(QStringLiteral("**SUM_WARIMASHI_KIN")).setValue(premium);
    }
    // The split totals come from the printed rows and are left blank when zero. The single column
    // uses the payslip's own total and is always written.
    if (split) {
        if (!s.outSum.isZero())
            m_doc.cell(QStringLiteral("**SUM_TEATE_KIN")).setValue(s.outSum);
        if (!s.inSum.isZero())
            m_doc.cell(QStringLiteral("**SUM_IN_TEATE_KIN")).setValue(s.inSum);
    } else {
        m_doc.cell(QStringLiteral("**SUM_TEATE_KIN")).setValue(p.hiTeateTotal);
    }
    // Built from the payslip's totals rather than from the rows printed above.
    m_doc.cell(QStringLiteral("**SUM_KIN"))
        .setValue(p.kihonKin + p.hiTeateInKin + p.hiTeateOutKin + p.zangyoKin + p.shinyaKin + p.kyujitsuKin);
    return true;
}

// Prepares the statement template and restarts the statement's page numbers at 1.
void TF_ap_kyuyo::A_KYUYO_MEISAI(DM_db_kyuyo &dm)
{
    A_PRE_SYORI(kStatementKind);
    m_statementPage = 1;
    fillStatement(payslipOf(dm));
}

} // namespace tamarack::payroll
