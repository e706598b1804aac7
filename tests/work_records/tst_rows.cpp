/*
 * Tests the work-record entry window's data module (fx->dm): inserting and moving rows, subtotal
 * rows, copy and paste, copying from the row above, recalculation and deleting. It also tests the
 * commit that writes records together with their allowance (T_J_TEATE) and material (T_J_BUZAI)
 * lines. Each test gets a fresh WorkRecordFixture from init and drops it in cleanup, so no state
 * carries between tests. Most tests edit rows, commit, reopen site key(1) for July 2013 and read
 * the tables back, which checks both the in-memory order and what was stored.
 */
#include "WorkRecordFixture.h"

#include "support/LayoutCheck.h"

#include "data/Messages.h"
#include "db/Transaction.h"
#include "work_records/JissekiMessages.h"

using namespace tamarack;
using namespace tamarack::test;
using namespace tamarack::work_records;

// Row operations of the entry window and the commit that writes them.
class TestRows : public QObject {
    Q_OBJECT

    std::unique_ptr<WorkRecordFixture> fx;

    // The main record dataset of the entry window.
    data::DataSet &rec() { return fx->rec(); }

    // Enters one posted record for a guard with codes 01/01, starting 8:00. Other tests rely on
    // guard 106 bringing two allowances and one material line, and on guard 101 bringing one of
    // each.
    void dayShift(const QString &date, const QString &guard, const QString &end = u"17:00"_qs)
    {
        fx->newRecord(date);
        fx->type(J::SYAIN_ID, guard);
        fx->type(J::G_S_KUBUN_ID, u"01"_qs);
        fx->type(J::G_K_KUBUN_ID, u"01"_qs);
        fx->type(J::S_JOBAN, u"8:00"_qs);
        fx->type(J::S_GEBAN, end);
        rec().post();
    }

    // Collects the text of one column for each row in display order. BIKOU is the default because
    // the insert test numbers its rows there.
    QStringList order(int column = J::BIKOU)
    {
        QStringList out;
        for (int i = 0; i < rec().recordCount(); ++i)
            out << rec().rowAt(i).field(column).asText();
        return out;
    }

    // Reopening reads the rows back in stored order, so any order check after it tests what was
    // written.
    void commitAndReopen()
    {
        QVERIFY(fx->dm->commit());
        fx->dm->open(key(1), QDate(2013, 7, 1), QDate(2013, 7, 31));
    }

private slots:
    void init() { fx = std::make_unique<WorkRecordFixture>(); }
    void cleanup() { fx.reset(); }

    // Checks each dataset's stored fields against the table's columns, same names in the same
    // order. The always-false WHERE returns the column list without any rows.
    void fieldsAreTheTablesColumns()
    {
        for (const auto &[ds, table] : {std::pair{&fx->dm->CDS_JISSEKI_GENBA, u"T_JISSEKI"_qs},
                                        std::pair{&fx->dm->CDS_J_TEATE, u"T_J_TEATE"_qs},
                                        std::pair{&fx->dm->CDS_J_BUZAI, u"T_J_BUZAI"_qs}}) {
            db::Statement q(fx->connection, u"SELECT * FROM %1 WHERE 1 = 0"_qs.arg(table));
            QStringList columns, stored;
            for (int i = 0; i < q.columnCount(); ++i)
                columns << q.columnName(i);
            for (const data::FieldDef &f : ds->fieldDefs()) {
                if (f.isStored())
                    stored << f.name;
            }
            QCOMPARE(stored, columns);
            // and hold what the columns hold
            const QStringList mismatches = lengthMismatches(fx->connection, table, ds->fieldDefs());
            QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u", ")));
        }
    }

    void insertInTheMiddleKeepsItsPlace()
    {
        for (int i = 1; i <= 10; ++i) {
            // Ten rows whose BIKOU holds 1 to 10, one per day.
            fx->newRecord(u"2013/07/%1"_qs.arg(i, 2, 10, QLatin1Char('0')));
            fx->type(J::BIKOU, QString::number(i));
            rec().post();
        }
        rec().moveTo(4); // row "5"
        const Value sortOfFive = fx->v(J::SORT_ID);
        // The inserted row takes over row "5"'s SORT_ID and current index 4, so it shows above "5"
        // and keeps that place after the commit.
        fx->dm->insertRow();
        QCOMPARE(fx->v(J::SORT_ID), sortOfFive);
        QCOMPARE(fx->v(J::JISSEKI_DATE), Value()); // the new row waits for its date
        QCOMPARE(rec().currentIndex(), 4);
        fx->type(J::JISSEKI_DATE, u"2013/07/05"_qs);
        fx->type(J::BIKOU, u"new"_qs);
        rec().post();
        const QStringList want{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"new"_qs, u"5"_qs, u"6"_qs, u"7"_qs, u"8"_qs, u"9"_qs, u"10"_qs};
        QCOMPARE(order(), want);
        commitAndReopen();
        QCOMPARE(order(), want);
    }

    // Both rows here lack a date. The commit refuses, shows one warning, returns to the first row
    // and writes nothing.
    void aDatelessRowIsNotSaved()
    {
        fx->newRecord();
        rec().post();
        fx->dm->insertRow();
        QVERIFY(!fx->dm->commit());
        QCOMPARE(fx->messages.texts(u"warning"_qs), QStringList{work_records::messages::dateRequired()});
        QCOMPARE(rec().currentIndex(), 0);
        QCOMPARE(db::scalar(fx->connection, u"SELECT COUNT(*) FROM T_JISSEKI"_qs).toInt(), 0);
    }

    void subtotalRowsAndMoves()
    {
        fx->newRecord(u"2013/07/01"_qs);
        rec().post();
        fx->newRecord(u"2013/07/02"_qs);
        rec().post();
        fx->newRecord(u"2013/07/03"_qs);
        rec().post();
        rec().moveTo(1);
        // The subtotal goes in at index 2 and takes the date 07-02 of the row above it.
        fx->dm->addSubtotal(); // after the 2nd, with its date
        QCOMPARE(order(J::SYOKEI_FLG), (QStringList{QString(), QString(), u"小計"_qs, QString()}));
        QCOMPARE(fx->v(J::JISSEKI_DATE), Value(QDate(2013, 7, 2)));
        QCOMPARE(rec().currentIndex(), 2);

        // A moved subtotal takes the date of the row above its new place, or of the row below once
        // it is first. From index 1 and from index 0 it therefore shows 07-01 both times.
        QVERIFY(fx->dm->moveUp());
        QCOMPARE(rec().currentIndex(), 1);
        QCOMPARE(fx->v(J::JISSEKI_DATE), Value(QDate(2013, 7, 1))); // the row now above
        QVERIFY(fx->dm->moveUp());
        QCOMPARE(fx->v(J::JISSEKI_DATE), Value(QDate(2013, 7, 1))); // first: the row below
        QVERIFY(!fx->dm->moveUp());
        // The last row, 07-03, cannot move down. Moving it up swaps it with 07-02, which leaves
        // 07-02 at index 3.
        rec().last();
        QVERIFY(!fx->dm->moveDown());
        QVERIFY(fx->dm->moveUp());
        QCOMPARE(order(J::JISSEKI_DATE).size(), 4);
        QCOMPARE(rec().rowAt(3).field(J::JISSEKI_DATE).value(), Value(QDate(2013, 7, 2)));

        // A subtotal row takes no calculation and refuses copies from above.
        rec().first();
        QVERIFY(!fx->dm->copyFromAbove(J::BIKOU));
        // All four rows are counted, but the subtotal row gets zero hourly rate and no billing
        // rate.
        QCOMPARE(fx->dm->recalculate(RecalcSide::All), 4);
        QCOMPARE(fx->v(J::K_TANKA_JIKAN), dec("0"));
        QCOMPARE(fx->v(J::S_TANKA), Value());
        commitAndReopen();
        // The subtotal stays first after reopening, so the moves were stored.
        QCOMPARE(order(J::SYOKEI_FLG), (QStringList{u"小計"_qs, QString(), QString(), QString()}));
    }

    void pasteCopiesValuesAndLines()
    {
        // Ending at 19:30 puts the row past the default end. The site adds two allowance lines;
        // one more allowance and a material line are then added by hand.
        dayShift(u"2013/07/01"_qs, u"106"_qs, u"19:30"_qs); // allowances 01 and 02 from the site
        rec().edit();
        fx->type(J::K_KIHON_JIKAN, u"7.5"_qs); // typed over
        fx->dm->CDS_J_TEATE.append();
        fx->dm->CDS_J_TEATE.field(JT::TEATE_ID).setValue(Value(key(3)));
        fx->dm->CDS_J_TEATE.field(JT::KINGAKU).setValue(dec("780"));
        fx->dm->CDS_J_TEATE.post();
        fx->dm->CDS_J_BUZAI.append();
        fx->dm->CDS_J_BUZAI.field(JB::BUZAI_ID).setValue(Value(key(2)));
        fx->dm->CDS_J_BUZAI.field(JB::SU).setValue(dec("1"));
        fx->dm->CDS_J_BUZAI.post();
        rec().post();
        // The recalculation can overwrite K_KIHON_JIKAN, so 7.5 is typed again afterwards and is
        // the value the copy is compared with.
        fx->dm->recalculate(RecalcSide::All); // the premiums now include the hand-typed allowance
        rec().edit();
        fx->type(J::K_KIHON_JIKAN, u"7.5"_qs);
        rec().post();
        QCOMPARE(fx->dm->CDS_J_TEATE.recordCount(), 3);
        QCOMPARE(fx->dm->CDS_J_BUZAI.recordCount(), 2);
        std::vector<Value> source;
        for (int c = J::JISSEKI_DATE; c <= J::SYOKEI_FLG; ++c)
            source.push_back(fx->v(c));
        const QString sourceId = fx->v(J::JISSEKI_ID).toText();

        // The copy gets a new JISSEKI_ID and the same values in every column from JISSEKI_DATE to
        // SYOKEI_FLG except SORT_ID. Its lines come along without the site adding its standing
        // allowances a second time.
        QVERIFY(fx->dm->copyAndPasteRow());
        QVERIFY(!fx->dm->isPasting());
        QVERIFY(fx->v(J::JISSEKI_ID).toText() != sourceId);
        for (int c = J::JISSEKI_DATE; c <= J::SYOKEI_FLG; ++c) {
            if (c == J::SORT_ID)
                continue;
            QVERIFY2(fx->v(c) == source[size_t(c - J::JISSEKI_DATE)], qPrintable(rec().fieldDefs()[c].name));
        }
        QCOMPARE(fx->v(J::K_KIHON_JIKAN), dec("7.5"));
        QCOMPARE(fx->dm->CDS_J_TEATE.recordCount(), 3); // the site's allowances not added twice
        QCOMPARE(fx->dm->CDS_J_BUZAI.recordCount(), 2);
        rec().post();
        commitAndReopen();
        // After the commit there are 3+3 allowance lines and 2+2 material lines, each with its own
        // key, spread over the two records.
        QCOMPARE(db::scalar(fx->connection, u"SELECT COUNT(DISTINCT J_TEATE_ID) FROM T_J_TEATE"_qs).toInt(), 6);
        QCOMPARE(db::scalar(fx->connection, u"SELECT COUNT(DISTINCT J_BUZAI_ID) FROM T_J_BUZAI"_qs).toInt(), 4);
        QCOMPARE(db::scalar(fx->connection, u"SELECT COUNT(DISTINCT JISSEKI_ID) FROM T_J_BUZAI"_qs).toInt(), 2);
    }

    void copyFromTheRowAbove()
    {
        dayShift(u"2013/07/01"_qs, u"106"_qs);
        fx->newRecord(u"2013/07/02"_qs);
        // The copy works on the record being entered, and writing the code runs the calculations.
        // This gives the rate of 1300 and guard 106's two allowances.
        QVERIFY(fx->dm->copyFromAbove(J::SYAIN_ID)); // while the new row is being entered
        QVERIFY(fx->dm->copyFromAbove(J::G_K_KUBUN_ID));
        QCOMPARE(fx->f(J::SYAIN_ID).text(), u"106"_qs);
        QCOMPARE(fx->v(J::K_TANKA_JIKAN), dec("1300")); // the write ran the calculations
        QCOMPARE(fx->dm->CDS_J_TEATE.recordCount(), 2);
        QVERIFY(!fx->dm->copyFromAbove(J::S_GOKEI_KIN)); // read-only
        // Copying refuses read-only fields, looked-up fields, and the first row.
        QVERIFY(!fx->dm->copyFromAbove(J::SYAIN_NAME)); // looked up
        rec().post();
        rec().first();
        QVERIFY(!fx->dm->copyFromAbove(J::SYAIN_ID)); // nothing above the first row
    }

    void recalculationFollowsTheMasters()
    {
        dayShift(u"2013/07/01"_qs, u"101"_qs);
        dayShift(u"2013/07/02"_qs, u"103"_qs);
        rec().moveTo(0);
        QVERIFY(fx->dm->commit());
        // Raises both master rates after the commit, so only a recalculation can change the stored
        // amounts.
        fx->sql(u"UPDATE T_G_S_KUBUN SET TANKA = 2000 WHERE G_S_KUBUN_ID = '0000000001'"_qs);
        fx->sql(u"UPDATE T_SYAIN SET JIKYU = 1250 WHERE SYAIN_ID = '0000000001'"_qs);

        // The single recorded "no" cancels the recalculation; no pending changes remain and only
        // the billing question was asked. The next call goes ahead.
        fx->messages.answers = {false};
        QVERIFY(!fx->dm->askAndRecalculate(RecalcSide::Billing));
        QCOMPARE(fx->messages.texts(u"confirm"_qs), QStringList{work_records::messages::recalcBillingQuestion()});
        QVERIFY(!fx->dm->hasPendingChanges());

        QVERIFY(fx->dm->askAndRecalculate(RecalcSide::Billing));
        QCOMPARE(rec().currentIndex(), 0); // back on the row that was current
        // Both rows take the same new billing amount, so the stored sum is 2 × 16000 = 32000. The
        // pay rate keeps 1200 until the pay side is recalculated on its own.
        QCOMPARE(rec().rowAt(0).field(J::S_KIHON_KIN).value(), dec("16000"));
        QCOMPARE(rec().rowAt(1).field(J::S_KIHON_KIN).value(), dec("16000"));
        QCOMPARE(rec().rowAt(0).field(J::K_TANKA_JIKAN).value(), dec("1200")); // pay side untouched
        QCOMPARE(fx->dm->recalculate(RecalcSide::Pay), 2);
        QCOMPARE(rec().rowAt(0).field(J::K_KIHON_KIN).value(), dec("10000"));
        QVERIFY(fx->dm->commit());
        QCOMPARE(db::scalar(fx->connection, u"SELECT SUM(S_KIHON_KIN) FROM T_JISSEKI"_qs).toDecimal(), Decimal4::fromInt(32000));

        // Run again: nothing changes.
        QCOMPARE(fx->dm->recalculate(RecalcSide::All), 2);
        QVERIFY(!fx->dm->hasPendingChanges());
    }

    // A recalculation reads each line a bounded number of times, however many records
    // the site has: re-filtering the lines on every record would read every line once
    // per record.
    void recalculationTouchesEachLineABoundedNumberOfTimes()
    {
        double perLineAtFirstSize = 0;
        // Each size starts from a fresh fixture with three lines per record, so 40 records give
        // 120 lines and 160 give 480. The cost per line must stay at or below 10, and the larger
        // size may be at most 10% above the smaller.
        for (int records : {40, 160}) {
            fx = std::make_unique<WorkRecordFixture>();
            for (int i = 0; i < records; ++i)
                dayShift(u"2013/07/%1"_qs.arg(1 + i % 31), u"106"_qs); // two allowances and one material each
            commitAndReopen();
            fx->sql(u"UPDATE T_G_S_KUBUN SET TANKA = TANKA + 100"_qs);
            fx->sql(u"UPDATE T_SYAIN SET JIKYU = JIKYU + 10"_qs);
            const int lines = records * 3;
            // After reopening, the line datasets are filtered to the current record and show only
            // its three lines.
            QCOMPARE(fx->dm->CDS_J_TEATE.recordCount() + fx->dm->CDS_J_BUZAI.recordCount(), 3); // the last record's

            // lineVisits is a running counter, so only the difference over this one call is
            // measured.
            const std::uint64_t before = fx->dm->lineVisits();
            QCOMPARE(fx->dm->recalculate(RecalcSide::All), records);
            const double perLine = double(fx->dm->lineVisits() - before) / lines;
            QVERIFY2(perLine <= 10, qPrintable(u"%1 reads per line at %2 records"_qs.arg(perLine).arg(records)));
            if (perLineAtFirstSize == 0)
                perLineAtFirstSize = perLine;
            else
                QVERIFY2(perLine <= perLineAtFirstSize * 1.1, qPrintable(u"%1 then %2"_qs.arg(perLineAtFirstSize).arg(perLine)));

            // Every record changes with the raised rates, but no line does. The line datasets end
            // up filtered to one record again.
            QCOMPARE(fx->dm->CDS_JISSEKI_GENBA.changeCount(), records); // every record followed the rates
            QCOMPARE(fx->dm->CDS_J_TEATE.changeCount() + fx->dm->CDS_J_BUZAI.changeCount(), 0);
            QCOMPARE(fx->dm->CDS_J_TEATE.recordCount() + fx->dm->CDS_J_BUZAI.recordCount(), 3); // filtered again
        }
    }

    // The command line's recalculation, read and written a few records at a time, writes
    // exactly the rows a recalculation of the opened site does in one pass: records across
    // the parts' edges, records with and without lines, a line drawn anew, a record outside
    // the period left alone.
    void recalculationInPartsWritesWhatOnePassDoes()
    {
        // Builds 13 July records on days 1+(i·7)%31: 1, 8, 15, 22, 29, 5, 12, 19, 26, 2, 9, 16,
        // 23. Guard 101 takes every third record and guard 106 the rest; the end alternates
        // between 20:00 and 17:00. One August record lies outside the period. The master rates are
        // then raised, and the highest-keyed July allowance line is deleted.
        auto makeSite = [this] {
            fx = std::make_unique<WorkRecordFixture>();
            for (int i = 0; i < 13; ++i)
                dayShift(u"2013/07/%1"_qs.arg(1 + (i * 7) % 31, 2, 10, QLatin1Char('0')), i % 3 ? u"106"_qs : u"101"_qs,
                         i % 2 ? u"17:00"_qs : u"20:00"_qs);
            dayShift(u"2013/08/01"_qs, u"106"_qs);
            QVERIFY(fx->dm->commit());
            fx->sql(u"UPDATE T_G_S_KUBUN SET TANKA = TANKA + 100, ZANGYO_TANKA = ZANGYO_TANKA + 50"_qs);
            fx->sql(u"UPDATE T_SYAIN SET JIKYU = JIKYU + 10"_qs);
            // A record missing one of its standing allowances gets it again, under a new key.
            fx->sql(u"DELETE FROM T_J_TEATE WHERE J_TEATE_ID = (SELECT MAX(J_TEATE_ID) FROM T_J_TEATE "
                    "WHERE JISSEKI_DATE < '2013-08-01')"_qs);
        };
        // Dumps every row of the three tables, in key order, as pipe-joined text. The comparison
        // therefore covers keys as well as values.
        auto tables = [this] {
            QStringList rows;
            for (const QString &sql : {u"SELECT * FROM T_JISSEKI ORDER BY JISSEKI_ID"_qs, u"SELECT * FROM T_J_TEATE ORDER BY J_TEATE_ID"_qs,
                                       u"SELECT * FROM T_J_BUZAI ORDER BY J_BUZAI_ID"_qs}) {
                db::Statement q(fx->connection, sql);
                q.open();
                while (q.fetch()) {
                    QStringList values;
                    for (const Value &v : q.row())
                        values << v.toText();
                    rows << values.join(u'|');
                }
            }
            return rows;
        };

        makeSite();
        const QStringList before = tables();
        fx->dm->open(key(1), QDate(2013, 7, 1), QDate(2013, 7, 31));
        // The single-pass result on the opened site is the reference for each chunk size below.
        QCOMPARE(fx->dm->recalculate(RecalcSide::All), 13);
        const int changedInOnePass = fx->dm->CDS_JISSEKI_GENBA.changeCount();
        QVERIFY(fx->dm->commit());
        const QStringList onePass = tables();
        QVERIFY(onePass != before);

        // Chunks of 1, 4, 13 and 2000 records cover parts smaller than, equal to and larger than
        // the 13 records. Each run must report the same counts, leave no transaction open and
        // write byte-identical tables, including the new key of the restored allowance.
        for (const int part : {1, 4, 13, 2000}) {
            makeSite();
            QCOMPARE(tables(), before);
            fx->dm->recalcChunk = part;
            const std::optional<RecalcCount> count =
                fx->dm->recalculatePeriod(key(1), QDate(2013, 7, 1), QDate(2013, 7, 31), RecalcSide::All);
            QVERIFY(count);
            QCOMPARE(count->records, 13);
            QCOMPARE(count->changed, changedInOnePass);
            QVERIFY(!fx->connection.inTransaction());
            QCOMPARE(tables(), onePass);
        }
    }

    void deleteAsksAndTakesTheLines()
    {
        dayShift(u"2013/07/01"_qs, u"106"_qs);
        dayShift(u"2013/07/02"_qs, u"101"_qs);
        QVERIFY(fx->dm->commit());
        rec().first();
        // A "no" keeps both rows. The second call deletes the first row, guard 106's record.
        fx->messages.answers = {false};
        QVERIFY(!fx->dm->deleteRow());
        QCOMPARE(rec().recordCount(), 2);
        QVERIFY(fx->dm->deleteRow());
        QCOMPARE(fx->messages.texts(u"confirm"_qs).last(), work_records::messages::deleteRowQuestion());
        QCOMPARE(rec().recordCount(), 1);
        // The deleted record's lines stay in the table until the commit: 2 lines plus guard 101's
        // 1.
        QCOMPARE(db::scalar(fx->connection, u"SELECT COUNT(*) FROM T_J_TEATE"_qs).toInt(), 3); // not before the commit
        QVERIFY(fx->dm->commit());
        QCOMPARE(db::scalar(fx->connection, u"SELECT COUNT(*) FROM T_JISSEKI"_qs).toInt(), 1);
        QCOMPARE(db::scalar(fx->connection, u"SELECT COUNT(*) FROM T_J_TEATE"_qs).toInt(), 1);
        QCOMPARE(db::scalar(fx->connection, u"SELECT COUNT(*) FROM T_J_BUZAI"_qs).toInt(), 1);
    }

    void commitIsOneTransaction()
    {
        dayShift(u"2013/07/01"_qs, u"101"_qs);
        {
            // While a transaction is already open on the connection, the commit refuses with
            // transactionError. The commit succeeds once the block closes that transaction.
            db::Transaction open(fx->connection);
            QString error;
            QVERIFY(!fx->dm->JISSEKI_GENBA_COMMIT(&error));
            QCOMPARE(error, tamarack::messages::transactionError());
        }
        QVERIFY(fx->dm->commit());

        // Another desk changes the record meanwhile: nothing is written, every edit stays.
        db::Connection other;
        other.open(fx->tmp.params());
        // A second connection changes the stored record, so the next commit meets a conflict.
        db::exec(other, u"UPDATE T_JISSEKI SET BIKOU = 'other desk'"_qs);
        rec().edit();
        fx->type(J::S_GEBAN, u"18:00"_qs);
        dayShift(u"2013/07/02"_qs, u"101"_qs);
        // The conflict writes neither the edit nor the new record; both remain pending in memory,
        // including the 18:00 end.
        QVERIFY(!fx->dm->commit());
        QCOMPARE(fx->messages.texts(u"error"_qs), QStringList{tamarack::messages::conflict()});
        QCOMPARE(db::scalar(fx->connection, u"SELECT COUNT(*) FROM T_JISSEKI"_qs).toInt(), 1);
        QCOMPARE(db::scalar(fx->connection, u"SELECT COUNT(*) FROM T_J_TEATE"_qs).toInt(), 1);
        QVERIFY(fx->dm->hasPendingChanges());
        QCOMPARE(rec().recordCount(), 2);
        QCOMPARE(rec().rowAt(0).field(J::S_GEBAN).value(), at(2013, 7, 1, 18, 0));

        // discard drops the unsaved edits and returns to the one stored row.
        fx->dm->discard();
        QVERIFY(!fx->dm->hasPendingChanges());
        QCOMPARE(rec().recordCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRows)
#include "tst_rows.moc"
