/*
 * Tests the allowance lines (CDS_J_TEATE) and material lines (CDS_J_BUZAI) that hang off each work
 * record. dayShift types a guard, categories and times into a new record, and that loads the
 * site's default lines; the tests then edit, add or remove lines and check the totals rolled up
 * into the record's amount fields. Further tests cover how the add-on divisor is chosen, site
 * prices and rounding, tax-exclusive conversion, restoring lines when a record is cancelled or
 * discarded, and the filter that shows only the current record's lines.
 */
#include "WorkRecordFixture.h"

#include "work_records/JissekiMessages.h"

using namespace tamarack;
using namespace tamarack::test;
using namespace tamarack::work_records;

// Allowance and material lines of a record: loading, defaults, prices, roll-ups.
class TestLines : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkRecordFixture> fx;

    data::DataSet &teate() { return fx->dm->CDS_J_TEATE; }
    data::DataSet &buzai() { return fx->dm->CDS_J_BUZAI; }

    // Lists the visible lines as code=amount in dataset order, so a whole set of loaded lines is
    // compared in one QCOMPARE.
    QStringList teateCodes()
    {
        QStringList codes;
        for (int i = 0; i < teate().recordCount(); ++i)
            codes << teate().rowAt(i).field(JT::TEATE_CD).asText() + u'=' + teate().rowAt(i).field(JT::KINGAKU).asText();
        return codes;
    }

    // Leaves the record unposted; typing these fields is what loads the default allowances and
    // materials that the tests expect.
    void dayShift(const QString &guard)
    {
        fx->newRecord();
        fx->type(J::SYAIN_ID, guard);
        fx->type(J::G_S_KUBUN_ID, u"01"_qs);
        fx->type(J::G_K_KUBUN_ID, u"01"_qs);
        fx->type(J::S_JOBAN, u"8:00"_qs);
        fx->type(J::S_GEBAN, u"19:00"_qs);
    }

private slots:
    void init() { fx = std::make_unique<WorkRecordFixture>(); }
    void cleanup() { fx.reset(); }

    void siteAllowancesByGuard_data()
    {
        QTest::addColumn<QString>("guard");
        QTest::addColumn<QStringList>("lines");
        // Allowance 2 is booked only for guards who have it, with their own amount; allowance 3 (0 yen) never.
        QTest::newRow("guard without the allowance") << u"101"_qs << QStringList{u"01=500"_qs};
        QTest::newRow("guard with it") << u"106"_qs << QStringList{u"01=500"_qs, u"02=300"_qs};
    }
    void siteAllowancesByGuard()
    {
        QFETCH(QString, guard);
        QFETCH(QStringList, lines);
        dayShift(guard);
        QCOMPARE(teateCodes(), lines);
        // Loading again adds nothing.
        fx->type(J::G_K_KUBUN_ID, u"01"_qs);
        fx->dm->JISSEKI_TEATE_READ();
        QCOMPARE(teateCodes(), lines);
        // Lines carry the record's keys.
        for (int i = 0; i < teate().recordCount(); ++i) {
            const data::RowRef line = teate().rowAt(i);
            QCOMPARE(line.value(u"JISSEKI_ID"), fx->v(J::JISSEKI_ID));
            QCOMPARE(line.value(u"SYAIN_ID"), fx->v(J::SYAIN_ID));
            QCOMPARE(line.value(u"GENBA_ID"), Value(key(1)));
            QCOMPARE(line.value(u"CUST_ID"), Value(key(1)));
            QCOMPARE(line.value(u"JISSEKI_DATE"), Value(QDate(2013, 7, 1)));
            // Each line gets its own 10-character key.
            QCOMPARE(line.value(u"J_TEATE_ID").toText().size(), 10);
        }
    }

    void allowanceRollUp()
    {
        dayShift(u"101"_qs);
        const Value overtimeBefore = fx->v(J::K_ZANGYO_KIN);
        // A line typed by hand: transport is outside the wage base.
        teate().append();
        QVERIFY(teate().field(JT::TEATE_ID).setText(u"03"_qs));
        teate().field(JT::KINGAKU).setValue(dec("780"));
        teate().post();
        QCOMPARE(fx->v(J::K_TEATE_IN_KIN), dec("500"));
        QCOMPARE(fx->v(J::K_TEATE_OUT_KIN), dec("780"));
        QCOMPARE(fx->v(J::K_TEATE_KIN), dec("1280"));
        QCOMPARE(fx->v(J::K_GOKEI_KIN), Value(fx->v(J::K_KIHON_KIN).toDecimal() + fx->v(J::K_ZANGYO_KIN).toDecimal()
                                              + Decimal4::fromInt(1280)));
        // An allowance whose master row is gone counts for premiums; the premiums follow on their next run.
        teate().append();
        // setValue with an unknown key skips the master lookup, so the line posts without a master
        // row.
        teate().field(JT::TEATE_ID).setValue(Value(key(99)));
        teate().field(JT::KINGAKU).setValue(dec("300"));
        teate().post();
        QCOMPARE(fx->v(J::K_TEATE_IN_KIN), dec("800"));
        // Posting a line updates the allowance totals but leaves overtime pay as it was until
        // K_ZANGYO_KIN_CALC runs.
        QCOMPARE(fx->v(J::K_ZANGYO_KIN), overtimeBefore);
        fx->dm->K_ZANGYO_KIN_CALC();
        // 800 / 8 = 100 per hour, (1,200 + 100) x 1.25 = 1,625, times the 2 overtime hours of 8:00
        // to 19:00 gives 3,250.
        QCOMPARE(fx->v(J::K_ZANGYO_KIN), dec("3250")); // 2 x ((1,200 + 800 / 8) x 1.25)

        // A monthly allowance is not offered for a day's line.
        teate().append();
        // Entering code 04 asks the chooser once; its empty answer picks nothing, so the line has
        // no allowance and cannot post.
        fx->chooser.answers = {std::nullopt};
        QVERIFY(teate().field(JT::TEATE_ID).setText(u"04"_qs));
        QCOMPARE(fx->chooser.asked, QStringList{u"手当:04"_qs});
        QString why;
        QVERIFY(!teate().tryPost(&why));
        QCOMPARE(why, messages::teateRequired());
        teate().cancel();

        // Removing every line leaves the three allowance totals null, not 0.
        while (!teate().isEmpty())
            teate().remove();
        QCOMPARE(fx->v(J::K_TEATE_IN_KIN), Value());
        QCOMPARE(fx->v(J::K_TEATE_OUT_KIN), Value());
        QCOMPARE(fx->v(J::K_TEATE_KIN), Value());
    }

    // Each row sets the company's divisor rule and prescribed hours; the expected add-on is
    // compared as text.
    void addOnDivisor_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("companyHours");
        QTest::addColumn<QString>("guard");
        QTest::addColumn<QString>("addOn");
        QTest::newRow("company's prescribed hours") << u"所定労働時間"_qs << u"8"_qs << u"101"_qs << u"62.5"_qs;
        QTest::newRow("guard's own prescribed hours") << u"所定労働時間"_qs << u"8"_qs << u"102"_qs << u"66.6667"_qs;
        // Prescribed hours of 0 give an add-on of 0 rather than a division by zero.
        QTest::newRow("no divisor, no add-on") << u"所定労働時間"_qs << u"0"_qs << u"101"_qs << u"0"_qs;
        QTest::newRow("category's basic hours") << u"基本時間"_qs << u"0"_qs << u"102"_qs << u"62.5"_qs;
    }
    void addOnDivisor()
    {
        QFETCH(QString, rule);
        QFETCH(QString, companyHours);
        QFETCH(QString, guard);
        QFETCH(QString, addOn);
        // Both company settings are written before the record is entered, so dayShift calculates
        // with them.
        fx->sql(u"UPDATE T_KAISYA SET HI_TEATE_BUNBO = '%1', SYOTEI_JIKAN_HI = %2"_qs.arg(rule, companyHours));
        dayShift(guard);
        // The comparison is on the text form, so the add-on must come out exactly as 62.5, 66.6667
        // or 0.
        QCOMPARE(fx->dm->FUNC_TEATE_TANKA_JIKAN().toString(), addOn);
    }

    void materialPricesAndAmounts()
    {
        // The site truncates, which decides how the material amount below is rounded.
        fx->sql(u"UPDATE T_GENBA SET HASU_SYORI = '切捨て' WHERE GENBA_ID = '0000000001'"_qs);
        dayShift(u"101"_qs);
        QCOMPARE(buzai().recordCount(), 1);
        QCOMPARE(buzai().field(JB::BUZAI_CD).value(), Value(u"01"_qs));
        // The site's price of 333.5 replaces the master's 300; 3 x 333.5 = 1,000.5, which
        // truncates to 1,000.
        QCOMPARE(buzai().field(JB::TANKA).value(), dec("333.5")); // the site's price over the master's 300
        QCOMPARE(buzai().field(JB::G_KINGAKU).value(), dec("300"));
        buzai().field(JB::SU).setValue(dec("3"));
        QCOMPARE(buzai().field(JB::KINGAKU).value(), dec("1000")); // 1,000.5 truncated by the site
        QCOMPARE(buzai().field(JB::G_KINGAKU).value(), dec("450"));
        buzai().post();
        QCOMPARE(fx->v(J::S_BUZAI_KIN), dec("1000"));

        // A second material entered by code brings its unit and both prices, but it has no amount
        // until a quantity is set; 2 x 1,000 = 2,000 brings the material total to 3,000.
        buzai().append();
        QVERIFY(buzai().field(JB::BUZAI_ID).setText(u"02"_qs));
        QCOMPARE(buzai().field(JB::TANI).value(), Value(u"台"_qs));
        QCOMPARE(buzai().field(JB::TANKA).value(), dec("1000"));
        QCOMPARE(buzai().field(JB::G_TANKA).value(), dec("400"));
        QCOMPARE(buzai().field(JB::KINGAKU).value(), Value()); // no quantity yet
        buzai().field(JB::SU).setValue(dec("2"));
        buzai().post();
        QCOMPARE(fx->v(J::S_BUZAI_KIN), dec("3000"));
        const Decimal4 withMaterials = fx->v(J::S_GOKEI_KIN).toDecimal();

        // A line with no material cannot post, and the reason is returned in why.
        buzai().append();
        QString why;
        QVERIFY(!buzai().tryPost(&why));
        QCOMPARE(why, messages::buzaiRequired());
        buzai().cancel();

        buzai().first();
        // Clearing the material clears its price and amount as well; cancel then gives the line
        // back.
        buzai().field(JB::BUZAI_ID).clear();
        QCOMPARE(buzai().field(JB::TANKA).value(), Value());
        QCOMPARE(buzai().field(JB::KINGAKU).value(), Value());
        buzai().cancel();

        // With no lines left, the material total is null and the billing total falls by exactly
        // the 3,000 it held.
        while (!buzai().isEmpty())
            buzai().remove();
        QCOMPARE(fx->v(J::S_BUZAI_KIN), Value());
        QCOMPARE(fx->v(J::S_GOKEI_KIN).toDecimal(), withMaterials - Decimal4::fromInt(3000));
    }

    void billingCategoryClearedRemovesMaterials()
    {
        dayShift(u"101"_qs);
        QCOMPARE(buzai().recordCount(), 1);
        // Clearing the billing category removes the material lines and clears the billing price
        // and basic hours, but the billing total becomes 0 rather than null.
        fx->type(J::G_S_KUBUN_ID, QString());
        QCOMPARE(buzai().recordCount(), 0);
        QCOMPARE(fx->v(J::S_BUZAI_KIN), Value());
        QCOMPARE(fx->v(J::S_TANKA), Value());
        QCOMPARE(fx->v(J::S_KIHON_JIKAN), Value());
        QCOMPARE(fx->v(J::S_GOKEI_KIN), dec("0"));
    }

    void taxExclusivePrice()
    {
        fx->sql(u"UPDATE T_KAISYA SET TAX_RITSU = 8"_qs);
        dayShift(u"101"_qs);
        // 1,080 at a tax rate of 8 converts to 1,000, and the amount and material total follow at
        // 2,000.
        buzai().field(JB::TANKA).setValue(dec("1080"));
        buzai().post();
        QVERIFY(fx->dm->convertToTaxExclusivePrice());
        QCOMPARE(fx->messages.texts(u"confirm"_qs), QStringList{messages::taxExclusiveQuestion()});
        QCOMPARE(buzai().field(JB::TANKA).value(), dec("1000"));
        QCOMPARE(buzai().field(JB::KINGAKU).value(), dec("2000"));
        QCOMPARE(fx->v(J::S_BUZAI_KIN), dec("2000"));
        buzai().field(JB::TANKA).setValue(dec("0"));
        // A price of 0 returns false without a confirmation question, so the count stays at 1.
        QVERIFY(!fx->dm->convertToTaxExclusivePrice());
        QCOMPARE(fx->messages.texts(u"confirm"_qs).size(), 1); // a price of 0 asks nothing
        QStringList units = fx->dm->materialUnits();
        // The units are sorted because the test does not rely on the order they come back in.
        units.sort();
        QCOMPARE(units, (QStringList{u"台"_qs, u"本"_qs}));
    }

    // A new record given up leaves no lines behind to be saved without it.
    void cancelledNewRecordTakesItsLines()
    {
        // The first record, for guard 106, is posted with two allowances and one material; the
        // second record's single allowance is cancelled with it.
        dayShift(u"106"_qs);
        fx->rec().post();
        dayShift(u"101"_qs);
        QCOMPARE(teate().recordCount(), 1);
        fx->rec().cancel();
        // With both filters off, every line in the datasets is visible, not only the current
        // record's.
        fx->dm->JISSEKI_TEATE_FILTER_OFF();
        fx->dm->JISSEKI_BUZAI_FILTER_OFF();
        QCOMPARE(teate().recordCount(), 2); // the first record's two allowances
        QCOMPARE(buzai().recordCount(), 1);
        QVERIFY(fx->dm->commit());
        // Both counts are 2, so every saved allowance line belongs to a saved record.
        QCOMPARE(db::scalar(fx->connection, u"SELECT COUNT(*) FROM T_J_TEATE T JOIN T_JISSEKI J ON J.JISSEKI_ID = T.JISSEKI_ID"_qs).toInt(), 2);
        QCOMPARE(db::scalar(fx->connection, u"SELECT COUNT(*) FROM T_J_TEATE"_qs).toInt(), 2);
    }

    // Esc on a record gives its lines back as they were when the edit began: a guard
    // chosen and given up must not leave the other guard's allowances to be paid.
    void cancelledEditGivesTheLinesBack_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved record") << true;
        QTest::newRow("record not saved yet") << false;
    }
    // Runs once on a committed record and once on one that is only posted, with the same
    // expectations in both cases.
    void cancelledEditGivesTheLinesBack()
    {
        QFETCH(bool, saved);
        dayShift(u"101"_qs);
        fx->rec().post();
        if (saved)
            QVERIFY(fx->dm->commit());
        // Line keys and change counts are taken before the edit, so restoring the same rows can be
        // told apart from recreating them.
        const QStringList lineKeys{teate().rowAt(0).value(u"J_TEATE_ID").toText(), buzai().rowAt(0).value(u"J_BUZAI_ID").toText()};
        const auto changes = teate().changeCount() + buzai().changeCount();

        // Changing the guard reloads the allowances: allowance 02 joins 01 and the total becomes
        // 800.
        fx->type(J::SYAIN_ID, u"106"_qs);
        QCOMPARE(teateCodes(), (QStringList{u"01=500"_qs, u"02=300"_qs}));
        QCOMPARE(fx->v(J::K_TEATE_KIN), dec("800"));
        fx->rec().cancel();
        // Cancel restores the guard, the total, the single line with its guard and the same line
        // keys, and adds no changes.
        QCOMPARE(fx->v(J::SYAIN_ID), Value(key(1)));
        QCOMPARE(fx->v(J::K_TEATE_KIN), dec("500"));
        QCOMPARE(teateCodes(), QStringList{u"01=500"_qs});
        QCOMPARE(teate().rowAt(0).value(u"SYAIN_ID"), Value(key(1)));
        QCOMPARE((QStringList{teate().rowAt(0).value(u"J_TEATE_ID").toText(), buzai().rowAt(0).value(u"J_BUZAI_ID").toText()}), lineKeys);
        QCOMPARE(teate().changeCount() + buzai().changeCount(), changes);

        // A line changed while the record is browsing starts the record's edit through its roll-up.
        teate().first();
        teate().field(JT::KINGAKU).setValue(dec("700"));
        teate().post();
        QCOMPARE(fx->v(J::K_TEATE_KIN), dec("700"));
        fx->rec().cancel();
        QCOMPARE(fx->v(J::K_TEATE_KIN), dec("500"));
        QCOMPARE(teateCodes(), QStringList{u"01=500"_qs});
        QCOMPARE(teate().changeCount() + buzai().changeCount(), changes);

        // The saved allowance lines hold only the original guard at 500, and the one material line
        // remains.
        QVERIFY(fx->dm->commit());
        QCOMPARE(db::scalar(fx->connection, u"SELECT LIST(SYAIN_ID || ':' || CAST(KINGAKU AS INTEGER)) FROM T_J_TEATE"_qs).toText(),
                 key(1) + u":500"_qs);
        QCOMPARE(db::scalar(fx->connection, u"SELECT COUNT(*) FROM T_J_BUZAI"_qs).toInt(), 1);

        // Discarding every change gives the lines back too.
        fx->type(J::SYAIN_ID, u"106"_qs);
        // Discard after a guard change also restores the lines and leaves nothing pending.
        fx->dm->discard();
        QVERIFY(!fx->dm->hasPendingChanges());
        QCOMPARE(teateCodes(), QStringList{u"01=500"_qs});
    }

    // The grids show the current record's lines; a record's lines never count for another.
    void linesFollowTheCurrentRecord()
    {
        dayShift(u"101"_qs);
        fx->rec().post();
        dayShift(u"106"_qs);
        fx->rec().post();
        // After the second post, the grid shows only guard 106's two lines.
        QCOMPARE(teate().recordCount(), 2);
        fx->rec().first();
        QCOMPARE(teate().recordCount(), 1);
        QCOMPARE(fx->v(J::K_TEATE_KIN), dec("500"));
        fx->dm->JISSEKI_TEATE_FILTER_OFF();
        // With the filter off, all three lines of both records are visible.
        QCOMPARE(teate().recordCount(), 3);
        // The roll-up of a line posted now reads the current record's lines only.
        teate().first();
        // Posts whichever line comes first in the unfiltered set, but the roll-up sums only the
        // current record's lines, so the total stays 500.
        teate().edit();
        teate().post();
        QCOMPARE(fx->v(J::K_TEATE_KIN), dec("500"));
        fx->rec().last();
        // Moving to the other record filters the grid again to its two lines and their total of
        // 800.
        QCOMPARE(teate().recordCount(), 2);
        QCOMPARE(fx->v(J::K_TEATE_KIN), dec("800"));
    }
};

QTEST_GUILESS_MAIN(TestLines)
#include "tst_lines.moc"
