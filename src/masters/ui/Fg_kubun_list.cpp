/*
 * Lists the category copies of one site for picking, in a pay variant over T_G_K_KUBUN and a
 * billing variant over T_G_S_KUBUN. pickerDef derives the window, the columns and the key field
 * from the side, and the constructor reads the table's field layout before any row is loaded.
 * loadList then refills the list with that site's rows each time the filter changes. The insert,
 * load and delete actions are hidden and their overrides do nothing, so the list can only be read
 * and picked from.
 */
#include "masters/ui/Fg_kubun_list.h"

#include "data/DMdb_m.h"
#include "data/Provider.h"
#include "db/Statement.h"
#include "masters/ui/RateCategoryForm.h"
#include "ui/Session.h"

#include <QAction>

namespace tamarack::masters {

using namespace Qt::StringLiterals;

namespace {

// The side picks the prefix. Pay gives G_K_KUBUN_CD, G_K_KUBUN_NAME and G_K_KUBUN_ID, and billing
// gives the G_S_KUBUN_ forms. The key field and the result field are both the _ID column, so a
// pick returns the copy's key and not its code.
ui::PickerDef pickerDef(RateSide side)
{
    const bool pay = side == RateSide::Pay;
    const QString prefix = pay ? u"G_K_KUBUN"_s : u"G_S_KUBUN"_s;
    QVector<ui::GridColumn> columns{{.field = prefix + u"_CD"_s, .title = u"コードNo"_s, .width = 60},
                                    {.field = prefix + u"_NAME"_s, .title = pay ? u"給与区分名"_s : u"請求区分名"_s, .width = 150}};
    // Each column is taken by value, so retitling KYUKEI_JIKAN as 休憩 changes only this list and
    // not the one rateListColumns returns.
    for (ui::GridColumn c : rateListColumns(side)) {
        if (pay && (c.field == u"KYUKEI_JIKAN_D" || c.field == u"KYUKEI_JIKAN_N"))
            continue; // the break total stands for both
        if (!pay && (c.field == u"ZANGYO_TANKA"))
            continue;
        if (c.field == u"KYUKEI_JIKAN")
            c.title = u"休憩"_s;
        columns.append(c);
    }
    // Only the billing list stretches BIKOU to fill the width. The pay list has more rate columns,
    // so it is designed 900 wide against 640.
    return {.windowName = pay ? u"F_g_k_kubun_list"_s : u"F_g_s_kubun_list"_s,
            .caption = pay ? u"給与区分リスト"_s : u"請求区分リスト"_s,
            .noun = pay ? u"給与区分"_s : u"請求区分"_s,
            .keyField = prefix + u"_ID"_s,
            .resultField = prefix + u"_ID"_s,
            .columns = columns,
            .fitField = pay ? QString() : u"BIKOU"_s,
            .designedSize = pay ? QSize(900, 420) : QSize(640, 420)};
}

} // namespace

SiteCategoryPicker::SiteCategoryPicker(RateSide side, const QString &siteKey, QWidget *parent)
    : ui::PickerDialog(pickerDef(side), parent), m_side(side), m_siteKey(siteKey),
      m_list(side == RateSide::Pay ? u"CDS_G_K_KUBUN_LIST"_s : u"CDS_G_S_KUBUN_LIST"_s)
{
    for (QAction *a : {A_INSERT, A_LOAD, A_DELETE})
        a->setVisible(false);
    const QString table = side == RateSide::Pay ? u"T_G_K_KUBUN"_s : u"T_G_S_KUBUN"_s;
    // The field definitions come from a SELECT * over the whole table, so the list has every
    // column of the table with its rate formats before the first fill.
    QVector<data::FieldDef> defs = data::fieldDefsOf(db::Statement(ui::Session::current().dm.SQLC_DB, u"SELECT * FROM "_s + table));
    applyRateFormats(defs);
    m_list.setFieldDefs(defs);
    showRateList(m_list, side);
    setListDataSet(&m_list);
}

// The filter is matched as a prefix of the code, so typing "A1" gives LIKE 'A1%'. The filter
// column argument is ignored. Rows are always limited to m_siteKey and ordered by code.
void SiteCategoryPicker::loadList(const QString &filter, int)
{
    const bool pay = m_side == RateSide::Pay;
    const QString table = pay ? u"T_G_K_KUBUN"_s : u"T_G_S_KUBUN"_s;
    const QString code = pay ? u"G_K_KUBUN_CD"_s : u"G_S_KUBUN_CD"_s;
    data::Params params{{u"GENBA_ID"_s, Value(m_siteKey)}};
    QString sql = u"SELECT * FROM %1 WHERE GENBA_ID = :GENBA_ID "_s.arg(table);
    if (!filter.isEmpty()) {
        sql += u"AND %1 LIKE :FILTER "_s.arg(code);
        params.emplace_back(u"FILTER"_s, Value(filter + u'%'));
    }
    // The list is closed before each fill, so every reload starts from an empty result.
    m_list.close();
    data::fillDataSet(ui::Session::current().dm.SQLC_DB, m_list, sql + u"ORDER BY "_s + code, params);
    updateCountAndActions();
}

} // namespace tamarack::masters
