/*
 * The customer editor dialog: one T_CUSTMOR row bound to a form with code, name, address, billing
 * and note sections. An invoice-settings sub-form, created on first use, edits the same row.
 * openData loads the row by key and, in insert mode, appends a new one set up from the company
 * lookup copy. commitRow validates, trims, fills the addressee, posts and commits in one pass.
 * numberCode fills in the next code. The postal search, mail, map and invoice actions each store
 * the form's controls into the row before they act.
 */
#include "masters/ui/Fcustmor_sub.h"

#include "masters/ui/AddressLinks.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "masters/CustomerOps.h"
#include "masters/PostalLookup.h"
#include "masters/ui/InvoiceTermsForm.h"
#include "ui/FieldBinder.h"
#include "ui/FormDialog.h"
#include "ui/Session.h"
#include "ui/WindowState.h"
#include "ui/ZipSearchDialog.h"

#include <QAction>
#include <QLineEdit>

namespace tamarack::masters {

using namespace Qt::StringLiterals;
using ui::EditKind;
using ui::EditorField;

namespace {

db::Connection &business()
{
    return ui::Session::current().dm.SQLC_DB;
}

// Plain text fields default to an open IME and width 0.
EditorField text(const QString &field, const QString &label, int width = 0, ui::ImeMode ime = ui::ImeMode::Open)
{
    return {.field = field, .label = label, .ime = ime, .width = width};
}

ui::EditorForm customerForm()
{
    return {.sections = {
                {.fields = {{.field = u"CUST_CD"_s, .label = u"コードNo"_s, .kind = EditKind::Code, .ime = ui::ImeMode::Closed,
                             .hint = u"この契約先のコード番号を入力します。　[F4]キーで自動採番します。"_s,
                             .objectName = u"DBE_CD"_s, .width = 90},
                            {.field = u"CUST_NAME"_s, .label = u"契約先名"_s, .ime = ui::ImeMode::Open,
                             .objectName = u"DBE_NAME"_s},
                            text(u"CUST_NAME_KANA"_s, u"ふりがな"_s),
                            {.field = u"KEISYO"_s, .label = u"敬称"_s, .kind = EditKind::FreeList, .ime = ui::ImeMode::Open,
                             .objectName = u"CB_KEISYO"_s, .items = {u"御中"_s, u"様"_s}, .width = 80}}},
                {.title = u" 住所 "_s,
                 .fields = {{.field = u"YUBIN"_s, .label = u"〒"_s, .kind = EditKind::Postal,
                             .hint = u"郵便番号を入力します。　[F4]キーで住所検索フォームを表示します。"_s, .width = 90},
                            text(u"ADDRESS1"_s, u"都道府県"_s, 120), text(u"ADDRESS2"_s, u"市区町村"_s),
                            text(u"ADDRESS3"_s, u"町域"_s), text(u"ADDRESS4"_s, u"番地"_s), text(u"ADDRESS5"_s, u"ビル名等"_s),
                            text(u"TEL"_s, u"TEL"_s, 140, ui::ImeMode::Closed),
                            text(u"FAX"_s, u"FAX"_s, 140, ui::ImeMode::Closed),
                            text(u"MAIL"_s, u"E-mail"_s, 0, ui::ImeMode::Closed)}},
                {.title = u" 請求 "_s,
                 .fields = {{.field = u"SHIMEBI"_s, .label = u"締め日"_s, .kind = EditKind::FixedList,
                             .objectName = u"CB_SHIMEBI"_s, .items = closingDays(), .width = 80},
                            {.field = u"HASU_SYORI"_s, .label = u"端数処理"_s, .kind = EditKind::FixedList,
                             .hint = u"請求金額の端数処理方法を選択します。"_s, .objectName = u"CB_HASU_SYORI"_s,
                             .items = {u"四捨五入"_s, u"切捨て"_s, u"切上げ"_s}, .width = 110}}},
                {.fields = {{.field = u"BIKOU"_s, .label = u"備考"_s, .kind = EditKind::Memo, .ime = ui::ImeMode::Open,
                             .objectName = u"DBM_BIKOU"_s}}},
            }};
}

void trimInto(const data::Field &f, const QString &trimmed)
{
    // Text that is empty after trimming is stored as null, not as an empty string. setIfChanged
    // leaves the field unmodified when the value is the same.
    f.setIfChanged(trimmed.isEmpty() ? Value() : Value(trimmed));
}

} // namespace

TF_custmor_sub::TF_custmor_sub(QWidget *parent)
    : ui::EditorDialog(u"F_custmor_sub"_s, u"契約先登録"_s, parent)
{
    ui::Session &s = ui::Session::current();
    QVector<data::FieldDef> defs = customerFields(s.dm.SQLC_DB, false);
    // Messages about a field name it by its label.
    const ui::EditorForm form = customerForm();
    // Labels are looked up in the invoice-terms sections too, so fields edited only in the invoice
    // sub-form are also named by their labels. If a field appears in several sections, the last
    // label found is kept.
    QVector<ui::EditorSection> all = form.sections + invoiceTermsSections(InvoiceTermsOf::Customer);
    for (data::FieldDef &d : defs)
        for (const ui::EditorSection &section : std::as_const(all))
            for (const EditorField &f : section.fields)
                if (f.field == d.name && !f.label.isEmpty())
                    d.title = f.label;
    m_row.setFieldDefs(defs);
    buildForm(m_row, form);
    // CUST_CD is named as the code field, the only field numberCode acts on.
    setCodeField(QStringLiteral("CUST_CD"));

    A_YUBIN = ui::makeAction(this, u"A_YUBIN"_s, u"〒検索"_s, {}, u"郵便番号から住所を検索します。"_s);
    A_MAIL = ui::makeAction(this, u"A_MAIL"_s, u"E-mail"_s, Qt::Key_F5, u"メールを作成します。"_s);
    A_MAP = ui::makeAction(this, u"A_MAP"_s, u"地図"_s, Qt::Key_F6, u"地図（googleマップ）を表示します。"_s);
    A_SEIKYU = ui::makeAction(this, u"A_SEIKYU"_s, u"請求書設定"_s, {}, u"この契約先の請求書の設定を行います。"_s);
    for (QAction *a : {A_YUBIN, A_MAIL, A_MAP, A_SEIKYU})
        addToolAction(a);
    connect(A_YUBIN, &QAction::triggered, this, [this] {
        ui::runAddressSearch(m_row, qobject_cast<QLineEdit *>(control(u"YUBIN"_s)), this);
    });
    connect(A_MAIL, &QAction::triggered, this, [this] {
        // storeAll first writes the controls into the row, so a mail address typed but not yet
        // stored is used; if the store fails, nothing opens.
        if (binder()->storeAll())
            openMail(m_row.field(u"MAIL").asText());
    });
    connect(A_MAP, &QAction::triggered, this, [this] {
        if (binder()->storeAll())
            openMap(m_row);
    });
    connect(A_SEIKYU, &QAction::triggered, this, &TF_custmor_sub::openSeikyu);

    // Postal code lookup on the row runs against the separate ZIP connection.
    attachPostalLookup(m_row, s.dm.SQLC_ZIP);
}

TF_custmor_sub::~TF_custmor_sub() = default;

ui::FormDialog &TF_custmor_sub::seikyuForm()
{
    // The sub-form is built on first use, parented to the editor and bound to the same m_row;
    // later calls reuse it.
    if (!m_seikyu)
        m_seikyu = new ui::FormDialog(u"F_custmor_sub_seikyu"_s, u"請求設定"_s, m_row,
                                      {.sections = invoiceTermsSections(InvoiceTermsOf::Customer)}, this);
    return *m_seikyu;
}

void TF_custmor_sub::openSeikyu()
{
    // The addressee starts from the name and honorific as typed so far.
    if (!binder()->storeAll())
        return;
    // The row is put into edit before fillAddressee writes into it.
    m_row.edit();
    fillAddressee(m_row);
    seikyuForm().run();
}

QString TF_custmor_sub::rowKey()
{
    // A closed or empty row gives an empty key.
    return m_row.isOpen() && !m_row.isEmpty() ? m_row.field(u"CUST_ID").asText() : QString();
}

void TF_custmor_sub::openData()
{
    db::Connection &c = business();
    // The row is first opened by key so its fields exist; in insert mode a new record is then
    // appended and set up from the company lookup copy.
    data::fillDataSet(c, m_row, u"SELECT * FROM T_CUSTMOR WHERE CUST_ID = :CUST_ID"_s, {{u"CUST_ID"_s, Value(key())}});
    if (!insertMode())
        return;
    m_row.append();
    CDS_CUSTMORNewRecord(c, m_row, ui::Session::current().lookup.CDS_T_KAISYA());
}

bool TF_custmor_sub::commitRow()
{
    ui::MessageService &msg = ui::messages();
    if (!readyToSave())
        return false;
    const QString code = m_row.field(u"CUST_CD").asText().trimmed();
    const QString name = m_row.field(u"CUST_NAME").asText().trimmed();
    // The trimmed code and name are checked against the database along with the code the editor
    // opened with. A refusal warns, focuses the field it names and leaves the row unposted.
    if (const auto refusal = customerRefusal(business(), code, name, openingCode())) {
        msg.warning(refusal->message);
        focusField(refusal->field);
        return false;
    }
    m_row.edit();
    trimInto(m_row.field(u"CUST_CD"), code);
    trimInto(m_row.field(u"CUST_NAME"), name);
    // The addressee is filled again after trimming, so it uses the trimmed code and name.
    fillAddressee(m_row);
    QString why;
    // A failed post is shown as a warning, while a failed database commit is shown as an error;
    // either way the dialog's save fails.
    if (!m_row.tryPost(&why)) {
        msg.warning(why);
        return false;
    }
    if (!data::commitDataSets(business(), {{&m_row, u"T_CUSTMOR"_s}}, &why)) {
        msg.error(why);
        return false;
    }
    return true;
}

void TF_custmor_sub::numberCode(const QString &field)
{
    if (field != u"CUST_CD")
        return;
    // The current row key is passed with the table and columns; when no code comes back, the field
    // is left as it was.
    const auto code = A_MAX_CODENO(business(), u"T_CUSTMOR"_s, u"CUST_ID"_s, u"CUST_CD"_s, rowKey(), ui::messages());
    if (!code)
        return;
    m_row.edit();
    m_row.field(u"CUST_CD").setValue(Value(*code));
    if (auto *edit = qobject_cast<QLineEdit *>(control(field))) {
        edit->setFocus();
        edit->deselect();
        // The cursor is put at the end with nothing selected, so further typing extends the
        // numbered code instead of replacing it.
        edit->setCursorPosition(int(edit->text().size()));
    }
}

} // namespace tamarack::masters
