/*
 * Holds one read-only dataset per simple master and refills it on demand from the business
 * connection. LIST_OPEN builds the statement with listSql, sets the field definitions on first use
 * and refills the dataset while its controls are frozen. keyOfTypedCode reuses that refill to
 * resolve a code typed elsewhere, so it replaces whatever rows the list was showing.
 */
#include "masters/DMdb_list.h"

#include "data/ListRefill.h"
#include "data/Provider.h"
#include "masters/MasterOps.h"

namespace tamarack::masters {

DM_db_list::DM_db_list(db::Connection &business, QObject *parent)
    : QObject(parent), m_business(business)
{
    // Lists are pushed in simpleMasters() order and read back by size_t(master), so that order
    // must match the enum's values.
    for (SimpleMaster m : simpleMasters()) {
        auto ds = std::make_unique<data::DataSet>(masterDef(m).listName);
        ds->setReadOnly(true);
        m_lists.push_back(std::move(ds));
    }
}

DM_db_list::~DM_db_list() = default;

data::DataSet &DM_db_list::list(SimpleMaster master)
{
    return *m_lists[size_t(master)];
}

QString DM_db_list::listSql(const MasterDef &def, const QString &filter, FilterColumn column, const QString &sortOrder,
                            const QString &kind, data::Params &params)
{
    // Table and column names come from MasterDef and are formatted into the text; only user values
    // travel as parameters.
    QString sql = QStringLiteral("SELECT  * FROM  %1 WHERE  %2 IS NOT NULL ").arg(def.table, def.keyField);
    if (def.master == SimpleMaster::Teate && !kind.isEmpty()) {
        // The combined kind becomes an OR of the two literal day kinds; any other kind is bound as
        // a parameter. Kinds apply only to the allowance master.
        if (kind == u"日別・業務別") {
            sql += QStringLiteral("AND  (KIKAN_KUBUN = '日別' OR KIKAN_KUBUN = '業務別') ");
        } else {
            sql += QStringLiteral("AND  KIKAN_KUBUN = :KIND ");
            params.emplace_back(QStringLiteral("KIND"), Value(kind));
        }
    }
    if (!filter.isEmpty()) {
        // A master without a code matches its name text anywhere: "abc" becomes "%abc%".
        if (!def.hasCode()) {
            sql += QStringLiteral("AND  %1 LIKE :FILTER ").arg(def.nameField);
            params.emplace_back(QStringLiteral("FILTER"), Value(u'%' + filter + u'%'));
        } else {
            const QString field = column == FilterColumn::Code ? def.codeField : def.nameField;
            sql += QStringLiteral("AND  %1 LIKE :FILTER ").arg(field);
            params.emplace_back(QStringLiteral("FILTER"), Value(filter + u'%'));
        }
    }
    // A master without a code always sorts by key, whatever order was chosen.
    const bool byKey = sortOrder == u"登録順" || !def.hasCode();
    return sql + QStringLiteral("ORDER BY %1").arg(byKey ? def.keyField : def.codeField);
}

void DM_db_list::LIST_OPEN(SimpleMaster master, const QString &filter, FilterColumn column, const QString &sortOrder,
                           const QString &kind)
{
    const MasterDef &def = masterDef(master);
    data::DataSet &ds = list(master);
    data::ControlsFreeze freeze(ds);
    // Definitions are set only while the dataset has none, so the first open fixes them for the
    // life of this object.
    if (ds.fieldCount() == 0)
        ds.setFieldDefs(tableFields(m_business, def, true));
    data::Params params;
    const QString sql = listSql(def, filter, column, sortOrder, kind, params);
    data::refillDataSet(m_business, ds, sql, params);
}

std::optional<QString> DM_db_list::keyOfTypedCode(SimpleMaster master, const QString &code, const QString &sortOrder,
                                                  const QString &kind)
{
    const MasterDef &def = masterDef(master);
    // The code serves as a prefix filter, and then only the first row is compared exactly; "12"
    // loads every code starting with "12", and a list whose first row is "123" gives nullopt.
    LIST_OPEN(master, code, FilterColumn::Code, sortOrder, kind);
    data::DataSet &ds = list(master);
    ds.first();
    if (!ds.isEmpty() && ds.field(def.codeField).asText() == code)
        return ds.field(def.keyField).asText();
    return std::nullopt;
}

} // namespace tamarack::masters
