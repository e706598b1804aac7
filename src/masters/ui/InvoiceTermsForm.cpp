/*
 * Builds the invoice-terms editor form as a list of EditorSection values, for the company or for
 * one customer. The company version adds the tax rate and whether to print it on invoices. The
 * customer version instead adds the addressee and the person in charge to its remarks section, and
 * retitles that section "初期値". The two five-line detail column lists come from one helper, so
 * their fields and widget names follow a single pattern.
 */
#include "masters/ui/InvoiceTermsForm.h"

namespace tamarack::masters {

using namespace Qt::StringLiterals;
using ui::EditKind;
using ui::EditorField;

namespace {

// The choices for each detail-column line; the empty first entry lets a line stay blank.
const QStringList detailColumnChoices{u""_s, u"業務名"_s, u"警備内容"_s, u"中止"_s, u"請求区分名"_s, u"備考"_s};

// Builds five fixed-list fields, each labelled by its number. For example, prefix "S_HINMEI" gives
// fields S_HINMEI1 … S_HINMEI5 with widgets CB_S_HINMEI1 … CB_S_HINMEI5, all with the same choices
// and width.
QVector<EditorField> fiveLines(const QString &prefix)
{
    QVector<EditorField> lines;
    for (int i = 1; i <= 5; ++i)
        lines.append({.field = prefix + QString::number(i), .label = QString::number(i), .kind = EditKind::FixedList,
                      .objectName = u"CB_"_s + prefix + QString::number(i), .items = detailColumnChoices, .width = 120});
    return lines;
}

} // namespace

QVector<ui::EditorSection> invoiceTermsSections(InvoiceTermsOf owner)
{
    const bool company = owner == InvoiceTermsOf::Company;
    QVector<EditorField> tax{
        {.field = u"TAX_KUBUN"_s, .label = u"単価区分"_s, .kind = EditKind::FixedList, .objectName = u"CB_TAX_KUBUN"_s,
         .items = {u"税抜き"_s, u"税込み"_s}, .width = 110},
        {.field = u"TAX_OUT"_s, .label = u"合計区分"_s, .kind = EditKind::FixedList, .objectName = u"CB_TAX_OUT"_s,
         .items = {u"税抜き合計"_s, u"税込み合計"_s}, .width = 110},
    };
    // Only the company form has the tax rate and the check that prints it; the check stores "あり"
    // when ticked.
    if (company)
        tax << EditorField{.field = u"TAX_RITSU"_s, .label = u"消費税率"_s, .kind = EditKind::Number,
                           .objectName = u"DBE_TAX_RITSU"_s, .suffix = u"%"_s, .width = 60}
            << EditorField{.field = u"S_TAX_RITSU"_s, .label = u"請求書に消費税率を印刷する(&T)"_s, .kind = EditKind::Check,
                           .objectName = u"CB_S_TAX_RITSU"_s, .checkedValue = u"あり"_s};
    QVector<EditorField> remarks{{.field = u"SEIKYU_BIKOU"_s, .label = u"請求書備考"_s, .kind = EditKind::Memo,
                                  .ime = ui::ImeMode::Open, .objectName = u"DBM_SEIKYU_BIKOU"_s}};
    // A customer's remarks section also carries the addressee memo and the person in charge. On
    // the company form these fields are absent and the section keeps the title "請求書備考".
    if (!company)
        remarks << EditorField{.field = u"SEIKYUSAKI"_s, .label = u"請求先"_s, .kind = EditKind::Memo, .ime = ui::ImeMode::Open,
                               .hint = u"請求書や宛名ラベルに印刷する宛先を入力します。"_s, .objectName = u"DBM_SEIKYUSAKI"_s}
                << EditorField{.field = u"TANTO"_s, .label = u"自社担当者"_s, .ime = ui::ImeMode::Open,
                               .objectName = u"DBE_TANTO"_s};
    // The first three sections leave .column unset, and the last five set it to 1 or 2. In each
    // radio, .items are the stored values and .captions are what the buttons show, matched by
    // position: storing "合計・明細" shows "合計 + 明細(&M)". The address check section has no title.
    return {
        {.title = u" 請求書の様式 "_s,
         .fields = {{.field = u"SEIKYU_FORMAT"_s, .label = u"合計"_s, .kind = EditKind::FixedList,
                     .objectName = u"CB_SEIKYU_FORMAT"_s,
                     .items = {u"A4横"_s, u"A4横　人数"_s, u"A4横　単価"_s, u"A4縦"_s, u"A4縦　人数"_s, u"A4縦　単価"_s,
                               u"A4縦・幅太"_s, u"A4縦・幅太　人数"_s, u"A4縦・幅太　単価"_s},
                     .width = 160},
                    {.field = u"SEIKYU_MEISAI_FORMAT"_s, .label = u"明細"_s, .kind = EditKind::FixedList,
                     .objectName = u"CB_SEIKYU_MEISAI_FORMAT"_s,
                     .items = {u"A4横"_s, u"A4横　時間内"_s, u"A4縦"_s, u"A4縦　時間内"_s, u"A4縦　時間内・休憩"_s,
                               u"A4縦　時間外合計"_s, u"A4縦　時間2段"_s},
                     .width = 160}}},
        {.title = u" 消費税 "_s, .fields = tax},
        {.title = company ? u" 請求書備考 "_s : u" 初期値 "_s, .fields = remarks},
        {.title = u" 印刷するページ "_s,
         .fields = {{.field = u"S_PRINT_PAGE"_s, .kind = EditKind::Radio, .objectName = u"RB_S_PRINT_PAGE"_s,
                     .items = {u"合計"_s, u"合計・明細"_s, u"明細"_s},
                     .captions = {u"合計のみ(&L)"_s, u"合計 + 明細(&M)"_s, u"明細のみ(&N)"_s}}},
         .column = 1},
        {.title = u" 明細の改ページ "_s,
         .fields = {{.field = u"S_KAI_PAGE"_s, .kind = EditKind::Radio, .objectName = u"RB_S_KAI_PAGE"_s,
                     .items = {u"業務ごと"_s, u"なし"_s}, .captions = {u"業務ごと(&P)"_s, u"改ページしない(&Q)"_s}}},
         .column = 1},
        {.fields = {{.field = u"S_ADDRESS"_s, .label = u"請求書に住所を印刷する(&K)"_s, .kind = EditKind::Check,
                     .objectName = u"CB_S_ADDRESS"_s, .checkedValue = u"あり"_s}},
         .column = 1},
        {.title = u" 明細の品名欄 "_s, .fields = fiveLines(u"S_HINMEI"_s), .column = 2},
        {.title = u" 明細の備考欄 "_s, .fields = fiveLines(u"S_BIKOU"_s), .column = 2},
    };
}

} // namespace tamarack::masters
