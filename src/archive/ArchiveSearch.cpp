/*
 * Builds the SQL, field layouts and export columns used to search kept document versions and their
 * history, and writes a found set to a folder. `conditions` turns an ArchiveQuery into AND clauses
 * plus named parameters. Both `archiveSearchSql` and `historySql` use it; the history query
 * applies it inside an EXISTS on the archive table. `exportArchive` walks a DataSet filled by
 * `archiveSearchSql` and laid out by `archiveListFieldDefs`. For each row it checks the stored PDF
 * against its SHA-256, writes the file under `exportFileName`, and records the name in FILE. It
 * then writes index.csv with `archiveColumns`.
 */
#include "archive/ArchiveSearch.h"

#include "core/FileReplace.h"
#include "data/dataset/DataSet.h"
#include "db/Connection.h"

#include <QFile>

namespace tamarack::archive {

using data::FieldDef;

namespace {

// Each filter set in `q` appends one AND clause and pushes its named parameter onto `params`, so
// the returned text is only usable with the `params` it filled. `alias` prefixes every column: it
// is empty for the plain table and "A." inside the history subquery.
QString conditions(const ArchiveQuery &q, data::Params &params, const QString &alias)
{
    // The always-true start lets every filter begin with AND. `historySql` compares against this
    // exact text to detect that no filter was set.
    QString where = QStringLiteral(" WHERE 1 = 1");
    const auto add = [&](const QString &clause, const QString &name, const Value &value) {
        where += QStringLiteral(" AND ") + clause;
        params.emplace_back(name, value);
    };
    // A default, invalid QDate leaves that end of the range open.
    if (q.from.isValid())
        add(alias + QStringLiteral("DOC_DATE >= :D_FROM"), QStringLiteral("D_FROM"), Value(q.from));
    if (q.to.isValid())
        add(alias + QStringLiteral("DOC_DATE < :D_TO"), QStringLiteral("D_TO"), Value(q.to.addDays(1)));
    // The test is whether the optional is set, so a minimum of zero still adds a clause.
    if (q.minAmount)
        add(alias + QStringLiteral("AMOUNT >= :A_MIN"), QStringLiteral("A_MIN"), Value(*q.minAmount));
    if (q.maxAmount)
        add(alias + QStringLiteral("AMOUNT <= :A_MAX"), QStringLiteral("A_MAX"), Value(*q.maxAmount));
    if (!q.partyCode.isEmpty())
        add(alias + QStringLiteral("PARTY_CD = :P_CD"), QStringLiteral("P_CD"), Value(q.partyCode));
    if (!q.docNo.isEmpty())
        add(alias + QStringLiteral("DOC_NO = :D_NO"), QStringLiteral("D_NO"), Value(q.docNo));
    if (q.kind)
        add(alias + QStringLiteral("DOC_KIND = :D_KIND"), QStringLiteral("D_KIND"), Value(data::docKindText(*q.kind)));
    return where;
}

} // namespace

QVector<FieldDef> archiveListFieldDefs()
{
    // Names and order follow the SELECT in `archiveSearchSql`. FILE has no column in that query
    // and is marked inMemory, so `exportArchive` can fill it per row.
    return {FieldDef::integer(QStringLiteral("ARCHIVE_ID")), FieldDef::text(QStringLiteral("DOC_KIND"), 20),
            FieldDef::text(QStringLiteral("DOC_ID"), 10),    FieldDef::integer(QStringLiteral("VERSION_NO")),
            FieldDef::text(QStringLiteral("DOC_NO"), 40),    FieldDef::text(QStringLiteral("PARTY_CD"), 20),
            FieldDef::text(QStringLiteral("PARTY_NAME"), 200), FieldDef::timestamp(QStringLiteral("DOC_DATE")),
            FieldDef::integer(QStringLiteral("PERIOD_Y")),   FieldDef::integer(QStringLiteral("PERIOD_M")),
            FieldDef::decimal(QStringLiteral("AMOUNT")),     FieldDef::decimal(QStringLiteral("TAX_RITSU")),
            FieldDef::decimal(QStringLiteral("TAXABLE")),    FieldDef::decimal(QStringLiteral("TAX")),
            FieldDef::decimal(QStringLiteral("NONTAXABLE")), FieldDef::text(QStringLiteral("SHA256"), 64),
            FieldDef::timestamp(QStringLiteral("ISSUED_AT")), FieldDef::text(QStringLiteral("ISSUED_BY"), 63),
            FieldDef::text(QStringLiteral("FILE"), 200).inMemory()};
}

QString archiveSearchSql(const ArchiveQuery &query, data::Params &params)
{
    // After date, kind and number, ordering by DOC_ID and VERSION_NO keeps the versions of one
    // document together and in order.
    return QStringLiteral("SELECT ARCHIVE_ID, DOC_KIND, DOC_ID, VERSION_NO, DOC_NO, PARTY_CD, PARTY_NAME, DOC_DATE, PERIOD_Y, "
                          "PERIOD_M, AMOUNT, TAX_RITSU, TAXABLE, TAX, NONTAXABLE, SHA256, ISSUED_AT, ISSUED_BY FROM T_ARCHIVE")
        + conditions(query, params, QString())
        + QStringLiteral(" ORDER BY DOC_DATE, DOC_KIND, DOC_NO, DOC_ID, VERSION_NO");
}

QVector<data::ExportColumn> archiveColumns()
{
    // Each pair is a field name and its heading. FILE is filled only by `exportArchive`.
    return {{QStringLiteral("DOC_KIND"), QStringLiteral("種別")},        {QStringLiteral("DOC_DATE"), QStringLiteral("取引年月日")},
            {QStringLiteral("DOC_NO"), QStringLiteral("No")},            {QStringLiteral("VERSION_NO"), QStringLiteral("版")},
            {QStringLiteral("PARTY_CD"), QStringLiteral("取引先コード")}, {QStringLiteral("PARTY_NAME"), QStringLiteral("取引先")},
            {QStringLiteral("PERIOD_Y"), QStringLiteral("年")},          {QStringLiteral("PERIOD_M"), QStringLiteral("月")},
            {QStringLiteral("AMOUNT"), QStringLiteral("金額（税込）")},   {QStringLiteral("TAX_RITSU"), QStringLiteral("税率")},
            {QStringLiteral("TAXABLE"), QStringLiteral("課税対象額")},    {QStringLiteral("TAX"), QStringLiteral("消費税額")},
            {QStringLiteral("NONTAXABLE"), QStringLiteral("非課税額")},   {QStringLiteral("ISSUED_AT"), QStringLiteral("発行日時")},
            {QStringLiteral("ISSUED_BY"), QStringLiteral("発行者")},      {QStringLiteral("SHA256"), QStringLiteral("SHA-256")},
            {QStringLiteral("FILE"), QStringLiteral("ファイル")}};
}

QVector<FieldDef> historyFieldDefs()
{
    // Matches, in order, the columns `historySql` selects.
    return {FieldDef::integer(QStringLiteral("RIREKI_ID")),  FieldDef::timestamp(QStringLiteral("SOUSA_AT")),
            FieldDef::text(QStringLiteral("DOC_KIND"), 20),  FieldDef::text(QStringLiteral("DOC_NO"), 40),
            FieldDef::text(QStringLiteral("DOC_ID"), 10),    FieldDef::text(QStringLiteral("SOUSA"), 20),
            FieldDef::text(QStringLiteral("RIYU"), 800),     FieldDef::text(QStringLiteral("USER_NAME"), 63),
            FieldDef::text(QStringLiteral("BEFORE_VALUES"), 0), FieldDef::text(QStringLiteral("AFTER_VALUES"), 0)};
}

QString historySql(const ArchiveQuery &query, data::Params &params)
{
    // History belongs to the documents the query finds; a document deleted since still has its versions here.
    QString sql = QStringLiteral("SELECT H.RIREKI_ID, H.SOUSA_AT, H.DOC_KIND, H.DOC_NO, H.DOC_ID, H.SOUSA, H.RIYU, H.USER_NAME, "
                                 "H.BEFORE_VALUES, H.AFTER_VALUES FROM T_ARCHIVE_RIREKI H");
    // The filters apply to T_ARCHIVE rows under alias A, and each history row is tied to them by
    // DOC_KIND and DOC_ID.
    const QString where = conditions(query, params, QStringLiteral("A."));
    // With no filter the EXISTS is left out, so every history row is listed, including rows of
    // documents with no kept version. In that case `params` stays empty because `conditions` added
    // nothing.
    if (where != QStringLiteral(" WHERE 1 = 1"))
        sql += QStringLiteral(" WHERE EXISTS (SELECT 1 FROM T_ARCHIVE A") + where
            + QStringLiteral(" AND A.DOC_KIND = H.DOC_KIND AND A.DOC_ID = H.DOC_ID)");
    return sql + QStringLiteral(" ORDER BY H.RIREKI_ID");
}

QVector<data::ExportColumn> historyColumns()
{
    return {{QStringLiteral("SOUSA_AT"), QStringLiteral("日時")},   {QStringLiteral("DOC_KIND"), QStringLiteral("種別")},
            {QStringLiteral("DOC_NO"), QStringLiteral("No")},       {QStringLiteral("SOUSA"), QStringLiteral("操作")},
            {QStringLiteral("RIYU"), QStringLiteral("理由")},        {QStringLiteral("USER_NAME"), QStringLiteral("ユーザー")},
            {QStringLiteral("BEFORE_VALUES"), QStringLiteral("変更前")}, {QStringLiteral("AFTER_VALUES"), QStringLiteral("変更後")}};
}

QString safeFileName(QString stem)
{
    // These are the characters Windows refuses in file names. Control characters below 0x20 are
    // replaced too.
    static const QString bad = QStringLiteral("\\/:*?\"<>|");
    // Replaces in place on the copy, so the length never changes: "A/7" becomes "A_7".
    for (QChar &c : stem)
        if (bad.contains(c) || c.unicode() < 0x20)
            c = u'_';
    return stem;
}

QString exportFileName(data::DataSet &list)
{
    // Reads the current record of `list`. For example, DOC_NO "A/7", PARTY_CD "C1" and version 2
    // give a stem of kind + "_A/7_C1_v2", which is then cleaned to "_A_7_C1_v2".
    QString stem = QStringLiteral("%1_%2_%3_v%4")
                       .arg(list.field(u"DOC_KIND").asText(), list.field(u"DOC_NO").asText(), list.field(u"PARTY_CD").asText())
                       .arg(list.field(u"VERSION_NO").asInt());
    // The key keeps two documents of one number and code apart.
    return safeFileName(stem) + u'_' + list.field(u"DOC_ID").asText() + QStringLiteral(".pdf");
}

bool exportArchive(db::Connection &connection, data::DataSet &list, StagedFolder &set, QString *error)
{
    // `list` must have been filled by `archiveSearchSql` with `archiveListFieldDefs`, since the
    // fields are read by those names.
    for (int i = 0; i < list.recordCount(); ++i) {
        // Moving to row i makes each field() call below read that row.
        list.moveTo(i);
        // The index rows carry no PDF bytes, so each version is loaded again by its ARCHIVE_ID.
        const auto kept = data::archivedVersion(connection, int(list.field(u"ARCHIVE_ID").asInt()));
        // A missing version or one whose bytes no longer hash to the stored SHA-256 stops the
        // whole export at that row. Files already written stay in `set`, and index.csv is not
        // written.
        if (!kept || data::sha256Hex(kept->pdf) != kept->sha256) {
            if (error)
                *error = QStringLiteral("保存されている%1（No %2 版 %3）が発行時のデータと一致しません。")
                             .arg(list.field(u"DOC_KIND").asText(), list.field(u"DOC_NO").asText())
                             .arg(list.field(u"VERSION_NO").asInt());
            return false;
        }
        const QString name = exportFileName(list);
        QFile file(set.filePath(name));
        // A short write or a failed flush counts as a failure, just as a failed open does.
        if (!file.open(QIODevice::WriteOnly) || file.write(kept->pdf) != kept->pdf.size() || !file.flush()) {
            if (error)
                *error = QStringLiteral("ファイルを保存できません。\r\n") + name;
            return false;
        }
        // Stores the file name in the in-memory FILE field, so each CSV row names its own PDF.
        list.edit();
        list.field(u"FILE").setValue(Value(name));
        list.post();
    }
    // The CSV is written only after every PDF was written, using the same columns as the grid.
    return data::CSV_EXPORT(list, archiveColumns(), set.filePath(QStringLiteral("index.csv")), error);
}

} // namespace tamarack::archive
