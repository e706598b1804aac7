#include "Fap_kyuyo.h"

#include "core/EraDate.h"
#include "data/dataset/DataSet.h"
#include "payroll/DMdb_kyuyo.h"
#include "payroll/PayWords.h"
#include "reports/ReportError.h"

#include <QHash>
#include <QLocale>
#include <algorithm>
#include <map>

namespace tamarack::payroll {

using namespace Qt::StringLiterals;
using reports::HAlign;
using reports::ReportError;

namespace {

const QString kFullWidthBlank = QStringLiteral("　");

// Single-byte blanks and control characters go from both ends; a full-width blank stays.
QString trimSingleByte(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString kyuyoNoText(const QString &no, int page)
{
    return QStringLiteral("第") + no + QStringLiteral("号-") + QString::number(page);
}

QString issueDateText(QDate date)
{
    if (date.isValid())
        return formatEraDate(date);
    const auto today = toEraDate(QDate::currentDate());
    return (today ? today->era : QString()) + QStringLiteral("　年　月　日");
}

QString payMonthText(int year, int month)
{
    const QDate first(year, month, 1);
    const auto era = toEraDate(first.isValid() ? first.addMonths(1).addDays(-1) : first);
    if (!era)
        return {};
    return QStringLiteral("（ %1%2年%3月分 ）").arg(era->era, eraYearText(*era)).arg(era->month);
}

} // namespace

const PayslipLayout &payslipLayout(const QString &kyuyoFormat)
{
    static const QVector<PayslipLayout> layouts = [] {
        PayslipLayout land;
        land.format = QStringLiteral("A4横");
        land.statementSheet = QStringLiteral("勤務実績明細書");
        land.oldAllowanceSheet = QStringLiteral("手当明細書");
        land.newAllowanceSheet = QStringLiteral("手当明細書2");
        PayslipLayout landBreak = land;
        landBreak.format = QStringLiteral("A4横・休憩有");
        landBreak.statementSheet = QStringLiteral("勤務実績明細書・休憩有");
        landBreak.withBreak = true;
        PayslipLayout port;
        port.format = QStringLiteral("A4縦");
        port.statementSheet = QStringLiteral("勤務実績明細書・縦");
        port.portrait = true;
        port.rowsPerLine = 2;
        port.lines = 22;
        port.summaryRows = 12;
        port.deductionRows = 12;
        port.oldAllowanceSheet = QStringLiteral("手当明細書・縦");
        port.newAllowanceSheet = QStringLiteral("手当明細書2・縦");
        port.oldAllowanceRows = 52;
        port.newAllowanceRows = 53;
        port.newAllowanceColumns = 8;
        port.newAllowanceSpan = 15;
        PayslipLayout portBreak = port;
        portBreak.format = QStringLiteral("A4縦・休憩有");
        portBreak.statementSheet = QStringLiteral("勤務実績明細書・縦・休憩有");
        portBreak.withBreak = true;
        PayslipLayout portSplit = port;
        portSplit.format = QStringLiteral("A4縦・手当別");
        portSplit.statementSheet = QStringLiteral("勤務実績明細書・縦・手当別");
        portSplit.splitAllowances = true;
        return QVector<PayslipLayout>{land, landBreak, port, portBreak, portSplit};
    }();
    for (const PayslipLayout &l : layouts) {
        if (l.format == kyuyoFormat)
            return l;
    }
    return layouts.first();
}

QString amountText(Decimal4 amount, bool keepFraction)
{
    static const QLocale c = [] {
        QLocale l = QLocale::c();
        l.setNumberOptions(QLocale::DefaultNumberOptions); // with the thousands separator
        return l;
    }();
    if (!keepFraction)
        return c.toString(qlonglong(amount.roundHalfAway())) + u' ';
    // ",0.##": two places, half away from zero, then the trailing zeros and point go
    const std::int64_t hundredths = (Decimal4::fromRaw(amount.raw() * 100)).roundHalfAway();
    const std::int64_t whole = hundredths / 100;
    const int fraction = int(std::abs(hundredths % 100));
    QString text = (hundredths < 0 && whole == 0 ? QStringLiteral("-") : QString()) + c.toString(qlonglong(whole));
    if (fraction) {
        QString f = QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
        if (f.endsWith(u'0'))
            f.chop(1);
        text += u'.' + f;
    }
    return text + u' ';
}

// ---- the document

TF_ap_kyuyo::TF_ap_kyuyo(PayslipSettings settings)
    : m_settings(std::move(settings)), m_layout(payslipLayout(m_settings.kyuyoFormat))
{
}

void TF_ap_kyuyo::A_PRE_SYORI(const QString &kind)
{
    m_kind = kind;
    if (kind == kPayrollListKind) {
        m_caption = kPayrollListKind;
        m_doc.loadTemplate(reports::reportTemplatePath(kPayrollListTemplate));
        return;
    }
    m_caption = kind == kAllowanceKind
                    ? (m_settings.oldAllowanceStyle ? m_layout.oldAllowanceSheet : m_layout.newAllowanceSheet)
                    : m_layout.statementSheet;
    m_doc.loadTemplate(reports::reportTemplatePath(kStatementTemplate));
}

void TF_ap_kyuyo::begin(const QString &sheet)
{
    m_caption = sheet;
    m_doc.useLayoutSheet(sheet);
}

const AllowanceKind *TF_ap_kyuyo::allowance(const QString &teateId) const
{
    for (const AllowanceKind &k : m_settings.allowances) {
        if (k.id == teateId)
            return &k;
    }
    return nullptr;
}

QString TF_ap_kyuyo::teateName(const QString &teateId) const
{
    const AllowanceKind *k = allowance(teateId.trimmed());
    return k ? k->name : QString();
}

void TF_ap_kyuyo::writeAmount(const QString &tag, int row, Decimal4 amount)
{
    if (amount.isZero())
        return;
    m_doc.cell(tag, 0, row).setValue(amountText(amount, m_settings.keepFraction)).setAlignment(HAlign::Right);
}

// The customer, site and guarding content the company prints: the statement joins them
// with full-width blanks and trims; the allowance statement with single-byte blanks as they come.
QString TF_ap_kyuyo::siteText(const PayslipLine &line, bool fullWidthBlanks) const
{
    const QString &o = m_settings.printOption;
    const QString blank = fullWidthBlanks ? kFullWidthBlank : QStringLiteral(" ");
    QString text;
    if (o.size() > 0 && o[0] == u'1')
        text += line.custName + blank;
    if (o.size() > 1 && o[1] == u'1')
        text += line.genbaName + blank;
    if (o.size() > 2 && o[2] == u'1')
        text += line.genbaWork;
    return fullWidthBlanks ? trimSingleByte(text) : text;
}

void TF_ap_kyuyo::pageHeader(const Payslip &p, int &pageNumber)
{
    m_doc.cell(QStringLiteral("**SYAIN")).setValue(p.syainName);
    m_doc.cell(QStringLiteral("**KYUYO_NO")).setValue(kyuyoNoText(p.kyuyoNo, pageNumber));
    m_doc.cell(QStringLiteral("**HAKKO_DATE")).setValue(issueDateText(p.kyuyoDate));
    m_doc.cell(QStringLiteral("**K_YM")).setValue(payMonthText(p.year, p.month));
    m_doc.cell(QStringLiteral("**KAISYA")).setValue(m_settings.kaisyaName);
    ++pageNumber;
}

// ---- the payroll list

void TF_ap_kyuyo::A_KYUYO(data::DataSet &list, const QString &year, const QString &month)
{
    A_PRE_SYORI(kPayrollListKind);
    const QString sheet = kPayrollListKind;
    const QString heading = year + QStringLiteral("年") + month + QStringLiteral("月分");
    auto newPage = [&] {
        begin(sheet);
        m_doc.cell(QStringLiteral("**DATE")).setValue(heading);
    };
    constexpr int lastRow = 36;
    newPage();
    int k = 0;
    for (int i = 0; i < list.recordCount(); ++i) {
        if (k > lastRow) {
            m_doc.newPage();
            newPage();
            k = 0;
        }
        const data::RowRef r = list.rowAt(i);
        auto date = [&](const QString &tag, QStringView field) {
            const Value v = r.value(field);
            if (!v.isNull())
                m_doc.cell(tag, 0, k).setValue(v.toDate());
        };
        auto text = [&](const QString &tag, QStringView field) {
            m_doc.cell(tag, 0, k).setValue(r.value(field).toText());
        };
        auto number = [&](const QString &tag, QStringView field) {
            m_doc.cell(tag, 0, k).setValue(r.value(field).toDecimal());
        };
        date(u"**KYUYO_DATE"_s, u"KYUYO_DATE");
        text(u"**KYUYO_NO"_s, u"KYUYO_NO");
        text(u"**SYAIN_CD"_s, u"SYAIN_CD");
        text(u"**SYAIN_NAME"_s, u"SYAIN_NAME");
        text(u"**KIHON_HOU"_s, u"KIHON_HOU");
        text(u"**SHIKYU_KUBUN"_s, u"SHIKYU_KUBUN");
        date(u"**S_DATE"_s, u"S_DATE");
        date(u"**E_DATE"_s, u"E_DATE");
        number(u"**SYUKKIN_DAY"_s, u"SYUKKIN_DAY");
        for (auto f : {u"KAZEI_KEI", u"HIKAZEI_KEI", u"SHIKYU_KEI", u"KOJO_KEI", u"SASHIHIKI_KEI"})
            number(u"**"_s + QString::fromUtf16(f), QStringView(f));
        text(u"**BIKOU2"_s, u"BIKOU2");
        ++k;
    }
    if (k > lastRow) {
        m_doc.newPage();
        newPage();
        k = 0;
    }
    m_doc.cell(QStringLiteral("**SYAIN_NAME"), 0, k).setValue(QStringLiteral("合　　計")).setAlignment(HAlign::Center);
    for (auto f : {u"KAZEI_KEI", u"HIKAZEI_KEI", u"SHIKYU_KEI", u"KOJO_KEI", u"SASHIHIKI_KEI"})
        m_doc.cell(u"**"_s + QString::fromUtf16(f), 0, k).setValue(list.sum(QStringView(f)));
    m_doc.newPage();
}

// ---- the pay statement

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
    const Payslip &p;
    QVector<DayCount> dayCounts;
    QVector<AllowanceSum> allowanceSums;
    QVector<bool> printed;      // day allowances already on a line
    Decimal4 inSum, outSum;     // running sums of the printed day allowances
    int dayIndex = 0, allowanceIndex = 0, deductionIndex = 0, lineIndex = 0, orphanIndex = 0;
    bool advanceDone = false;   // the advance payment row of the deductions
    int c = 0, d = 0, e = 0, n = 0;
};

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
    for (const AllowanceKind &k : m_settings.allowances) {
        kindIndex.insert(k.id, int(s.allowanceSums.size()));
        s.allowanceSums.append({k.name, k.kazeiKubun == words::NonTaxable, 0, {}});
    }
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
    for (;;) {
        if (!dayCountsDone) { // day counts
            dayCountsDone = true;
            for (; s.dayIndex < s.dayCounts.size(); ++s.dayIndex) {
                const Statement::DayCount &dc = s.dayCounts[s.dayIndex];
                if (dc.nissu.isZero())
                    continue;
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
        if (!linesDone)
            linesDone = fillLines(s, lastLine);
        if (dayCountsDone && allowancesDone && deductionsDone && linesDone)
            break;
        m_doc.newPage();
        begin(sheet);
        pageHeader(p, m_statementPage);
        s.c = s.d = s.e = s.n = 0;
    }
    m_doc.newPage();
}

bool TF_ap_kyuyo::fillLines(Statement &s, int lastLine)
{
    const Payslip &p = s.p;
    const bool split = m_layout.splitAllowances;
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
    auto inWageBase = [&](const QString &teateId) {
        const AllowanceKind *k = allowance(teateId);
        return k && k->chinginKubun == words::InWageBase;
    };
    for (; s.lineIndex < p.lines.size(); ++s.lineIndex) {
        if (s.n > lastLine)
            return false;
        const PayslipLine &l = p.lines[s.lineIndex];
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
            writeAmount(QStringLiteral("**WARIMASHI_KIN"), row, l.zangyoKin + l.shinyaKin + l.kyujitsuKin);
        }
        Decimal4 in, out;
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
        if (s.n > lastLine)
            return false;
        const PayslipAllowance &a = p.dayAllowances[s.orphanIndex];
        const int row = s.n * m_layout.rowsPerLine;
        m_doc.cell(QStringLiteral("**GENBA"), 0, row).setValue(teateName(a.teateId));
        const bool inBase = inWageBase(a.teateId);
        allowanceCells(row, inBase ? a.kingaku : Decimal4(), inBase ? Decimal4() : a.kingaku);
        writeAmount(QStringLiteral("**KIN"), row, a.kingaku);
        s.printed[s.orphanIndex] = true;
        ++s.n;
    }
    // the total row
    m_doc.cell(QStringLiteral("**GOKEI_NAME")).setValue(QStringLiteral("合　　　　　　　計"));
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
    if (split) {
        if (!s.outSum.isZero())
            m_doc.cell(QStringLiteral("**SUM_TEATE_KIN")).setValue(s.outSum);
        if (!s.inSum.isZero())
            m_doc.cell(QStringLiteral("**SUM_IN_TEATE_KIN")).setValue(s.inSum);
    } else {
        m_doc.cell(QStringLiteral("**SUM_TEATE_KIN")).setValue(p.hiTeateTotal);
    }
    m_doc.cell(QStringLiteral("**SUM_KIN"))
        .setValue(p.kihonKin + p.hiTeateInKin + p.hiTeateOutKin + p.zangyoKin + p.shinyaKin + p.kyujitsuKin);
    return true;
}

void TF_ap_kyuyo::A_KYUYO_MEISAI(DM_db_kyuyo &dm)
{
    A_PRE_SYORI(kStatementKind);
    m_statementPage = 1;
    fillStatement(payslipOf(dm));
}

// ---- the allowance statement

void TF_ap_kyuyo::A_TEATE_MEISAI(DM_db_kyuyo &dm)
{
    A_PRE_SYORI(kAllowanceKind);
    fillAllowanceStatement(payslipOf(dm));
}

void TF_ap_kyuyo::fillAllowanceStatement(const Payslip &p)
{
    m_allowancePage = 1;
    if (m_settings.oldAllowanceStyle)
        fillOldAllowances(p);
    else
        fillNewAllowances(p);
}

namespace {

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
    QHash<QString, int> lineOf;
    for (int i = L - 1; i >= 0; --i)
        lineOf.insert(p.lines[i].jissekiId, i);
    for (const PayslipAllowance &a : p.dayAllowances) {
        const auto it = lineOf.constFind(a.jissekiId);
        if (it != lineOf.constEnd())
            table[*it][kinds.indexOf(a.teateId)] += a.kingaku;
    }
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
    const int verticalPages = (L + 1 + rowsPerPage - 1) / rowsPerPage;
    const int horizontalPages = (A + 1 + colsPerPage - 1) / colsPerPage;
    for (int vp = 0; vp < verticalPages; ++vp) {
        for (int hp = 0; hp < horizontalPages; ++hp) {
            begin(sheet);
            pageHeader(p, m_allowancePage);
            for (int i = 0; i < colsPerPage; ++i) {
                const int col = hp * colsPerPage + i;
                if (col < A)
                    m_doc.cell(QStringLiteral("**T_NAME"), i * span, 0).setValue(teateName(kinds[col]));
                else if (col == A)
                    m_doc.cell(QStringLiteral("**T_NAME"), i * span, 0).setValue(QStringLiteral("計"));
            }
            for (int r = 0; r < rowsPerPage; ++r) {
                const int row = vp * rowsPerPage + r;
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
                    if (!table[row][col].isZero())
                        m_doc.cell(QStringLiteral("**TEATE"), i * span, r).setValue(table[row][col]);
                }
            }
            m_doc.newPage();
        }
    }
}

void TF_ap_kyuyo::fillOldAllowances(const Payslip &p)
{
    const QString sheet = m_layout.oldAllowanceSheet;
    const QStringList kinds = distinctKinds(p);
    QHash<QString, const PayslipLine *> lineOf;
    for (int i = int(p.lines.size()) - 1; i >= 0; --i)
        lineOf.insert(p.lines[i].jissekiId, &p.lines[i]);
    QVector<Decimal4> sums(kinds.size());
    for (const PayslipAllowance &a : p.dayAllowances)
        sums[kinds.indexOf(a.teateId)] += a.kingaku;

    auto headings = [&] {
        begin(sheet);
        pageHeader(p, m_allowancePage);
        for (int n = 0; n < kinds.size(); ++n) {
            const QString tag = QStringLiteral("**T_NAME%1").arg(n);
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
    std::stable_sort(order.begin(), order.end(), [](const Placed &x, const Placed &y) {
        const QDate dx = x.line ? x.line->date : QDate();
        const QDate dy = y.line ? y.line->date : QDate();
        if (dx != dy)
            return dx < dy;
        if (x.a->jissekiId != y.a->jissekiId)
            return x.a->jissekiId < y.a->jissekiId;
        return x.a->id < y.a->id;
    });
    const int lastRow = m_layout.oldAllowanceRows - 1;
    headings();
    int v = 0;
    for (int i = 0; i < order.size(); ++i) {
        if (i > 0 && order[i].a->jissekiId != order[i - 1].a->jissekiId)
            ++v;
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
        m_doc.cell(QStringLiteral("**TEATE%1").arg(kinds.indexOf(x.a->teateId)), 0, v).setValue(x.a->kingaku);
    }
    for (int n = 0; n < kinds.size(); ++n)
        m_doc.cell(QStringLiteral("**SUM_TEATE%1").arg(n)).setValue(sums[n]);
    m_doc.newPage();
}

// ---- the batch

void TF_ap_kyuyo::fillChosen(const Payslip &p, bool withAllowances)
{
    m_statementPage = 1;
    fillStatement(p);
    if (withAllowances && !p.dayAllowances.isEmpty())
        fillAllowanceStatement(p);
}

bool TF_ap_kyuyo::A_KYUYO_MEISAI_IKKATSU(const PayslipSource &source, const QStringList &kyuyoIds, bool withAllowances,
                                         const Progress &progress)
{
    A_PRE_SYORI(kStatementKind);
    for (int i = 0; i < kyuyoIds.size(); ++i) {
        fillChosen(source.payslip(kyuyoIds[i]), withAllowances);
        if (progress && !progress(i + 1, int(kyuyoIds.size())))
            return false;
    }
    return true;
}

} // namespace tamarack::payroll
