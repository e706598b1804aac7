/*
 * Sets up and runs the datasets for editing one site, all held by DM_db_m. prepareSiteDataSets
 * rebuilds each dataset's layout from its table and attaches lookups, key drawing, derived values
 * and before-post checks. openSite then loads the site row and its five child lists by GENBA_ID.
 * The handlers capture the connection, the site dataset and the lookup datasets by reference, so
 * these must outlive the datasets' use. The remaining functions serve the edit window: they check
 * the site row, import or duplicate rate categories, test whether work records use a category
 * copy, and swap neighbouring monthly materials.
 */
#include "masters/SiteRules.h"

#include "masters/PlacementRules.h"

#include "core/DateText.h"
#include "core/Rounding.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Keys.h"
#include "data/Provider.h"
#include "db/Statement.h"

#include <QLocale>

namespace tamarack::masters {

using data::DataSet;
using data::DataSetEvent;
using data::Field;
using data::SetTextResult;

namespace {

// Clock times are stored as date-times on this fixed date in UTC, and only their time part is read
// back.
const QDate TimeDay(1899, 12, 31); // the date a site's clock times are stored on

QVector<data::FieldDef> tableDefs(db::Connection &c, const QString &table)
{
    // The layout comes from a SELECT * over the whole table, so it has every column the table has.
    return data::fieldDefsOf(db::Statement(c, QStringLiteral("SELECT * FROM ") + table));
}

void reset(DataSet &ds, QVector<data::FieldDef> defs)
{
    // The dataset is closed before its field definitions are replaced.
    ds.close();
    ds.setFieldDefs(std::move(defs));
}

void childKeys(DataSet &child, DataSet &site, db::Connection &c, const QString &keyField, const QString &procedure)
{
    // Each appended child row gets a fresh key from the stored procedure and the GENBA_ID of the
    // site's current row. The site is read at the moment of the append, so the site row must
    // already hold its key.
    child.on(DataSetEvent::NewRecord, [&site, &c, keyField, procedure](DataSet &ds) {
        ds.field(keyField).setValue(Value(drawKey(c, procedure)));
        ds.field(u"GENBA_ID").setValue(site.field(u"GENBA_ID").value());
    });
}

// 08:00 to 17:00 is 9 hours; an end at or before the start is on the next day.
Value workingHours(const Field &any)
{
    const Value start = any.sibling(u"START_TIME").value();
    const Value end = any.sibling(u"END_TIME").value();
    if (start.isNull() || end.isNull())
        return {};
    // Only the time parts are compared. Example: 22:00 to 06:00 gives -28,800 seconds, and adding
    // 86,400 gives 57,600, which is 16 hours; equal times give 24 hours.
    std::int64_t seconds = start.toDateTime().time().secsTo(end.toDateTime().time());
    if (seconds <= 0)
        seconds += 24 * 3600;
    // The seconds are scaled before the division, so the hours keep four places: 5,400 seconds
    // becomes 1.5.
    return Value(Decimal4::fromRaw(seconds * Decimal4::Scale / 3600));
}

void clockTimes(DataSet &site)
{
    for (const char16_t *f : {u"START_TIME", u"END_TIME"}) {
        const Field field = site.field(QStringView(f));
        field.setGetText([](const Field &t, bool forDisplay) {
            const Value v = t.value();
            return v.isNull() ? QString() : v.toDateTime().time().toString(forDisplay ? QStringLiteral("H:mm") : QStringLiteral("HH:mm:ss"));
        });
        field.setSetText([](const Field &, const QString &text) {
            const auto typed = readMaskedTime(text);
            if (!typed)
                return SetTextResult::refuse(QStringLiteral("入力した値は時刻として正しくありません。"));
            // A blank mask stores null; any typed time is anchored to TimeDay in UTC.
            return SetTextResult::accept(typed->blank ? Value() : Value(QDateTime(TimeDay, typed->time, Qt::UTC)));
        });
        // Every change to either time recomputes the in-memory KADO_JIKAN, which is null when
        // either time is null.
        field.onChange([](const Field &changed) { changed.sibling(u"KADO_JIKAN").setIfChanged(workingHours(changed)); });
    }
    // Rows as loaded hold no value: the hours are always shown from the two times.
    site.field(u"KADO_JIKAN").setGetText([](const Field &f, bool) {
        const Value hours = workingHours(f);
        // Shown with two fixed decimals in the C locale, so 8.5 hours shows as 8.50, whatever
        // KADO_JIKAN holds.
        return hours.isNull() ? QString() : QLocale::c().toString(hours.toDecimal().toDouble(), 'f', 2);
    });
}

void amounts(DataSet &materials, DataSet &site, db::Connection &c)
{
    // An amount is quantity × price, rounded to a whole number by the site's current HASU_SYORI.
    // Either side null makes the amount null, and setIfChanged leaves an equal value alone.
    const auto amount = [&site](const Field &quantity, const Field &price, const Field &target) {
        Value v;
        if (!quantity.isNull() && !price.isNull())
            v = Value(Decimal4::fromInt(roundWhole(quantity.value().toDecimal() * price.value().toDecimal(),
                                                   site.field(u"HASU_SYORI").asText())));
        target.setIfChanged(v);
    };
    // SU drives both amounts, while each price drives only its own amount.
    materials.field(u"SU").onChange([amount](const Field &f) {
        amount(f, f.sibling(u"TANKA"), f.sibling(u"KINGAKU"));
        amount(f, f.sibling(u"G_TANKA"), f.sibling(u"G_KINGAKU"));
    });
    materials.field(u"TANKA").onChange([amount](const Field &f) { amount(f.sibling(u"SU"), f, f.sibling(u"KINGAKU")); });
    materials.field(u"G_TANKA").onChange([amount](const Field &f) { amount(f.sibling(u"SU"), f, f.sibling(u"G_KINGAKU")); });
    // Picking a material copies its master prices and unit over any typed values, and clearing the
    // material clears all three. A key with no master row leaves them as they are.
    materials.field(u"BUZAI_ID").onChange([&c](const Field &f) {
        const QStringList copied{QStringLiteral("TANKA"), QStringLiteral("G_TANKA"), QStringLiteral("TANI")};
        if (f.isNull()) {
            for (const QString &col : copied)
                f.sibling(col).clear();
            return;
        }
        db::Statement q(c, QStringLiteral("SELECT TANKA, G_TANKA, TANI FROM T_BUZAI WHERE BUZAI_ID = :ID"));
        q.bind(QStringLiteral("ID"), f.value());
        q.open();
        if (!q.fetch())
            return;
        for (const QString &col : copied)
            f.sibling(col).setValue(q.value(col));
    });
    materials.onBeforePost([](DataSet &ds) {
        return ds.field(u"BUZAI_ID").isNull() ? QStringLiteral("資機材を入力してください。") : QString();
    });
}

void categoryChecks(DataSet &copies, RateSide side)
{
    const bool pay = side == RateSide::Pay;
    copies.onBeforePost([pay](DataSet &ds) {
        // Code and name must have text other than blanks; only the name's message differs by side.
        if (ds.field(pay ? u"G_K_KUBUN_CD" : u"G_S_KUBUN_CD").asText().trimmed().isEmpty())
            return QStringLiteral("コードNoを入力してください。");
        if (ds.field(pay ? u"G_K_KUBUN_NAME" : u"G_S_KUBUN_NAME").asText().trimmed().isEmpty())
            return pay ? QStringLiteral("給与区分名を入力してください。") : QStringLiteral("請求区分名を入力してください。");
        return QString();
    });
}

} // namespace

void prepareSiteDataSets(data::DM_db_m &m, data::DM_db_lookup &lookup)
{
    db::Connection &c = m.SQLC_DB;
    const DataSet &customers = lookup.CDS_T_CUSTMOR();
    // withName loads a table's layout and sets display formats on the four money columns: whole
    // numbers for T_G_TEATE, up to four decimals elsewhere. It then appends an in-memory text
    // column for the looked-up name.
    const auto withName = [&c](const QString &table, const QString &name) {
        QVector<data::FieldDef> defs = tableDefs(c, table);
        for (data::FieldDef &d : defs)
            if (d.name == u"TANKA" || d.name == u"G_TANKA" || d.name == u"KINGAKU" || d.name == u"G_KINGAKU")
                d.displayFormat = table == u"T_G_TEATE" ? QStringLiteral(",0") : QStringLiteral(",0.####");
        defs.append(data::FieldDef::text(name, 100).inMemory());
        return defs;
    };
    QVector<data::FieldDef> site = withName(QStringLiteral("T_GENBA"), QStringLiteral("CUST_NAME"));
    // KADO_JIKAN is in memory only; it is never loaded and is shown from the clock times.
    site.append(data::FieldDef::decimal(QStringLiteral("KADO_JIKAN")).inMemory().setFormat(QStringLiteral(",0.00")));
    reset(m.CDS_GENBA, site);
    for (auto [ds, table] : {std::pair{&m.CDS_G_S_KUBUN, QStringLiteral("T_G_S_KUBUN")},
                             std::pair{&m.CDS_G_K_KUBUN, QStringLiteral("T_G_K_KUBUN")}}) {
        QVector<data::FieldDef> defs = tableDefs(c, table);
        // Both category copies get the same display formats as the catalogues.
        applyRateFormats(defs);
        reset(*ds, defs);
    }
    reset(m.CDS_G_BUZAI, withName(QStringLiteral("T_G_BUZAI"), QStringLiteral("BUZAI_NAME")));
    reset(m.CDS_G_BUZAI_TSUKI, withName(QStringLiteral("T_G_BUZAI_TSUKI"), QStringLiteral("BUZAI_NAME")));
    reset(m.CDS_G_TEATE, withName(QStringLiteral("T_G_TEATE"), QStringLiteral("TEATE_NAME")));
    // Each lookup shows the name from a lookup dataset next to the key column it matches.
    m.CDS_GENBA.setLookup(u"CUST_NAME", u"CUST_ID", &customers, u"CUST_ID", u"CUST_NAME");
    for (DataSet *materials : {&m.CDS_G_BUZAI, &m.CDS_G_BUZAI_TSUKI})
        materials->setLookup(u"BUZAI_NAME", u"BUZAI_ID", &lookup.copy(QStringLiteral("T_BUZAI")), u"BUZAI_ID", u"BUZAI_NAME");
    m.CDS_G_TEATE.setLookup(u"TEATE_NAME", u"TEATE_ID", &lookup.copy(QStringLiteral("T_TEATE")), u"TEATE_ID", u"TEATE_NAME");

    DataSet &g = m.CDS_GENBA;
    // A new site gets its key from STR_GET_GENBA_ID and starts in the 契約期間中 state.
    g.on(DataSetEvent::NewRecord, [&c](DataSet &ds) {
        ds.field(u"GENBA_ID").setValue(Value(drawKey(c, QStringLiteral("STR_GET_GENBA_ID"))));
        ds.field(u"END_FLG").setValue(Value(QStringLiteral("契約期間中")));
    });
    clockTimes(g);
    g.field(u"CUST_ID").onChange([&customers](const Field &f) {
        // A customer the lookup does not know leaves both as they are.
        for (const char16_t *col : {u"SHIMEBI", u"HASU_SYORI"}) {
            // Each column is taken separately, so a customer with a closing day but no rounding
            // copies only the closing day.
            const Value v = customers.lookup(u"CUST_ID", f.value(), QStringView(col));
            if (!v.isNull())
                f.sibling(QStringView(col)).setIfChanged(v);
        }
    });

    // Every child list draws its own key from its own procedure and takes GENBA_ID from the site's
    // current row.
    childKeys(m.CDS_G_S_KUBUN, g, c, QStringLiteral("G_S_KUBUN_ID"), QStringLiteral("STR_GET_G_S_KUBUN_ID"));
    childKeys(m.CDS_G_K_KUBUN, g, c, QStringLiteral("G_K_KUBUN_ID"), QStringLiteral("STR_GET_G_K_KUBUN_ID"));
    childKeys(m.CDS_G_BUZAI, g, c, QStringLiteral("G_BUZAI_ID"), QStringLiteral("STR_GET_G_BUZAI_ID"));
    childKeys(m.CDS_G_BUZAI_TSUKI, g, c, QStringLiteral("G_BUZAI_TSUKI_ID"), QStringLiteral("STR_GET_G_BUZAI_TSUKI_ID"));
    childKeys(m.CDS_G_TEATE, g, c, QStringLiteral("G_TEATE_ID"), QStringLiteral("STR_GET_G_TEATE_ID"));
    categoryChecks(m.CDS_G_S_KUBUN, RateSide::Billing);
    categoryChecks(m.CDS_G_K_KUBUN, RateSide::Pay);
    attachPayRateRules(m.CDS_G_K_KUBUN);
    attachLateNightTimes(m.CDS_G_K_KUBUN);
    amounts(m.CDS_G_BUZAI, g, c);
    amounts(m.CDS_G_BUZAI_TSUKI, g, c);

    DataSet &t = m.CDS_G_TEATE;
    // Only two words keep a value here: 該当する隊員 clears the fixed KINGAKU, 全員 keeps it, and any
    // other non-null text is cleared back to null.
    t.field(u"OUT_KUBUN").onChange([](const Field &f) {
        const QString kind = f.asText();
        if (kind == u"該当する隊員")
            f.sibling(u"KINGAKU").clear(); // each guard's own amount applies
        else if (kind != u"全員" && !f.isNull())
            f.clear();
    });
    t.onBeforePost([](DataSet &ds) {
        return ds.field(u"TEATE_ID").isNull() ? QStringLiteral("手当を入力してください。") : QString();
    });
}

void openSite(data::DM_db_m &m, const QString &siteKey)
{
    db::Connection &c = m.SQLC_DB;
    // All six queries bind the same single key, each with its own ordering.
    const data::Params key{{QStringLiteral("GENBA_ID"), Value(siteKey)}};
    const auto open = [&](DataSet &ds, const QString &table, const QString &order) {
        data::fillDataSet(c, ds, QStringLiteral("SELECT * FROM %1 WHERE GENBA_ID = :GENBA_ID ORDER BY %2").arg(table, order), key);
    };
    open(m.CDS_GENBA, QStringLiteral("T_GENBA"), QStringLiteral("GENBA_ID"));
    open(m.CDS_G_S_KUBUN, QStringLiteral("T_G_S_KUBUN"), QStringLiteral("G_S_KUBUN_CD"));
    open(m.CDS_G_K_KUBUN, QStringLiteral("T_G_K_KUBUN"), QStringLiteral("G_K_KUBUN_CD"));
    open(m.CDS_G_BUZAI, QStringLiteral("T_G_BUZAI"), QStringLiteral("BUZAI_ID"));
    open(m.CDS_G_BUZAI_TSUKI, QStringLiteral("T_G_BUZAI_TSUKI"), QStringLiteral("G_BUZAI_TSUKI_ID"));
    open(m.CDS_G_TEATE, QStringLiteral("T_G_TEATE"), QStringLiteral("TEATE_ID"));
    DataSet &g = m.CDS_GENBA;
    // Only an empty key with no loaded row appends a row, which fires the NewRecord handler for
    // the key and the state. A non-empty key that loads no row leaves the site dataset empty.
    if (g.isEmpty() && siteKey.isEmpty())
        g.append();
}

namespace {

// A regulated duty states why it is regulated and how many places it counts; a designated
// route names the prefecture whose commission designated it.
std::optional<Refusal> placementRefusal(DataSet &site)
{
    const QString kind = site.field(u"HAICHI_SYU").asText().trimmed();
    if (kind.isEmpty())
        return std::nullopt;
    // An empty HAICHI_SYU means no placement rule and skips the other checks; any other text must
    // be a known kind.
    if (placement::kindOf(kind) == placement::Kind::None)
        return Refusal{QStringLiteral("配置基準の種別を一覧から選択してください。"), QStringLiteral("HAICHI_SYU")};
    const QString reason = site.field(u"HAICHI_RIYU").asText().trimmed();
    if (reason.isEmpty())
        return Refusal{QStringLiteral("配置基準の理由を入力してください。"), QStringLiteral("HAICHI_RIYU")};
    // The prefecture is needed only when the reason is the designated-route word.
    if (reason == placement::DesignatedRoute && site.field(u"HAICHI_KEN").asText().trimmed().isEmpty())
        return Refusal{QStringLiteral("公安委員会指定路線の都道府県を入力してください。"), QStringLiteral("HAICHI_KEN")};
    const Value units = site.field(u"HAICHI_SU").value();
    // HAICHI_SU may stay null, but a value that is given must be at least 1.
    if (!units.isNull() && units.toInt() < 1)
        return Refusal{QStringLiteral("配置基準の単位数は1以上を入力してください。"), QStringLiteral("HAICHI_SU")};
    return std::nullopt;
}

} // namespace

std::optional<Refusal> siteCheck(db::Connection &c, DataSet &site, const QString &siteWord, const QString &openingCode)
{
    // The checks run in order and return the first failure together with the field to focus. The
    // code and name checks against other sites run last, through Error_Chk.
    if (site.field(u"GENBA_CD").asText().trimmed().isEmpty())
        return Refusal{QStringLiteral("コードNoを入力して下さい。"), QStringLiteral("GENBA_CD")};
    if (site.field(u"GENBA_NAME").asText().trimmed().isEmpty())
        return Refusal{siteWord + QStringLiteral("名を入力してください。"), QStringLiteral("GENBA_NAME")};
    if (site.field(u"G_KUBUN_ID").isNull())
        return Refusal{QStringLiteral("業務区分を選択してください。"), QStringLiteral("G_KUBUN_ID")};
    if (auto refused = placementRefusal(site))
        return refused;
    MasterDef def{.table = QStringLiteral("T_GENBA"), .codeField = QStringLiteral("GENBA_CD"),
                  .nameField = QStringLiteral("GENBA_NAME"), .nameLabel = siteWord + QStringLiteral("名")};
    return Error_Chk(c, def, site.field(u"GENBA_CD").asText().trimmed(), site.field(u"GENBA_NAME").asText().trimmed(),
                     openingCode);
}

int readCatalogue(DataSet &catalogue, DataSet &copies, RateSide side)
{
    const bool pay = side == RateSide::Pay;
    const QString code = pay ? QStringLiteral("K_KUBUN_CD") : QStringLiteral("S_KUBUN_CD");
    const QString name = pay ? QStringLiteral("K_KUBUN_NAME") : QStringLiteral("S_KUBUN_NAME");
    const QString copyCode = QStringLiteral("G_") + code;
    const QString copyName = QStringLiteral("G_") + name;
    int added = 0;
    // Walks the catalogue by moving its cursor, so the catalogue is left on its last row.
    for (int i = 0; i < catalogue.recordCount(); ++i) {
        catalogue.moveTo(i);
        if (catalogue.field(u"SELECT_FLG").asText() != u"●")
            continue;
        const Value c = catalogue.field(code).value();
        // The copies are searched by the catalogue code in their G_ column, so a code already
        // present skips the row.
        if (!copies.lookup(copyCode, c, copyCode).isNull())
            continue; // an existing copy is never overwritten
        copies.append();
        copies.field(copyCode).setValue(c);
        copies.field(copyName).setValue(catalogue.field(name).value());
        copyRateColumns(catalogue, copies, side);
        // Each copy is posted before the next catalogue row is read, which runs the before-post
        // checks on it.
        copies.post();
        ++added;
    }
    return added;
}

void copyCategoryRow(DataSet &copies, RateSide side)
{
    const bool pay = side == RateSide::Pay;
    const QString name = pay ? QStringLiteral("G_K_KUBUN_NAME") : QStringLiteral("G_S_KUBUN_NAME");
    // A clone reads the current row while the original appends a row; recNo counts from one, hence
    // the minus one.
    auto source = copies.clone();
    source->moveTo(copies.recNo() - 1);
    copies.append();
    copies.field(name).setValue(source->field(name).value());
    // The new row is left unposted so that a code can be typed in; its key and GENBA_ID come from
    // the NewRecord handler.
    copyRateColumns(*source, copies, side);
}

bool categoryInUse(db::Connection &c, RateSide side, const QString &copyKey)
{
    const QString sql = side == RateSide::Pay
                            ? QStringLiteral("SELECT COUNT(*) AS SU FROM T_JISSEKI WHERE G_K_KUBUN_ID = :ID")
                            : QStringLiteral("SELECT COUNT(*) AS SU FROM T_JISSEKI WHERE G_S_KUBUN_ID = :ID");
    // The copy counts as in use when any work record refers to its key.
    return db::scalar(c, sql, {{QStringLiteral("ID"), Value(copyKey)}}).toInt() > 0;
}

void moveMonthlyMaterial(DataSet &monthly, bool up)
{
    // A pending edit is posted first, so the values swapped are the ones shown.
    if (monthly.isEditing())
        monthly.post();
    const int here = monthly.recNo() - 1;
    const int there = up ? here - 1 : here + 1;
    // Example: on the first row (recNo 1), moving up gives there = -1, so nothing happens; an
    // empty list also does nothing.
    if (monthly.isEmpty() || there < 0 || there >= monthly.recordCount())
        return;
    const QStringList moved{QStringLiteral("BUZAI_ID"), QStringLiteral("SU"), QStringLiteral("TANI"), QStringLiteral("TANKA"),
                            QStringLiteral("G_TANKA")};
    const auto take = [&] {
        std::vector<Value> v;
        for (const QString &f : moved)
            v.push_back(monthly.field(f).value());
        return v;
    };
    // BUZAI_ID first: it reads the master's prices, which the kept values then replace.
    const auto put = [&](const std::vector<Value> &v) {
        monthly.edit();
        for (int i = 0; i < moved.size(); ++i)
            monthly.field(moved[i]).setValue(v[size_t(i)]);
        monthly.post();
    };
    // Controls are frozen while the cursor hops between the two rows, and the cursor ends on the
    // destination row, following the material that moved.
    data::ControlsFreeze freeze(monthly);
    const auto mine = take();
    monthly.moveTo(there);
    const auto theirs = take();
    put(mine);
    monthly.moveTo(here);
    put(theirs);
    monthly.moveTo(there);
}

} // namespace tamarack::masters
