/*
 * Holds the shared parts of the payslip reports: the page layout chosen by format name, amount and
 * date text, template and sheet selection, the page header, the payroll list and the batch of
 * statements. A_PRE_SYORI loads the template and must run before any sheet is used. begin selects
 * a sheet for each page, and pageHeader fills the common header cells and advances a page counter
 * passed by reference. The statement and allowance fillers elsewhere use these methods, and the
 * batch runs them for each chosen statement.
 */
#include "Fap_kyuyo.h"

#include "core/EraDate.h"
#include "data/dataset/DataSet.h"
#include "payroll/DMdb_kyuyo.h"
#include "payroll/PayWords.h"
#include "reports/ReportError.h"

#include <QLocale>

namespace tamarack::payroll {

using namespace Qt::StringLiterals;
using reports::HAlign;

namespace {

const QString kFullWidthBlank = QStringLiteral("　");

// Single-byte blanks and control characters go from both ends; a full-width blank stays.
QString trimSingleByte(const QString &text)
{
    // Example: a value with a leading space and a trailing tab loses both, while a trailing U+3000
    // full-width blank remains.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// Joins the statement number and the page number into the statement-number cell.
QString kyuyoNoText(const QString &no, int page)
{
    return QStringLiteral("第") + no + QStringLiteral("号-") + QString::number(page);
}

// Without a pay date, prints the current era name followed by blank year, month and day spaces to
// fill by hand.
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
    // Uses the month's last day, so a month in which the era changes is named by the era in force
    // at its end. An invalid year or month gives an empty text.
    const auto era = toEraDate(first.isValid() ? first.addMonths(1).addDays(-1) : first);
    if (!era)
        return {};
    return QStringLiteral("（ %1%2年%3月分 ）").arg(era->era, eraYearText(*era)).arg(era->month);
}

} // namespace

// Five fixed layouts built once. A format name that matches none falls back to the first, the
// landscape one, and fields not set here keep PayslipLayout's own defaults.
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

// Without keepFraction, rounds half away from zero to a whole number with thousands separators.
// Every result ends in a space.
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
    // Integer division drops the sign when the whole part is 0. Example: -0.25 gives whole 0 and
    // fraction 25, so the minus is added back here.
    QString text = (hundredths < 0 && whole == 0 ? QStringLiteral("-") : QString()) + c.toString(qlonglong(whole));
    if (fraction) {
        // Example: a fraction of 50 becomes "50" and then "5" for 1.5, while 5 becomes "05" and is
        // kept.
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

// Records the report kind and loads its template. The payroll list has its own template; statement
// and allowance reports share one, and their caption names the sheet the settings pick.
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

// Every page goes through this: the caption follows the sheet, and the layout sheet is selected
// before any cell is written.
void TF_ap_kyuyo::begin(const QString &sheet)
{
    m_caption = sheet;
    m_doc.useLayoutSheet(sheet);
}

// Linear search of the master. The returned pointer points into m_settings, and it stays usable
// only while those settings are unchanged.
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
    // Trims the id here, while allowance() itself compares ids as given; an unknown id gives an
    // empty name.
    const AllowanceKind *k = allowance(teateId.trimmed());
    return k ? k->name : QString();
}

// Zero amounts leave the cell empty. Others are right-aligned text formatted by the settings'
// fraction rule.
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
    // Characters 0, 1 and 2 of the option string switch on customer, site and content, and only
    // the character '1' switches a part on. A shorter string leaves the remaining parts off.
    const QString &o = m_settings.printOption;
    const QString blank = fullWidthBlanks ? kFullWidthBlank : QStringLiteral(" ");
    QString text;
    if (o.size() > 0 && o[0] == u'1')
        text += line.custName + blank;
    if (o.size() > 1 && o[1] == u'1')
        text += line.genbaName + blank;
    if (o.size() > 2 && o[2] == u'1')
        text += line.genbaWork;
    // Only single-byte blanks are trimmed, so a full-width joiner after the last printed part
    // stays when the content part is off.
    return fullWidthBlanks ? trimSingleByte(text) : text;
}

void TF_ap_kyuyo::pageHeader(const Payslip &p, int &pageNumber)
{
    m_doc.cell(QStringLiteral("**SYAIN")).setValue(p.syainName);
    m_doc.cell(QStringLiteral("**KYUYO_NO")).setValue(kyuyoNoText(p.kyuyoNo, pageNumber));
    m_doc.cell(QStringLiteral("**HAKKO_DATE")).setValue(issueDateText(p.kyuyoDate));
    m_doc.cell(QStringLiteral("**K_YM")).setValue(payMonthText(p.year, p.month));
    m_doc.cell(QStringLiteral("**KAISYA")).setValue(m_settings.kaisyaName);
    // The counter is the caller's own, so each page of a report gets the next number.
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
    // Rows 0 to 36, so 37 records per page.
    constexpr int lastRow = 36;
    newPage();
    int k = 0;
    for (int i = 0; i < list.recordCount(); ++i) {
        // A full page is closed only when another record is waiting, so no empty page follows the
        // last record.
        if (k > lastRow) {
            m_doc.newPage();
            newPage();
            k = 0;
        }
        const data::RowRef r = list.rowAt(i);
        // A NULL date leaves its cell blank; text and number cells are always written.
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
    // The total row needs a free row; if the last page is full it goes alone on a new page.
    if (k > lastRow) {
        m_doc.newPage();
        newPage();
        k = 0;
    }
    m_doc.cell(QStringLiteral("**SYAIN_NAME"), 0, k).setValue(QStringLiteral("合　　計")).setAlignment(HAlign::Center);
    // The totals come from the whole data set, not just from the rows on this page.
    for (auto f : {u"KAZEI_KEI", u"HIKAZEI_KEI", u"SHIKYU_KEI", u"KOJO_KEI", u"SASHIHIKI_KEI"})
        m_doc.cell(u"**"_s + QString::fromUtf16(f), 0, k).setValue(list.sum(QStringView(f)));
    m_doc.newPage();
}

// ---- the batch

void TF_ap_kyuyo::fillChosen(const Payslip &p, bool withAllowances)
{
    // Page numbers restart for each statement in the batch.
    m_statementPage = 1;
    fillStatement(p);
    // A statement with no day allowances gets no allowance pages.
    if (withAllowances && !p.dayAllowances.isEmpty())
        fillAllowanceStatement(p);
}

// Loads the statement template once, then fills one statement after another into the same
// document.
bool TF_ap_kyuyo::A_KYUYO_MEISAI_IKKATSU(const PayslipSource &source, const QStringList &kyuyoIds, bool withAllowances,
                                         const Progress &progress)
{
    A_PRE_SYORI(kStatementKind);
    for (int i = 0; i < kyuyoIds.size(); ++i) {
        fillChosen(source.payslip(kyuyoIds[i]), withAllowances);
        // The progress callback gets a 1-based count and the total. Returning false stops the
        // batch and the method returns false, with the pages already filled kept.
        if (progress && !progress(i + 1, int(kyuyoIds.size())))
            return false;
    }
    return true;
}

} // namespace tamarack::payroll
