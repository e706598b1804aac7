#include "PayrollFixture.h"

#include "data/Provider.h"
#include "payroll/PayrollCsv.h"
#include "payroll/report/Fap_kyuyo.h"
#include "reports/ReportError.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QFile>

using namespace tamarack;
using namespace Qt::StringLiterals;
using namespace tamarack::test;
using payroll::TF_ap_kyuyo;
using reports::ReportDocument;

namespace {

// What a filled page holds at a tag (moved by the offsets): text as written, numbers
// as their shortest decimal, "" for an empty cell.
QString at(const ReportDocument &doc, int page, const QString &tag, int col = 0, int row = 0)
{
    const reports::Sheet &s = doc.page(page);
    const auto it = s.layout().tags.constFind(tag);
    if (it == s.layout().tags.constEnd())
        return u"<no tag>"_s;
    const reports::Cell *c = s.cell(it.value().moved(col, row));
    if (!c || c->value.isEmpty())
        return {};
    if (c->value.kind() == reports::CellValue::Kind::Number)
        return QString::number(c->value.number(), 'g', 12);
    return c->value.text();
}

// A statement written directly (marked issued, so opening it recalculates nothing):
// guard 101, `lines` lines on consecutive days from 2013/06/21 at site 001, each with
// 8 hours, 10,000 yen of basic pay and the day kind 日勤 / 1 日.
void statement(PayrollFixture &f, int lines, const QString &extraColumns = {}, const QString &extraValues = {})
{
    f.sql(u"INSERT INTO T_KYUYO (KYUYO_ID, KYUYO_NO, KYUYO_DATE, KYUYO_Y, KYUYO_M, SYAIN_ID, SUMI_FLG, KIHON_KIN, "
          "JITSUDO_JIKAN, SHIKYU_KEI, KAZEI_KEI, SASHIHIKI_KEI, BIKOU%1) VALUES ('0000000900', '900', '2013-08-25', 2013, 7, "
          "'0000000001', '発行', %2, %3, %2, %2, %2, 'memo'%4)"_s
              .arg(extraColumns.isEmpty() ? QString() : u", "_s + extraColumns)
              .arg(lines * 10000)
              .arg(lines * 8)
              .arg(extraValues.isEmpty() ? QString() : u", "_s + extraValues));
    for (int i = 0; i < lines; ++i) {
        f.sql(u"INSERT INTO T_KYUYO_MEISAI (KYUYO_ID, K_MEISAI_ID, JISSEKI_ID, MEISAI_DATE, CUST_ID, GENBA_ID, "
              "KIHON_JIKAN, JITSUDO_JIKAN, KIHON_KIN, KIN_TOTAL, NISSU_KUBUN, NISSU, NISSU_TANI, JOBAN, GEBAN) VALUES "
              "('0000000900', '%1', '%2', '%3', '0000000001', '0000000001', 8, 8, 10000, 10000, '日勤', 1, '日', "
              "'1899-12-31 08:00', '1899-12-31 17:00')"_s
                  .arg(key(900 + i), key(9000 + i), QDate(2013, 6, 21).addDays(i).toString(u"yyyy-MM-dd")));
    }
}

void dayAllowance(PayrollFixture &f, int n, int line, const QString &teateId, const char *kingaku)
{
    f.sql(u"INSERT INTO T_KYUYO_TEATE_HI (K_TEATE_HI_ID, KYUYO_ID, JISSEKI_ID, TEATE_ID, KINGAKU) "
          "VALUES ('%1', '0000000900', '%2', '%3', %4)"_s.arg(key(900 + n), key(9000 + line), teateId, QLatin1String(kingaku)));
}

void company(PayrollFixture &f, const QString &assignments)
{
    f.sql(u"UPDATE T_KAISYA SET "_s + assignments);
    f.reload();
}

// The open statement 900 as one document, in the company's layout.
std::unique_ptr<TF_ap_kyuyo> printed(PayrollFixture &f, bool allowances = false, bool oldStyle = false)
{
    f.dm->KYUYO_OPEN(key(900), payroll::OpenMode::Edit);
    auto ap = std::make_unique<TF_ap_kyuyo>(payroll::payslipSettings(*f.lookup, oldStyle));
    if (allowances)
        ap->A_TEATE_MEISAI(*f.dm);
    else
        ap->A_KYUYO_MEISAI(*f.dm);
    return ap;
}

} // namespace

class TestPayslipDocs : public QObject {
    Q_OBJECT

private slots:
    void amountText_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("keepFraction");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction kept") << u"1234.56"_s << true << u"1,234.56 "_s;
        QTest::newRow("rounded") << u"1234.56"_s << false << u"1,235 "_s;
        QTest::newRow("one place") << u"1234.5"_s << true << u"1,234.5 "_s;
        QTest::newRow("whole") << u"1000000"_s << true << u"1,000,000 "_s;
        QTest::newRow("half away") << u"0.005"_s << true << u"0.01 "_s;
        QTest::newRow("negative half") << u"-2.5"_s << false << u"-3 "_s;
        QTest::newRow("small negative") << u"-0.25"_s << true << u"-0.25 "_s;
    }
    void amountText()
    {
        QFETCH(QString, amount);
        QFETCH(bool, keepFraction);
        QFETCH(QString, text);
        QCOMPARE(payroll::amountText(*Decimal4::parse(amount), keepFraction), text);
    }

    // Pages of a statement by layout and line count: the header on every page with its
    // page number, the totals block and the pay items on the first only, the total row on
    // the last, and the lines continuing at the first line row of the next page.
    void paging_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("rowsPerLine");
        QTest::newRow("landscape 35 lines") << u"A4横"_s << 35 << 1 << 1;
        QTest::newRow("landscape 36 lines") << u"A4横"_s << 36 << 2 << 1;
        QTest::newRow("landscape with breaks 36") << u"A4横・休憩有"_s << 36 << 2 << 1;
        QTest::newRow("portrait 22 lines") << u"A4縦"_s << 22 << 1 << 2;
        QTest::newRow("portrait 23 lines") << u"A4縦"_s << 23 << 2 << 2;
        QTest::newRow("portrait split 45 lines") << u"A4縦・手当別"_s << 45 << 3 << 2;
    }
    void paging()
    {
        QFETCH(QString, format);
        QFETCH(int, lines);
        QFETCH(int, pages);
        QFETCH(int, rowsPerLine);
        PayrollFixture f;
        company(f, u"KYUYO_FORMAT = '%1', KAISYA_NAME = '東和警備保障'"_s.arg(format));
        statement(f, lines);
        auto ap = printed(f);
        const ReportDocument &doc = ap->document();
        QCOMPARE(doc.pageCount(), pages);
        const int perPage = payroll::payslipLayout(format).lines;
        for (int p = 0; p < pages; ++p) {
            QCOMPARE(doc.page(p).name(), payroll::payslipLayout(format).statementSheet);
            QCOMPARE(at(doc, p, u"**KYUYO_NO"_s), u"第900号-%1"_s.arg(p + 1));
            QCOMPARE(at(doc, p, u"**SYAIN"_s), u"青木 一郎"_s);
            QCOMPARE(at(doc, p, u"**K_YM"_s), u"（ 平成25年7月分 ）"_s);
            QCOMPARE(at(doc, p, u"**HAKKO_DATE"_s), u"平成25年8月25日"_s);
            QCOMPARE(at(doc, p, u"**KAISYA"_s), u"東和警備保障"_s);
            const bool first = p == 0;
            const bool last = p == pages - 1;
            QCOMPARE(at(doc, p, u"**TOTAL"_s), first ? QString::number(lines * 10000) : QString());
            QCOMPARE(at(doc, p, u"**BIKOU"_s), first ? u"memo"_s : QString());
            QCOMPARE(at(doc, p, u"**SUMMARY"_s), first ? u"基本給"_s : QString());
            QCOMPARE(at(doc, p, u"**NISSU"_s), first ? QString::number(lines) : QString());
            QCOMPARE(at(doc, p, u"**GOKEI_NAME"_s), last ? u"合　　　　　　　計"_s : QString());
            // the page's first line is line p × capacity
            const QDate firstDate = QDate(2013, 6, 21).addDays(p * perPage);
            QCOMPARE(at(doc, p, u"**DATE"_s), QString::number(reports::toSerial(firstDate), 'g', 12));
            const int onPage = std::min(perPage, lines - p * perPage);
            QCOMPARE(at(doc, p, u"**KIN"_s, 0, (onPage - 1) * rowsPerLine), u"10,000 "_s);
            if (onPage < perPage)
                QCOMPARE(at(doc, p, u"**KIN"_s, 0, onPage * rowsPerLine), QString());
        }
        QCOMPARE(at(doc, pages - 1, u"**SUM_KIN"_s), QString::number(lines * 10000));
    }

    // The summary: pay items, then allowances in the master's order, a non-taxable kind
    // marked and counted by its day rows (its monthly amount summed, not counted);
    // deductions end with the advance payment; amounts as text keep or round fractions.
    void summaryAndDeductions_data()
    {
        QTest::addColumn<QString>("hasuPrint");
        QTest::addColumn<QString>("lineAmount");
        QTest::newRow("fractions printed") << u"1"_s << u"1,234.56 "_s;
        QTest::newRow("whole yen") << QString() << u"1,235 "_s;
    }
    void summaryAndDeductions()
    {
        QFETCH(QString, hasuPrint);
        QFETCH(QString, lineAmount);
        PayrollFixture f;
        company(f, u"KYUYO_FORMAT = 'A4横', "_s
                       + (hasuPrint.isEmpty() ? u"K_HASU_PRINT_FLG = NULL"_s : u"K_HASU_PRINT_FLG = '%1'"_s.arg(hasuPrint)));
        statement(f, 3, u"KOJO_KEI, KARI_KEI, ZANGYO_KIN, HI_TEATE_TOTAL"_s, u"0, 20000, 2500, 2900"_s);
        f.sql(u"UPDATE T_KYUYO_MEISAI SET KIN_TOTAL = 1234.56 WHERE K_MEISAI_ID = '%1'"_s.arg(key(901)));
        dayAllowance(f, 1, 0, key(2), "800");   // 交通費, 非課税
        dayAllowance(f, 2, 1, key(2), "800");
        dayAllowance(f, 3, 2, key(2), "800");
        dayAllowance(f, 4, 0, key(1), "500");   // 現場手当
        f.sql(u"INSERT INTO T_KYUYO_TEATE_TSUKI (K_TEATE_TSUKI_ID, KYUYO_ID, TEATE_ID, KINGAKU) VALUES ('0000000901', '0000000900', '%1', 300)"_s.arg(key(2)));
        auto ap = printed(f);
        const ReportDocument &doc = ap->document();
        QCOMPARE(doc.pageCount(), 1);
        const QStringList summary{u"基本給"_s, u"時間外手当"_s, u"現場手当"_s, u"［非］交通費"_s, QString()};
        const QStringList counts{QString(), QString(), u"1"_s, u"3"_s, QString()};
        const QStringList amounts{u"30000"_s, u"2500"_s, u"500"_s, u"2700"_s, QString()};
        for (int c = 0; c < summary.size(); ++c) {
            QCOMPARE(at(doc, 0, u"**SUMMARY"_s, 0, c), summary[c]);
            QCOMPARE(at(doc, 0, u"**T_SU"_s, 0, c), counts[c]);
            QCOMPARE(at(doc, 0, u"**S_KIN"_s, 0, c), amounts[c]);
        }
        QCOMPARE(at(doc, 0, u"**KOJO"_s), u"前払金"_s);
        QCOMPARE(at(doc, 0, u"**K_KIN"_s), u"20000"_s);
        QCOMPARE(at(doc, 0, u"**KOJO"_s, 0, 1), QString());
        QCOMPARE(at(doc, 0, u"**K_KIN_TOTAL"_s), u"20000"_s);
        QCOMPARE(at(doc, 0, u"**KIN"_s, 0, 1), lineAmount);
        // the line's day allowances: 800 + 500 on the first line, 800 on the others
        QCOMPARE(at(doc, 0, u"**TEATE_KIN"_s, 0, 0), u"1,300 "_s);
        QCOMPARE(at(doc, 0, u"**TEATE_KIN"_s, 0, 2), u"800 "_s);
        QCOMPARE(at(doc, 0, u"**SUM_TEATE_KIN"_s), u"2900"_s);
        QCOMPARE(at(doc, 0, u"**SUM_WARIMASHI_KIN"_s), u"2500"_s);
    }

    // Day counts grouped by kind and unit in the order they first appear; a deduction
    // area that runs out continues on the next page with the advance payment after it.
    void dayCountsAndOverflow()
    {
        PayrollFixture f;
        company(f, u"KYUYO_FORMAT = 'A4横'"_s);
        statement(f, 3, u"KARI_KEI"_s, u"1000"_s);
        f.sql(u"UPDATE T_KYUYO_MEISAI SET NISSU = 0.5 WHERE K_MEISAI_ID = '%1'"_s.arg(key(901)));
        f.sql(u"UPDATE T_KYUYO_MEISAI SET NISSU_TANI = '勤' WHERE K_MEISAI_ID = '%1'"_s.arg(key(902)));
        for (int i = 0; i < 13; ++i) { // fills the 13 deduction rows of a landscape page
            f.sql(u"INSERT INTO T_KYUYO_KOJO_TSUKI (K_KOJO_TSUKI_ID, KYUYO_ID, KOJO_ID, KINGAKU) "
                  "VALUES ('%1', '0000000900', '0000000001', %2)"_s.arg(key(900 + i)).arg(100 + i));
        }
        auto ap = printed(f);
        const ReportDocument &doc = ap->document();
        QCOMPARE(at(doc, 0, u"**NISSU_KUBUN"_s, 0, 0), u"日勤"_s);
        QCOMPARE(at(doc, 0, u"**NISSU"_s, 0, 0), u"1.5"_s);
        QCOMPARE(at(doc, 0, u"**NISSU_TANI"_s, 0, 0), u"日"_s);
        QCOMPARE(at(doc, 0, u"**NISSU_KUBUN"_s, 0, 1), u"日勤"_s);
        QCOMPARE(at(doc, 0, u"**NISSU"_s, 0, 1), u"1"_s);
        QCOMPARE(at(doc, 0, u"**NISSU_TANI"_s, 0, 1), u"勤"_s);
        QCOMPARE(at(doc, 0, u"**NISSU_KUBUN"_s, 0, 2), QString());
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(at(doc, 0, u"**K_KIN"_s, 0, 12), u"112"_s);
        QCOMPARE(at(doc, 1, u"**KOJO"_s), u"前払金"_s);
        QCOMPARE(at(doc, 1, u"**K_KIN"_s), u"1000"_s);
        QCOMPARE(at(doc, 1, u"**NISSU_KUBUN"_s), QString()); // finished on page 1
        QCOMPARE(at(doc, 1, u"**DATE"_s), QString());        // so were the lines
        QCOMPARE(at(doc, 1, u"**GOKEI_NAME"_s), QString());
        QCOMPARE(at(doc, 0, u"**GOKEI_NAME"_s), u"合　　　　　　　計"_s);
    }

    // The newer allowance statement: a column per kind sorted by key and the total
    // column, 10 to a landscape page; the total row reads "計".
    void newAllowanceStyle()
    {
        PayrollFixture f;
        company(f, u"KYUYO_FORMAT = 'A4横', KYUYO_P_OPTION1 = '010'"_s);
        for (int t = 5; t <= 14; ++t)
            f.sql(u"INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN, CHINGIN_KUBUN, KAZEI_KUBUN) "
                  "VALUES ('%1', '%2', '手当%2', '日別・業務別', '対象', '課税')"_s.arg(key(t)).arg(t));
        f.reload();
        statement(f, 2);
        const QList<int> kinds{1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        int n = 0;
        for (int t : kinds)
            dayAllowance(f, ++n, 0, key(t), "100");
        dayAllowance(f, ++n, 1, key(14), "250");
        auto ap = printed(f, true);
        const ReportDocument &doc = ap->document();
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(doc.page(0).name(), u"手当明細書2"_s);
        QCOMPARE(at(doc, 0, u"**T_NAME"_s, 0), u"現場手当"_s);
        QCOMPARE(at(doc, 0, u"**T_NAME"_s, 9 * 14), u"手当12"_s);
        QCOMPARE(at(doc, 1, u"**T_NAME"_s, 0), u"手当13"_s);
        QCOMPARE(at(doc, 1, u"**T_NAME"_s, 14), u"手当14"_s);
        QCOMPARE(at(doc, 1, u"**T_NAME"_s, 28), u"計"_s);
        QCOMPARE(at(doc, 1, u"**T_NAME"_s, 42), QString());
        QCOMPARE(at(doc, 0, u"**KYUYO_NO"_s), u"第900号-1"_s);
        QCOMPARE(at(doc, 1, u"**KYUYO_NO"_s), u"第900号-2"_s);
        QCOMPARE(at(doc, 0, u"**TEATE"_s, 0, 0), u"100"_s);
        QCOMPARE(at(doc, 0, u"**TEATE"_s, 0, 1), QString());
        QCOMPARE(at(doc, 1, u"**TEATE"_s, 14, 1), u"250"_s);
        QCOMPARE(at(doc, 1, u"**TEATE"_s, 28, 0), u"1200"_s);  // row total of line 1
        QCOMPARE(at(doc, 1, u"**TEATE"_s, 28, 2), u"1450"_s);  // grand total
        QCOMPARE(at(doc, 0, u"**DATE"_s, 0, 2), u"計"_s);
        QCOMPARE(at(doc, 0, u"**GENBA"_s, 0, 0), u"東和ビル "_s);
    }

    // The older style: a column per kind with its own tags and the sums on the last
    // page; more kinds than the sheet has columns is refused with a message.
    void oldAllowanceStyle()
    {
        PayrollFixture f;
        company(f, u"KYUYO_FORMAT = 'A4横'"_s);
        statement(f, 2);
        dayAllowance(f, 1, 0, key(2), "800");
        dayAllowance(f, 2, 0, key(1), "500");
        dayAllowance(f, 3, 1, key(1), "700");
        dayAllowance(f, 4, 1, key(1), "200"); // a later one of the same kind and line replaces the cell
        auto ap = printed(f, true, true);
        const ReportDocument &doc = ap->document();
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.page(0).name(), u"手当明細書"_s);
        QCOMPARE(at(doc, 0, u"**T_NAME0"_s), u"現場手当"_s);
        QCOMPARE(at(doc, 0, u"**T_NAME1"_s), u"交通費"_s);
        QCOMPARE(at(doc, 0, u"**TEATE0"_s, 0, 0), u"500"_s);
        QCOMPARE(at(doc, 0, u"**TEATE1"_s, 0, 0), u"800"_s);
        QCOMPARE(at(doc, 0, u"**TEATE0"_s, 0, 1), u"200"_s);
        QCOMPARE(at(doc, 0, u"**SUM_TEATE0"_s), u"1400"_s);
        QCOMPARE(at(doc, 0, u"**SUM_TEATE1"_s), u"800"_s);

        for (int t = 5; t <= 13; ++t) {
            f.sql(u"INSERT INTO T_TEATE (TEATE_ID, TEATE_CD, TEATE_NAME, KIKAN_KUBUN, CHINGIN_KUBUN, KAZEI_KUBUN) "
                  "VALUES ('%1', '%2', '手当%2', '日別・業務別', '対象', '課税')"_s.arg(key(t)).arg(t));
            dayAllowance(f, t, 0, key(t), "100");
        }
        f.reload();
        QVERIFY_THROWS_EXCEPTION(reports::ReportError, printed(f, true, true));
    }

    // The payroll list: 37 rows to a page, the total row after the last one, on a new
    // page when the last one fills the page.
    void payrollList_data()
    {
        QTest::addColumn<int>("statements");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("totalRow");
        QTest::newRow("36") << 36 << 1 << 36;
        QTest::newRow("37") << 37 << 2 << 0;
        QTest::newRow("38") << 38 << 2 << 1;
    }
    void payrollList()
    {
        QFETCH(int, statements);
        QFETCH(int, pages);
        QFETCH(int, totalRow);
        PayrollFixture f;
        for (int i = 0; i < statements; ++i)
            f.sql(u"INSERT INTO T_KYUYO (KYUYO_ID, KYUYO_NO, KYUYO_Y, KYUYO_M, SYAIN_ID, SHIKYU_KEI, SASHIHIKI_KEI) "
                  "VALUES ('%1', '%2', 2013, 7, '0000000001', 1000, 900)"_s.arg(key(100 + i)).arg(100 + i));
        data::DataSet list(u"CDS_Q_KYUYO"_s);
        data::fillDataSet(f.connection, list,
                          u"SELECT K.*, S.SYAIN_CD, S.SYAIN_NAME, S.SHIKYU_KUBUN FROM T_KYUYO K LEFT OUTER JOIN T_SYAIN S "
                          "ON K.SYAIN_ID = S.SYAIN_ID WHERE K.KYUYO_Y = 2013 AND K.KYUYO_M = 7 ORDER BY K.KYUYO_ID"_s);
        TF_ap_kyuyo ap(payroll::payslipSettings(*f.lookup, false));
        ap.A_KYUYO(list, u"2013"_s, u"7"_s);
        const ReportDocument &doc = ap.document();
        QCOMPARE(doc.pageCount(), pages);
        QCOMPARE(at(doc, 0, u"**DATE"_s), u"2013年7月分"_s);
        QCOMPARE(at(doc, pages - 1, u"**DATE"_s), u"2013年7月分"_s);
        QCOMPARE(at(doc, 0, u"**KYUYO_NO"_s, 0, 36), statements > 36 ? u"136"_s : QString());
        QCOMPARE(at(doc, pages - 1, u"**SYAIN_NAME"_s, 0, totalRow), u"合　　計"_s);
        QCOMPARE(at(doc, pages - 1, u"**SHIKYU_KEI"_s, 0, totalRow), QString::number(statements * 1000));
        QCOMPARE(at(doc, pages - 1, u"**SASHIHIKI_KEI"_s, 0, totalRow), QString::number(statements * 900));
    }

    // The month read at once prints what the statements opened one by one print: every
    // cell of every page alike (the guard with lines, day and monthly allowances,
    // deductions and a day allowance of no line).
    void monthSourceMatchesTheModule()
    {
        PayrollFixture f;
        f.batch();
        company(f, u"KYUYO_P_OPTION1 = '111'"_s);
        const payroll::PayslipSource source(f.connection, *f.lookup, 2013, 7);
        for (const QString &id : payroll::statementsOfMonth(f.connection, 2013, 7, {})) {
            f.dm->KYUYO_OPEN(id, payroll::OpenMode::Edit);
            TF_ap_kyuyo one(payroll::payslipSettings(*f.lookup, false));
            one.A_PRE_SYORI(payroll::kStatementKind);
            one.fillChosen(payroll::payslipOf(*f.dm), true);
            TF_ap_kyuyo month(payroll::payslipSettings(*f.lookup, false));
            month.A_PRE_SYORI(payroll::kStatementKind);
            month.fillChosen(source.payslip(id), true);
            QCOMPARE(month.document().pageCount(), one.document().pageCount());
            for (int p = 0; p < one.document().pageCount(); ++p) {
                const auto &a = one.document().page(p).written();
                const auto &b = month.document().page(p).written();
                QCOMPARE(b.size(), a.size());
                for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib) {
                    QVERIFY(ia->first == ib->first);
                    QVERIFY2(ia->second.value == ib->second.value, qPrintable(ia->second.value.text() + u" / "_s + ib->second.value.text()));
                }
            }
        }
        QVERIFY_THROWS_EXCEPTION(reports::ReportError, source.payslip(key(999)));
    }

    // The command line: one PDF per guard named by the code, or all in one PDF or
    // workbook; nothing is written for a month without statements or a wrong call.
    void commandLine()
    {
        PayrollFixture f;
        f.batch();
        f.dm.reset();
        f.lookup.reset();
        f.connection.close();
        const QString db = f.tmp.path();
        const QStringList base{u"--db"_s, db, u"report"_s, u"payslips"_s, u"--year"_s, u"2013"_s, u"--month"_s, u"7"_s};
        const QString dir = f.tmp.dir() + u"/明細"_s;
        CliRun r = runCli(base + QStringList{u"--out"_s, dir});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(QDir(dir).entryList(QDir::Files, QDir::Name), (QStringList{u"101.pdf"_s, u"102.pdf"_s, u"103.pdf"_s}));
        QVERIFY2(r.out.contains(u"3 名分を出力しました"_s), qPrintable(r.out));
        QFile pdf(dir + u"/101.pdf"_s);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");

        for (const QString &name : {u"all.pdf"_s, u"all.xlsx"_s}) {
            r = runCli(base + QStringList{u"--out"_s, f.tmp.dir() + u'/' + name});
            QVERIFY2(r.exitCode == 0, qPrintable(r.err));
            // 101 has day allowances: its statement and allowance statement; 102 and 103 a statement each
            QVERIFY2(r.out.startsWith(u"4 ページを出力しました"_s), qPrintable(r.out));
            QVERIFY(QFile::exists(f.tmp.dir() + u'/' + name));
        }

        const QString none = f.tmp.dir() + u"/none.pdf"_s;
        r = runCli({u"--db"_s, db, u"report"_s, u"payslips"_s, u"--year"_s, u"2013"_s, u"--month"_s, u"8"_s, u"--out"_s, none});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(u"2013年8月分の給与がありません。"_s), qPrintable(r.err));
        QVERIFY(!QFile::exists(none));
        r = runCli({u"--db"_s, db, u"report"_s, u"payslips"_s, u"--year"_s, u"2013"_s, u"--out"_s, none});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(!QFile::exists(none));
        // a folder that cannot be made (a file of that name is there)
        const QString blocked = f.tmp.dir() + u"/blocked"_s;
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        r = runCli(base + QStringList{u"--out"_s, blocked + u"/sub"_s});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(u"フォルダを作成できません"_s), qPrintable(r.err));
    }
};

QTEST_MAIN(TestPayslipDocs)
#include "tst_payslip_docs.moc"
