#include "masters/ui/Fgenba_list.h"

#include "data/DMdb_delete.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "db/Statement.h"
#include "masters/SiteOps.h"
#include "masters/ui/KanaTabs.h"
#include "masters/ui/MasterSession.h"
#include "masters/ui/SiteEditorLauncher.h"
#include "masters/ui/SiteWords.h"
#include "ui/DataGrid.h"
#include "ui/EditorDialog.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"

#include <QComboBox>
#include <QHBoxLayout>

namespace tamarack::masters {

using namespace Qt::StringLiterals;

namespace {

ui::PickerDef genbaListDef(const QString &word)
{
    return {
        .windowName = u"F_genba_list"_s,
        .caption = word + u"リスト"_s,
        .noun = word,
        .keyField = u"GENBA_ID"_s,
        .resultField = u"GENBA_ID"_s,
        .columns = {{.field = u"GENBA_CD"_s, .title = u"コードNo"_s, .width = 70},
                    {.field = u"GENBA_NAME"_s, .title = word + u"名"_s, .width = 180},
                    {.field = u"CUST_NAME"_s, .title = u"契約先"_s, .width = 150},
                    {.field = u"G_KUBUN_NAME"_s, .title = word + u"区分"_s, .width = 150}},
        .fitField = u"GENBA_NAME"_s,
        .filterColumns = {u"コードNo"_s, word, u"ふりがな"_s, u"契約先"_s},
        .designedSize = {640, 480},
    };
}

} // namespace

TF_genba_list::TF_genba_list(QWidget *parent)
    : ui::PickerDialog(genbaListDef(siteWord()), parent)
{
    db::Connection &c = ui::Session::current().dm.SQLC_DB;
    m_list.setReadOnly(true);
    data::Params none;
    QVector<data::FieldDef> fields = data::fieldDefsOf(
        db::Statement(c, sitePickerSql({}, {}, std::nullopt, {}, SiteFilter::Code, 0, listOrder(), none)));
    fields.append(data::FieldDef::integer(u"SORT_COLUMN"_s).inMemory());
    m_list.setFieldDefs(fields);
    setListDataSet(&m_list);
    grid()->setToolTip(u"行ダブルクリックで書き込みます。"_s);

    CB_G_KUBUN_NAME = new QComboBox(this);
    CB_G_KUBUN_NAME->setObjectName(u"CB_G_KUBUN_NAME"_s);
    CB_G_KUBUN_NAME->addItems(QStringList{kAllStates} + dutyCategoryNames(c));
    CB_KADO = new QComboBox(this);
    CB_KADO->setObjectName(u"CB_KADO"_s);
    CB_KADO->addItems(contractStates());
    auto *lists = new QWidget(this);
    auto *line = new QHBoxLayout(lists);
    line->setContentsMargins(0, 0, 0, 0);
    line->addWidget(CB_G_KUBUN_NAME);
    line->addWidget(CB_KADO);
    TC_KANA = new KanaTabs(this);
    TC_KANA->placeAbove(grid());
    // The two lists take the line below the filter, leaving the tabs their width.
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertWidget(1, lists);
    line->addStretch();
    for (QComboBox *list : {CB_G_KUBUN_NAME, CB_KADO})
        connect(list, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    connect(TC_KANA, &KanaTabs::indexChosen, this, [this] { reload(); });
}

void TF_genba_list::loadList(const QString &filter, int filterColumn)
{
    ui::Session &s = ui::Session::current();
    std::optional<QString> duty;
    if (CB_G_KUBUN_NAME->currentIndex() > 0)
        duty = s.lookup.CDS_T_G_KUBUN().lookup(u"G_KUBUN_NAME", Value(CB_G_KUBUN_NAME->currentText()), u"G_KUBUN_ID").toText();
    ui::WaitCursor wait;
    data::ControlsFreeze freeze(m_list);
    m_list.close();
    m_list.setSortFields({});
    data::Params params;
    const QString sql = sitePickerSql(m_customer, CB_KADO->currentText(), duty, filter, SiteFilter(filterColumn),
                                      TC_KANA->currentIndex(), listOrder(), params);
    data::fillDataSet(s.dm.SQLC_DB, m_list, sql, params);
}

bool TF_genba_list::refusedForRights()
{
    ui::Session &s = ui::Session::current();
    if (s.actionEnabled(u"A_M_GENBA"_s))
        return false;
    s.messages().warning(u"実行する権限がありません。"_s);
    return true;
}

void TF_genba_list::afterSave(const Value &key)
{
    if (key.isNull())
        return;
    ui::Session::current().lookup.refresh(u"T_GENBA"_s);
    reload();
    m_list.locate(u"GENBA_ID", key);
}

void TF_genba_list::insertRow()
{
    if (refusedForRights())
        return;
    afterSave(openSiteEditor(this, Value(), m_customer.isEmpty() ? Value() : Value(m_customer)));
    grid()->setFocus();
}

void TF_genba_list::editRow()
{
    if (refusedForRights())
        return;
    if (ui::EditorDialog::isOpen(u"F_genba_sub"_s)) {
        ui::messages().warning(u"すでに登録画面が開かれています。"_s);
        return;
    }
    afterSave(openSiteEditor(this, m_list.field(u"GENBA_ID").value(), m_list.field(u"CUST_ID").value()));
}

void TF_genba_list::deleteRow()
{
    if (refusedForRights())
        return;
    const QString question = m_list.field(u"GENBA_CD").asText() + u' ' + m_list.field(u"GENBA_NAME").asText()
                             + u" を削除してよろしいですか？"_s;
    if (!ui::messages().confirm(question))
        return;
    ui::Session &s = ui::Session::current();
    bool ok = false;
    {
        ui::WaitCursor wait;
        ok = data::DM_db_delete(s.dm, s.messages()).GENBA_DELETE(m_list.field(u"GENBA_ID").asText());
    }
    if (!ok) {
        s.messages().error(u"削除エラーが発生しました。"_s);
    } else {
        s.lookup.refresh(u"T_GENBA"_s);
        reload();
    }
    updateCountAndActions();
}

} // namespace tamarack::masters
