// The site list of the work records and the removal of a site's records of a period.
// Every value typed by the user reaches the statements as a parameter.
#include "JissekiGenbaList.h"

#include "data/DMdb_lookup.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "core/DateText.h"

namespace tamarack::work_records {

namespace {

// Starts with a space and ends with a comma so that it sits between SELECT and the amount columns.
// Both branches of the union use it, which keeps their column order alike.
const QString SiteColumns = QStringLiteral(
    " G.GENBA_ID, G.GENBA_CD, G.GENBA_NAME, G.GENBA_NAME_KANA, G.TOKUTEI_FLG, G.G_KUBUN_ID,"
    " GK.G_KUBUN_CD, GK.G_KUBUN_NAME, G.CUST_ID, C.CUST_CD, C.CUST_NAME, C.CUST_NAME_KANA,"
    " G.END_FLG, G.START_DATE, G.END_DATE, G.SHIMEBI, ");

// These are the ten amounts summed per site; defineFields also gives them their display formats.
const QStringList AmountColumns{
    QStringLiteral("S_KIHON_KIN"),  QStringLiteral("S_ZANGYO_KIN"),   QStringLiteral("S_BUZAI_KIN"),
    QStringLiteral("S_GOKEI_KIN"),  QStringLiteral("K_KIHON_KIN"),    QStringLiteral("K_ZANGYO_KIN"),
    QStringLiteral("K_SHINYA_KIN"), QStringLiteral("K_KYUJITSU_KIN"), QStringLiteral("K_TEATE_KIN"),
    QStringLiteral("K_GOKEI_KIN")};

// Outer joins keep a site in the list when its customer or category row is missing; those columns
// then come back null.
const QString Joins = QStringLiteral(
    " LEFT OUTER JOIN T_CUSTMOR C ON G.CUST_ID = C.CUST_ID"
    " LEFT OUTER JOIN T_G_KUBUN GK ON G.G_KUBUN_ID = GK.G_KUBUN_ID ");

// Maps each kana tab to its letters, voiced forms included; for example, the は tab yields 15
// prefixes.
const std::vector<std::pair<QString, QString>> KanaGroups{
    {QStringLiteral("あ"), QStringLiteral("あいうえお")},
    {QStringLiteral("か"), QStringLiteral("かきくけこがぎぐげご")},
    {QStringLiteral("さ"), QStringLiteral("さしすせそざじずぜぞ")},
    {QStringLiteral("た"), QStringLiteral("たちつてとだぢづでど")},
    {QStringLiteral("な"), QStringLiteral("なにぬねの")},
    {QStringLiteral("は"), QStringLiteral("はひふへほばびぶべぼぱぴぷぺぽ")},
    {QStringLiteral("ま"), QStringLiteral("まみむめも")},
    {QStringLiteral("や"), QStringLiteral("やゆよ")},
    {QStringLiteral("ら"), QStringLiteral("らりるれろ")},
    {QStringLiteral("わ"), QStringLiteral("わをん")},
};

// Turns a typed code into its key through a lookup copy, and returns an empty key when the copy
// isn't open.
QString keyOf(const data::DataSet &copy, QAnyStringView codeField, const QString &code, QAnyStringView keyField)
{
    if (!copy.isOpen())
        return {};
    return copy.lookup(codeField, Value(code), keyField).toText();
}

} // namespace

JissekiGenbaList::JissekiGenbaList(db::Connection &business, data::DM_db_lookup &lookup)
    : m_db(business), m_lookup(lookup)
{
    defineFields();
}

// An unknown or empty tab gives an empty list, and then no kana condition is added.
QStringList JissekiGenbaList::kanaPrefixes(const QString &tab)
{
    for (const auto &[name, letters] : KanaGroups) {
        if (name == tab) {
            QStringList out;
            for (QChar c : letters)
                out << QString(c);
            return out;
        }
    }
    return {};
}

// Builds the AND clauses that follow "WHERE 1 = 1" and appends each bound value to params. Only
// column names from this code enter the SQL text. For example, customer on with mode Is and a
// typed code adds "AND G.CUST_ID = :CUST_ID" bound to the looked-up key.
QString JissekiGenbaList::conditionSql(const SiteListConditions &c, data::Params &params)
{
    using Mode = SiteListConditions::Mode;
    QString sql;
    // A code that names nothing compares with an empty key, which no row has.
    const auto byCode = [&](const SiteListConditions::Code &cond, const QString &column, const QString &key) {
        if (!cond.on)
            return;
        // With no code typed, the condition asks for the column to be null or not null instead.
        if (cond.code.isEmpty()) {
            sql += QStringLiteral("AND G.%1 IS %2NULL ").arg(column, cond.mode == Mode::Is ? QString() : QStringLiteral("NOT "));
            return;
        }
        sql += QStringLiteral("AND G.%1 %2 :%1 ").arg(column, cond.mode == Mode::Is ? QStringLiteral("=") : QStringLiteral("<>"));
        params.emplace_back(column, Value(key));
    };
    byCode(c.customer, QStringLiteral("CUST_ID"), keyOf(m_lookup.CDS_T_CUSTMOR(), u"CUST_CD", c.customer.code, u"CUST_ID"));
    if (c.kubunOn) {
        const QString key = keyOf(m_lookup.CDS_T_G_KUBUN(), u"G_KUBUN_NAME", c.kubunName, u"G_KUBUN_ID");
        // The category is chosen by name, and there is no empty-name branch: an unmatched name
        // binds an empty key.
        sql += QStringLiteral("AND G.G_KUBUN_ID %1 :G_KUBUN_ID ").arg(c.kubunMode == Mode::Is ? u"=" : u"<>");
        params.emplace_back(QStringLiteral("G_KUBUN_ID"), Value(key));
    }
    byCode(c.site, QStringLiteral("GENBA_ID"), keyOf(m_lookup.CDS_T_GENBA(), u"GENBA_CD", c.site.code, u"GENBA_ID"));
    if (c.shimebiOn) {
        sql += QStringLiteral("AND G.SHIMEBI = :SHIMEBI ");
        params.emplace_back(QStringLiteral("SHIMEBI"), Value(c.shimebi));
    }
    const QStringList prefixes = kanaPrefixes(c.kanaTab);
    if (!prefixes.isEmpty()) {
        QStringList likes;
        // Each prefix gets its own parameter. The や tab, for example, adds three LIKE tests on
        // :KANA0 to :KANA2, bound to や%, ゆ%, よ%.
        for (int i = 0; i < prefixes.size(); ++i) {
            likes << QStringLiteral("G.GENBA_NAME_KANA LIKE :KANA%1").arg(i);
            params.emplace_back(QStringLiteral("KANA%1").arg(i), Value(prefixes[i] + u'%'));
        }
        sql += QStringLiteral("AND (") + likes.join(QStringLiteral(" OR ")) + QStringLiteral(") ");
    }
    return sql;
}

// Lists the sites that have records between S_DATE and E_DATE, with their summed amounts and
// record count SU. UnderContract adds the sites marked 契約期間中 that have no record in that period,
// with null amounts and count. The same where text goes into both branches, so its parameters
// serve both.
QString JissekiGenbaList::listSql(SiteListView view, const QString &where, bool byKey)
{
    QStringList sums;
    QStringList picked;
    QStringList nulls;
    for (const QString &c : AmountColumns) {
        sums << QStringLiteral("SUM(%1) AS %1").arg(c);
        picked << QStringLiteral("J.%1").arg(c);
        // The null columns are cast to fixed types so that both branches of the union describe the
        // same column types.
        nulls << QStringLiteral("CAST(NULL AS DOUBLE PRECISION) AS %1").arg(c);
    }
    QString sql = QStringLiteral("SELECT") + SiteColumns + picked.join(u", ") + QStringLiteral(", J.SU FROM (SELECT GENBA_ID, ")
        + sums.join(u", ")
        + QStringLiteral(", COUNT(*) AS SU FROM T_JISSEKI WHERE JISSEKI_DATE >= :S_DATE AND JISSEKI_DATE <= :E_DATE"
                         " GROUP BY GENBA_ID) J JOIN T_GENBA G ON G.GENBA_ID = J.GENBA_ID")
        + Joins + QStringLiteral("WHERE 1 = 1 ") + where;
    if (view == SiteListView::UnderContract) {
        sql += QStringLiteral("UNION ALL SELECT") + SiteColumns + nulls.join(u", ")
            + QStringLiteral(", CAST(NULL AS INTEGER) AS SU FROM T_GENBA G") + Joins
            + QStringLiteral("WHERE G.END_FLG = '契約期間中' ") + where
            // "+ 0" keeps the date index out: per site the site's own index is the short walk.
            + QStringLiteral("AND NOT EXISTS (SELECT J.GENBA_ID FROM T_JISSEKI J WHERE J.GENBA_ID = G.GENBA_ID"
                             " AND J.JISSEKI_DATE + 0 >= :S_DATE AND J.JISSEKI_DATE + 0 <= :E_DATE) ");
    }
    // Ordering by position applies to the whole union: column 1 is GENBA_ID and column 2 is
    // GENBA_CD.
    sql += byKey ? QStringLiteral("ORDER BY 1") : QStringLiteral("ORDER BY 2");
    return sql;
}

// Defines the fields only while none exist, describing the UnderContract statement without
// conditions so that every column is present. K_GOKEI_KIN keeps decimals; the other amounts show
// as whole numbers.
void JissekiGenbaList::defineFields()
{
    // The list's columns as the statement gives them, so that a grid can show it before it is filled.
    if (CDS_Q_JISSEKI_GENBA.fieldCount() == 0) {
        db::Statement query(m_db, listSql(SiteListView::UnderContract, {}, true));
        QVector<data::FieldDef> fields = data::fieldDefsOf(query);
        for (data::FieldDef &f : fields) {
            if (AmountColumns.contains(f.name))
                f.displayFormat = f.name == u"K_GOKEI_KIN" ? QStringLiteral(",0.##") : QStringLiteral(",0");
            if (f.name == u"START_DATE" || f.name == u"END_DATE")
                f.displayFormat = DateFormat.toString();
        }
        // SORT_COLUMN is appended after the statement's columns, so it does not shift their
        // positions.
        fields.append(data::FieldDef::integer(QStringLiteral("SORT_COLUMN")).inMemory());
        CDS_Q_JISSEKI_GENBA.setFieldDefs(fields);
    }
}

// The period parameters come first; conditionSql adds its own, and the same list then fills the
// dataset.
void JissekiGenbaList::open(QDate from, QDate to, SiteListView view, const SiteListConditions &conditions, bool byKey)
{
    data::Params params{{QStringLiteral("S_DATE"), Value(from)}, {QStringLiteral("E_DATE"), Value(to)}};
    const QString where = conditionSql(conditions, params);
    defineFields();
    data::fillDataSet(m_db, CDS_Q_JISSEKI_GENBA, listSql(view, where, byKey), params);
}

// Deletes the site's rows dated from and to inclusive, through runInOneTransaction. Allowance and
// material lines go first and the records go last. On failure it returns false and, when error is
// given, writes the failure text into it.
bool JissekiGenbaList::JISSEKI_GENBA_DELETE(const QString &genbaId, QDate from, QDate to, QString *error)
{
    const data::Params params{{QStringLiteral("GENBA_ID"), Value(genbaId)},
                              {QStringLiteral("S_DATE"), Value(from)},
                              {QStringLiteral("E_DATE"), Value(to)}};
    const auto failed = data::runInOneTransaction(m_db, [&] {
        for (const char *table : {"T_J_TEATE", "T_J_BUZAI", "T_JISSEKI"})
            db::exec(m_db,
                     QStringLiteral("DELETE FROM %1 WHERE GENBA_ID = :GENBA_ID AND JISSEKI_DATE >= :S_DATE"
                                    " AND JISSEKI_DATE <= :E_DATE").arg(QLatin1String(table)),
                     params);
    });
    if (failed && error)
        *error = failed->text();
    return !failed;
}

} // namespace tamarack::work_records
