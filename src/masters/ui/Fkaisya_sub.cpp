/*
 * Edits the single company row of T_KAISYA in one dialog, plus two secondary dialogs, for invoice
 * and pay-slip defaults, that are built on first use and bound to the same row. The constructor
 * takes the field list from the table's columns and adds an in-memory password field, then builds
 * the form and wires the actions and field-change handlers. openData loads the row and sets which
 * controls are enabled. commitRow validates, hashes any typed password, posts and commits. Two
 * further actions push the prescribed hours or the invoice remark out through masters helpers,
 * then refresh the session's lookup for the affected table.
 */
#include "masters/ui/Fkaisya_sub.h"

#include "core/StartupPassword.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/Provider.h"
#include "db/Statement.h"
#include "masters/CompanyOps.h"
#include "masters/PostalLookup.h"
#include "masters/ui/InvoiceTermsForm.h"
#include "ui/FieldBinder.h"
#include "ui/FormDialog.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace tamarack::masters {

using namespace Qt::StringLiterals;
using ui::EditKind;
using ui::EditorField;

namespace {

// Day choices for a closing or pay day: "1" to "31" and then 末日, with a blank first entry when
// withEmpty is set. For example, days(true) has 33 items and days(false) has 32.
QStringList days(bool withEmpty)
{
    QStringList d;
    if (withEmpty)
        d << QString();
    for (int i = 1; i <= 31; ++i)
        d << QString::number(i);
    return d << u"末日"_s;
}

// Weekday choices start with a blank entry so the field can be left unset; Sunday comes first.
const QStringList weekdays{u""_s, u"日"_s, u"月"_s, u"火"_s, u"水"_s, u"木"_s, u"金"_s, u"土"_s};

// A free-text field with the input method open; the default width of 0 is passed through
// unchanged.
EditorField text(const QString &field, const QString &label, int width = 0)
{
    return {.field = field, .label = label, .ime = ui::ImeMode::Open, .width = width};
}

// The drop-down's control is named CB_ plus the field name. sameLine is set for the second and
// third field of each closing/pay-day group.
EditorField list(const QString &field, const QString &label, const QStringList &items, int width, bool sameLine = false)
{
    return {.field = field, .label = label, .kind = EditKind::FixedList, .objectName = u"CB_"_s + field, .items = items,
            .width = width, .sameLine = sameLine};
}

// A number field for hours, 80 wide, with the 時間 suffix and a hint.
EditorField hours(const QString &field, const QString &label, const QString &hint)
{
    return {.field = field, .label = label, .kind = EditKind::Number, .hint = hint, .suffix = u"時間"_s, .width = 80};
}

// The pay-defaults section is placed in column 1. The password check stores "True"/"False", while
// the two rounding checks store "1" only when checked.
ui::EditorForm companyForm()
{
    return {.sections = {
                {.title = u" 自社情報 "_s,
                 .fields = {text(u"KAISYA_NAME"_s, u"会社名"_s), text(u"DAIHYO"_s, u"代表者"_s),
                            {.field = u"YUBIN"_s, .label = u"〒"_s, .kind = EditKind::Postal,
                             .hint = u"郵便番号を入力します。　[F4]キーで住所検索フォームを表示します。"_s, .width = 90},
                            text(u"ADDRESS1"_s, u"都道府県"_s, 120), text(u"ADDRESS2"_s, u"市区町村"_s),
                            text(u"ADDRESS3"_s, u"町域"_s), text(u"ADDRESS4"_s, u"番地"_s), text(u"ADDRESS5"_s, u"ビル名等"_s),
                            {.field = u"TEL"_s, .label = u"TEL"_s, .ime = ui::ImeMode::Closed, .width = 140},
                            {.field = u"FAX"_s, .label = u"FAX"_s, .ime = ui::ImeMode::Closed, .width = 140},
                            {.field = u"S_JIGYOSYA_NO"_s, .label = u"登録番号"_s, .ime = ui::ImeMode::Closed,
                             .hint = u"適格請求書発行事業者登録番号を入力します。"_s, .width = 140}}},
                {.title = u" 表示名称 "_s,
                 .fields = {{.field = u"GENBA_NAME"_s, .label = u"業務"_s, .ime = ui::ImeMode::Open,
                             .hint = u"業務の表示名を変更する場合入力します。全角５文字以内"_s, .width = 110},
                            {.field = u"NINKU_NAME"_s, .label = u"人工"_s, .ime = ui::ImeMode::Open,
                             .hint = u"人工の表示名を変更する場合入力します。全角５文字以内"_s, .width = 110}}},
                {.title = u" パスワード "_s,
                 .fields = {{.field = u"PASSWORD_FLG"_s, .label = u"起動パスワードを使用する(&L)"_s, .kind = EditKind::Check,
                             .objectName = u"CB_PASSWORD"_s, .checkedValue = u"True"_s, .uncheckedValue = u"False"_s},
                            {.field = u"NEW_PASS_WORD"_s, .label = u"パスワード"_s, .ime = ui::ImeMode::Closed,
                             .hint = u"システム起動時のパスワードを入力します。\n※使用者を登録する場合、このパスワードは使用しません。"_s,
                             .objectName = u"DBE_PASS_WORD"_s, .width = 140}}},
                {.title = u" 給与基本設定 "_s,
                 .fields = {{.field = u"KYUJITSUSU"_s, .label = u"年間総休日日数"_s, .kind = EditKind::Number,
                             .suffix = u"日"_s, .width = 80},
                            hours(u"SYOTEI_JIKAN_HI"_s, u"１日の所定労働時間数"_s,
                                  u"日別の手当を割増賃金の基礎に含める場合に使用します。"_s),
                            hours(u"SYOTEI_JIKAN_TSUKI"_s, u"１ヶ月の所定労働時間数"_s,
                                  u"月別の手当を割増賃金の基礎に含める場合に使用します。"_s),
                            list(u"K_SHIMEBI"_s, u"月払い　締め日"_s, days(false), 70),
                            list(u"SHIKYU_TSUKI"_s, u"支給日"_s, {u""_s, u"当月"_s, u"翌月"_s}, 70, true),
                            list(u"SHIKYUBI"_s, QString(), days(true), 70, true),
                            list(u"K_SHIMEBI_SYU"_s, u"週払い　締め日"_s, weekdays, 70),
                            list(u"SHIKYU_SYU"_s, u"支給日"_s, {u""_s, u"今週"_s, u"翌週"_s, u"翌々週"_s}, 70, true),
                            list(u"SHIKYUBI_SYU"_s, QString(), weekdays, 70, true),
                            list(u"K_HASU_TANKA"_s, u"１時間単価の端数処理"_s, {u"四捨五入"_s, u"切上げ"_s, u"端数処理しない"_s}, 130),
                            list(u"K_HASU_KIN_TOTAL"_s, u"賃金合計の端数処理"_s, {u"四捨五入"_s, u"切上げ"_s, u"切捨て"_s}, 130),
                            {.field = u"K_HASU_KIRIAGE_FLG"_s, .label = u"賃金の端数を日ごとに切上げる(&K)"_s,
                             .kind = EditKind::Check, .hint = u"賃金の計算で端数が生じた場合、都度切り上げます。"_s,
                             .objectName = u"CB_K_HASU_KIRIAGE"_s, .checkedValue = u"1"_s},
                            {.field = u"K_HASU_PRINT_FLG"_s, .label = u"1日の賃金の端数を印刷する(&H)"_s,
                             .kind = EditKind::Check, .objectName = u"CB_K_HASU_PRINT"_s, .checkedValue = u"1"_s}},
                 .column = 1},
            }};
}

// Used by the pay-slip dialog: the slip layout, flags for which workplace items print, and a free
// memo.
ui::EditorForm kyuyoDefaultsForm()
{
    return {.sections = {
                {.title = u" 給与明細の様式 "_s,
                 .fields = {list(u"KYUYO_FORMAT"_s, u"給与明細"_s,
                                 {u"A4横"_s, u"A4横・休憩有"_s, u"A4縦"_s, u"A4縦・休憩有"_s, u"A4縦・手当別"_s}, 140)}},
                {.title = u"勤務場所の印刷項目 "_s,
                 .fields = {{.field = u"KYUYO_P_OPTION1"_s, .kind = EditKind::Flags, .objectName = u"CB_KYUYO_P_OPTION"_s,
                             .captions = {u"契約先(&J)"_s, u"業務(&L)"_s, u"警備内容(&M)"_s}}}},
                {.title = u" 給与明細備考 "_s,
                 .fields = {{.field = u"KYUYO_BIKOU"_s, .label = u"給与明細備考"_s, .kind = EditKind::Memo,
                             .ime = ui::ImeMode::Open, .objectName = u"DBM_KYUYO_BIKOU"_s}}},
            }};
}

// Writes back only when trimming changes the text, so an untouched field is not modified. Text
// that trims to nothing becomes an empty Value rather than an empty string.
void trimText(const data::Field &f)
{
    const QString trimmed = f.asText().trimmed();
    if (trimmed != f.asText())
        f.setValue(trimmed.isEmpty() ? Value() : Value(trimmed));
}

} // namespace

TF_kaisya_sub::TF_kaisya_sub(QWidget *parent)
    : ui::EditorDialog(u"F_kaisya_sub"_s, u"会社情報"_s, parent)
{
    ui::Session &s = ui::Session::current();
    // The row gets whatever columns SELECT * returns from T_KAISYA. NEW_PASS_WORD is added on top
    // and is never a table column.
    QVector<data::FieldDef> defs = data::fieldDefsOf(db::Statement(s.dm.SQLC_DB, u"SELECT * FROM T_KAISYA"_s));
    // The password is typed here and stored only as its hash.
    defs.append(data::FieldDef::text(u"NEW_PASS_WORD"_s, 20).inMemory().setTitle(u"パスワード"_s));
    // Both prescribed-hour fields show two decimals with thousands separators; for example, 1234.5
    // is shown as 1,234.50.
    for (data::FieldDef &d : defs)
        if (d.name == u"SYOTEI_JIKAN_HI" || d.name == u"SYOTEI_JIKAN_TSUKI")
            d.displayFormat = u",0.00"_s;
    m_row.setFieldDefs(defs);
    buildForm(m_row, companyForm());
    // The control is looked up by field name; if it is not a QLineEdit, the text is left unmasked.
    if (auto *password = qobject_cast<QLineEdit *>(control(u"NEW_PASS_WORD"_s)))
        password->setEchoMode(QLineEdit::Password);

    // A_SEIKYU_BIKOU_UPDATE gets no place here; its button is added beside SEIKYU_BIKOU only when
    // the invoice dialog is first built.
    A_SEIKYU_FORM = ui::makeAction(this, u"A_SEIKYU_FORM"_s, u"請求書初期設定"_s);
    A_KYUYO_FORM = ui::makeAction(this, u"A_KYUYO_FORM"_s, u"給与明細初期設定"_s);
    A_SYOTEI_JIKAN_UPDATE = ui::makeAction(this, u"A_SYOTEI_JIKAN_UPDATE"_s, u"隊員に適用(&M)"_s);
    A_SEIKYU_BIKOU_UPDATE = ui::makeAction(this, u"A_SEIKYU_BIKOU_UPDATE"_s, u"登録済の契約先に適用(&U)"_s);
    addToolAction(A_SEIKYU_FORM);
    addToolAction(A_KYUYO_FORM);
    form()->addButtonBeside(u"SYOTEI_JIKAN_HI"_s, A_SYOTEI_JIKAN_UPDATE, u"適用(&M)"_s);
    // What is still being typed here reaches the row first: the dialog posts the row on closing.
    connect(A_SEIKYU_FORM, &QAction::triggered, this, [this] {
        // If storing a typed value fails, the secondary dialog is not shown.
        if (binder()->storeAll())
            seikyuForm().run();
    });
    connect(A_KYUYO_FORM, &QAction::triggered, this, [this] {
        if (binder()->storeAll())
            kyuyoForm().run();
    });
    connect(A_SYOTEI_JIKAN_UPDATE, &QAction::triggered, this, &TF_kaisya_sub::applyPrescribedHours);
    connect(A_SEIKYU_BIKOU_UPDATE, &QAction::triggered, this, &TF_kaisya_sub::applyInvoiceRemark);

    // The postal lookup uses the ZIP connection, while everything else in this file uses the main
    // database connection.
    attachPostalLookup(m_row, s.dm.SQLC_ZIP);
    attachTaxOutRule(m_row);
    // The rounding drop-downs are re-evaluated on each change of the round-up flag.
    m_row.field(u"K_HASU_KIRIAGE_FLG").onChange([this](const data::Field &) { showRoundingChoices(); });
    // The password box is enabled only while the flag reads "True".
    m_row.field(u"PASSWORD_FLG").onChange([this](const data::Field &f) {
        if (QWidget *password = control(u"NEW_PASS_WORD"_s))
            password->setEnabled(f.asText() == u"True");
    });
}

TF_kaisya_sub::~TF_kaisya_sub() = default;

// Built once, parented to this dialog and then reused. It edits m_row directly, so its values are
// saved by commitRow together with the main form.
ui::FormDialog &TF_kaisya_sub::seikyuForm()
{
    if (!m_seikyu) {
        m_seikyu = new ui::FormDialog(u"F_kaisya_sub_seikyu"_s, u"請求書初期設定"_s, m_row,
                                      {.sections = invoiceTermsSections(InvoiceTermsOf::Company)}, this);
        m_seikyu->form()->addButtonBeside(u"SEIKYU_BIKOU"_s, A_SEIKYU_BIKOU_UPDATE, u"適用(&M)"_s);
    }
    return *m_seikyu;
}

// Built on first use and reused, like the invoice dialog.
ui::FormDialog &TF_kaisya_sub::kyuyoForm()
{
    if (!m_kyuyo)
        m_kyuyo = new ui::FormDialog(u"F_kaisya_sub_kyuyo"_s, u"給与明細初期設定"_s, m_row, kyuyoDefaultsForm(), this);
    return *m_kyuyo;
}

void TF_kaisya_sub::openData()
{
    // Merging the change log right after loading makes the loaded values count as the saved state.
    // The enabled states are then set from the loaded row.
    data::fillDataSet(ui::Session::current().dm.SQLC_DB, m_row, u"SELECT * FROM T_KAISYA"_s);
    m_row.mergeChangeLog();
    showRoundingChoices();
    if (QWidget *password = control(u"NEW_PASS_WORD"_s))
        password->setEnabled(m_row.field(u"PASSWORD_FLG").asText() == u"True");
}

void TF_kaisya_sub::showRoundingChoices()
{
    // Rounding up every wage replaces both choices; they keep their values for later.
    const bool own = m_row.isOpen() && !m_row.isEmpty() && m_row.field(u"K_HASU_KIRIAGE_FLG").asText() == u"1";
    for (const char16_t *f : {u"K_HASU_TANKA", u"K_HASU_KIN_TOTAL"})
        if (QWidget *c = control(QString::fromUtf16(f)))
            c->setEnabled(!own);
}

bool TF_kaisya_sub::commitRow()
{
    ui::Session &s = ui::Session::current();
    // Both display names are required, and a name of spaces only counts as missing; focus moves to
    // the offending field.
    if (m_row.field(u"GENBA_NAME").asText().trimmed().isEmpty()) {
        s.messages().warning(u"業務の名称を入力して下さい。"_s);
        focusField(u"GENBA_NAME"_s);
        return false;
    }
    if (m_row.field(u"NINKU_NAME").asText().trimmed().isEmpty()) {
        s.messages().warning(u"人工の名称を入力して下さい。"_s);
        focusField(u"NINKU_NAME"_s);
        return false;
    }
    // A registration number stored before the check stays readable; a changed one must be valid.
    const QString number = masters::normalizedRegistrationNumber(m_row.field(u"S_JIGYOSYA_NO").asText());
    const QString stored = db::scalar(s.dm.SQLC_DB, u"SELECT FIRST 1 S_JIGYOSYA_NO FROM T_KAISYA"_s).toText();
    if (number != stored) {
        if (const auto problem = masters::registrationNumberProblem(number)) {
            s.messages().warning(*problem);
            focusField(u"S_JIGYOSYA_NO"_s);
            return false;
        }
    }
    // The normalized form replaces the typed one only when they differ, and an empty result is
    // stored as null.
    if (number != m_row.field(u"S_JIGYOSYA_NO").asText()) {
        m_row.edit();
        m_row.field(u"S_JIGYOSYA_NO").setValue(number.isEmpty() ? Value() : Value(number));
    }
    // If readyToSave refuses, nothing has been trimmed, hashed or committed yet.
    if (!readyToSave())
        return false;
    m_row.edit();
    trimText(m_row.field(u"KYUYO_BIKOU"));
    trimText(m_row.field(u"SEIKYU_BIKOU"));
    // A typed password replaces PASS_WORD with its hash and is then cleared. When nothing is
    // typed, the stored hash stays as it was.
    const data::Field typed = m_row.field(u"NEW_PASS_WORD");
    if (!typed.asText().isEmpty()) {
        m_row.field(u"PASS_WORD").setValue(Value(core::hashStartupPassword(typed.asText())));
        typed.clear();
    }
    m_row.post();
    QString error;
    // On failure the change log is not merged, so the row's edits remain pending.
    if (!data::commitDataSets(s.dm.SQLC_DB, {{&m_row, u"T_KAISYA"_s}}, &error)) {
        s.messages().error(error);
        return false;
    }
    // Merged only after a successful commit; the T_KAISYA lookup is then reloaded for other
    // screens.
    m_row.mergeChangeLog();
    s.lookup.refresh(u"T_KAISYA"_s);
    return true;
}

// Asks first, then stores pending edits and passes both hour values to the masters helper. The
// wait cursor lasts only for that call, and T_SYAIN is refreshed only on success.
void TF_kaisya_sub::applyPrescribedHours()
{
    ui::Session &s = ui::Session::current();
    if (!s.messages().confirm(u"１ヶ月の所定労働時間数と１日の所定労働時間数をすべての隊員に適用します。\r\nよろしいですか？"_s))
        return;
    // binder() is checked for null before use; an edit that fails to store stops the update.
    if (binder() && !binder()->storeAll())
        return;
    bool ok = false;
    {
        ui::WaitCursor wait;
        ok = masters::applyPrescribedHours(s.dm.SQLC_DB, m_row.field(u"SYOTEI_JIKAN_HI").value(),
                                           m_row.field(u"SYOTEI_JIKAN_TSUKI").value());
    }
    if (!ok) {
        s.messages().error(u"登録エラーが発生しました。"_s);
        return;
    }
    s.lookup.refresh(u"T_SYAIN"_s);
}

// The remark is typed in the invoice dialog, so that dialog's binder is stored and a row still
// being edited is posted before SEIKYU_BIKOU is read.
void TF_kaisya_sub::applyInvoiceRemark()
{
    ui::Session &s = ui::Session::current();
    if (!s.messages().confirm(u"入力した請求書備考をすべての契約先に適用します。よろしいですか？\r\n\r\n※作成済みの請求書の備考欄には適用されません。"_s))
        return;
    // When m_seikyu was never built, there is nothing to store and the loaded remark is used.
    if (m_seikyu && !m_seikyu->form()->binder()->storeAll())
        return;
    if (m_row.isEditing())
        m_row.post();
    bool ok = false;
    {
        ui::WaitCursor wait;
        ok = masters::applyInvoiceRemark(s.dm.SQLC_DB, m_row.field(u"SEIKYU_BIKOU").asText());
    }
    if (!ok) {
        s.messages().error(u"登録エラーが発生しました。"_s);
        return;
    }
    // T_CUSTMOR is reloaded only after the helper reports success.
    s.lookup.refresh(u"T_CUSTMOR"_s);
}

} // namespace tamarack::masters
