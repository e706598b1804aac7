/*
 * Deletes a date range of work records, invoices and pay statements. Issued or archived invoices
 * and pay statements still under retention block the deletion unless a reason is given. Otherwise
 * one call to runInOneTransaction first writes a history entry for each issued document in the
 * range. Then, for each chosen kind, it switches the listed indexes off, deletes child rows before
 * parent rows, switches the indexes back on and recomputes their statistics. Each kind's
 * statements are built once into a static.
 */
#include "maintenance/PeriodDeletion.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "data/Provider.h"

#include <QStringList>

namespace tamarack::maintenance {

namespace {

// All three kinds use the same list for off and on, so indexes come back in the order they went
// off.
struct Kind {
    QStringList indexesOff;  // the order they are switched off
    QStringList indexesOn;   // the order they are switched on and their statistics recomputed
    QStringList deletes;
};

// Example: T_J_BUZAI, JISSEKI_ID, T_JISSEKI, JISSEKI_DATE deletes T_J_BUZAI rows whose JISSEKI_ID
// belongs to a T_JISSEKI row dated within the range. Both ends are inclusive.
QString childDelete(const QString &child, const QString &key, const QString &parent, const QString &dateColumn)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT %2 FROM %3 WHERE %3.%4 >= :S_DATE AND %3.%4 <= :E_DATE)")
        .arg(child, key, parent, dateColumn);
}

QString parentDelete(const QString &parent, const QString &dateColumn)
{
    return QStringLiteral("DELETE FROM %1 WHERE %2 >= :S_DATE AND %2 <= :E_DATE").arg(parent, dateColumn);
}

// Children are listed before the parent, because child deletes find their rows through the
// parent's date and would match nothing once the parent rows were gone.
const Kind &workRecords()
{
    static const QStringList indexes = {
        QStringLiteral("T_JISSEKI_JISSEKI_DATE"), QStringLiteral("T_JISSEKI_SYAIN_ID"),   QStringLiteral("T_JISSEKI_CUST_ID"),
        QStringLiteral("T_JISSEKI_GENBA_ID"),     QStringLiteral("T_J_BUZAI_JISSEKI_ID"), QStringLiteral("T_J_TEATE_JISSEKI_ID"),
    };
    static const Kind k{indexes, indexes,
                        {childDelete(QStringLiteral("T_J_BUZAI"), QStringLiteral("JISSEKI_ID"), QStringLiteral("T_JISSEKI"), QStringLiteral("JISSEKI_DATE")),
                         childDelete(QStringLiteral("T_J_TEATE"), QStringLiteral("JISSEKI_ID"), QStringLiteral("T_JISSEKI"), QStringLiteral("JISSEKI_DATE")),
                         parentDelete(QStringLiteral("T_JISSEKI"), QStringLiteral("JISSEKI_DATE"))}};
    return k;
}

const Kind &invoices()
{
    static const QStringList indexes = {QStringLiteral("T_SEIKYU_SEIKYU_M"), QStringLiteral("T_SEIKYU_SEIKYU_Y")};
    static const Kind k{indexes, indexes,
                        {childDelete(QStringLiteral("T_S_BUZAI"), QStringLiteral("SEIKYU_ID"), QStringLiteral("T_SEIKYU"), QStringLiteral("SEIKYU_DATE")),
                         childDelete(QStringLiteral("T_S_NINKU"), QStringLiteral("SEIKYU_ID"), QStringLiteral("T_SEIKYU"), QStringLiteral("SEIKYU_DATE")),
                         childDelete(QStringLiteral("T_S_MIDASHI"), QStringLiteral("SEIKYU_ID"), QStringLiteral("T_SEIKYU"), QStringLiteral("SEIKYU_DATE")),
                         parentDelete(QStringLiteral("T_SEIKYU"), QStringLiteral("SEIKYU_DATE"))}};
    return k;
}

const Kind &payStatements()
{
    static const QStringList indexes = {QStringLiteral("T_KYUYO_KYUYO_Y"), QStringLiteral("T_KYUYO_KYUYO_M")};
    static const Kind k{indexes, indexes,
                        {childDelete(QStringLiteral("T_KYUYO_KOJO_TSUKI"), QStringLiteral("KYUYO_ID"), QStringLiteral("T_KYUYO"), QStringLiteral("KYUYO_DATE")),
                         childDelete(QStringLiteral("T_KYUYO_TEATE_HI"), QStringLiteral("KYUYO_ID"), QStringLiteral("T_KYUYO"), QStringLiteral("KYUYO_DATE")),
                         childDelete(QStringLiteral("T_KYUYO_TEATE_TSUKI"), QStringLiteral("KYUYO_ID"), QStringLiteral("T_KYUYO"), QStringLiteral("KYUYO_DATE")),
                         childDelete(QStringLiteral("T_KYUYO_MEISAI"), QStringLiteral("KYUYO_ID"), QStringLiteral("T_KYUYO"), QStringLiteral("KYUYO_DATE")),
                         parentDelete(QStringLiteral("T_KYUYO"), QStringLiteral("KYUYO_DATE"))}};
    return k;
}

// An exception from any step skips the remaining steps and propagates to the caller.
void run(db::Connection &c, const Kind &kind, const QDate &from, const QDate &to)
{
    for (const QString &index : kind.indexesOff)
        db::exec(c, QStringLiteral("ALTER INDEX %1 INACTIVE").arg(index));
    for (const QString &sql : kind.deletes)
        db::exec(c, sql, {{QStringLiteral("S_DATE"), Value(from)}, {QStringLiteral("E_DATE"), Value(to)}});
    for (const QString &index : kind.indexesOn)
        db::exec(c, QStringLiteral("ALTER INDEX %1 ACTIVE").arg(index));
    for (const QString &index : kind.indexesOn)
        db::exec(c, QStringLiteral("SET STATISTICS INDEX %1").arg(index));
}

// The chosen kinds' issued documents of the period, and those with an archived version.
std::vector<RetainedDocument> issuedDocuments(db::Connection &c, const PeriodDeletion &what)
{
    std::vector<RetainedDocument> found;
    const auto collect = [&](data::DocKind kind, const QString &table, const QString &key, const QString &no,
                             const QString &date) {
        // Selects key, number and date for rows in the range that are issued (SUMI_FLG set) or
        // have an archive entry of this kind, ordered by date and then number.
        db::Statement st(c, QStringLiteral("SELECT %2, %3, %4 FROM %1 WHERE %4 >= :S_DATE AND %4 <= :E_DATE AND "
                                           "(SUMI_FLG IS NOT NULL OR EXISTS (SELECT 1 FROM T_ARCHIVE A "
                                           "WHERE A.DOC_KIND = :K AND A.DOC_ID = %1.%2)) ORDER BY %4, %3")
                                .arg(table, key, no, date));
        st.bind(QStringLiteral("S_DATE"), Value(what.from));
        st.bind(QStringLiteral("E_DATE"), Value(what.to));
        st.bind(QStringLiteral("K"), Value(data::docKindText(kind)));
        st.open();
        // Invoices and pay statements each use their own retention period, in years.
        const int years = kind == data::DocKind::Invoice ? what.keepYearsInvoices : what.keepYearsPay;
        while (st.fetch()) {
            const QDate date = st.value(2).toDate();
            found.push_back({kind, st.value(0).toText(), st.value(1).toText(), date, data::retentionEnd(c, date, years)});
        }
        st.closeCursor();
    };
    if (what.invoices)
        collect(data::DocKind::Invoice, QStringLiteral("T_SEIKYU"), QStringLiteral("SEIKYU_ID"), QStringLiteral("SEIKYU_NO"),
                QStringLiteral("SEIKYU_DATE"));
    if (what.payStatements)
        collect(data::DocKind::PayStatement, QStringLiteral("T_KYUYO"), QStringLiteral("KYUYO_ID"), QStringLiteral("KYUYO_NO"),
                QStringLiteral("KYUYO_DATE"));
    return found;
}

} // namespace

// A retention end equal to today still counts as under retention.
std::vector<RetainedDocument> documentsUnderRetention(db::Connection &business, const PeriodDeletion &what)
{
    std::vector<RetainedDocument> kept;
    for (const RetainedDocument &d : issuedDocuments(business, what))
        if (d.keptUntil >= what.today)
            kept.push_back(d);
    return kept;
}

bool deletePeriod(db::Connection &business, const PeriodDeletion &what, QString *error)
{
    // A reason of spaces only counts as none. With a non-empty reason the retention check is
    // skipped.
    const QString reason = what.reason.trimmed();
    if (reason.isEmpty()) {
        const auto kept = documentsUnderRetention(business, what);
        if (!kept.empty()) {
            // The message names the count and the first document found: invoices are collected
            // before pay statements, each in date order.
            if (error)
                *error = QStringLiteral("保存期間内の発行済み書類が %1 件あります（%2 No %3 は %4 まで保存）。\r\n"
                                        "削除するには理由を入力してください。")
                             .arg(kept.size())
                             .arg(data::docKindText(kept.front().kind), kept.front().docNo,
                                  kept.front().keptUntil.toString(QStringLiteral("yyyy/MM/dd")));
            return false;
        }
    }
    // A failure comes back as a value rather than an exception.
    const auto failure = data::runInOneTransaction(business, [&] {
        // The history of each issued document goes in before its rows go.
        for (const RetainedDocument &d : issuedDocuments(business, what))
            data::appendHistory(business, {.kind = d.kind, .docId = d.docId, .docNo = d.docNo,
                                           .action = data::history::PeriodDelete,
                                           .before = data::documentSnapshot(business, d.kind, d.docId),
                                           .reason = reason});
        // Kinds run in a fixed order: work records, then invoices, then pay statements.
        if (what.workRecords)
            run(business, workRecords(), what.from, what.to);
        if (what.invoices)
            run(business, invoices(), what.from, what.to);
        if (what.payStatements)
            run(business, payStatements(), what.from, what.to);
    });
    // An open transaction means another operation is under way: nothing happens, nothing to say.
    if (failure && error && failure->category() != db::ErrorCategory::TransactionOpen)
        *error = failure->text();
    // False on any failure. For TransactionOpen, *error is left as it was.
    return !failure;
}

} // namespace tamarack::maintenance
