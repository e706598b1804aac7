/*
 * Keeps issued invoices and pay statements as numbered PDF versions in T_ARCHIVE, and writes an
 * audit row to T_ARCHIVE_RIREKI when a protected document is changed. It also computes retention
 * end dates from the company's closing date. tablesOf maps each kind to its header table, key
 * column and line tables, and the snapshot, protection check, delete and flag update all build
 * their SQL from it. A DocumentChange is used in a fixed order: refusal() before the transaction,
 * then before() and after() inside it around the edit. This lets a protected document be
 * snapshotted first and its difference logged with the reason.
 */
#include "data/DocumentArchive.h"

#include "data/Provider.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"

#include <QCryptographicHash>
#include <QStringList>

namespace tamarack::data {

namespace {

// The header table, the key column shared by the header and its lines, and the line tables.
struct DocTables {
    QString header;
    QString key;
    QStringList lines; // tables whose rows carry the header's key
};

const DocTables &tablesOf(DocKind kind)
{
    // Both statics are built once on first use. The invoice kind is headed by T_SEIKYU and keyed
    // by SEIKYU_ID.
    static const DocTables invoice{QStringLiteral("T_SEIKYU"), QStringLiteral("SEIKYU_ID"),
                                   {QStringLiteral("T_S_MIDASHI"), QStringLiteral("T_S_NINKU"), QStringLiteral("T_S_BUZAI")}};
    static const DocTables pay{QStringLiteral("T_KYUYO"), QStringLiteral("KYUYO_ID"),
                               {QStringLiteral("T_KYUYO_MEISAI"), QStringLiteral("T_KYUYO_TEATE_HI"),
                                QStringLiteral("T_KYUYO_TEATE_TSUKI"), QStringLiteral("T_KYUYO_KOJO_TSUKI")}};
    // Any kind other than Invoice gets the pay tables.
    return kind == DocKind::Invoice ? invoice : pay;
}

ArchivedVersion readVersion(db::Statement &st)
{
    // The column positions match the SELECT list in firstVersion: archive id, version, hash, issue
    // time, issuer, PDF.
    return {.archiveId = int(st.value(0).toInt()),
            .version = int(st.value(1).toInt()),
            .sha256 = st.value(2).toText(),
            .issuedAt = st.value(3).toDateTime(),
            .issuedBy = st.value(4).toText(),
            .pdf = st.value(5).toBytes()};
}

std::optional<ArchivedVersion> firstVersion(db::Connection &connection, const QString &where,
                                            const std::vector<std::pair<QString, Value>> &params)
{
    // FIRST 1 with a descending VERSION_NO returns the highest version among the matching rows.
    // `where` is spliced into the SQL, so it may only come from the fixed conditions written in
    // this file.
    db::Statement st(connection, QStringLiteral("SELECT FIRST 1 ARCHIVE_ID, VERSION_NO, SHA256, ISSUED_AT, ISSUED_BY, PDF "
                                                "FROM T_ARCHIVE WHERE %1 ORDER BY VERSION_NO DESC").arg(where));
    for (const auto &[name, value] : params)
        st.bind(name, value);
    st.open();
    std::optional<ArchivedVersion> found;
    // When no row matches, the optional stays empty.
    if (st.fetch())
        found = readVersion(st);
    st.closeCursor();
    return found;
}

// Issuing a month writes these rows per document: prepared once per connection, not per row.
void execPrepared(db::Connection &connection, const QString &sql, const std::vector<std::pair<QString, Value>> &params)
{
    // The statement belongs to the connection and is reused under this SQL text, so every
    // parameter must be bound again on each call before it executes.
    db::Statement &st = connection.rowStatement(sql);
    for (const auto &[name, value] : params)
        st.bind(name, value);
    st.execute();
}

} // namespace

QString docKindText(DocKind kind)
{
    return kind == DocKind::Invoice ? QStringLiteral("請求書") : QStringLiteral("給与明細");
}

QStringList documentsOfMonth(db::Connection &connection, DocKind kind, int year, int month, const QString &partyCode)
{
    const bool invoice = kind == DocKind::Invoice;
    // Names fixed here; the values are parameters.
    QString sql = invoice ? QStringLiteral("SELECT D.SEIKYU_ID FROM T_SEIKYU D LEFT JOIN T_CUSTMOR P ON P.CUST_ID = D.CUST_ID "
                                           "WHERE D.SEIKYU_Y = :Y AND D.SEIKYU_M = :M")
                          : QStringLiteral("SELECT D.KYUYO_ID FROM T_KYUYO D LEFT JOIN T_SYAIN P ON P.SYAIN_ID = D.SYAIN_ID "
                                           "WHERE D.KYUYO_Y = :Y AND D.KYUYO_M = :M");
    // The party filter is added only for a non-empty code, and :CD is bound under the same test
    // further down. The two checks must change together, or a bind would miss its parameter.
    if (!partyCode.isEmpty())
        sql += invoice ? QStringLiteral(" AND P.CUST_CD = :CD") : QStringLiteral(" AND P.SYAIN_CD = :CD");
    // Ordering by the id after the document number keeps the output stable when numbers repeat or
    // are null.
    sql += invoice ? QStringLiteral(" ORDER BY D.SEIKYU_NO, D.SEIKYU_ID") : QStringLiteral(" ORDER BY D.KYUYO_NO, D.KYUYO_ID");
    db::Statement st(connection, sql);
    st.bind(QStringLiteral("Y"), Value(year));
    st.bind(QStringLiteral("M"), Value(month));
    if (!partyCode.isEmpty())
        st.bind(QStringLiteral("CD"), Value(partyCode));
    st.open();
    QStringList ids;
    // Ids are returned as text whatever type the column has.
    while (st.fetch())
        ids << st.value(0).toText();
    st.closeCursor();
    return ids;
}

QString sha256Hex(const QByteArray &bytes)
{
    // Hex of the 32-byte digest, which gives 64 lowercase characters.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

int latestVersionNumber(db::Connection &connection, DocKind kind, const QString &docId)
{
    // Asked once per document when a month is issued: prepared once per connection.
    db::Statement &st = connection.readOnlyStatement(
        QStringLiteral("SELECT COALESCE(MAX(VERSION_NO), 0) FROM T_ARCHIVE WHERE DOC_KIND = :K AND DOC_ID = :ID"));
    st.bind(QStringLiteral("K"), Value(docKindText(kind)));
    st.bind(QStringLiteral("ID"), Value(docId));
    st.open();
    const int version = st.fetch() ? int(st.value(0).toInt()) : 0;
    st.closeCursor();
    return version;
}

int storeArchivedVersion(db::Connection &connection, const ArchiveIndex &index, const QByteArray &pdf)
{
    const QString kind = docKindText(index.kind);
    // For example, a document whose latest version is 2 is stored as version 3.
    const int version = latestVersionNumber(connection, index.kind, index.docId) + 1;
    // Two desks issuing the same document at once: the unique index on the version refuses the second.
    execPrepared(connection,
             QStringLiteral("INSERT INTO T_ARCHIVE (ARCHIVE_ID, DOC_KIND, DOC_ID, VERSION_NO, DOC_NO, PARTY_ID, PARTY_CD, "
                            "PARTY_NAME, DOC_DATE, PERIOD_Y, PERIOD_M, AMOUNT, TAX_RITSU, TAXABLE, TAX, NONTAXABLE, SHA256, "
                            "ISSUED_AT, ISSUED_BY, PDF) VALUES (GEN_ID(GEN_ARCHIVE_ID, 1), :K, :ID, :V, :NO, :PID, :PCD, "
                            ":PNAME, :D, :Y, :M, :AMOUNT, :RATE, :TAXABLE, :TAX, :NONTAX, :SHA, LOCALTIMESTAMP, CURRENT_USER, :PDF)"),
             {{QStringLiteral("K"), Value(kind)},
              {QStringLiteral("ID"), Value(index.docId)},
              {QStringLiteral("V"), Value(version)},
              {QStringLiteral("NO"), Value(index.docNo)},
              {QStringLiteral("PID"), Value(index.partyId)},
              {QStringLiteral("PCD"), Value(index.partyCode)},
              {QStringLiteral("PNAME"), Value(index.partyName)},
              {QStringLiteral("D"), index.docDate.isValid() ? Value(index.docDate) : Value()},
              {QStringLiteral("Y"), Value(index.year)},
              {QStringLiteral("M"), Value(index.month)},
              {QStringLiteral("AMOUNT"), Value(index.amount)},
              {QStringLiteral("RATE"), Value(index.taxRate)},
              {QStringLiteral("TAXABLE"), Value(index.taxable)},
              {QStringLiteral("TAX"), Value(index.tax)},
              {QStringLiteral("NONTAX"), Value(index.nonTaxable)},
              {QStringLiteral("SHA"), Value(sha256Hex(pdf))},
              {QStringLiteral("PDF"), Value(pdf)}});
    return version;
}

std::optional<ArchivedVersion> latestArchivedVersion(db::Connection &connection, DocKind kind, const QString &docId)
{
    // The latest version of one document, selected by kind text and id.
    return firstVersion(connection, QStringLiteral("DOC_KIND = :K AND DOC_ID = :ID"),
                        {{QStringLiteral("K"), Value(docKindText(kind))}, {QStringLiteral("ID"), Value(docId)}});
}

std::optional<ArchivedVersion> archivedVersion(db::Connection &connection, int archiveId)
{
    // The same query, filtered only by the archive id.
    return firstVersion(connection, QStringLiteral("ARCHIVE_ID = :A"), {{QStringLiteral("A"), Value(archiveId)}});
}

void appendHistory(db::Connection &connection, const HistoryEntry &entry)
{
    // Empty strings are written as SQL null, so an empty value and an absent value are stored the
    // same way.
    const auto text = [](const QString &s) { return s.isEmpty() ? Value() : Value(s); };
    execPrepared(connection,
             QStringLiteral("INSERT INTO T_ARCHIVE_RIREKI (RIREKI_ID, DOC_KIND, DOC_ID, DOC_NO, SOUSA, BEFORE_VALUES, "
                            "AFTER_VALUES, RIYU, USER_NAME, SOUSA_AT) VALUES (GEN_ID(GEN_ARCHIVE_RIREKI_ID, 1), :K, :ID, :NO, "
                            ":SOUSA, :BEFORE, :AFTER, :RIYU, CURRENT_USER, LOCALTIMESTAMP)"),
             {{QStringLiteral("K"), Value(docKindText(entry.kind))},
              {QStringLiteral("ID"), Value(entry.docId)},
              {QStringLiteral("NO"), text(entry.docNo)},
              {QStringLiteral("SOUSA"), Value(entry.action.toString())},
              {QStringLiteral("BEFORE"), text(entry.before)},
              {QStringLiteral("AFTER"), text(entry.after)},
              {QStringLiteral("RIYU"), text(entry.reason)}});
}

QString documentSnapshot(db::Connection &connection, DocKind kind, const QString &docId)
{
    // The header table is read first and then each line table in the order listed.
    const DocTables &t = tablesOf(kind);
    QStringList lines;
    QStringList tables{t.header};
    tables += t.lines;
    for (const QString &table : std::as_const(tables)) {
        // Table and key names are fixed above; the key value is a parameter.
        db::Statement st(connection, QStringLiteral("SELECT * FROM %1 WHERE %2 = :ID ORDER BY 2").arg(table, t.key));
        st.bind(QStringLiteral("ID"), Value(docId));
        st.open();
        while (st.fetch()) {
            QStringList fields;
            // Null columns are left out, and each row becomes one line of the form "TABLE:
            // COL=value, ...".
            for (int i = 0; i < st.columnCount(); ++i)
                if (!st.value(i).isNull())
                    fields << st.columnName(i) + u'=' + st.value(i).toText();
            lines << table + QStringLiteral(": ") + fields.join(QStringLiteral(", "));
        }
        st.closeCursor();
        // This can only fire after the header table, because later tables only add to `lines`. A
        // document without a header row therefore gives empty text.
        if (lines.isEmpty())
            return {};
    }
    return lines.join(u'\n');
}

bool isProtected(db::Connection &connection, DocKind kind, const QString &docId)
{
    const DocTables &t = tablesOf(kind);
    const std::vector<std::pair<QString, Value>> params{{QStringLiteral("ID"), Value(docId)},
                                                        {QStringLiteral("K"), Value(docKindText(kind))}};
    // A document is protected when its header carries any SUMI_FLG value or when any archived
    // version exists, even if the flag has since been cleared. RDB$DATABASE has one row, so the
    // count is 1 or 0.
    return db::scalar(connection,
                      QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE WHERE "
                                     "EXISTS (SELECT 1 FROM %1 WHERE %2 = :ID AND SUMI_FLG IS NOT NULL) OR "
                                     "EXISTS (SELECT 1 FROM T_ARCHIVE WHERE DOC_KIND = :K AND DOC_ID = :ID)")
                          .arg(t.header, t.key),
                      params)
               .toInt()
        > 0;
}

// The reason is trimmed, so a reason of only spaces counts as none.
DocumentChange::DocumentChange(db::Connection &connection, DocKind kind, QString docId, QStringView action, QString reason)
    : m_db(connection), m_kind(kind), m_docId(std::move(docId)), m_action(action), m_reason(std::move(reason).trimmed())
{
}

std::optional<QString> DocumentChange::refusal()
{
    // The result is stored for before(), which checks again only when this found the document
    // unprotected.
    m_protected = isProtected(m_db, m_kind, m_docId);
    if (m_protected && m_reason.isEmpty())
        return reasonRequiredMessage(m_kind);
    return std::nullopt;
}

namespace {

// The document's number and whether it is flagged issued; nullopt when it does not exist.
std::optional<std::pair<QString, bool>> docState(db::Connection &connection, DocKind kind, const QString &docId)
{
    const DocTables &t = tablesOf(kind);
    db::Statement st(connection, QStringLiteral("SELECT %1, SUMI_FLG FROM %2 WHERE %3 = :ID")
                                     .arg(kind == DocKind::Invoice ? QStringLiteral("SEIKYU_NO") : QStringLiteral("KYUYO_NO"),
                                          t.header, t.key));
    st.bind(QStringLiteral("ID"), Value(docId));
    st.open();
    std::optional<std::pair<QString, bool>> state;
    if (st.fetch())
        state = std::pair(st.value(0).toText(), !st.value(1).isNull());
    st.closeCursor();
    return state;
}

} // namespace

void DocumentChange::before()
{
    // Inside the save's transaction: the header row is locked, so a desk issuing it waits for this save, and
    // one that issued it since refusal() looked makes a change without a reason a conflict (the edits stay).
    const DocTables &t = tablesOf(m_kind);
    db::Statement lock(m_db, QStringLiteral("SELECT %1 FROM %2 WHERE %1 = :ID WITH LOCK").arg(t.key, t.header));
    lock.bind(QStringLiteral("ID"), Value(m_docId));
    lock.open();
    // The fetched row is not used; the statement runs only to take the lock. A missing header
    // locks nothing.
    lock.fetch();
    lock.closeCursor();
    // The document became protected after refusal() looked. With a reason given, the change simply
    // proceeds as protected; without one, the Conflict thrown here ends the transaction as a
    // failure.
    if (!m_protected && isProtected(m_db, m_kind, m_docId)) {
        if (m_reason.isEmpty())
            throw db::DbError(db::ErrorCategory::Conflict, reasonRequiredMessage(m_kind));
        m_protected = true;
    }
    if (!m_protected)
        return;
    // The snapshot, document number and issued state are taken before the edit so that after() can
    // compare against them.
    m_before = documentSnapshot(m_db, m_kind, m_docId);
    const auto state = docState(m_db, m_kind, m_docId);
    m_docNo = state ? state->first : QString();
    m_wasIssued = state && state->second;
}

void DocumentChange::after()
{
    if (!m_protected)
        return;
    const QString after = documentSnapshot(m_db, m_kind, m_docId);
    // An edit that leaves every row as it was writes no history.
    if (after == m_before)
        return;
    const auto state = docState(m_db, m_kind, m_docId);
    // A Change that turned an issued document into an unissued one is recorded as Unissue. After a
    // delete, docState finds no row, so a Delete keeps its own action.
    const bool unissued = m_action == history::Change && m_wasIssued && state && !state->second;
    appendHistory(m_db, {.kind = m_kind, .docId = m_docId, .docNo = m_docNo, .action = unissued ? history::Unissue : m_action,
                         .before = m_before, .after = after, .reason = m_reason});
}

QString reasonRequiredMessage(DocKind kind)
{
    return QStringLiteral("発行済みの%1を変更・削除するには理由を入力してください。").arg(docKindText(kind));
}

bool mayChange(DocumentChange &change, QString *error)
{
    const auto refusal = change.refusal();
    if (refusal && error)
        *error = *refusal;
    return !refusal;
}

bool deleteDocument(db::Connection &connection, DocKind kind, const QString &docId, QString *error, const QString &reason)
{
    DocumentChange change(connection, kind, docId, history::Delete, reason);
    if (!mayChange(change, error))
        return false;
    const DocTables &t = tablesOf(kind);
    const auto failure = runInOneTransaction(connection, [&] {
        change.before();
        // The lines first, the header last.
        for (auto table = t.lines.crbegin(); table != t.lines.crend(); ++table)
            db::exec(connection, QStringLiteral("DELETE FROM %1 WHERE %2 = :ID").arg(*table, t.key), {{QStringLiteral("ID"), Value(docId)}});
        db::exec(connection, QStringLiteral("DELETE FROM %1 WHERE %2 = :ID").arg(t.header, t.key), {{QStringLiteral("ID"), Value(docId)}});
        // After a delete the snapshot is empty, so any protected document that had rows always
        // differs and is logged.
        change.after();
    });
    if (failure && error)
        *error = failure->text();
    return !failure;
}

bool setIssuedFlag(db::Connection &connection, DocKind kind, const QString &docId, bool issued, QString *error,
                   const QString &reason)
{
    // Only clearing the flag is checked, snapshotted and logged; setting it needs no reason and
    // writes no history.
    DocumentChange change(connection, kind, docId, history::Unissue, reason);
    if (!issued && !mayChange(change, error))
        return false;
    const DocTables &t = tablesOf(kind);
    const auto failure = runInOneTransaction(connection, [&] {
        if (!issued)
            change.before();
        db::exec(connection, QStringLiteral("UPDATE %1 SET SUMI_FLG = :SUMI_FLG WHERE %2 = :ID").arg(t.header, t.key),
                 {{QStringLiteral("SUMI_FLG"), issued ? Value(IssuedFlag.toString()) : Value()}, {QStringLiteral("ID"), Value(docId)}});
        if (!issued)
            change.after();
    });
    if (failure && error)
        *error = failure->text();
    return !failure;
}

QDate retentionEnd(db::Connection &connection, QDate docDate, int years)
{
    // KIMATSU from the first T_KAISYA row gives the closing month and day; without a valid value
    // the business year ends on 12/31.
    const QDate kimatsu = db::scalar(connection, QStringLiteral("SELECT FIRST 1 KIMATSU FROM T_KAISYA")).toDate();
    const int month = kimatsu.isValid() ? kimatsu.month() : 12;
    const int day = kimatsu.isValid() ? kimatsu.day() : 31;
    // The business year ends on that month and day, or its month's last day where the year has no such day (29 Feb).
    const auto yearEnd = [&](int year) {
        const QDate first(year, month, 1);
        return QDate(year, month, std::min(day, first.daysInMonth()));
    };
    // For example, with a closing date of 3/31 and a document dated 5/10 in year Y, Y's year end
    // falls before the document, so the end becomes 3/31 of Y+1. With years = 7 the result is 3/31
    // of Y+8.
    QDate end = yearEnd(docDate.year());
    if (end < docDate)
        end = yearEnd(docDate.year() + 1);
    const QDate kept = end.addYears(years);
    // The day is clamped again after addYears. With a 2/29 closing date, a year end that fell on
    // 2/28 in a common year is moved back to 2/29 when the retention year is a leap year.
    return QDate(kept.year(), kept.month(), std::min(day, QDate(kept.year(), kept.month(), 1).daysInMonth()));
}

} // namespace tamarack::data
