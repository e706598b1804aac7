// The employee lists end to end with a real database: the browse window with its filter,
// kana index and search dialog, deletion of a guard with his standing rows only, the picker
// that offers guards until the day before they leave, printing through the preview.
#include "MasterWidgets.h"

#include "db/Statement.h"
#include "db/Transaction.h"
#include "data/DMtrigger.h"
#include "masters/EmployeeRules.h"
#include "masters/ui/Fcode_update.h"
#include "masters/ui/Fsyain.h"
#include "masters/ui/Fsyain_list.h"
#include "masters/ui/KanaTabs.h"
#include "reports/ui/Flabel.h"
#include "reports/ui/Fpreview_vb.h"
#include "support/UiSession.h"
#include "ui/DataGrid.h"
#include "ui/SearchConditionDialog.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

using namespace tamarack;
using namespace tamarack::masters;
using namespace Qt::StringLiterals;
using test::child;

namespace {

// One guard row for addGuards; the four leading strings are given positionally, an empty monthly,
// left or birth string is inserted as NULL, and the hire date falls back to 2010-04-01.
struct Guard {
    QString code, name, kana, method;
    QString monthly = {}, left = {}, hired = u"2010-04-01"_s, birth = {};
};

// Today is 2013/07/01 (sample mode) in every case.
void addGuards(db::Connection &c)
{
    // The six guards cover the cases the tests below need. Guard 4 leaves the day after
    // sample-mode today and has an apostrophe in his name. Guard 5 leaves on today itself. Guard 6
    // left in 2012 and carries a half-width reading.
    const QList<Guard> guards{
        {u"1"_s, u"青木一郎"_s, u"あおきいちろう"_s, u"月給"_s, u"250000"_s, {}, u"2010-04-01"_s, u"1980-07-02"_s},
        {u"2"_s, u"花田次郎"_s, u"はなだじろう"_s, u"月給"_s, u"180000"_s},
        {u"3"_s, u"番場三郎"_s, u"ばんばさぶろう"_s, u"日給"_s},
        {u"4"_s, u"O'Brien"_s, u"おぶらいえん"_s, u"時給"_s, {}, u"2013-07-02"_s}, // leaves tomorrow
        {u"5"_s, u"和田五郎"_s, u"わだごろう"_s, u"日給"_s, {}, u"2013-07-01"_s}, // left today
        {u"6"_s, u"山﨑六郎"_s, u"ﾔﾏｻﾞｷﾛｸﾛｳ"_s, u"月給"_s, u"200000"_s, u"2012-03-31"_s},
    };
    // IDs are counted from 1, so the guards get 0000000001 … 0000000006, the literal IDs that the
    // standing rows and picker expectations below refer to.
    int key = 0;
    for (const Guard &g : guards) {
        // Pads the counter to ten digits, so 1 becomes "0000000001".
        const QString id = QString::number(++key).rightJustified(10, u'0');
        // Empty strings become a null Value, so GEKKYU, TAISYA and BIRTH stay NULL for guards that
        // lack them, which the "no monthly salary" search depends on.
        data::Params p{{u"ID"_s, Value(id)},
                       {u"CD"_s, Value(g.code)},
                       {u"NAME"_s, Value(g.name)},
                       {u"KANA"_s, Value(g.kana)},
                       {u"HOU"_s, Value(g.method)},
                       {u"GEKKYU"_s, g.monthly.isEmpty() ? Value() : Value(*Decimal4::parse(g.monthly))},
                       {u"TAISYA"_s, g.left.isEmpty() ? Value() : Value(QDate::fromString(g.left, Qt::ISODate))},
                       {u"NYUSYA"_s, Value(QDate::fromString(g.hired, Qt::ISODate))},
                       {u"BIRTH"_s, g.birth.isEmpty() ? Value() : Value(QDate::fromString(g.birth, Qt::ISODate))}};
        // Employment kind, payment kind, postal code and address are the same literals for every
        // guard; only the bound columns differ.
        db::exec(c, u"INSERT INTO T_SYAIN (SYAIN_ID, SYAIN_CD, SYAIN_NAME, SYAIN_NAME_KANA, KIHON_HOU, GEKKYU, TAISYA, NYUSYA, "
                    "BIRTH, KOYO_KUBUN, SHIKYU_KUBUN, YUBIN, ADDRESS1, ADDRESS2) VALUES (:ID, :CD, :NAME, :KANA, :HOU, :GEKKYU, "
                    ":TAISYA, :NYUSYA, :BIRTH, '正社員', '月払い', '150-0002', '東京都', '渋谷区')"_s,
                 p);
    }
    // Restarting the sequence at 100 keeps keys drawn later by the windows clear of the six
    // hand-written IDs.
    db::exec(c, u"ALTER SEQUENCE GEN_SYAIN_ID RESTART WITH 100"_s);
}

// Returns SYAIN_CD of every record in row order, so one comparison checks both which guards are
// listed and their order.
QStringList codes(data::DataSet &ds)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.rowAt(i).value(u"SYAIN_CD").toText();
    return out;
}

// Reads the first value of the query's result as an int; used for COUNT(*) checks straight against
// the tables.
int countOf(db::Connection &c, const QString &sql)
{
    return int(db::scalar(c, sql).toInt());
}

// Presses the dialog's commit button and reports its result; when the input is refused the result
// stays other than Accepted, which searchRefusesWhatIsNoDateOrNumber reads.
int executeSearch(QDialog &d)
{
    child<QPushButton>(&d, "B_COMMIT")->click();
    return d.result();
}

} // namespace

class TestEmployees : public QObject {
    Q_OBJECT

private slots:
    // With today 2013/07/01, guard 1 (born 1980-07-02) is 32, because his birthday is tomorrow.
    // His service from 2010-04-01 comes to 3 years 3 months.
    void filterIndexAndDerivedColumns()
    {
        test::UiSession s;
        s.session.sampleMode = true;
        addGuards(s.dm.SQLC_DB);
        TF_syain browse;
        browse.show();
        data::DataSet &list = browse.CDS_Q();
        QCOMPARE(browse.CB_FILTER->currentText(), u"在職"_s);
        QCOMPARE(codes(list), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
        QCOMPARE(browse.countLabel()->text(), u"3 件"_s);
        QVERIFY(list.locate(u"SYAIN_CD", Value(u"1"_s)));
        QCOMPARE(list.field(u"AGE").text() + u'/' + list.field(u"KINZOKU").text(), u"32/3年3ヶ月"_s);
        // A standing guard's row gets no colour, shown by an invalid QColor.
        QVERIFY(!browse.grid()->rowColor()(0).isValid());

        // Every guard with a leaving date counts as left, one leaving tomorrow too; drawn in red.
        browse.CB_FILTER->setCurrentIndex(1);
        // Filter index 1 lists guards 4, 5 and 6, i.e. every one whose TAISYA is set.
        QCOMPARE(codes(list), (QStringList{u"4"_s, u"5"_s, u"6"_s}));
        QCOMPARE(browse.grid()->rowColor()(0), QColor(Qt::red));
        QVERIFY(list.locate(u"SYAIN_CD", Value(u"6"_s)));
        // Guard 6, hired 2010-04-01 and gone 2012-03-31, gets 1 year 11 months instead of a span
        // up to today.
        QCOMPARE(list.field(u"KINZOKU").text(), u"1年11ヶ月"_s); // counted to the leaving date

        // Filter index 2 lifts the employment filter, so all six rows are listed before the kana
        // tab narrows them.
        browse.CB_FILTER->setCurrentIndex(2);
        QCOMPARE(list.recordCount(), 6);
        // はなだ and ばんば both fall under the は tab; the voiced ば counts with its plain row.
        browse.TC_KANA->setCurrentIndex(6); // は行: voiced ば too
        QCOMPARE(codes(list), (QStringList{u"2"_s, u"3"_s}));
        // No reading begins with a ま-row kana, so the list empties.
        browse.TC_KANA->A_PAGE_RIGHT->trigger(); // ま行
        QCOMPARE(codes(list), QStringList{});
    }

    // Each row sets one condition line of the search dialog: its row index, the typed value, the
    // operator word and the codes expected in order.
    void searchConditions_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QStringList>("listed");
        // rows: 0 code, 1 reading, 2 name, 3 hired, 4 left, 5 pay method, 6 monthly, 7 daily, ...
        QTest::newRow("monthly at least 200,000") << 6 << u"200000"_s << u"以上"_s << QStringList{u"1"_s, u"6"_s};
        // A value written with a thousands separator is read as 200000: guard 2 (180000) and guard
        // 6 (200000) qualify.
        QTest::newRow("monthly at most 200,000") << 6 << u"200,000"_s << u"以下"_s << QStringList{u"2"_s, u"6"_s};
        // An empty value with である matches the NULL monthly salaries of guards 3, 4 and 5.
        QTest::newRow("no monthly salary") << 6 << QString() << u"である"_s << QStringList{u"3"_s, u"4"_s, u"5"_s};
        // An empty value with a bound operator adds no condition, so the full list of six remains.
        QTest::newRow("open bound: no condition") << 6 << QString() << u"以上"_s
                                                  << QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s};
        // Guard 5 (left today) and guard 6 qualify, while guard 4, leaving tomorrow, does not.
        QTest::newRow("left on or before") << 4 << u"2013/07/01"_s << u"以前"_s << QStringList{u"5"_s, u"6"_s};
        QTest::newRow("pay method not monthly") << 5 << u"月給"_s << u"でない"_s << QStringList{u"3"_s, u"4"_s, u"5"_s};
        // The apostrophe is taken as part of the value, so only O'Brien matches.
        QTest::newRow("quote is a value") << 2 << u"O'Br"_s << u"を含む"_s << QStringList{u"4"_s};
        QTest::newRow("half-width reading") << 1 << u"ﾔﾏｻﾞｷ"_s << u"を含む"_s << QStringList{u"6"_s};
    }
    // The employment filter is lifted first so that only the search condition narrows the list.
    void searchConditions()
    {
        QFETCH(int, row);
        QFETCH(QString, value);
        QFETCH(QString, op);
        QFETCH(QStringList, listed);
        test::UiSession s;
        s.session.sampleMode = true;
        addGuards(s.dm.SQLC_DB);
        TF_syain browse;
        browse.show();
        browse.CB_FILTER->setCurrentIndex(2);
        // The script runs once the search dialog opens, sets a single condition and commits it.
        s.scripts << [&](QDialog &d) {
            static_cast<ui::SearchConditionDialog &>(d).setCondition(row, value, op);
            return executeSearch(d);
        };
        browse.A_SQL->trigger();
        // Exactly one dialog, the search dialog, was opened by the action.
        QCOMPARE(s.dialogs, QStringList{u"F_syain_sql"_s});
        QCOMPARE(codes(browse.CDS_Q()), listed);
    }

    void searchRefusesWhatIsNoDateOrNumber()
    {
        test::UiSession s;
        s.session.sampleMode = true;
        addGuards(s.dm.SQLC_DB);
        TF_syain browse;
        browse.show();
        bool stayed = false;
        QString hiredShown, birthShown;
        s.scripts << [&](QDialog &d) {
            auto &search = static_cast<ui::SearchConditionDialog &>(d);
            // Reads what the hire-date and birth-date rows show before anything is typed.
            hiredShown = test::textOf(search.rowValue(3), "");
            birthShown = test::textOf(search.rowValue(11), "");
            // An impossible date is refused with the date message and the dialog stays open.
            search.setCondition(3, u"2013/13/45"_s);
            executeSearch(d);
            // Once the date is valid, a lone "-" in the daily-pay row is refused with the number
            // message.
            search.setCondition(3, u"2013/4/1"_s, u"以後"_s);
            search.setCondition(7, u"-"_s, u"以上"_s);
            executeSearch(d);
            stayed = d.result() != QDialog::Accepted;
            // Rejecting leaves the list unsearched; the test only cares about the two refusals.
            return int(QDialog::Rejected);
        };
        browse.A_SQL->trigger();
        QVERIFY(stayed);
        QCOMPARE(s.messages.texts(), (QStringList{u"日付として認識できません。"_s, u"数値として認識できません。"_s}));
        QCOMPARE(hiredShown, u"2013/07/01"_s); // hire and leaving dates start on today, the birth date empty
        QCOMPARE(birthShown, QString());
    }

    void deletingTakesTheStandingRowsOnly()
    {
        test::UiSession s;
        db::Connection &c = s.dm.SQLC_DB;
        addGuards(c);
        // Guard 1 gets one row in each of the four standing tables plus a record row and a pay
        // row. Guard 2 gets one allowance row, which must survive the delete.
        for (const QString &sql : {
                 u"INSERT INTO T_SYAIN_TEATE (S_TEATE_ID, SYAIN_ID, TEATE_ID, KIN) VALUES ('0000000001', '0000000001', '0000000001', 500)"_s,
                 u"INSERT INTO T_SYAIN_KOJO (S_KOJO_ID, SYAIN_ID, KOJO_ID, KIN) VALUES ('0000000001', '0000000001', '0000000001', 900)"_s,
                 u"INSERT INTO T_SYAIN_SHIKAKU (S_SHIKAKU_ID, SYAIN_ID, SHIKAKU_ID) VALUES ('0000000001', '0000000001', '0000000001')"_s,
                 u"INSERT INTO T_SYAIN_G_KUBUN (SYAIN_ID, G_KUBUN_ID) VALUES ('0000000001', '0000000001')"_s,
                 u"INSERT INTO T_SYAIN_TEATE (S_TEATE_ID, SYAIN_ID, TEATE_ID, KIN) VALUES ('0000000002', '0000000002', '0000000001', 500)"_s,
                 u"INSERT INTO T_JISSEKI (JISSEKI_ID, SYAIN_ID) VALUES ('0000000001', '0000000001')"_s,
                 u"INSERT INTO T_KYUYO (KYUYO_ID, SYAIN_ID) VALUES ('0000000001', '0000000001')"_s,
             })
            db::exec(c, sql);
        TF_syain browse;
        browse.show();
        QVERIFY(browse.CDS_Q().locate(u"SYAIN_CD", Value(u"1"_s)));
        // Answering No to the confirmation leaves all six guards.
        s.messages.answers = {ui::Answer::No};
        browse.A_DELETE->trigger();
        QCOMPARE(s.messages.texts(), QStringList{u"1 青木一郎 を削除してよろしいですか？"_s});
        QCOMPARE(countOf(c, u"SELECT COUNT(*) FROM T_SYAIN"_s), 6);

        // Refused while another transaction is open: says so, nothing deleted.
        s.messages.clear();
        {
            // A second transaction open on the same connection makes the delete fail; rolling back
            // ends it before the checks.
            db::Transaction busy(c);
            browse.A_DELETE->trigger();
            busy.rollback();
        }
        QCOMPARE(s.messages.last(), u"error:削除エラーが発生しました。"_s);
        // The refused delete left guard 1's allowance row in place.
        QCOMPARE(countOf(c, u"SELECT COUNT(*) FROM T_SYAIN_TEATE WHERE SYAIN_ID = '0000000001'"_s), 1);

        s.messages.clear();
        // With no answer queued, the confirmation lets this delete go ahead.
        browse.A_DELETE->trigger();
        QCOMPARE(countOf(c, u"SELECT COUNT(*) FROM T_SYAIN WHERE SYAIN_ID = '0000000001'"_s), 0);
        for (const QString &table : {u"T_SYAIN_TEATE"_s, u"T_SYAIN_KOJO"_s, u"T_SYAIN_SHIKAKU"_s, u"T_SYAIN_G_KUBUN"_s})
            QCOMPARE(countOf(c, u"SELECT COUNT(*) FROM %1 WHERE SYAIN_ID = '0000000001'"_s.arg(table)), 0);
        QCOMPARE(countOf(c, u"SELECT COUNT(*) FROM T_SYAIN_TEATE"_s), 1); // another guard's row stays
        // Guard 1's rows in T_JISSEKI and T_KYUYO are not removed with him, so the two tables
        // still hold 2 rows between them.
        QCOMPARE(countOf(c, u"SELECT COUNT(*) FROM T_JISSEKI"_s) + countOf(c, u"SELECT COUNT(*) FROM T_KYUYO"_s), 2);
        // The default filter showed 3 standing guards, and now shows 2.
        QCOMPARE(browse.countLabel()->text(), u"2 件"_s);
        // The lookup copy drops from 6 guards to 5.
        QCOMPARE(s.lookup.CDS_T_SYAIN().recordCount(), 5);
    }

    // Standing rows without their master are refused; a qualification row, which no window edits,
    // is saved with its guard untouched.
    void childRowsNeedTheirMaster_data()
    {
        // Indexes the rows array in childRowsNeedTheirMaster: 0 allowances, 1 deductions, 2
        // qualifications.
        QTest::addColumn<int>("part");
        QTest::addColumn<QString>("message");
        QTest::newRow("allowance") << 0 << u"手当を入力してください。"_s;
        QTest::newRow("deduction") << 1 << u"控除を入力してください。"_s;
        QTest::newRow("qualification") << 2 << u"資格を入力してください。"_s;
    }

    void childRowsNeedTheirMaster()
    {
        QFETCH(int, part);
        QFETCH(QString, message);
        test::UiSession s;
        db::Connection &c = s.dm.SQLC_DB;
        addGuards(c);
        // A qualification row with KOFU_NO A-1 must come through the guard's commit unchanged.
        db::exec(c, u"INSERT INTO T_SYAIN_SHIKAKU (S_SHIKAKU_ID, SYAIN_ID, SHIKAKU_ID, KOFU_NO) VALUES ('0000000001', '0000000001', '0000000001', 'A-1')"_s);
        data::DM_db_m &m = s.dm;
        // The data sets are prepared with a fixed clock of 2013/07/01.
        prepareEmployeeDataSets(m, s.lookup, [] { return QDate(2013, 7, 1); });
        openEmployee(m, u"0000000001"_s);
        data::DataSet *rows[] = {&m.CDS_SYAIN_TEATE, &m.CDS_SYAIN_KOJO, &m.CDS_SYAIN_SHIKAKU};
        data::DataSet &ds = *rows[part];
        const int before = ds.recordCount();
        // An appended row with no master chosen is refused with the part's message; cancel drops
        // it, so the count returns to its earlier value.
        ds.append();
        QString why;
        QVERIFY(!ds.tryPost(&why));
        QCOMPARE(why, message);
        ds.cancel();
        QCOMPARE(ds.recordCount(), before);

        // Changing only BIKOU and committing must leave the qualification row as it was.
        m.CDS_SYAIN.edit();
        m.CDS_SYAIN.field(u"BIKOU").setValue(Value(u"更新"_s));
        m.CDS_SYAIN.post();
        QVERIFY(data::DM_trigger(m).SYAIN_COMMIT());
        QCOMPARE(countOf(c, u"SELECT COUNT(*) FROM T_SYAIN_SHIKAKU WHERE SYAIN_ID = '0000000001' AND KOFU_NO = 'A-1'"_s), 1);
        QCOMPARE(countOf(c, u"SELECT COUNT(*) FROM T_SYAIN WHERE BIKOU = '更新'"_s), 1);
    }

    void pickerOffersGuardsUntilTheyLeave()
    {
        test::UiSession s;
        s.session.sampleMode = true;
        addGuards(s.dm.SQLC_DB);
        bool rights = true;
        // Rights gate only A_M_SYAIN; every other action stays enabled.
        s.session.actionEnabled = [&](const QString &name) { return name != u"A_M_SYAIN" || rights; };
        TF_syain_list picker;
        QStringList offered, byReading;
        s.scripts << [&](QDialog &d) {
            // Taken when the picker opens: guards 1 to 4, with guard 4 still offered on his last
            // day.
            offered = codes(picker.CDS_SYAIN_LIST());
            // Column index 2 filters by reading; ﾔﾏ matches only guard 6, who is not offered.
            picker.CB_COL->setCurrentIndex(2); // ふりがな
            picker.E_ID->setText(u"ﾔﾏ"_s);
            byReading = codes(picker.CDS_SYAIN_LIST());
            // Under は the first row is guard 2. After the refused insert, activating that row
            // selects his ID 0000000002.
            picker.E_ID->setText(u"は"_s);
            rights = false;
            picker.A_INSERT->trigger();
            picker.CDS_SYAIN_LIST().first();
            picker.grid()->setFocus();
            emit picker.grid()->rowActivated();
            return d.result();
        };
        picker.run();
        QCOMPARE(offered, (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s})); // 4 leaves tomorrow; 5 left today
        QCOMPARE(byReading, QStringList{}); // left last year
        QCOMPARE(s.messages.texts(), QStringList{u"実行する権限がありません。"_s});
        QVERIFY(picker.selected());
        QCOMPARE(picker.selectedValue(), u"0000000002"_s);
    }

    // Renumbering to 4 digits pads the listed codes, e.g. 1 becomes 0001. Guard 6, not on the
    // default list, is renumbered too, as the lookup copy shows.
    void renumberingFromTheList()
    {
        test::UiSession s;
        addGuards(s.dm.SQLC_DB);
        TF_syain browse;
        browse.show();
        s.scripts << [&](QDialog &d) {
            auto &dialog = static_cast<TF_code_update &>(d);
            dialog.E_KETA->setValue(4);
            dialog.ok();
            return d.result();
        };
        browse.A_CD_FORMAT->trigger();
        QCOMPARE(codes(browse.CDS_Q()), (QStringList{u"0001"_s, u"0002"_s, u"0003"_s}));
        QCOMPARE(s.lookup.CDS_T_SYAIN().lookup(u"SYAIN_ID", Value(u"0000000006"_s), u"SYAIN_CD").toText(), u"0006"_s);
    }

    void listAddressBookAndLabelsPrintTheListedRows()
    {
        test::UiSession s;
        addGuards(s.dm.SQLC_DB);
        TF_syain browse;
        browse.show();
        browse.CB_FILTER->setCurrentIndex(2);
        QStringList captions;
        int labelPages = 0;
        // Each preview records its title and page count, then is rejected so nothing prints.
        const auto preview = [&](QDialog &d) {
            auto &p = static_cast<reports::TF_preview_vb &>(d);
            captions << p.windowTitle() + u':' + QString::number(p.PageCount());
            return int(QDialog::Rejected);
        };
        s.scripts << preview;
        browse.A_P_SYAIN->trigger();
        s.scripts << preview;
        browse.A_P_ADDRESS->trigger();
        // The label sheet picks all rows and confirms, which opens a further preview handled by
        // the next script.
        s.scripts << [&](QDialog &d) {
            auto &sheet = static_cast<reports::TF_label &>(d);
            sheet.RB_ALL->setChecked(true);
            sheet.ok();
            return d.result();
        };
        s.scripts << [&](QDialog &d) {
            labelPages = static_cast<reports::TF_preview_vb &>(d).PageCount();
            return int(QDialog::Rejected);
        };
        browse.A_P_LABEL->trigger();
        QCOMPARE(s.dialogs, (QStringList{u"F_preview_vb"_s, u"F_preview_vb"_s, u"F_label"_s, u"F_preview_vb"_s}));
        QVERIFY2(captions.size() == 2 && captions[0].endsWith(u":1") && captions[1].endsWith(u":1"), qPrintable(captions.join(u' ')));
        QVERIFY(labelPages >= 1);
        // After the three reports the list's current record is still guard 6.
        QCOMPARE(browse.CDS_Q().field(u"SYAIN_CD").asText(), u"6"_s); // back on its row
    }
};

QTEST_MAIN(TestEmployees)
#include "tst_employees.moc"
