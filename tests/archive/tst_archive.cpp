/*
 * Exercises the document archive end to end against a test database. Issuing an invoice stores its
 * PDF bytes with a SHA-256 and a history row, and reprints and exports serve only those stored
 * bytes. Edits, deletions and period deletions of an issued invoice demand a reason, which the
 * history keeps together with before and after snapshots. ArchiveFixture builds and dates the July
 * invoices of the billing fixture, and each test starts from a fresh fixture or temporary
 * database, so no state passes between tests. Several tests run SQL directly to show that the
 * database itself rejects updates and deletes of archive and history rows.
 */
#include "archive/ArchiveSearch.h"
#include "archive/IssueInvoice.h"
#include "core/FileReplace.h"
#include "billing/BillingFixture.h"
#include "billing/InvoiceList.h"
#include "data/DocumentArchive.h"
#include "db/DbError.h"
#include "db/Transaction.h"
#include "maintenance/Backup.h"
#include "maintenance/PeriodDeletion.h"
#include "maintenance/Restore.h"
#include "reports/PdfPages.h"
#include "reports/ReportError.h"
#include "support/PdfText.h"

#include <QtTest>

using namespace tamarack;
using billing::SK::Column;
namespace SK = billing::SK;
namespace SN = billing::SN;

namespace {

// The July invoices of the billing fixture, dated and issued as a clerk would.
struct ArchiveFixture : test::BillingFixture {
    ArchiveFixture()
    {
        batch();
        // Every invoice gets the same date, 2013-07-20. With KIMATSU at 2014-03-31 and seven
        // years, this gives the 2021-03-31 retention end that the period deletion tests expect.
        sql(u"UPDATE T_SEIKYU SET SEIKYU_DATE = '2013-07-20'"_qs);
    }
    // The invoice id stored for a customer code, read through the base fixture's stored() lookup.
    QString id(const QString &custCd) { return stored(u"SEIKYU_ID"_qs, custCd); }
    archive::IssueOutcome issue(const QString &custCd, archive::IssueMode mode = archive::IssueMode::Issue)
    {
        // Issues through the fixture's data module and lookup. The default mode is a first issue;
        // Reissue adds a version.
        return archive::issueInvoice(*dm, *lookup, id(custCd), mode);
    }
    // SOUSA and RIYU of the document's history rows, oldest first.
    QStringList history(const QString &docId)
    {
        return rows(u"SELECT SOUSA, RIYU FROM T_ARCHIVE_RIREKI WHERE DOC_ID = '%1' ORDER BY RIREKI_ID"_qs.arg(docId));
    }
    // Number of stored versions of one document, counted as T_ARCHIVE rows with that DOC_ID.
    int versions(const QString &docId)
    {
        return int(scalar(u"SELECT COUNT(*) FROM T_ARCHIVE WHERE DOC_ID = '%1'"_qs.arg(docId)).toInt());
    }
};

} // namespace

class TestArchive : public QObject {
    Q_OBJECT

private slots:
    // Sets the Japanese locale as the default before any test runs, so every test formats under
    // the same locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)); }

    // Issuing stores the PDF once; a reprint serves exactly those bytes, whose SHA-256 is the
    // one kept; issuing again changes nothing; a re-issue adds a version and keeps the first.
    void issueKeepsTheExactBytes()
    {
        ArchiveFixture f;
        const QString id = f.id(u"001"_qs);
        // A first issue of a never-issued invoice stores version 1 and sets SUMI_FLG to the issued
        // mark checked below.
        const archive::IssueOutcome first = f.issue(u"001"_qs);
        QVERIFY(first.stored);
        QCOMPARE(first.version, 1);
        QCOMPARE(f.stored(u"SUMI_FLG"_qs, u"001"_qs), u"発行"_qs);

        // The stored row is read back by kind and document id. Its hash must be the SHA-256 of the
        // kept bytes themselves.
        const auto kept = data::latestArchivedVersion(f.connection, data::DocKind::Invoice, id);
        QVERIFY(kept);
        QVERIFY(kept->pdf.startsWith("%PDF"));
        QCOMPARE(kept->sha256, data::sha256Hex(kept->pdf));
        // A reprint returns the archived bytes rather than a fresh rendering.
        QCOMPARE(archive::invoicePdf(*f.dm, *f.lookup, id), kept->pdf);
        // The archive's index columns copy the invoice row at issue time. TAXABLE is derived as
        // S_SYOKEI minus S_SYOKEI_HIKAZEI, the non-taxable part.
        QCOMPARE(f.rows(u"SELECT DOC_NO, PARTY_CD, DOC_DATE, PERIOD_Y, PERIOD_M, AMOUNT, TAX_RITSU, TAXABLE, TAX, NONTAXABLE "
                        "FROM T_ARCHIVE"_qs),
                 QStringList{f.rows(u"SELECT S.SEIKYU_NO, '001', S.SEIKYU_DATE, S.SEIKYU_Y, S.SEIKYU_M, S.S_GOKEI, S.TAX_RITSU, "
                                    "S.S_SYOKEI - S.S_SYOKEI_HIKAZEI, S.S_TAX, S.S_SYOKEI_HIKAZEI FROM T_SEIKYU S "
                                    "WHERE S.SEIKYU_ID = '%1'"_qs.arg(id))});
        // The invoice's own figures of the fixture: billed 412,810, tax 37,437, 1,001 non-taxable.
        QCOMPARE(f.rows(u"SELECT AMOUNT, TAX, NONTAXABLE FROM T_ARCHIVE"_qs), QStringList{u"412810 37437 1001"_qs});

        // A later edit does not reach the stored document: the reprint is what was sent.
        f.sql(u"UPDATE T_SEIKYU SET BIKOU2 = '後から' WHERE SEIKYU_ID = '%1'"_qs.arg(id));
        QCOMPARE(archive::invoicePdf(*f.dm, *f.lookup, id), kept->pdf);

        // Issuing an already issued invoice in Issue mode stores nothing and reports the existing
        // version 1.
        const archive::IssueOutcome again = f.issue(u"001"_qs);
        QVERIFY(!again.stored);
        QCOMPARE(again.version, 1);
        QCOMPARE(f.versions(id), 1);

        // Reissue stores a second version and leaves the first row in place, still reachable by
        // its archive id.
        const archive::IssueOutcome reissued = f.issue(u"001"_qs, archive::IssueMode::Reissue);
        QVERIFY(reissued.stored);
        QCOMPARE(reissued.version, 2);
        QCOMPARE(f.versions(id), 2);
        const auto v1 = data::archivedVersion(f.connection, kept->archiveId);
        QVERIFY(v1);
        QCOMPARE(v1->pdf, kept->pdf);
        const auto latest = data::latestArchivedVersion(f.connection, data::DocKind::Invoice, id);
        QCOMPARE(latest->version, 2);
        // From now on a reprint serves version 2, the latest.
        QCOMPARE(archive::invoicePdf(*f.dm, *f.lookup, id), latest->pdf);
        // History rows are read oldest first; a null RIYU shows as '-' in these rows.
        QCOMPARE(f.history(id), (QStringList{u"発行 -"_qs, u"再発行 -"_qs}));
    }

    // A month issued in one run: each invoice is kept as a file of its own that reads as the
    // invoice rendered alone; one that cannot be issued leaves the others kept.
    void issuingManyKeepsAFilePerInvoice()
    {
        ArchiveFixture f;
        // Ids of the July invoices. At least two are needed, so that a failing id can sit between
        // real ones.
        QStringList ids = data::documentsOfMonth(f.connection, data::DocKind::Invoice, 2013, 7);
        QVERIFY(ids.size() >= 2);
        // A made-up id at position 1 checks that a failure in the middle does not stop the
        // invoices after it.
        ids.insert(1, u"9999999999"_qs); // deleted meanwhile
        // Each real invoice is rendered before issuing, to compare with what the batch keeps. The
        // made-up id is skipped because it has nothing to render.
        std::map<QString, QByteArray> alone; // as a reprint renders it before the invoice is issued
        for (const QString &id : ids)
            if (id != ids[1])
                alone[id] = archive::invoicePdf(*f.dm, *f.lookup, id);

        // One item comes back per requested id, and the failing id's item sits at its own index.
        const std::vector<archive::IssueItem> items = archive::issueInvoices(*f.dm, *f.lookup, ids, archive::IssueMode::Issue);
        QCOMPARE(items.size(), std::size_t(ids.size()));
        QVERIFY(!items[1].outcome.stored);
        // The failed item carries its error text instead of aborting the batch, and that text must
        // mention '他の端末'.
        QVERIFY2(items[1].error.contains(u"他の端末"_qs), qPrintable(items[1].error));
        for (const archive::IssueItem &item : items) {
            const QString &id = item.outcome.docId;
            if (id == ids[1])
                continue;
            QVERIFY2(item.outcome.stored && item.error.isEmpty(), qPrintable(item.error));
            QCOMPARE(item.outcome.version, 1);
            const auto kept = data::latestArchivedVersion(f.connection, data::DocKind::Invoice, id);
            QVERIFY(kept);
            QCOMPARE(kept->sha256, data::sha256Hex(kept->pdf));
            // The extracted text and page count of each kept file equal those of the invoice
            // rendered alone, so no file carries pages of its neighbours.
            const QString text = test::pdfText(kept->pdf);
            QVERIFY(text.contains(item.outcome.docNo));
            QCOMPARE(text, test::pdfText(alone[id]));
            QCOMPARE(reports::pdfPageCount(kept->pdf), reports::pdfPageCount(alone[id]));
            QCOMPARE(f.history(id), QStringList{u"発行 -"_qs});
        }
        // Only the real invoices got SUMI_FLG set, which is one fewer than the ids passed.
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM T_SEIKYU WHERE SUMI_FLG IS NOT NULL"_qs).toInt(), ids.size() - 1);
    }

    // Every change to an issued invoice needs a reason and leaves its before and after; the
    // archived versions outlive the invoice.
    void changesOfAnIssuedInvoiceAreHistory()
    {
        ArchiveFixture f;
        const QString id = f.id(u"001"_qs);
        // Nothing is archived before the first issue.
        QCOMPARE(f.versions(id), 0);
        // An invoice never issued is changed and deleted freely, without history.
        f.dm->SEIKYU_OPEN(f.id(u"004"_qs), billing::OpenMode::Edit);
        f.dm->CDS_SEIKYU.field(SK::BIKOU2).setValue(Value(u"下書き"_qs));
        QVERIFY(f.dm->SEIKYU_COMMIT());
        QVERIFY(f.dm->SEIKYU_DELETE(f.id(u"004"_qs)));
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM T_ARCHIVE_RIREKI"_qs).toInt(), 0);

        // Once 001 is issued, the same kind of edit must carry a reason.
        f.issue(u"001"_qs);
        f.dm->SEIKYU_OPEN(id, billing::OpenMode::Edit);
        f.dm->CDS_SEIKYU.field(SK::BIKOU2).setValue(Value(u"宛先訂正"_qs));
        QString error;
        // A commit without a reason fails with the kind's reason-required message.
        QVERIFY(!f.dm->SEIKYU_COMMIT(&error));
        QCOMPARE(error, data::reasonRequiredMessage(data::DocKind::Invoice));
        QVERIFY(f.dm->hasPendingChanges()); // the edit is kept for the retry
        // The retry passes the reason and commits the edit that was kept pending.
        QVERIFY2(f.dm->SEIKYU_COMMIT(&error, u"担当者名の誤り"_qs), qPrintable(error));
        QCOMPARE(f.stored(u"BIKOU2"_qs, u"001"_qs), u"宛先訂正"_qs);

        const QStringList change = f.rows(u"SELECT SOUSA, RIYU, USER_NAME, BEFORE_VALUES, AFTER_VALUES FROM T_ARCHIVE_RIREKI "
                                          "WHERE SOUSA = '変更'"_qs);
        QCOMPARE(change.size(), 1);
        // The change row begins with the operation, the reason and the user name, in that order.
        QVERIFY(change[0].startsWith(u"変更 担当者名の誤り SYSDBA"_qs));
        const QString before = f.scalar(u"SELECT BEFORE_VALUES FROM T_ARCHIVE_RIREKI WHERE SOUSA = '変更'"_qs).toText();
        const QString after = f.scalar(u"SELECT AFTER_VALUES FROM T_ARCHIVE_RIREKI WHERE SOUSA = '変更'"_qs).toText();
        // The before snapshot has no BIKOU2 entry, while the after snapshot holds the new value.
        QVERIFY(!before.contains(u"BIKOU2="_qs));
        QVERIFY(after.contains(u"BIKOU2=宛先訂正"_qs));
        QVERIFY(before.contains(u"T_S_NINKU: "_qs)); // the lines travel with the header

        // Un-issuing in the editor is recorded as such.
        f.dm->SEIKYU_OPEN(id, billing::OpenMode::Edit);
        // Clearing SUMI_FLG in the editor is an un-issue. It also needs a reason, and it is
        // recorded as '発行取消'.
        f.dm->CDS_SEIKYU.edit();
        f.dm->CDS_SEIKYU.field(SK::SUMI_FLG).setValue(Value());
        QVERIFY2(f.dm->SEIKYU_COMMIT(&error, u"金額の訂正のため"_qs), qPrintable(error));
        // The base fixture's stored() renders a null column as the text null.
        QCOMPARE(f.stored(u"SUMI_FLG"_qs, u"001"_qs), u"null"_qs);

        // Still archived, so still protected: deleting needs a reason too.
        QVERIFY(!f.dm->SEIKYU_DELETE(id, &error));
        // Clearing SUMI_FLG does not remove the archived version, so deletion still needs a
        // reason. The refused delete leaves the invoice row in place.
        QCOMPARE(f.stored(u"SEIKYU_NO"_qs, u"001"_qs) != u"null"_qs, true);
        QVERIFY(f.dm->SEIKYU_DELETE(id, &error, u"二重発行"_qs));
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM T_SEIKYU WHERE SEIKYU_ID = '%1'"_qs.arg(id)).toInt(), 0);
        // The invoice row is gone, but its single archived version remains.
        QCOMPARE(f.versions(id), 1);
        QCOMPARE(f.history(id), (QStringList{u"発行 -"_qs, u"変更 担当者名の誤り"_qs, u"発行取消 金額の訂正のため"_qs,
                                             u"削除 二重発行"_qs}));
        // A deletion has nothing after it, so its AFTER_VALUES stays null.
        QVERIFY(f.scalar(u"SELECT AFTER_VALUES FROM T_ARCHIVE_RIREKI WHERE SOUSA = '削除'"_qs).isNull());
    }

    // Issued by another desk between the editor's look and its save: a line-only change cannot slip past the
    // history; it is refused as a conflict with the edits kept, and the retry asks for the reason.
    void issuedMeanwhileByAnotherDesk()
    {
        ArchiveFixture f;
        const QString id = f.id(u"001"_qs);
        // This desk opens the invoice while it is still unissued and edits only a detail line, not
        // the header.
        f.dm->SEIKYU_OPEN(id, billing::OpenMode::Edit);
        f.dm->CDS_S_NINKU.setFiltered(false);
        f.dm->CDS_S_NINKU.first();
        f.dm->CDS_S_NINKU.edit();
        f.dm->CDS_S_NINKU.field(SN::BIKOU).setValue(Value(u"交代要員"_qs));
        f.dm->CDS_S_NINKU.post();

        // A second connection with its own lookup and data module plays the other desk, and its
        // messages go to a RecordingMessages sink.
        db::Connection other;
        other.open(f.params);
        data::DM_db_lookup otherLookup(other);
        QVERIFY(otherLookup.openAll());
        test::RecordingMessages quiet;
        billing::DM_db_seikyu otherDesk(other, otherLookup, quiet);
        // This desk has looked (not issued yet, no reason needed) when the other desk issues.
        data::DocumentChange change(f.connection, data::DocKind::Invoice, id, data::history::Change, {});
        // The change check is built while the invoice is still unissued, so it asks for no reason.
        QVERIFY(!change.refusal());
        // The other desk issues the invoice after this desk's check.
        archive::issueInvoice(otherDesk, otherLookup, id, archive::IssueMode::Issue);
        {
            // Reading the before values inside the save's transaction sees the issue and throws
            // DbError, so the answer given at look time does not carry over to the save.
            db::Transaction save(f.connection); // the save's transaction sees the issue and refuses
            QVERIFY_THROWS_EXCEPTION(db::DbError, change.before());
        }

        QString error;
        // The real commit is refused the same way. It keeps the line edit pending and asks for a
        // reason.
        QVERIFY(!f.dm->SEIKYU_COMMIT(&error));
        QVERIFY(f.dm->hasPendingChanges());
        QCOMPARE(error, data::reasonRequiredMessage(data::DocKind::Invoice)); // asked on the retry
        QVERIFY2(f.dm->SEIKYU_COMMIT(&error, u"交代要員の追記"_qs), qPrintable(error));
        // The line-only change is recorded with the reason given on the retry, after the other
        // desk's issue.
        QCOMPARE(f.history(id), (QStringList{u"発行 -"_qs, u"変更 交代要員の追記"_qs}));
    }

    // The program only inserts; the database itself refuses to change or remove a kept row.
    void archiveAndHistoryAreAppendOnly_data()
    {
        // Each row is a statement that would rewrite or remove kept rows, and every one must be
        // rejected with DbError.
        QTest::addColumn<QString>("statement");
        QTest::newRow("update version") << u"UPDATE T_ARCHIVE SET AMOUNT = 1"_qs;
        QTest::newRow("delete version") << u"DELETE FROM T_ARCHIVE"_qs;
        QTest::newRow("update history") << u"UPDATE T_ARCHIVE_RIREKI SET RIYU = 'x'"_qs;
        QTest::newRow("delete history") << u"DELETE FROM T_ARCHIVE_RIREKI"_qs;
    }
    void archiveAndHistoryAreAppendOnly()
    {
        QFETCH(QString, statement);
        ArchiveFixture f;
        f.issue(u"001"_qs);
        // The statement runs as plain SQL outside the program's data layer, so only the database
        // can reject it.
        QVERIFY_THROWS_EXCEPTION(db::DbError, f.sql(statement));
        // After the refused statement, the version row and the issue history row (whose RIYU is
        // null) are both still there and unchanged.
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM T_ARCHIVE WHERE AMOUNT = 412810"_qs).toInt(), 1);
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM T_ARCHIVE_RIREKI WHERE RIYU IS NULL"_qs).toInt(), 1);
    }

    // Search by 取引年月日 and amount ranges (ends included, either open), by code, number and
    // kind, and their combinations.
    void search_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("docNo");
        QTest::addColumn<int>("kind"); // -1 any, else DocKind
        QTest::addColumn<QStringList>("found");
        const QDate y0(2024, 1, 1), y1(2024, 12, 31);
        QTest::newRow("the year, by date") << y0 << y1 << u""_qs << u""_qs << u""_qs << u""_qs << -1
                                           << QStringList{u"100"_qs, u"201"_qs, u"101"_qs, u"102"_qs};
        // Both ends are inclusive: 101 on Feb 29 and 102 on Mar 31 are both found.
        QTest::newRow("dates included") << QDate(2024, 2, 29) << QDate(2024, 3, 31) << u""_qs << u""_qs << u""_qs << u""_qs
                                        << -1 << QStringList{u"101"_qs, u"102"_qs};
        // Ending on Feb 28 excludes 101, which is dated the next day.
        QTest::newRow("day before") << y0 << QDate(2024, 2, 28) << u""_qs << u""_qs << u""_qs << u""_qs << -1
                                    << QStringList{u"100"_qs, u"201"_qs};
        // Null dates leave both ends open, so 099, dated 2023-12-31, appears too.
        QTest::newRow("open dates") << QDate() << QDate() << u""_qs << u""_qs << u""_qs << u""_qs << -1
                                    << QStringList{u"099"_qs, u"100"_qs, u"201"_qs, u"101"_qs, u"102"_qs};
        // A minimum of 110000 keeps 100 (exactly 110000), 201 (180000) and 102 (220000), and drops
        // 101 (55000).
        QTest::newRow("minimum") << y0 << y1 << u"110000"_qs << u""_qs << u""_qs << u""_qs << -1
                                 << QStringList{u"100"_qs, u"201"_qs, u"102"_qs};
        // A maximum of 110000 keeps 100 (110000) and 101 (55000).
        QTest::newRow("maximum included") << y0 << y1 << u""_qs << u"110000"_qs << u""_qs << u""_qs << -1
                                          << QStringList{u"100"_qs, u"101"_qs};
        // Between 100000 and 200000 lie 100 (110000) and 201 (180000).
        QTest::newRow("amount range") << y0 << y1 << u"100000"_qs << u"200000"_qs << u""_qs << u""_qs << -1
                                      << QStringList{u"100"_qs, u"201"_qs};
        // 55000.5 is parsed with its fraction, so 101 at exactly 55000 falls below it.
        QTest::newRow("fractions count") << y0 << y1 << u"55000.5"_qs << u""_qs << u""_qs << u""_qs << -1
                                         << QStringList{u"100"_qs, u"201"_qs, u"102"_qs};
        // Customer 001 owns 100 and 102.
        QTest::newRow("customer") << y0 << y1 << u""_qs << u""_qs << u"001"_qs << u""_qs << -1
                                  << QStringList{u"100"_qs, u"102"_qs};
        // Of 001's documents, only 102 (220000) reaches 150000.
        QTest::newRow("customer and amount") << y0 << y1 << u"150000"_qs << u""_qs << u"001"_qs << u""_qs << -1
                                             << QStringList{u"102"_qs};
        // 001 has nothing dated in February, so the result is empty.
        QTest::newRow("customer and month") << QDate(2024, 2, 1) << QDate(2024, 2, 29) << u""_qs << u""_qs << u"001"_qs
                                            << u""_qs << -1 << QStringList{};
        // Only 201 is a pay statement.
        QTest::newRow("guard's statements") << y0 << y1 << u""_qs << u""_qs << u""_qs << u""_qs
                                            << int(data::DocKind::PayStatement) << QStringList{u"201"_qs};
        // A number alone, with open dates, finds just that document.
        QTest::newRow("number") << QDate() << QDate() << u""_qs << u""_qs << u""_qs << u"101"_qs << -1
                                << QStringList{u"101"_qs};
    }
    void search()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(QString, code);
        QFETCH(QString, docNo);
        QFETCH(int, kind);
        QFETCH(QStringList, found);

        // Each row gets a fresh business database, so only the five documents below exist. Found
        // rows come out by document date: 100 (Jan 31), 201 (Feb 25), 101 (Feb 29), 102 (Mar 31).
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        struct Doc { data::DocKind kind; const char16_t *no, *code; QDate date; Decimal4 amount; };
        const Doc docs[] = {
            {data::DocKind::Invoice, u"099", u"003", QDate(2023, 12, 31), Decimal4::fromInt(1)},
            {data::DocKind::Invoice, u"100", u"001", QDate(2024, 1, 31), Decimal4::fromInt(110000)},
            {data::DocKind::Invoice, u"101", u"002", QDate(2024, 2, 29), Decimal4::fromInt(55000)},
            {data::DocKind::Invoice, u"102", u"001", QDate(2024, 3, 31), Decimal4::fromInt(220000)},
            {data::DocKind::PayStatement, u"201", u"9001", QDate(2024, 2, 25), Decimal4::fromInt(180000)},
        };
        {
            // All five are stored in one transaction with test keys 1 to 5. Each PDF is '%PDF-'
            // followed by its key, so every document's bytes differ.
            db::Transaction t(c);
            int key = 0;
            for (const Doc &d : docs)
                data::storeArchivedVersion(c, {.kind = d.kind, .docId = test::key(++key), .docNo = QString::fromUtf16(d.no),
                                               .partyCode = QString::fromUtf16(d.code), .docDate = d.date, .amount = d.amount},
                                           QByteArray("%PDF-") + QByteArray::number(key));
            t.commit();
        }
        // Empty amount strings and kind -1 leave those criteria unset in the query.
        archive::ArchiveQuery q{.from = from, .to = to, .partyCode = code, .docNo = docNo};
        if (!min.isEmpty())
            q.minAmount = Decimal4::parse(min);
        if (!max.isEmpty())
            q.maxAmount = Decimal4::parse(max);
        if (kind >= 0)
            q.kind = data::DocKind(kind);
        data::DataSet list(u"CDS_ARCHIVE"_qs, archive::archiveListFieldDefs());
        data::Params params;
        // archiveSearchSql builds the SQL with its bound values in params, and fillDataSet runs it
        // into the list.
        data::fillDataSet(c, list, archive::archiveSearchSql(q, params), params);
        QStringList numbers;
        // The DOC_NO of each listed row, in the list's own order, is compared with the expected
        // order.
        for (int i = 0; i < list.recordCount(); ++i)
            numbers << list.rowAt(i).value(u"DOC_NO").toText();
        QCOMPARE(numbers, found);
    }

    // Kept until the end of the business year the document falls in, plus the years.
    void retentionEnd_data()
    {
        QTest::addColumn<QString>("kimatsu");
        QTest::addColumn<QDate>("docDate");
        QTest::addColumn<int>("years");
        QTest::addColumn<QDate>("keptUntil");
        // KIMATSU 2014-03-31 puts 2013-07-20 in the year ending 2014-03-31, and seven more years
        // give 2021-03-31.
        QTest::newRow("March year, in it") << u"'2014-03-31'"_qs << QDate(2013, 7, 20) << 7 << QDate(2021, 3, 31);
        QTest::newRow("its last day") << u"'2014-03-31'"_qs << QDate(2014, 3, 31) << 7 << QDate(2021, 3, 31);
        // 2014-04-01 falls in the next business year, ending 2015-03-31, so seven years reach
        // 2022-03-31.
        QTest::newRow("next year's first day") << u"'2014-03-31'"_qs << QDate(2014, 4, 1) << 7 << QDate(2022, 3, 31);
        // Five years from that same year end give 2020-03-31.
        QTest::newRow("pay, five years") << u"'2014-03-31'"_qs << QDate(2014, 4, 1) << 5 << QDate(2020, 3, 31);
        // With KIMATSU null the calendar year is used: 2024-12-31 plus seven years is 2031-12-31.
        QTest::newRow("no business year: calendar") << u"NULL"_qs << QDate(2024, 1, 10) << 7 << QDate(2031, 12, 31);
        // A year ending 2016-02-29 plus seven lands in a non-leap February, so the end is
        // 2023-02-28.
        QTest::newRow("February year end") << u"'2016-02-29'"_qs << QDate(2016, 2, 1) << 7 << QDate(2023, 2, 28);
    }
    void retentionEnd()
    {
        QFETCH(QString, kimatsu);
        QFETCH(QDate, docDate);
        QFETCH(int, years);
        QFETCH(QDate, keptUntil);
        test::TempDatabase tmp;
        db::Connection c;
        createBusinessDatabase(c, tmp.params());
        // KIMATSU is spliced in as SQL text, either a quoted date or NULL.
        db::exec(c, u"UPDATE T_KAISYA SET KIMATSU = %1"_qs.arg(kimatsu));
        QCOMPARE(data::retentionEnd(c, docDate, years), keptUntil);
    }

    // Period deletion refuses issued invoices still inside their retention unless given a
    // reason, which the history keeps; their archived versions stay either way.
    void periodDeletionInsideRetention()
    {
        ArchiveFixture f;
        // This KIMATSU keeps the fixture's 2013-07-20 invoices until 2021-03-31.
        f.sql(u"UPDATE T_KAISYA SET KIMATSU = '2014-03-31'"_qs);
        const QString issued = f.id(u"001"_qs);
        f.issue(u"001"_qs);
        maintenance::PeriodDeletion what{.from = QDate(2013, 7, 1), .to = QDate(2013, 7, 31), .invoices = true};
        what.today = QDate(2021, 3, 31); // the last day it must be kept

        // Only the issued invoice 001 is under retention; the fixture's other July invoice was
        // never issued and is not listed.
        const auto kept = maintenance::documentsUnderRetention(f.connection, what);
        QCOMPARE(kept.size(), size_t(1));
        QCOMPARE(kept[0].docId, issued);
        QCOMPARE(kept[0].keptUntil, QDate(2021, 3, 31));
        QString error;
        // Without a reason the whole deletion is refused, and both invoices stay, the unissued one
        // included.
        QVERIFY(!maintenance::deletePeriod(f.connection, what, &error));
        // The message names the retention and gives the end date formatted as 2021/03/31.
        QVERIFY2(error.contains(u"保存期間内"_qs) && error.contains(u"2021/03/31"_qs), qPrintable(error));
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM T_SEIKYU"_qs).toInt(), 2);

        // With a reason both invoices are deleted, the archived version stays, and the history
        // gains a '期間削除' row carrying the reason.
        what.reason = u"法人解散による整理"_qs;
        QVERIFY2(maintenance::deletePeriod(f.connection, what, &error), qPrintable(error));
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM T_SEIKYU"_qs).toInt(), 0);
        QCOMPARE(f.versions(issued), 1);
        QCOMPARE(f.history(issued), (QStringList{u"発行 -"_qs, u"期間削除 法人解散による整理"_qs}));
        // The deletion row's before snapshot keeps the invoice's figures, such as S_GOKEI 412810.
        QVERIFY(f.scalar(u"SELECT BEFORE_VALUES FROM T_ARCHIVE_RIREKI WHERE SOUSA = '期間削除'"_qs).toText()
                    .contains(u"S_GOKEI=412810"_qs));
    }

    // One day past the retention end, the same deletion needs no reason, and the history still
    // records it with no reason.
    void periodDeletionAfterRetention()
    {
        ArchiveFixture f;
        f.sql(u"UPDATE T_KAISYA SET KIMATSU = '2014-03-31'"_qs);
        const QString issued = f.id(u"001"_qs);
        f.issue(u"001"_qs);
        maintenance::PeriodDeletion what{.from = QDate(2013, 7, 1), .to = QDate(2013, 7, 31), .invoices = true};
        what.today = QDate(2021, 4, 1);
        QVERIFY(maintenance::documentsUnderRetention(f.connection, what).empty());
        QString error;
        QVERIFY2(maintenance::deletePeriod(f.connection, what, &error), qPrintable(error));
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM T_SEIKYU"_qs).toInt(), 0);
        QCOMPARE(f.history(issued), (QStringList{u"発行 -"_qs, u"期間削除 -"_qs}));
    }

    // A backup carries the kept PDFs and the history; the restored bytes still give their hash.
    void backupRestoreKeepsArchiveAndHistory()
    {
        ArchiveFixture f;
        const QString id = f.id(u"001"_qs);
        f.issue(u"001"_qs);
        // Two versions of 001 exist before the backup.
        f.issue(u"001"_qs, archive::IssueMode::Reissue);
        const QByteArray v2 = data::latestArchivedVersion(f.connection, data::DocKind::Invoice, id)->pdf;
        // The backup file goes inside the fixture's temporary folder.
        const QString gbk = f.tmp.path(u"archive.GBK"_qs);
        QString error;
        QVERIFY2(maintenance::backupBusinessDatabase(f.connection.params(), gbk, &error), qPrintable(error));
        // This issue of 004 happens after the backup, so the restore removes its version and
        // history.
        f.issue(u"004"_qs); // after the backup: gone again with the restore

        // The restore replaces the data reached through the fixture's connection with the backup's
        // contents.
        const maintenance::RestoreResult r = maintenance::restoreBusinessDatabase(f.connection, f.params, gbk);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The two versions of 001 and its two history rows, issue and reissue, are what remain.
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM T_ARCHIVE"_qs).toInt(), 2);
        QCOMPARE(f.scalar(u"SELECT COUNT(*) FROM T_ARCHIVE_RIREKI"_qs).toInt(), 2);
        // The latest restored version is, byte for byte, the version 2 read before the backup.
        const auto kept = data::latestArchivedVersion(f.connection, data::DocKind::Invoice, id);
        QCOMPARE(kept->pdf, v2);
        QCOMPARE(kept->sha256, data::sha256Hex(v2));
        // The restored database still refuses to rewrite its history.
        QVERIFY_THROWS_EXCEPTION(db::DbError, f.sql(u"DELETE FROM T_ARCHIVE_RIREKI"_qs));
    }

    // An export hands over only files that are what was sent: a stored file altered behind the
    // program's back (triggers switched off by hand) is refused and nothing is written.
    void exportRefusesAlteredBytes()
    {
        ArchiveFixture f;
        f.issue(u"001"_qs);
        f.issue(u"004"_qs);
        // An empty query has no criteria, so it lists both issued invoices.
        data::DataSet list(u"CDS_ARCHIVE"_qs, archive::archiveListFieldDefs());
        data::Params params;
        data::fillDataSet(f.connection, list, archive::archiveSearchSql({}, params), params);
        QCOMPARE(list.recordCount(), 2);
        {
            StagedFolder set(f.tmp.path(u"out"_qs));
            QString error;
            QVERIFY2(archive::exportArchive(f.connection, list, set, &error), qPrintable(error));
            // The export writes two PDFs plus index.csv, which makes three names.
            QCOMPARE(set.names().size(), 3);
            QVERIFY(set.names().contains(u"index.csv"_qs));
        }
        // The append-only trigger is switched off by hand so that 004's stored bytes can be
        // overwritten.
        f.sql(u"ALTER TRIGGER T_ARCHIVE_APPEND_ONLY INACTIVE"_qs);
        f.sql(u"UPDATE T_ARCHIVE SET PDF = 'forged' WHERE PARTY_CD = '004'"_qs);
        StagedFolder set(f.tmp.path(u"out2"_qs));
        QString error;
        // The export refuses the whole set, because 004's bytes no longer match its kept hash.
        QVERIFY(!archive::exportArchive(f.connection, list, set, &error));
        QVERIFY2(error.contains(u"一致しません"_qs), qPrintable(error));

        // A reprint refuses them too, alone or joined into the month.
        const auto refused = [](const std::function<void()> &reprint) {
            try {
                reprint();
            } catch (const reports::ReportError &e) {
                // A ReportError counts as a refusal only when its text holds '一致しません'.
                return e.text().contains(u"一致しません"_qs);
            }
            // A call that returns without throwing is not a refusal.
            return false;
        };
        QVERIFY(refused([&] { archive::invoicePdf(*f.dm, *f.lookup, f.id(u"004"_qs)); }));
        data::DataSet selection(u"CDS_SEIKYU_PRINT"_qs, billing::printSelectionFieldDefs());
        data::Params month;
        // The July print selection, with every row chosen, joins 004 with the others, and the
        // joined print is refused as a whole.
        data::fillDataSet(f.connection, selection, billing::printSelectionSql(2013, 7, false, month), month);
        billing::setChoiceAll(selection, true);
        QVERIFY(refused([&] { archive::invoicesPdf(*f.dm, *f.lookup, selection); }));
        // 001's bytes were not touched, so its reprint still returns the kept version.
        QCOMPARE(archive::invoicePdf(*f.dm, *f.lookup, f.id(u"001"_qs)),
                 data::latestArchivedVersion(f.connection, data::DocKind::Invoice, f.id(u"001"_qs))->pdf);
    }
};

QTEST_MAIN(TestArchive)
#include "tst_archive.moc"
