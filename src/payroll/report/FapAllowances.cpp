// The allowance statement: a date × allowance table, in the newer style (pages across
// and down, totals in the last row and column) or the older one (a column per kind).
#include "Fap_kyuyo.h"

#include "payroll/DMdb_kyuyo.h"
#include "payroll/PayWords.h"

#include "reports/ReportError.h"

#include <QHash>
#include <algorithm>

namespace tamarack::payroll {

using reports::HAlign;
using reports::ReportError;

// Prepares the allowance-statement caption and template through A_PRE_SYORI, then fills from the
// payslip that dm provides.
void TF_ap_kyuyo::A_TEATE_MEISAI(DM_db_kyuyo &dm)
{
    A_PRE_SYORI(kAllowanceKind);
    fillAllowanceStatement(payslipOf(dm));
}

// Page numbering restarts at 1 for each statement's allowance pages; pageHeader then advances it
// page by page.
void TF_ap_kyuyo::fillAllowanceStatement(const Payslip &p)
{
    m_allowancePage = 1;
    if (m_settings.oldAllowanceStyle)
        fillOldAllowances(p);
    else
        fillNewAllowances(p);
}

namespace {

// Lists each allowance id once, sorted as strings. The result fixes the column order of both
// styles, and every id in p.dayAllowances is present, so indexOf on it is never -1.
QStringList distinctKinds(const Payslip &p)
{
    QStringList kinds;
    for (const PayslipAllowance &a : p.dayAllowances) {
        if (!kinds.contains(a.teateId))
            kinds << a.teateId;
    }
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}

} // namespace

void TF_ap_kyuyo::fillNewAllowances(const Payslip &p)
{
    const QString sheet = m_layout.newAllowanceSheet;
    const QStringList kinds = distinctKinds(p);
    const int L = int(p.lines.size());
    const int A = int(kinds.size());
    // amounts: a row per line and the total row, a column per allowance and the total column
    std::vector<std::vector<Decimal4>> table(L + 1, std::vector<Decimal4>(A + 1));
    // Built from the last line to the first so that, when lines share a jissekiId, the earliest
    // line's index is the one left in the hash.
    QHash<QString, int> lineOf;
    for (int i = L - 1; i >= 0; --i)
        lineOf.insert(p.lines[i].jissekiId, i);
    // An allowance whose record is not among the lines has no row here, so it is left out of this
    // table and its totals.
    for (const PayslipAllowance &a : p.dayAllowances) {
        const auto it = lineOf.constFind(a.jissekiId);
        if (it != lineOf.constEnd())
            table[*it][kinds.indexOf(a.teateId)] += a.kingaku;
    }
    // Fills the extra column with row totals and the extra row with column totals, and the corner
    // cell with the grand total. Example: 2 lines and 3 kinds give a 3×4 table.
    for (int r = 0; r < L; ++r) {
        for (int c = 0; c < A; ++c) {
            table[r][A] += table[r][c];
            table[L][c] += table[r][c];
            table[L][A] += table[r][c];
        }
    }
    const int rowsPerPage = m_layout.newAllowanceRows;
    const int colsPerPage = m_layout.newAllowanceColumns;
    const int span = m_layout.newAllowanceSpan;
    // Rounds up and counts the total row and column too. Example: 60 lines in pages of 53 rows
    // need 61 rows, so 2 pages down.
    const int verticalPages = (L + 1 + rowsPerPage - 1) / rowsPerPage;
    const int horizontalPages = (A + 1 + colsPerPage - 1) / colsPerPage;
    // Pages go across first, then down; each one gets its own header and the next page number.
    for (int vp = 0; vp < verticalPages; ++vp) {
        for (int hp = 0; hp < horizontalPages; ++hp) {
            begin(sheet);
            pageHeader(p, m_allowancePage);
            // The header slot right after the last kind shows the total column's label; slots
            // further on stay blank.
            for (int i = 0; i < colsPerPage; ++i) {
                const int col = hp * colsPerPage + i;
                if (col < A)
                    m_doc.cell(QStringLiteral("**T_NAME"), i * span, 0).setValue(teateName(kinds[col]));
                else if (col == A)
                    m_doc.cell(QStringLiteral("**T_NAME"), i * span, 0).setValue(QStringLiteral("計"));
            }
            for (int r = 0; r < rowsPerPage; ++r) {
                const int row = vp * rowsPerPage + r;
                // Only the last vertical page reaches past the total row, which has index L.
                if (row > L)
                    break;
                if (row == L) {
                    m_doc.cell(QStringLiteral("**DATE"), 0, r).setValue(QStringLiteral("計")).setAlignment(HAlign::Center);
                } else {
                    const PayslipLine &l = p.lines[row];
                    if (l.date.isValid())
                        m_doc.cell(QStringLiteral("**DATE"), 0, r).setValue(l.date);
                    if (!m_layout.portrait)
                        m_doc.cell(QStringLiteral("**GENBA"), 0, r).setValue(siteText(l, false));
                }
                for (int i = 0; i < colsPerPage; ++i) {
                    const int col = hp * colsPerPage + i;
                    if (col > A)
                        break;
                    // Zero amounts are left blank rather than printed as 0.
                    if (!table[row][col].isZero())
                        m_doc.cell(QStringLiteral("**TEATE"), i * span, r).setValue(table[row][col]);
                }
            }
            m_doc.newPage();
        }
    }
}

// Older style: a fixed column per kind, indexed tags **T_NAMEn, **TEATEn and **SUM_TEATEn, and one
// row per work record.
void TF_ap_kyuyo::fillOldAllowances(const Payslip &p)
{
    const QString sheet = m_layout.oldAllowanceSheet;
    const QStringList kinds = distinctKinds(p);
    QHash<QString, const PayslipLine *> lineOf;
    for (int i = int(p.lines.size()) - 1; i >= 0; --i)
        lineOf.insert(p.lines[i].jissekiId, &p.lines[i]);
    // Sums every day allowance, including those of no line, unlike the newer style's table.
    QVector<Decimal4> sums(kinds.size());
    for (const PayslipAllowance &a : p.dayAllowances)
        sums[kinds.indexOf(a.teateId)] += a.kingaku;

    auto headings = [&] {
        begin(sheet);
        pageHeader(p, m_allowancePage);
        for (int n = 0; n < kinds.size(); ++n) {
            const QString tag = QStringLiteral("**T_NAME%1").arg(n);
            // The template has a limited number of kind columns. The first index without a tag
            // stops the report, and that index n is reported as the limit.
            if (!m_doc.hasTag(tag))
                throw ReportError(QStringLiteral("手当の種類が多いため、手当明細書に印刷できません（%1 種類まで）。").arg(n));
            m_doc.cell(tag).setValue(teateName(kinds[n]));
        }
    };
    // by work date (allowances of no line first), record and key
    struct Placed {
        const PayslipAllowance *a;
        const PayslipLine *line;
    };
    QVector<Placed> order;
    for (const PayslipAllowance &a : p.dayAllowances)
        order.append({&a, lineOf.value(a.jissekiId, nullptr)});
    // stable_sort keeps the input order among allowances with equal date, record and id.
    std::stable_sort(order.begin(), order.end(), [](const Placed &x, const Placed &y) {
        const QDate dx = x.line ? x.line->date : QDate();
        const QDate dy = y.line ? y.line->date : QDate();
        if (dx != dy)
            return dx < dy;
        if (x.a->jissekiId != y.a->jissekiId)
            return x.a->jissekiId < y.a->jissekiId;
        return x.a->id < y.a->id;
    });
    // Rows 0 to lastRow are usable, so a page holds oldAllowanceRows records.
    const int lastRow = m_layout.oldAllowanceRows - 1;
    headings();
    int v = 0;
    for (int i = 0; i < order.size(); ++i) {
        // The row moves on only when the record changes, so allowances of one record share a row
        // in their own kind columns. Example: records A, A, B use rows 0, 0, 1.
        if (i > 0 && order[i].a->jissekiId != order[i - 1].a->jissekiId)
            ++v;
        // A new page starts only when the next record would pass the last row; the headings repeat
        // and rows restart at 0.
        if (v > lastRow) {
            m_doc.newPage();
            headings();
            v = 0;
        }
        const Placed &x = order[i];
        if (x.line && x.line->date.isValid())
            m_doc.cell(QStringLiteral("**DATE"), 0, v).setValue(x.line->date);
        if (x.line && !m_layout.portrait)
            m_doc.cell(QStringLiteral("**GENBA"), 0, v).setValue(siteText(*x.line, false));
        // The date and site cells are rewritten on each allowance of the same record, with the
        // same values.
        m_doc.cell(QStringLiteral("**TEATE%1").arg(kinds.indexOf(x.a->teateId)), 0, v).setValue(x.a->kingaku);
    }
    // The per-kind sums appear only on the final page.
    for (int n = 0; n < kinds.size(); ++n)
        m_doc.cell(QStringLiteral("**SUM_TEATE%1").arg(n)).setValue(sums[n]);
    m_doc.newPage();
}

} // namespace tamarack::payroll
