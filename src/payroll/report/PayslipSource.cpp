/*
 * Loads every statement of one pay month straight from the database, in one header query followed
 * by four child queries, each bound to the year and month. Headers are appended to m_payslips, and
 * m_index maps KYUYO_ID to their position. Child rows find their owner through that index, so the
 * header query must run first, and they are appended in each query's ORDER BY order. Customer,
 * site and deduction names come from hashes built once from the lookup copies. payslip() then
 * serves the statements by id and throws for an unknown one.
 */
#include "PayslipSource.h"

#include "data/DMdb_lookup.h"
#include "data/dataset/DataSet.h"
#include "db/Statement.h"
#include "reports/ReportError.h"

namespace tamarack::payroll {

namespace {

// One column of a master copy by key, read once into a hash.
QHash<QString, QString> names(data::DataSet &master, const char16_t *key, const char16_t *column)
{
    // Builds a key-to-text hash from two named columns of a lookup dataset.
    QHash<QString, QString> out;
    const int k = master.fieldIndex(QStringView(key));
    const int c = master.fieldIndex(QStringView(column));
    // A master lacking either column gives an empty hash, so every name looked up in it comes back
    // as an empty QString.
    if (k < 0 || c < 0)
        return out;
    for (int i = 0; i < master.recordCount(); ++i) {
        const data::RowRef r = master.rowAt(i);
        // When two rows share a key, insert replaces the earlier entry, so the last row wins.
        out.insert(r.field(k).value().toText(), r.field(c).value().toText());
    }
    return out;
}

// Runs a query of the month's child rows and hands each row to `take`.
template<class F>
void eachRow(db::Connection &c, const QString &sql, int year, int month, F take)
{
    // Every query this runs uses the :Y and :M placeholders, and both are bound here.
    db::Statement q(c, sql);
    q.bind(QStringLiteral("Y"), Value(year));
    q.bind(QStringLiteral("M"), Value(month));
    q.open();
    // take is called with the statement positioned on each fetched row in turn, and it reads the
    // row's values there.
    while (q.fetch())
        take(q);
}

// Same conversion as for the module copy: a null value gives an invalid QTime, otherwise the time
// of day.
QTime timeOf(const Value &v)
{
    return v.isNull() ? QTime() : v.toDateTime().time();
}

} // namespace

PayslipSource::PayslipSource(db::Connection &c, data::DM_db_lookup &lookup, int year, int month)
{
    // ofMonth joins each child table, aliased X, to its header, so only rows of statements of the
    // month are read. Its leading and trailing blanks keep it apart from the FROM clause and the
    // ORDER BY it is placed between.
    const QString ofMonth = QStringLiteral(" JOIN T_KYUYO K ON K.KYUYO_ID = X.KYUYO_ID WHERE K.KYUYO_Y = :Y AND K.KYUYO_M = :M ");
    // The outer join keeps a statement whose employee row is missing, with a null code and name.
    eachRow(c, QStringLiteral("SELECT K.*, S.SYAIN_CD, S.SYAIN_NAME FROM T_KYUYO K LEFT OUTER JOIN T_SYAIN S "
                              "ON S.SYAIN_ID = K.SYAIN_ID WHERE K.KYUYO_Y = :Y AND K.KYUYO_M = :M"),
            year, month, [&](const db::Statement &q) {
                auto t = [&q](const QString &f) { return q.value(f).toText(); };
                auto d = [&q](const QString &f) { return q.value(f).toDecimal(); };
                Payslip p;
                p.kyuyoId = t(QStringLiteral("KYUYO_ID"));
                p.kyuyoNo = t(QStringLiteral("KYUYO_NO"));
                p.syainId = t(QStringLiteral("SYAIN_ID"));
                p.syainCd = t(QStringLiteral("SYAIN_CD"));
                p.syainName = t(QStringLiteral("SYAIN_NAME"));
                p.bikou = t(QStringLiteral("BIKOU"));
                p.kyuyoDate = q.value(QStringLiteral("KYUYO_DATE")).toDate();
                p.year = int(q.value(QStringLiteral("KYUYO_Y")).toInt());
                p.month = int(q.value(QStringLiteral("KYUYO_M")).toInt());
                p.kihonJikan = d(QStringLiteral("KIHON_JIKAN"));
                p.zangyoJikan = d(QStringLiteral("ZANGYO_JIKAN"));
                p.shinyaJikan = d(QStringLiteral("SHINYA_JIKAN"));
                p.kyujitsuJikan = d(QStringLiteral("KYUJITSU_JIKAN"));
                p.jitsudoJikan = d(QStringLiteral("JITSUDO_JIKAN"));
                p.kihonKin = d(QStringLiteral("KIHON_KIN"));
                p.zangyoKin = d(QStringLiteral("ZANGYO_KIN"));
                p.shinyaKin = d(QStringLiteral("SHINYA_KIN"));
                p.kyujitsuKin = d(QStringLiteral("KYUJITSU_KIN"));
                p.hiTeateTotal = d(QStringLiteral("HI_TEATE_TOTAL"));
                p.hiTeateInKin = d(QStringLiteral("HI_TEATE_IN_KIN"));
                p.hiTeateOutKin = d(QStringLiteral("HI_TEATE_OUT_KIN"));
                p.kazeiKei = d(QStringLiteral("KAZEI_KEI"));
                p.hikazeiKei = d(QStringLiteral("HIKAZEI_KEI"));
                p.shikyuKei = d(QStringLiteral("SHIKYU_KEI"));
                p.kojoKei = d(QStringLiteral("KOJO_KEI"));
                p.kariKei = d(QStringLiteral("KARI_KEI"));
                p.sashihikiKei = d(QStringLiteral("SASHIHIKI_KEI"));
                // The position is recorded before the append, so it equals the index the new
                // element gets; for example, the third header read is stored under 2.
                m_index.insert(p.kyuyoId, int(m_payslips.size()));
                m_payslips.append(std::move(p));
            });
    // Pointers into m_payslips stay valid because nothing is appended to it after the header
    // query. A child row whose KYUYO_ID is not among the headers gets nullptr and is skipped.
    auto owner = [this](const db::Statement &q) -> Payslip * {
        const auto it = m_index.constFind(q.value(QStringLiteral("KYUYO_ID")).toText());
        return it == m_index.constEnd() ? nullptr : &m_payslips[*it];
    };

    // The name hashes are built once, before the line query, instead of looking names up row by
    // row.
    const QHash<QString, QString> custNames = names(lookup.CDS_T_CUSTMOR(), u"CUST_ID", u"CUST_NAME");
    const QHash<QString, QString> genbaNames = names(lookup.CDS_T_GENBA(), u"GENBA_ID", u"GENBA_NAME");
    const QHash<QString, QString> genbaWorks = names(lookup.CDS_T_GENBA(), u"GENBA_ID", u"GENBA_WORK");
    // lines in the order the statement shows them
    eachRow(c, QStringLiteral("SELECT X.* FROM T_KYUYO_MEISAI X") + ofMonth +
                   QStringLiteral("ORDER BY X.KYUYO_ID, X.MEISAI_DATE, X.JOBAN, X.GEBAN, X.K_MEISAI_ID"),
            year, month, [&](const db::Statement &q) {
                Payslip *p = owner(q);
                if (!p)
                    return;
                auto t = [&q](const QString &f) { return q.value(f).toText(); };
                auto d = [&q](const QString &f) { return q.value(f).toDecimal(); };
                PayslipLine l;
                l.jissekiId = t(QStringLiteral("JISSEKI_ID"));
                l.date = q.value(QStringLiteral("MEISAI_DATE")).toDate();
                // An id missing from the master leaves the name empty rather than failing.
                l.custName = custNames.value(t(QStringLiteral("CUST_ID")));
                l.genbaName = genbaNames.value(t(QStringLiteral("GENBA_ID")));
                l.genbaWork = genbaWorks.value(t(QStringLiteral("GENBA_ID")));
                l.nissuKubun = t(QStringLiteral("NISSU_KUBUN"));
                l.nissuTani = t(QStringLiteral("NISSU_TANI"));
                l.nissu = d(QStringLiteral("NISSU"));
                l.joban = timeOf(q.value(QStringLiteral("JOBAN")));
                l.geban = timeOf(q.value(QStringLiteral("GEBAN")));
                l.kyukeiJikan = d(QStringLiteral("KYUKEI_JIKAN"));
                l.kihonJikan = d(QStringLiteral("KIHON_JIKAN"));
                l.zangyoJikan = d(QStringLiteral("ZANGYO_JIKAN"));
                l.shinyaJikan = d(QStringLiteral("SHINYA_JIKAN"));
                l.kyujitsuJikan = d(QStringLiteral("KYUJITSU_JIKAN"));
                l.jitsudoJikan = d(QStringLiteral("JITSUDO_JIKAN"));
                l.kihonKin = d(QStringLiteral("KIHON_KIN"));
                l.zangyoKin = d(QStringLiteral("ZANGYO_KIN"));
                l.shinyaKin = d(QStringLiteral("SHINYA_KIN"));
                l.kyujitsuKin = d(QStringLiteral("KYUJITSU_KIN"));
                l.kinTotal = d(QStringLiteral("KIN_TOTAL"));
                p->lines.append(l);
            });
    // These columns are read by position: 0 is KYUYO_ID, used by owner, then the row id,
    // JISSEKI_ID, TEATE_ID and KINGAKU. The order by JISSEKI_ID and then row id keeps each line's
    // allowances together.
    eachRow(c, QStringLiteral("SELECT X.KYUYO_ID, X.K_TEATE_HI_ID, X.JISSEKI_ID, X.TEATE_ID, X.KINGAKU FROM T_KYUYO_TEATE_HI X") +
                   ofMonth + QStringLiteral("ORDER BY X.KYUYO_ID, X.JISSEKI_ID, X.K_TEATE_HI_ID"),
            year, month, [&](const db::Statement &q) {
                if (Payslip *p = owner(q))
                    p->dayAllowances.append({q.value(1).toText(), q.value(2).toText(), q.value(3).toText(), q.value(4).toDecimal()});
            });
    eachRow(c, QStringLiteral("SELECT X.KYUYO_ID, X.K_TEATE_TSUKI_ID, X.TEATE_ID, X.KINGAKU FROM T_KYUYO_TEATE_TSUKI X") +
                   ofMonth + QStringLiteral("ORDER BY X.KYUYO_ID, X.K_TEATE_TSUKI_ID"),
            year, month, [&](const db::Statement &q) {
                if (Payslip *p = owner(q))
                    p->monthlyAllowances.append({q.value(1).toText(), QString(), q.value(2).toText(), q.value(3).toDecimal()});
            });
    // A deduction whose KOJO_ID is not in the master gets an empty name but keeps its amount.
    const QHash<QString, QString> kojoNames = names(lookup.CDS_T_KOJO(), u"KOJO_ID", u"KOJO_NAME");
    eachRow(c, QStringLiteral("SELECT X.KYUYO_ID, X.KOJO_ID, X.KINGAKU FROM T_KYUYO_KOJO_TSUKI X") + ofMonth +
                   QStringLiteral("ORDER BY X.KYUYO_ID, X.K_KOJO_TSUKI_ID"),
            year, month, [&](const db::Statement &q) {
                if (Payslip *p = owner(q))
                    p->deductions.append({kojoNames.value(q.value(1).toText()), q.value(2).toDecimal()});
            });
}

const Payslip &PayslipSource::payslip(const QString &kyuyoId) const
{
    const auto it = m_index.constFind(kyuyoId);
    // An id not read for this month, for example one deleted since, throws ReportError instead of
    // returning a value.
    if (it == m_index.constEnd())
        throw reports::ReportError(QStringLiteral("給与が見つかりません。他のユーザにより削除された可能性があります。"));
    return m_payslips[*it];
}

} // namespace tamarack::payroll
