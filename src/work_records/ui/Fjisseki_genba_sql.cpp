/*
 * Builds the condition dialog for the site list, with four optional conditions: customer code,
 * duty category, site code and closing day. Each condition is switched on by its checkbox, and all
 * but the closing day also take an "is" or "is not" mode. Typing a code fills the read-only name
 * beside it. The "…" button or F4 hands the typed code to the replaceable static pickers. run()
 * reloads the category list and shows the dialog modally, and execute() stores the show-on-start
 * flag and accepts. conditions() then reads the controls, which run() does not reset, into a
 * SiteListConditions.
 */
#include "work_records/ui/Fjisseki_genba_sql.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/dataset/DataSet.h"
#include "data/settings/WindowSettings.h"
#include "db/DbError.h"
#include "db/Statement.h"
#include "masters/SiteOps.h"
#include "masters/ui/Fcust_list.h"
#include "masters/ui/Fgenba_list.h"
#include "ui/ImeMode.h"
#include "ui/InputConventions.h"
#include "ui/Session.h"
#include "work_records/ui/SiteWord.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamarack::work_records {

// Opens the customer list with the typed code, trimmed and upper-cased, as its start. The selected
// value is a CUST_ID, which the customer lookup dataset maps back to its CUST_CD. No selection or
// an empty value gives nullopt, so pick() leaves the field as it was.
std::function<std::optional<QString>(QWidget *, const QString &)> TF_jisseki_genba_sql::pickCustomerCode =
    [](QWidget *parent, const QString &code) -> std::optional<QString> {
    masters::TF_cust_list picker(parent);
    picker.setInitialCode(QStringLiteral("CUST_CD"), code.trimmed().toUpper());
    picker.run();
    if (!picker.selected() || picker.selectedValue().isEmpty())
        return std::nullopt;
    return ui::Session::current().lookup.CDS_T_CUSTMOR().lookup(u"CUST_ID", Value(picker.selectedValue()), u"CUST_CD").toText();
};
// Works like the customer picker: the chosen GENBA_ID is turned back into its GENBA_CD through the
// site lookup dataset.
std::function<std::optional<QString>(QWidget *, const QString &)> TF_jisseki_genba_sql::pickSiteCode =
    [](QWidget *parent, const QString &code) -> std::optional<QString> {
    masters::TF_genba_list picker(parent);
    picker.setInitialCode(QStringLiteral("GENBA_CD"), code.trimmed().toUpper());
    picker.run();
    if (!picker.selected() || picker.selectedValue().isEmpty())
        return std::nullopt;
    return ui::Session::current().lookup.CDS_T_GENBA().lookup(u"GENBA_ID", Value(picker.selectedValue()), u"GENBA_CD").toText();
};

namespace {

// Used both as the dialog's object name and as the WindowSettings key under which the "Visible"
// show-on-start flag is read and written.
const QString DialogName = QStringLiteral("F_jisseki_genba_sql");

// conditions() maps index 1 ("でない") to Mode::IsNot and any other index to Mode::Is, so the order
// of these two items carries meaning.
QComboBox *modeList(QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->addItems({QStringLiteral("である"), QStringLiteral("でない")});
    c->setToolTip(QStringLiteral("条件の適用方法を選択します。"));
    return c;
}

// Codes are limited to 10 characters and upper-cased as they are typed. The cursor position is
// saved and restored because setText moves the cursor to the end. setText emits textChanged but
// not textEdited, so this handler does not call itself again.
QLineEdit *codeEdit(QWidget *parent, const QString &hint)
{
    auto *e = new QLineEdit(parent);
    e->setMaxLength(10);
    e->setToolTip(hint);
    e->setFixedWidth(90);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int at = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(at);
    });
    ui::setImeMode(e, ui::ImeMode::Closed);
    return e;
}

// Only the textChanged handlers of the code fields fill this; it is read-only and takes no focus,
// so tabbing skips it.
QLineEdit *nameEdit(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

TF_jisseki_genba_sql::TF_jisseki_genba_sql(QWidget *parent)
    : QDialog(parent)
{
    // The same word is used in the title, the intro label, the site checkbox label and the site
    // code hint.
    const QString word = siteWord();
    setObjectName(DialogName);
    setWindowTitle(word + QStringLiteral("抽出条件"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(word + QStringLiteral("を抽出する条件を指定してください。"), this));
    auto *grid = new QGridLayout;
    layout->addLayout(grid);

    const auto check = [this](const QString &label) {
        auto *c = new QCheckBox(label, this);
        c->setToolTip(QStringLiteral("使用する条件を選択します。"));
        return c;
    };
    CheckBox2 = check(QStringLiteral("契約先"));
    CB2 = modeList(this);
    E_CUST_CD = codeEdit(this, QStringLiteral("契約先のコード番号を入力します。"));
    E_CUST_NAME = nameEdit(this);
    CheckBox4 = check(QStringLiteral("業務区分"));
    CB4 = modeList(this);
    CB_G_KUBUN = new QComboBox(this);
    // Filled once here, and refilled from the database each time run() is called.
    CB_G_KUBUN->addItems(masters::dutyCategoryNames(ui::Session::current().dm.SQLC_DB));
    CB_G_KUBUN->setToolTip(QStringLiteral("業務区分を選択します。"));
    CheckBox5 = check(word);
    CB5 = modeList(this);
    E_GENBA_CD = codeEdit(this, word + QStringLiteral("のコード番号を入力します。"));
    E_GENBA_NAME = nameEdit(this);
    CheckBox6 = check(QStringLiteral("締め日"));
    // Items "1" to "31" followed by "末日". conditions() passes the item's text rather than its
    // index, so "末日" reaches SiteListConditions as that string.
    CB6 = new QComboBox(this);
    for (int d = 1; d <= 31; ++d)
        CB6->addItem(QString::number(d));
    CB6->addItem(QStringLiteral("末日"));
    CB6->setToolTip(QStringLiteral("締め日を選択します。"));

    // The customer flag decides which static picker pick() calls. The button takes no focus, so
    // focus stays in the code field.
    const auto pickButton = [this](QLineEdit *code, bool customer) {
        auto *b = new QToolButton(this);
        b->setText(QStringLiteral("…"));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, code, customer] { pick(code, customer); });
        return b;
    };
    // Columns are the checkbox, the code (or the category, spanning three columns), the picker
    // button, the name and the mode list. The closing-day row has no mode list.
    grid->addWidget(CheckBox2, 0, 0);
    grid->addWidget(E_CUST_CD, 0, 1);
    grid->addWidget(pickButton(E_CUST_CD, true), 0, 2);
    grid->addWidget(E_CUST_NAME, 0, 3);
    grid->addWidget(CB2, 0, 4);
    grid->addWidget(CheckBox4, 1, 0);
    grid->addWidget(CB_G_KUBUN, 1, 1, 1, 3);
    grid->addWidget(CB4, 1, 4);
    grid->addWidget(CheckBox5, 2, 0);
    grid->addWidget(E_GENBA_CD, 2, 1);
    grid->addWidget(pickButton(E_GENBA_CD, false), 2, 2);
    grid->addWidget(E_GENBA_NAME, 2, 3);
    grid->addWidget(CB5, 2, 4);
    grid->addWidget(CheckBox6, 3, 0);
    grid->addWidget(CB6, 3, 1);

    // Toggling a checkbox enables or disables its row, and switching it on also moves focus to the
    // row's first control. Every control starts disabled, which matches the checkboxes starting
    // unchecked. The name fields are in no row, so they are never disabled.
    const auto bindRow = [this](QCheckBox *box, QList<QWidget *> controls) {
        const auto apply = [box, controls](bool on) {
            for (QWidget *w : controls)
                w->setEnabled(on);
            if (on && !controls.isEmpty())
                controls.first()->setFocus();
        };
        connect(box, &QCheckBox::toggled, this, apply);
        for (QWidget *w : controls)
            w->setEnabled(false);
    };
    bindRow(CheckBox2, {E_CUST_CD, CB2});
    bindRow(CheckBox4, {CB_G_KUBUN, CB4});
    bindRow(CheckBox5, {E_GENBA_CD, CB5});
    bindRow(CheckBox6, {CB6});

    // The name is looked up only while the customer lookup dataset is open; otherwise it is
    // cleared.
    connect(E_CUST_CD, &QLineEdit::textChanged, this, [this](const QString &code) {
        data::DataSet &c = ui::Session::current().lookup.CDS_T_CUSTMOR();
        E_CUST_NAME->setText(c.isOpen() ? c.lookup(u"CUST_CD", Value(code), u"CUST_NAME").toText() : QString());
    });
    // Each change to the site code runs a query against the database. A database error clears the
    // name rather than reporting anything.
    connect(E_GENBA_CD, &QLineEdit::textChanged, this, [this](const QString &code) {
        try {
            E_GENBA_NAME->setText(db::scalar(ui::Session::current().dm.SQLC_DB,
                                             QStringLiteral("SELECT GENBA_NAME FROM T_GENBA WHERE GENBA_CD = :GENBA_CD"),
                                             {{QStringLiteral("GENBA_CD"), Value(code)}})
                                      .toText());
        } catch (const db::DbError &) {
            E_GENBA_NAME->clear();
        }
    });

    CB_KIDO = new QCheckBox(QStringLiteral("起動時に表示する(&V)"), this);
    // A missing setting defaults to 0, which leaves the box unchecked.
    CB_KIDO->setChecked(settings::WindowSettings(DialogName).integer(QStringLiteral("Visible"), 0) != 0);
    layout->addWidget(CB_KIDO);
    auto *buttons = new QDialogButtonBox(this);
    auto *run = buttons->addButton(QStringLiteral("抽出実行(&E)"), QDialogButtonBox::AcceptRole);
    run->setObjectName(QStringLiteral("A_COMMIT"));
    run->setToolTip(QStringLiteral("設定した条件で抽出を実行します。"));
    auto *cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    cancel->setToolTip(QStringLiteral("キャンセルして画面を閉じます。"));
    // Both the button and F8 go through execute(), so the flag is always stored before the dialog
    // accepts.
    connect(run, &QPushButton::clicked, this, [this] { execute(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    new QShortcut(QKeySequence(Qt::Key_F8), this, [this] { execute(); });
    // Opens the picker for whichever code field has focus; with focus anywhere else, F4 does
    // nothing.
    auto *f4 = new QShortcut(QKeySequence(Qt::Key_F4), this);
    connect(f4, &QShortcut::activated, this, [this] {
        if (E_CUST_CD->hasFocus())
            pick(E_CUST_CD, true);
        else if (E_GENBA_CD->hasFocus())
            pick(E_GENBA_CD, false);
    });
    layout->addWidget(buttons);
    ui::installInputConventions(this);
}

void TF_jisseki_genba_sql::pick(QLineEdit *code, bool customer)
{
    // Refers to the static std::function itself. If it has been cleared, for example by a test,
    // the request does nothing.
    const auto &picker = customer ? pickCustomerCode : pickSiteCode;
    if (!picker)
        return;
    // Only a chosen code replaces the text. setText emits textChanged, so the name beside the code
    // refreshes too.
    if (auto chosen = picker(this, code->text()))
        code->setText(*chosen);
}

int TF_jisseki_genba_sql::run()
{
    // The duty categories as the database has them now; the one chosen stays chosen.
    const QString chosen = CB_G_KUBUN->currentText();
    CB_G_KUBUN->clear();
    CB_G_KUBUN->addItems(masters::dutyCategoryNames(ui::Session::current().dm.SQLC_DB));
    // findText returns -1 when the earlier choice is no longer in the list, and std::max then
    // selects the first item. Example: "B" chosen before but now missing gives -1, so index 0 is
    // selected.
    CB_G_KUBUN->setCurrentIndex(std::max(0, CB_G_KUBUN->findText(chosen)));
    return ui::execModal(*this);
}

void TF_jisseki_genba_sql::execute()
{
    // The flag is stored only here. Cancelling leaves the stored value as it was, although the
    // checkbox keeps any toggle because the dialog lives on.
    settings::WindowSettings(DialogName).setInteger(QStringLiteral("Visible"), CB_KIDO->isChecked() ? 1 : 0);
    accept();
}

bool TF_jisseki_genba_sql::showOnStart() const
{
    // Reads the checkbox rather than the stored setting, so a toggle made during a cancelled run
    // is reported as well.
    return CB_KIDO->isChecked();
}

SiteListConditions TF_jisseki_genba_sql::conditions() const
{
    using Mode = SiteListConditions::Mode;
    const auto mode = [](const QComboBox *c) { return c->currentIndex() == 1 ? Mode::IsNot : Mode::Is; };
    SiteListConditions c;
    // Each condition carries its on flag even when switched off, and the reader must check it. The
    // codes are trimmed, while the category and the closing day are passed as the combo boxes'
    // texts.
    c.customer = {CheckBox2->isChecked(), mode(CB2), E_CUST_CD->text().trimmed()};
    c.kubunOn = CheckBox4->isChecked();
    c.kubunMode = mode(CB4);
    c.kubunName = CB_G_KUBUN->currentText();
    c.site = {CheckBox5->isChecked(), mode(CB5), E_GENBA_CD->text().trimmed()};
    c.shimebiOn = CheckBox6->isChecked();
    c.shimebi = CB6->currentText();
    return c;
}

} // namespace tamarack::work_records
