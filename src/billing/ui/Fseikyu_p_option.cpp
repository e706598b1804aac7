/*
 * A print-settings dialog for one invoice row. The two format lists and the ten item lists are
 * tied to fields of the row of the same names through a FieldBinder. The radio buttons and check
 * boxes are read from, and written back to, S_PRINT_PAGE, S_KAI_PAGE, S_ADDRESS and S_TAX_RITSU by
 * hand. OK stores the lists and then writes the button choices, while Cancel stores only the
 * lists. editPrintOptions runs the dialog modally and reports whether OK was pressed.
 */
#include "billing/ui/Fseikyu_p_option.h"

#include "data/dataset/DataSet.h"
#include "ui/FieldBinder.h"
#include "ui/Session.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace tamarack::billing {

using namespace Qt::StringLiterals;

namespace {

const QString Yes = u"あり"_s;
// The order of these texts matters. PrintPages[0] pairs with RB1, [1] with RB2 and [2] with RB3;
// PageBreaks[0] pairs with RB7 and [1] with RB8. The constructor and writeChoices both index them
// this way.
const QStringList PrintPages = {u"合計"_s, u"合計・明細"_s, u"明細"_s};
const QStringList PageBreaks = {u"業務ごと"_s, u"なし"_s};
// The first item is an empty string, so each of the ten item lists offers a blank choice.
const QStringList ItemChoices = {QString(), u"業務名"_s, u"警備内容"_s, u"中止"_s, u"請求区分名"_s, u"備考"_s};

QRadioButton *radio(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QRadioButton(text, parent);
    b->setObjectName(name);
    return b;
}

QCheckBox *check(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QCheckBox(text, parent);
    b->setObjectName(name);
    return b;
}

QComboBox *list(QWidget *parent, const QString &field, const QStringList &items, const QString &hint)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(field);
    c->addItems(items);
    c->setToolTip(hint);
    c->setStatusTip(hint);
    return c;
}

// Each member is reparented into the box. Radio buttons are exclusive only among siblings of the
// same parent, so each group forms its own set.
QGroupBox *group(QWidget *parent, const QString &title, const QList<QWidget *> &members)
{
    auto *g = new QGroupBox(title, parent);
    auto *box = new QVBoxLayout(g);
    for (QWidget *w : members) {
        w->setParent(g);
        box->addWidget(w);
    }
    return g;
}

} // namespace

TF_seikyu_p_option::TF_seikyu_p_option(data::DataSet &invoice, const QString &siteWord, QWidget *parent)
    : QDialog(parent), m_invoice(invoice), m_binder(new ui::FieldBinder(invoice, this))
{
    setObjectName(u"F_seikyu_p_option"_s);
    setWindowTitle(u"印刷設定"_s);
    RB1 = radio(this, u"RB1"_s, u"合計のみ(&L)"_s);
    RB2 = radio(this, u"RB2"_s, u"合計 + 明細(&M)"_s);
    RB3 = radio(this, u"RB3"_s, u"明細のみ(&N)"_s);
    // The per-site page-break label is built from siteWord, which comes from the caller.
    RB7 = radio(this, u"RB7"_s, siteWord + u"名ごと(&P)"_s);
    RB8 = radio(this, u"RB8"_s, u"改ページしない(&Q)"_s);
    CB_ADDRESS = check(this, u"CB_ADDRESS"_s, u"住所を印刷する(&K)"_s);
    CB_S_TAX_RITSU = check(this, u"CB_S_TAX_RITSU"_s, u"消費税率を印刷する(&T)"_s);

    auto *formats = new QGroupBox(u" 書式 "_s, this);
    auto *formatRows = new QFormLayout(formats);
    auto *seikyuFormat = list(formats, u"SEIKYU_FORMAT"_s,
                              {u"A4横"_s, u"A4横　人数"_s, u"A4横　単価"_s, u"A4縦"_s, u"A4縦　人数"_s, u"A4縦　単価"_s,
                               u"A4縦・幅太"_s, u"A4縦・幅太　人数"_s, u"A4縦・幅太　単価"_s},
                              u"請求書の様式を選択します。"_s);
    auto *meisaiFormat = list(formats, u"SEIKYU_MEISAI_FORMAT"_s,
                              {u"A4横"_s, u"A4横　時間内"_s, u"A4縦"_s, u"A4縦　時間内"_s, u"A4縦　時間内・休憩"_s,
                               u"A4縦　時間外合計"_s, u"A4縦　時間2段"_s},
                              u"請求明細書の様式を選択します。"_s);
    formatRows->addRow(u"合計（請求書）："_s, seikyuFormat);
    formatRows->addRow(u"明細（請求明細書）："_s, meisaiFormat);
    m_binder->bind(seikyuFormat, u"SEIKYU_FORMAT"_s);
    m_binder->bind(meisaiFormat, u"SEIKYU_MEISAI_FORMAT"_s);

    // Builds five lists named prefix1 to prefix5, such as S_HINMEI1 to S_HINMEI5, and binds each
    // one to the field of that name.
    auto itemGroup = [&](const QString &title, const QString &prefix, const QString &hint) {
        QList<QWidget *> lists;
        for (int i = 1; i <= 5; ++i) {
            const QString field = prefix + QString::number(i);
            QComboBox *c = list(this, field, ItemChoices, hint);
            m_binder->bind(c, field);
            lists << c;
        }
        return group(this, title, lists);
    };

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(group(this, u" 印刷する書式 "_s, {RB1, RB2, RB3}));
    left->addWidget(group(this, u" 明細の改ページ "_s, {RB7, RB8}));
    left->addWidget(group(this, u" 印刷する項目 "_s, {CB_ADDRESS, CB_S_TAX_RITSU}));
    left->addWidget(formats);
    top->addLayout(left);
    top->addWidget(itemGroup(u" 明細の品名欄 "_s, u"S_HINMEI"_s, u"品名欄"_s), 0, Qt::AlignTop);
    top->addWidget(itemGroup(u" 明細の備考欄 "_s, u"S_BIKOU"_s, u"備考欄"_s), 0, Qt::AlignTop);
    // load() fills every bound list from the row before the buttons are preset from the same row.
    m_binder->load();
    // Preset once the buttons sit in their boxes: buttons exclude each other per box.
    const QString page = invoice.field(u"S_PRINT_PAGE").asText();
    (page == PrintPages[0] ? RB1 : page == PrintPages[2] ? RB3 : RB2)->setChecked(true);
    (invoice.field(u"S_KAI_PAGE").asText() == PageBreaks[1] ? RB8 : RB7)->setChecked(true);
    CB_ADDRESS->setChecked(invoice.field(u"S_ADDRESS").asText() == Yes);
    CB_S_TAX_RITSU->setChecked(invoice.field(u"S_TAX_RITSU").asText() == Yes);


    auto *ok = new QPushButton(u"OK"_s, this);
    ok->setObjectName(u"B_OK"_s);
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"キャンセル"_s, this);
    cancel->setObjectName(u"B_CANCEL"_s);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        m_binder->storeAll();
        writeChoices();
        accept();
    });
    // The lists edit the invoice row directly: they stay changed on cancel too.
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_binder->storeAll();
        reject();
    });
}

void TF_seikyu_p_option::writeChoices()
{
    data::DataSet &h = m_invoice;
    h.edit();
    // The choice is written back as the text at the same index that was read, so a stored value of
    // 合計 reopens on RB1.
    h.field(u"S_PRINT_PAGE").setValue(Value(RB1->isChecked() ? PrintPages[0] : RB3->isChecked() ? PrintPages[2] : PrintPages[1]));
    h.field(u"S_KAI_PAGE").setValue(Value(RB8->isChecked() ? PageBreaks[1] : PageBreaks[0]));
    // An unticked box stores an empty Value, not another text, so the constructor's equality test
    // with あり reads it back as unticked.
    h.field(u"S_ADDRESS").setValue(CB_ADDRESS->isChecked() ? Value(Yes) : Value());
    h.field(u"S_TAX_RITSU").setValue(CB_S_TAX_RITSU->isChecked() ? Value(Yes) : Value());
}

// The dialog runs on the caller's row, so the fields it stores stay in that row after it returns,
// whether it was accepted or cancelled.
bool editPrintOptions(data::DataSet &invoice, const QString &siteWord, QWidget *parent)
{
    TF_seikyu_p_option d(invoice, siteWord, parent);
    return ui::execModal(d) == QDialog::Accepted;
}

} // namespace tamarack::billing
