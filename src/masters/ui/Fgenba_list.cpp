/*
 * Picks a site for another form from a KanaMasterList of sites, showing each site's name, customer
 * and duty category. The duty category and contract state combos sit on their own line and reload
 * the list on any change. listSql adds the customer set by setCustomer, the typed filter and the
 * filter column, and the kana tab. Adding and editing open the site editor, with the customer
 * given to it.
 */
#include "masters/ui/Fgenba_list.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "masters/SiteOps.h"
#include "masters/ui/KanaTabs.h"
#include "masters/ui/MasterSession.h"
#include "masters/ui/SiteEditorLauncher.h"
#include "masters/ui/SiteWords.h"
#include "ui/DataGrid.h"
#include "ui/Session.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace tamarack::masters {

using namespace Qt::StringLiterals;

namespace {

KanaListDef genbaListDef(const QString &word)
{
    return {
        .picker = {.windowName = u"F_genba_list"_s,
                   .noun = word,
                   .columns = {{.field = u"GENBA_NAME"_s, .title = word + u"名"_s, .width = 180},
                               {.field = u"CUST_NAME"_s, .title = u"契約先"_s, .width = 150},
                               {.field = u"G_KUBUN_NAME"_s, .title = word + u"区分"_s, .width = 150}},
                   .fitField = u"GENBA_NAME"_s,
                   .filterColumns = {word, u"ふりがな"_s, u"契約先"_s},
                   .designedSize = {640, 480}},
        .names = siteNames(),
        .rightsAction = u"A_M_GENBA"_s,
        .editorName = u"F_genba_sub"_s,
        .columnsSql = [](data::Params &params) {
            // The column SQL is built with no customer, state, duty or filter. std::nullopt means
            // no duty condition at all.
            return sitePickerSql({}, {}, std::nullopt, {}, SiteFilter::Code, 0, listOrder(), params);
        },
    };
}

} // namespace

TF_genba_list::TF_genba_list(QWidget *parent)
    : KanaMasterList(genbaListDef(siteWord()), parent)
{
    db::Connection &c = ui::Session::current().dm.SQLC_DB;
    grid()->setToolTip(u"行ダブルクリックで書き込みます。"_s);

    CB_G_KUBUN_NAME = new QComboBox(this);
    CB_G_KUBUN_NAME->setObjectName(u"CB_G_KUBUN_NAME"_s);
    // Item 0 is kAllStates, so listSql adds a duty condition only when the index is above 0.
    CB_G_KUBUN_NAME->addItems(QStringList{kAllStates} + dutyCategoryNames(c));
    CB_KADO = new QComboBox(this);
    CB_KADO->setObjectName(u"CB_KADO"_s);
    CB_KADO->addItems(contractStates());
    auto *lists = new QWidget(this);
    auto *line = new QHBoxLayout(lists);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(CB_G_KUBUN_NAME);
    line->addWidget(CB_KADO);
    // The two lists take the line below the filter, leaving the tabs their width.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(1, lists);
    line->addStretch();
    for (QComboBox *list : {CB_G_KUBUN_NAME, CB_KADO})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { reload(); });
}

QString TF_genba_list::listSql(const QString &filter, int filterColumn, data::Params &params)
{
    std::optional<QString> duty;
    if (CB_G_KUBUN_NAME->currentIndex() > 0)
        duty = ui::Session::current().lookup.CDS_T_G_KUBUN()
                   .lookup(u"G_KUBUN_NAME", Value(CB_G_KUBUN_NAME->currentText()), u"G_KUBUN_ID")
                   .toText();
    // The duty key comes from looking up the chosen name in the duty categories. filterColumn is
    // cast straight to SiteFilter, so the order of the filter columns must match that enum.
    return sitePickerSql(m_customer, CB_KADO->currentText(), duty, filter, SiteFilter(filterColumn),
                         TC_KANA->currentIndex(), listOrder(), params);
}

// A new site starts with the customer set by setCustomer, if any. An edited site passes the
// CUST_ID of the list's current row.
Value TF_genba_list::runEditor(const QString &key, const QString &)
{
    if (key.isEmpty())
        return openSiteEditor(this, Value(), m_customer.isEmpty() ? Value() : Value(m_customer));
    return openSiteEditor(this, Value(key), list().field(u"CUST_ID").value());
}

} // namespace tamarack::masters
