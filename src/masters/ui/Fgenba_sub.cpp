/*
 * Edits one site in CDS_GENBA of the session's data module, together with its billing and pay
 * category copies, its daily and monthly materials and its allowances. The constructor attaches
 * text conversions to fields: the duty category by name, the customer by code, the address from
 * the postal code, and codes for materials and allowances. It then builds the form, the five grids
 * and the actions. Each grid action goes to the last focused grid through activePart and
 * partDataSet. openData loads the site, and commitRow checks the site, posts it and runs the
 * insert or update trigger before finishSave.
 */
#include "masters/ui/Fgenba_sub.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/DMtrigger.h"
#include "data/Provider.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "masters/MasterOps.h"
#include "masters/PlacementRules.h"
#include "masters/PostalLookup.h"
#include "masters/SiteRules.h"
#include "masters/ui/AddressLinks.h"
#include "masters/ui/CodeEntry.h"
#include "masters/ui/CodedMaster.h"
#include "masters/ui/LineAppend.h"
#include "masters/ui/Fcust_list.h"
#include "masters/ui/Fg_kubun_sub.h"
#include "masters/ui/Fkubun_read.h"
#include "masters/ui/MasterSession.h"
#include "masters/ui/RateCategoryForm.h"
#include "masters/ui/SimpleMasterPicker.h"
#include "masters/ui/SiteWords.h"
#include "ui/DataGrid.h"
#include "ui/FieldBinder.h"
#include "ui/Guarded.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace tamarack::masters {

using namespace Qt::StringLiterals;
using ui::EditKind;
using ui::EditorField;

namespace {

data::DM_db_m &dm()
{
    return ui::Session::current().dm;
}

// A plain text field with the IME open, an optional hint and a width.
EditorField text(const QString &field, const QString &label, const QString &hint = {}, int width = 0)
{
    return {.field = field, .label = label, .ime = ui::ImeMode::Open, .hint = hint, .width = width};
}

// The form has three field sections. The two category grids stand in column 1 and list code, name
// and the rate list columns. The material and allowance grids stand in column 2 and are the only
// grids marked editable.
ui::EditorForm siteForm(const QString &word)
{
    const QString dateHint = u"契約期間を入力します。　[F4]キーでカレンダーを表示します。"_s;
    ui::EditorSection site{
        .fields = {
            {.field = u"GENBA_CD"_s, .label = u"コードNo"_s, .kind = EditKind::Code,
             .hint = u"この業務のコード番号を入力します。　[F4]キーで自動採番します。"_s, .objectName = u"DBE_CD"_s, .width = 80},
            {.field = u"GENBA_NAME"_s, .label = word + u"名"_s, .ime = ui::ImeMode::Open, .hint = word + u"名を入力します。"_s,
             .objectName = u"DBE_NAME"_s},
            text(u"GENBA_NAME_KANA"_s, u"ふりがな"_s, word + u"名のふりがなを入力します。"_s),
            {.field = u"CUST_ID"_s, .label = u"契約先"_s, .kind = EditKind::Code,
             .hint = u"契約先のコード番号を入力します。　[F4]キーでリストを表示します。"_s, .objectName = u"DBE_CUST"_s,
             .width = 80},
            {.field = u"CUST_NAME"_s, .objectName = u"DBE_CUST_NAME"_s, .readOnly = true, .sameLine = true},
            {.field = u"SHIMEBI"_s, .label = u"締め日"_s, .width = 60, .readOnly = true},
            {.field = u"HASU_SYORI"_s, .label = u"端数処理"_s, .kind = EditKind::FixedList,
             .hint = u"請求金額の端数処理方法を選択します。"_s, .objectName = u"CB_HASU_SYORI"_s,
             .items = {u"四捨五入"_s, u"切捨て"_s, u"切上げ"_s}, .width = 100},
            {.field = u"G_KUBUN_ID"_s, .label = u"業務区分"_s, .kind = EditKind::FixedList, .objectName = u"CB_G_KUBUN"_s,
             .width = 160},
            {.field = u"START_DATE"_s, .label = u"契約期間"_s, .kind = EditKind::Date, .hint = dateHint, .width = 120,
             .calendarTitle = u"開始日"_s},
            {.field = u"END_DATE"_s, .label = u"～"_s, .kind = EditKind::Date, .hint = dateHint, .width = 120, .sameLine = true,
             .calendarTitle = u"終了日"_s},
            {.field = u"END_FLG"_s, .label = u"契約区分"_s, .kind = EditKind::FixedList, .objectName = u"CB_END_FLG"_s,
             .items = {u"契約期間中"_s, u"契約終了"_s}, .width = 110},
            {.field = u"START_TIME"_s, .label = u"勤務時間"_s, .kind = EditKind::Time, .width = 70},
            {.field = u"END_TIME"_s, .label = u"～"_s, .kind = EditKind::Time, .width = 70, .sameLine = true},
            {.field = u"KADO_JIKAN"_s, .kind = EditKind::Number, .suffix = u"h"_s, .width = 50, .readOnly = true,
             .sameLine = true},
            {.field = u"HITSUYO_SU"_s, .label = u"予定人数"_s, .kind = EditKind::Number,
             .hint = u"1回あたりの予定人数を入力します。"_s, .suffix = u"人/回"_s, .width = 60},
            text(u"GENBA_WORK"_s, u"警備内容"_s, u"警備内容や警備場所を入力します。"_s),
            {.field = u"TOKUTEI_FLG"_s, .label = u"要有資格者(&Y)"_s, .kind = EditKind::Check,
             .hint = u"特定の種別の警備業務（法第18条）か選択します。"_s, .objectName = u"CB_TOKUTEI_FLG"_s,
             .checkedValue = u"要資格"_s},
        }};
    ui::EditorSection place{
        .fields = {{.field = u"YUBIN"_s, .label = u"勤務地　〒"_s, .kind = EditKind::Postal,
                    .hint = u"郵便番号を入力します。　[F4]キーで住所検索フォームを表示します。"_s, .width = 90},
                   text(u"ADDRESS1"_s, u"都道府県"_s, {}, 120), text(u"ADDRESS2"_s, u"市区町村"_s),
                   text(u"ADDRESS3"_s, u"町域"_s), text(u"ADDRESS4"_s, u"番地"_s), text(u"ADDRESS5"_s, u"ビル名等"_s),
                   {.field = u"BIKOU"_s, .label = u"備考"_s, .kind = EditKind::Memo, .ime = ui::ImeMode::Open,
                    .objectName = u"DBM_BIKOU"_s}}};
    const QString kinds = u"交通誘導・空港保安は場所、雑踏は区域、施設（核）は施設、運搬は車両の数を入力します。"_s;
    QStringList reasons;
    // The reasons of every placement kind go into one list. Putting an empty item first, further
    // down, lets a blank reason be chosen.
    for (const placement::KindInfo &k : placement::kinds())
        reasons += placement::reasonWords(k.kind);
    ui::EditorSection rule{
        .title = u"【配置基準】"_s,
        .fields = {{.field = u"HAICHI_SYU"_s, .label = u"検定合格者"_s, .kind = EditKind::FixedList,
                    .hint = u"検定合格警備員の配置が必要な警備業務の種別を選択します。不要なときは空欄にします。"_s,
                    .items = placement::siteKindWords(), .width = 130},
                   {.field = u"HAICHI_SU"_s, .label = u"単位数"_s, .kind = EditKind::Number, .hint = kinds, .width = 50,
                    .sameLine = true},
                   {.field = u"HAICHI_RIYU"_s, .label = u"理由"_s, .kind = EditKind::FreeList, .ime = ui::ImeMode::Open,
                    .hint = u"配置が必要な理由（高速自動車国道、公安委員会指定路線など）を選択または入力します。"_s,
                    .items = QStringList{QString()} + reasons, .width = 220},
                   {.field = u"HAICHI_KEN"_s, .label = u"都道府県"_s, .ime = ui::ImeMode::Open,
                    .hint = u"公安委員会指定路線のときは、その都道府県を入力します。"_s, .width = 90, .sameLine = true}}};
    QVector<ui::GridColumn> billing{{.field = u"G_S_KUBUN_CD"_s, .title = u"コードNo"_s, .width = 50},
                                    {.field = u"G_S_KUBUN_NAME"_s, .title = u"請求区分名"_s, .width = 130}};
    QVector<ui::GridColumn> pay{{.field = u"G_K_KUBUN_CD"_s, .title = u"コードNo"_s, .width = 50},
                                {.field = u"G_K_KUBUN_NAME"_s, .title = u"給与区分名"_s, .width = 130}};
    const QVector<ui::GridColumn> materials{{.field = u"BUZAI_ID"_s, .title = u"コードNo"_s, .width = 60, .ime = ui::ImeMode::Closed},
                                            {.field = u"BUZAI_NAME"_s, .title = u"資機材名"_s, .width = 130},
                                            {.field = u"SU"_s, .title = u"数量"_s, .width = 50, .ime = ui::ImeMode::Closed},
                                            {.field = u"TANI"_s, .title = u"単位"_s, .width = 45},
                                            {.field = u"TANKA"_s, .title = u"単価"_s, .width = 70, .ime = ui::ImeMode::Closed},
                                            {.field = u"G_TANKA"_s, .title = u"原価単価"_s, .width = 70,
                                             .ime = ui::ImeMode::Closed}};
    data::DM_db_m &m = dm();
    return {.sections = {site, place, rule},
            .grids = {{.name = u"DBG_G_S_KUBUN"_s, .title = u"【請求区分】"_s, .dataSet = &m.CDS_G_S_KUBUN,
                       .columns = billing + rateListColumns(RateSide::Billing), .column = 1},
                      {.name = u"DBG_G_K_KUBUN"_s, .title = u"【給与区分】"_s, .dataSet = &m.CDS_G_K_KUBUN,
                       .columns = pay + rateListColumns(RateSide::Pay), .column = 1},
                      {.name = u"DBG_G_BUZAI"_s, .title = u"【資機材・日次】"_s, .dataSet = &m.CDS_G_BUZAI,
                       .columns = materials, .column = 2, .editable = true},
                      {.name = u"DBG_G_BUZAI_TSUKI"_s, .title = u"【資機材・月次】"_s, .dataSet = &m.CDS_G_BUZAI_TSUKI,
                       .columns = materials, .column = 2, .editable = true},
                      {.name = u"DBG_G_TEATE"_s, .title = u"【手当】"_s, .dataSet = &m.CDS_G_TEATE,
                       .columns = {{.field = u"TEATE_ID"_s, .title = u"コードNo"_s, .width = 60, .ime = ui::ImeMode::Closed},
                                   {.field = u"TEATE_NAME"_s, .title = u"手当名"_s, .width = 130},
                                   {.field = u"OUT_KUBUN"_s, .title = u"計上区分"_s, .width = 100},
                                   {.field = u"KINGAKU"_s, .title = u"金額"_s, .width = 70, .ime = ui::ImeMode::Closed}},
                       .column = 2, .editable = true}}};
}

// A cell with a list: the unit of a day material offers every unit the materials master
// uses and takes free text too; 計上区分 takes only its two words.
class ListDelegate : public QStyledItemDelegate {
public:
    // items fills the combo. freeText makes it editable, so text outside the list can be entered.
    ListDelegate(QStringList items, bool freeText, QObject *parent)
        : QStyledItemDelegate(parent), m_items(std::move(items)), m_freeText(freeText) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *combo = new QComboBox(parent);
        combo->setEditable(m_freeText);
        combo->addItems(m_items);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        const QString text = index.data(Qt::EditRole).toString();
        // With free text, any stored text is shown as it is. With a fixed list, text not in the
        // list gives index -1 and no item is selected.
        if (m_freeText)
            combo->setEditText(text);
        else
            combo->setCurrentIndex(combo->findText(text));
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        // The combo's current text is written back. A fixed list with nothing selected writes an
        // empty string.
        model->setData(index, static_cast<QComboBox *>(editor)->currentText());
    }

private:
    QStringList m_items;
    bool m_freeText;
};

// The duty category is chosen by its name; the row keeps the key.
void dutyCategoryByName(data::DataSet &site, data::DataSet &categories)
{
    // The field shows the category name found by the key, and typing a name stores that name's
    // key. An empty name stores null.
    site.field(u"G_KUBUN_ID").setGetText([&categories](const data::Field &f, bool) {
        return f.isNull() ? QString() : categories.lookup(u"G_KUBUN_ID", f.value(), u"G_KUBUN_NAME").toText();
    });
    site.field(u"G_KUBUN_ID").setSetText([&categories](const data::Field &, const QString &name) {
        return data::SetTextResult::accept(name.isEmpty() ? Value() : categories.lookup(u"G_KUBUN_NAME", Value(name), u"G_KUBUN_ID"));
    });
}

// A customer typed by its code: the customer with that code, else the picker.
void customerByCode(data::DataSet &site, data::DataSet &customers, QWidget *window)
{
    // The field shows the customer's code, while the row keeps CUST_ID.
    site.field(u"CUST_ID").setGetText([&customers](const data::Field &f, bool) {
        return f.isNull() ? QString() : customers.lookup(u"CUST_ID", f.value(), u"CUST_CD").toText();
    });
    site.field(u"CUST_ID").setSetText([&customers, window](const data::Field &, const QString &text) {
        // Typed text is trimmed and uppercased, so " ab1 " looks up "AB1". A code not found opens
        // the customer picker with it.
        const QString code = text.trimmed().toUpper();
        if (code.isEmpty())
            return data::SetTextResult::accept(Value());
        const Value key = customers.lookup(u"CUST_CD", Value(code), u"CUST_ID");
        if (!key.isNull())
            return data::SetTextResult::accept(key);
        if (const auto chosen = pickCustomerKey(window, code))
            return data::SetTextResult::accept(Value(*chosen));
        // A picker closed without a choice stores null, so the customer is cleared.
        return data::SetTextResult::accept(Value());
    });
}

} // namespace

// The field conversions are attached to the data sets before buildForm binds the controls to them.
TF_genba_sub::TF_genba_sub(QWidget *parent)
    : ui::EditorDialog(u"F_genba_sub"_s, siteWord() + u"登録"_s, parent)
{
    ui::Session &s = ui::Session::current();
    data::DM_db_m &m = s.dm;
    prepareSiteDataSets(m, s.lookup);
    dutyCategoryByName(m.CDS_GENBA, s.lookup.CDS_T_G_KUBUN());
    customerByCode(m.CDS_GENBA, s.lookup.CDS_T_CUSTMOR(), this);
    attachPostalLookup(m.CDS_GENBA, m.SQLC_ZIP);
    for (data::DataSet *materials : {&m.CDS_G_BUZAI, &m.CDS_G_BUZAI_TSUKI})
        attachCodeEntry(materials->field(u"BUZAI_ID"), SimpleMaster::Buzai);
    // Allowance codes are entered only among the 日別 kind, the same kind that pickLine gives the
    // allowance picker.
    attachCodeEntry(m.CDS_G_TEATE.field(u"TEATE_ID"), SimpleMaster::Teate, u"日別"_s);
    buildForm(m.CDS_GENBA, siteForm(siteWord()));
    setCodeField(u"GENBA_CD"_s);
    setDependentDataSets({&m.CDS_G_S_KUBUN, &m.CDS_G_K_KUBUN, &m.CDS_G_BUZAI, &m.CDS_G_BUZAI_TSUKI, &m.CDS_G_TEATE});

    // The blank first item stands for no duty category. The names that follow are the ones the
    // G_KUBUN_ID text conversion shows and accepts.
    if (auto *duty = qobject_cast<QComboBox *>(control(u"G_KUBUN_ID"_s))) {
        data::DataSet &categories = s.lookup.CDS_T_G_KUBUN();
        duty->addItem(QString());
        for (int i = 0; i < categories.recordCount(); ++i)
            duty->addItem(categories.rowAt(i).field(u"G_KUBUN_NAME").asText());
    }
    // Wide enough on a 1366 x 768 screen for the grids to show their main columns.
    for (const char16_t *g : {u"DBG_G_BUZAI", u"DBG_G_BUZAI_TSUKI", u"DBG_G_TEATE"})
        grid(QString::fromUtf16(g))->setMinimumWidth(400);
    // The category grids keep their code and name columns frozen and show their rate columns
    // formatted. Activating a row opens the category editor for that grid's side.
    for (const char16_t *g : {u"DBG_G_S_KUBUN", u"DBG_G_K_KUBUN"}) {
        ui::DataGrid *categories = grid(QString::fromUtf16(g));
        categories->setMinimumWidth(440);
        categories->setFrozenColumns(2);
        const bool pay = QStringView(g) == u"DBG_G_K_KUBUN";
        showRateList(pay ? m.CDS_G_K_KUBUN : m.CDS_G_S_KUBUN, pay ? RateSide::Pay : RateSide::Billing);
        connect(categories, &ui::DataGrid::rowActivated, this, [this, pay] {
            ui::guarded([this, pay] { editCategory(pay ? RateSide::Pay : RateSide::Billing); });
        });
    }

    A_READ = ui::makeAction(this, u"A_READ"_s, u"読込"_s, Qt::Key_F5, u"マスタから読込みます。"_s);
    A_INSERT = ui::makeAction(this, u"A_INSERT"_s, u"追加"_s, Qt::Key_F1, u"新規作成します。"_s);
    A_EDIT = ui::makeAction(this, u"A_EDIT"_s, u"編集"_s, Qt::Key_F2, u"選択している区分を編集します。"_s);
    A_INS_COPY = ui::makeAction(this, u"A_INS_COPY"_s, u"コピー"_s, Qt::Key_F6, u"選択している区分をコピーして新規作成します。"_s);
    A_DELETE = ui::makeAction(this, u"A_DELETE"_s, u"削除"_s, Qt::Key_F3, u"削除します。"_s);
    A_BUZAI_TSUKI_UP = ui::makeAction(this, u"A_BUZAI_TSUKI_UP"_s, u"上へ"_s, {}, u"選択している行を上へ移動します。"_s);
    A_BUZAI_TSUKI_DOWN = ui::makeAction(this, u"A_BUZAI_TSUKI_DOWN"_s, u"下へ"_s, {}, u"選択している行を下へ移動します。"_s);
    // Any part other than Pay counts as billing. The read, edit and copy actions are set only on
    // the two category grids, so this applies to the billing grid.
    const auto side = [this] { return activePart() == Part::Pay ? RateSide::Pay : RateSide::Billing; };
    connect(A_READ, &QAction::triggered, this, [this, side] { ui::guarded([&] { readCategories(side()); }); });
    connect(A_INSERT, &QAction::triggered, this, [this] { ui::guarded([this] { insertRow(); }); });
    connect(A_EDIT, &QAction::triggered, this, [this, side] { ui::guarded([&] { editCategory(side()); }); });
    connect(A_INS_COPY, &QAction::triggered, this, [this, side] { ui::guarded([&] { copyCategory(side()); }); });
    connect(A_DELETE, &QAction::triggered, this, [this] { ui::guarded([this] { deleteRow(); }); });
    connect(A_BUZAI_TSUKI_UP, &QAction::triggered, this,
            [this] { ui::guarded([this] { moveMonthlyMaterial(dm().CDS_G_BUZAI_TSUKI, true); }); });
    connect(A_BUZAI_TSUKI_DOWN, &QAction::triggered, this,
            [this] { ui::guarded([this] { moveMonthlyMaterial(dm().CDS_G_BUZAI_TSUKI, false); }); });
    QAction *A_MAP = ui::makeAction(this, u"A_MAP"_s, u"地図"_s, {}, u"地図（googleマップ）を表示します。"_s);
    // Beside the address, and a remark of two lines: the window fits a 768-pixel screen.
    form()->addButtonBeside(u"YUBIN"_s, A_MAP, u"地図"_s);
    // storeAll runs first, so an address just typed is in the fields when the map opens. If
    // storing fails, no map opens.
    control(u"BIKOU"_s)->setFixedHeight(fontMetrics().height() * 2 + 12);
    connect(A_MAP, &QAction::triggered, this, [this] {
        if (binder()->storeAll())
            openMap(dm().CDS_GENBA);
    });
    // Each grid gets its own action set. Only the category grids offer edit, copy and read, and
    // only the monthly grid offers up and down.
    const QList<QAction *> categories{A_INSERT, A_EDIT, A_DELETE, A_INS_COPY, A_READ};
    form()->setGridActions(u"DBG_G_S_KUBUN"_s, categories);
    form()->setGridActions(u"DBG_G_K_KUBUN"_s, categories);
    form()->setGridActions(u"DBG_G_BUZAI"_s, {A_INSERT, A_DELETE});
    form()->setGridActions(u"DBG_G_BUZAI_TSUKI"_s, {A_INSERT, A_DELETE, A_BUZAI_TSUKI_UP, A_BUZAI_TSUKI_DOWN});
    form()->setGridActions(u"DBG_G_TEATE"_s, {A_INSERT, A_DELETE});
    // Cells whose text starts with '-' are drawn in red in the material and allowance grids.
    for (const char16_t *g : {u"DBG_G_BUZAI", u"DBG_G_BUZAI_TSUKI", u"DBG_G_TEATE"})
        grid(QString::fromUtf16(g))->setTextColor([](const QString &, const QString &text) {
            return text.startsWith(u'-') ? QColor(Qt::red) : QColor(); // negative numbers in red
        });
}

// Grids give way to a 768-pixel screen: they scroll rather than push the window past it.
QSize TF_genba_sub::sizeHint() const
{
    // The width is at least 1260 and the height at most 700. A designed 1100 x 820 becomes 1260 x
    // 700.
    const QSize designed = ui::EditorDialog::sizeHint();
    return {std::max(designed.width(), 1260), std::min(designed.height(), 700)};
}

TF_genba_sub::~TF_genba_sub()
{
    // Every data set from allDataSets is closed when the dialog is destroyed.
    for (data::DataSet *ds : allDataSets())
        ds->close();
}

data::DataSet &TF_genba_sub::CDS_GENBA()
{
    return dm().CDS_GENBA;
}

// The key is empty while the site is closed or has no row. A_MAX_CODENO is given this key when it
// numbers a code.
QString TF_genba_sub::siteKey()
{
    data::DataSet &g = dm().CDS_GENBA;
    return g.isOpen() && !g.isEmpty() ? g.field(u"GENBA_ID").asText() : QString();
}

// The part of the site the grid actions apply to: the grid last focused.
TF_genba_sub::Part TF_genba_sub::activePart() const
{
    // None is returned when no grid has been focused or the name is another grid's, and every
    // caller then does nothing.
    const QString g = form()->activeGrid();
    if (g == u"DBG_G_S_KUBUN")
        return Part::Billing;
    if (g == u"DBG_G_K_KUBUN")
        return Part::Pay;
    if (g == u"DBG_G_BUZAI")
        return Part::Daily;
    if (g == u"DBG_G_BUZAI_TSUKI")
        return Part::Monthly;
    if (g == u"DBG_G_TEATE")
        return Part::Allowance;
    return Part::None;
}

// Null comes back only for Part::None. insertRow and deleteRow check for it.
data::DataSet *TF_genba_sub::partDataSet(Part part) const
{
    data::DM_db_m &m = dm();
    switch (part) {
    case Part::Billing: return &m.CDS_G_S_KUBUN;
    case Part::Pay: return &m.CDS_G_K_KUBUN;
    case Part::Daily: return &m.CDS_G_BUZAI;
    case Part::Monthly: return &m.CDS_G_BUZAI_TSUKI;
    case Part::Allowance: return &m.CDS_G_TEATE;
    case Part::None: break;
    }
    return nullptr;
}

void TF_genba_sub::openData()
{
    // Delegates are placed by finding the column bound to the field. 計上区分 takes one of two fixed
    // words, and the daily unit column offers the units already used and takes free text.
    ui::DataGrid *day = grid(u"DBG_G_BUZAI"_s);
    ui::DataGrid *allowances = grid(u"DBG_G_TEATE"_s);
    for (int c = 0; c < allowances->model()->columnCount(); ++c)
        if (allowances->fieldOfColumn(c) == u"OUT_KUBUN")
            allowances->setItemDelegateForColumn(c, new ListDelegate({u"該当する隊員"_s, u"全員"_s}, false, allowances));
    for (int c = 0; c < day->model()->columnCount(); ++c)
        if (day->fieldOfColumn(c) == u"TANI")
            day->setItemDelegateForColumn(c, new ListDelegate(usedUnits(dm().SQLC_DB), true, day));
    // A new site opens with an empty key.
    openSite(dm(), insertMode() ? QString() : key());
    // The initial customer is set after openSite has opened the row.
    if (insertMode() && !m_initialCustomer.isEmpty())
        dm().CDS_GENBA.field(u"CUST_ID").setValue(Value(m_initialCustomer));
    // The check box follows the stored text. Only "要資格", the box's checked value, checks it.
    if (auto *tokutei = qobject_cast<QAbstractButton *>(control(u"TOKUTEI_FLG"_s)))
        tokutei->setChecked(dm().CDS_GENBA.field(u"TOKUTEI_FLG").asText() == u"要資格");
}

void TF_genba_sub::readCategories(RateSide side)
{
    data::DataSet &copies = side == RateSide::Pay ? dm().CDS_G_K_KUBUN : dm().CDS_G_S_KUBUN;
    // A pending edit is posted before the catalogue dialog opens. Cancelling the dialog reads
    // nothing.
    if (copies.isEditing())
        copies.post();
    CatalogueReadDialog dialog(side, this);
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    readCatalogue(dialog.list(), copies, side);
}

void TF_genba_sub::editCategory(RateSide side)
{
    data::DataSet &copies = side == RateSide::Pay ? dm().CDS_G_K_KUBUN : dm().CDS_G_S_KUBUN;
    // Nothing opens when there are no copies and no new row is pending.
    if (copies.isEmpty() && copies.state() != data::DataSetState::Insert)
        return;
    std::unique_ptr<SiteCategoryEditor> editor;
    if (side == RateSide::Pay)
        editor = std::make_unique<TF_g_k_kubun_sub>(copies, this);
    else
        editor = std::make_unique<TF_g_s_kubun_sub>(copies, this);
    // The editor is a unique_ptr, so it is destroyed when this method returns.
    editor->run();
}

void TF_genba_sub::copyCategory(RateSide side)
{
    data::DataSet &copies = side == RateSide::Pay ? dm().CDS_G_K_KUBUN : dm().CDS_G_S_KUBUN;
    // A pending edit is posted first, so the copy is taken from a saved row. An empty set has
    // nothing to copy.
    if (copies.isEditing())
        copies.post();
    if (copies.isEmpty())
        return;
    copyCategoryRow(copies, side);
    editCategory(side);
}

void TF_genba_sub::insertRow()
{
    const Part part = activePart();
    data::DataSet *ds = partDataSet(part);
    if (!ds)
        return;
    // A category line is appended and opened in its editor at once. If it is left empty, the
    // editor's done cancels it.
    if (part == Part::Billing || part == Part::Pay) {
        if (ds->isEditing())
            ds->post();
        ds->append();
        editCategory(part == Part::Pay ? RateSide::Pay : RateSide::Billing);
        return;
    }
    // Material and allowance lines are appended with their key field and the picker as the way to
    // fill the code.
    appendPickedLine(*ds, part == Part::Allowance ? u"TEATE_ID" : u"BUZAI_ID", [&] { pickLine(part); });
}

// The material or allowance picker for the current line's code column.
void TF_genba_sub::pickLine(Part part)
{
    ui::DataGrid *g = grid(part == Part::Allowance ? u"DBG_G_TEATE"_s : part == Part::Daily ? u"DBG_G_BUZAI"_s : u"DBG_G_BUZAI_TSUKI"_s);
    data::DataSet *ds = partDataSet(part);
    g->setFocus();
    // The grid moves to column 0 of the data set's current line. recNo is one-based, so it is
    // reduced by 1 for the model row.
    g->setCurrentIndex(g->model()->index(ds->recNo() - 1, 0));
    const SimpleMaster master = part == Part::Allowance ? SimpleMaster::Teate : SimpleMaster::Buzai;
    const QString keyField = part == Part::Allowance ? u"TEATE_ID"_s : u"BUZAI_ID"_s;
    auto picker = createSimplePicker(master, this);
    if (part == Part::Allowance)
        picker->setKind(u"日別"_s);
    // The whole list, on the line's code.
    picker->setInitialCode(part == Part::Allowance ? u"TEATE_CD"_s : u"BUZAI_CD"_s, ds->field(keyField).text().toUpper());
    picker->run();
    // A pick with an empty value changes nothing.
    if (picker->selected() && !picker->selectedValue().isEmpty()) {
        ds->edit();
        ds->field(keyField).setValue(Value(picker->selectedValue()));
        // Column 2 skips past the name to 数量 in a material grid or 計上区分 in the allowance grid.
        g->setCurrentIndex(g->model()->index(ds->recNo() - 1, 2)); // on to the next column
    }
}

void TF_genba_sub::deleteRow()
{
    const Part part = activePart();
    data::DataSet *ds = partDataSet(part);
    // Nothing is deleted when the set is empty and no new row is pending.
    if (!ds || (ds->isEmpty() && ds->state() != data::DataSetState::Insert))
        return;
    ui::MessageService &msg = ui::messages();
    if (part == Part::Billing || part == Part::Pay) {
        const RateSide side = part == Part::Pay ? RateSide::Pay : RateSide::Billing;
        const QString key = ds->field(side == RateSide::Pay ? u"G_K_KUBUN_ID" : u"G_S_KUBUN_ID").asText();
        // A category copy that work-record entry uses is never deleted. The check goes by the
        // current row's key.
        if (categoryInUse(dm().SQLC_DB, side, key)) {
            msg.warning(u"実績入力で使用されているので削除できません。"_s);
            return;
        }
        if (msg.confirm(side == RateSide::Pay ? u"選択している給与区分を削除してよろしいですか？"_s
                                               : u"選択している請求区分を削除してよろしいですか？"_s))
            ds->remove();
        return;
    }
    if (msg.confirm(part == Part::Allowance ? u"選択している手当を削除してよろしいですか？"_s
                                             : u"選択している資機材を削除してよろしいですか？"_s))
        ds->remove();
}

void TF_genba_sub::numberCode(const QString &field)
{
    data::DataSet &g = dm().CDS_GENBA;
    // [F4] on the customer code opens the picker with the text typed so far. Closing the picker
    // without a choice leaves the customer as it was.
    if (field == u"CUST_ID") {
        if (const auto chosen = pickCustomerKey(this, g.field(u"CUST_ID").text())) {
            g.edit();
            g.field(u"CUST_ID").setValue(Value(*chosen));
        }
        return;
    }
    MasterDef def{.table = u"T_GENBA"_s, .keyField = u"GENBA_ID"_s, .codeField = u"GENBA_CD"_s};
    // The next site code comes from T_GENBA and is given this site's key. If no code is returned,
    // the field is left unchanged.
    const auto code = A_MAX_CODENO(dm().SQLC_DB, def, siteKey(), ui::messages());
    if (!code)
        return;
    g.edit();
    g.field(u"GENBA_CD").setValue(Value(*code));
}

void TF_genba_sub::listKey(QWidget *focused)
{
    const Part part = activePart();
    // In a material or allowance grid, [F4] picks only in the code column, column 0. An empty set
    // gets a line first, and the other columns do nothing.
    if (part == Part::Daily || part == Part::Monthly || part == Part::Allowance) {
        ui::DataGrid *g = grid(part == Part::Allowance ? u"DBG_G_TEATE"_s : part == Part::Daily ? u"DBG_G_BUZAI"_s : u"DBG_G_BUZAI_TSUKI"_s);
        if (g->currentIndex().column() == 0) {
            data::DataSet *ds = partDataSet(part);
            if (ds->isEmpty())
                ds->append();
            pickLine(part);
        }
        return;
    }
    ui::EditorDialog::listKey(focused);
}

bool TF_genba_sub::commitRow()
{
    ui::Session &s = ui::Session::current();
    data::DM_db_m &m = s.dm;
    data::DataSet &g = m.CDS_GENBA;
    // readyToSave must pass before the site is checked.
    if (!readyToSave())
        return false;
    std::optional<Refusal> refusal;
    try {
        // A database failure during the check shows an error and saves nothing. A refusal shows
        // its message and puts the focus on the field it names.
        refusal = siteCheck(m.SQLC_DB, g, siteWord(), openingCode());
    } catch (const db::DbError &e) {
        s.messages().error(db::failureMessage(e, {}));
        return false;
    }
    if (refusal) {
        s.messages().warning(refusal->message);
        focusField(refusal->field);
        return false;
    }
    postTrimmed(g, siteNames());
    data::DM_trigger trigger(m);
    // A new site runs GENBA_COMMIT. An edited site runs GENBA_TRIGER with its customer, site and
    // duty category keys. finishSave is given the outcome of either trigger.
    const bool ok = insertMode() ? trigger.GENBA_COMMIT()
                                 : trigger.GENBA_TRIGER(g.field(u"CUST_ID").asText(), g.field(u"GENBA_ID").asText(),
                                                        g.field(u"G_KUBUN_ID").asText());
    return finishSave(ok, allDataSets(), siteNames());
}

} // namespace tamarack::masters
