/*
 * Builds and runs the employee editor: a form over the session's CDS_SYAIN row, with three
 * editable line grids for allowances, deductions and qualifications, each bound to its own data
 * set in the same data module. The constructor prepares the data sets, attaches the postal and
 * code lookups, builds the form from employeeForm and wires the actions. openData loads the row,
 * and commitRow checks it with employeeCheck before saving every data set through finishSave. Grid
 * actions find their grid through actionPart or focusedPart, and linePart maps that grid to its
 * master and fields. A wage edit is deferred through a zero-delay timer to afterWageChange, which
 * opens a rate calculator and writes an accepted rate back into the row.
 */
#include "masters/ui/Fsyain_sub.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/DMtrigger.h"
#include "data/Provider.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "masters/EmployeeRules.h"
#include "masters/MasterOps.h"
#include "masters/PostalLookup.h"
#include "masters/ui/AddressLinks.h"
#include "masters/ui/CodeEntry.h"
#include "masters/ui/CodedMaster.h"
#include "masters/ui/LineAppend.h"
#include "masters/ui/Fwage_calc.h"
#include "masters/ui/SimpleMasterPicker.h"
#include "ui/DataGrid.h"
#include "ui/FieldBinder.h"
#include "ui/Guarded.h"
#include "ui/MessageService.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace tamarack::masters {

using namespace Qt::StringLiterals;
using ui::EditKind;
using ui::EditorField;

namespace {

// The current session's data module, which holds every data set this editor reads and writes.
data::DM_db_m &dm()
{
    return ui::Session::current().dm;
}

const QString WindowName = u"F_syain_sub"_s;
// The query part of the mail link, with a fixed subject and an empty body; A_MAIL and mailUrl both
// use it, so they build the same link.
const QString MailQuery = u"subject=無題&body="_s;

EditorField text(const QString &field, const QString &label, int width = 0, const QString &hint = {})
{
    return {.field = field, .label = label, .ime = ui::ImeMode::Open, .hint = hint, .width = width};
}

// Used for codes, phone numbers and the mail address, which are typed with the input method
// closed.
EditorField closedText(const QString &field, const QString &label, int width = 0)
{
    return {.field = field, .label = label, .ime = ui::ImeMode::Closed, .width = width};
}

// The combo's object name is built from the field, so SEX becomes CB_SEX.
EditorField list(const QString &field, const QString &label, const QStringList &items, int width = 110)
{
    return {.field = field, .label = label, .kind = EditKind::FixedList, .objectName = u"CB_"_s + field,
            .items = items, .width = width};
}

EditorField money(const QString &field, const QString &label)
{
    return {.field = field, .label = label, .kind = EditKind::Number, .suffix = u"円"_s, .width = 100};
}

// Person fields take the default column, work and photo go to column 1, and the three line grids
// to column 2. AGE and KINZOKU are read-only here, so the form only shows them. SEX starts with an
// empty item, so it can stay unset, and the 見習 check box stores the text 見習 when ticked.
ui::EditorForm employeeForm()
{
    ui::EditorSection person{
        .fields = {
            {.field = u"SYAIN_CD"_s, .label = u"コードNo"_s, .kind = EditKind::Code,
             .hint = u"この隊員のコード番号を入力します。　[F4]キーで自動採番します。"_s, .objectName = u"DBE_CD"_s, .width = 80},
            {.field = u"SYAIN_NAME"_s, .label = u"氏名"_s, .ime = ui::ImeMode::Open, .objectName = u"DBE_NAME"_s},
            text(u"SYAIN_NAME_KANA"_s, u"ふりがな"_s),
            list(u"SEX"_s, u"性別"_s, {QString(), u"男"_s, u"女"_s}, 60),
            {.field = u"MINARAI_FLG"_s, .label = u"見習(&M)"_s, .kind = EditKind::Check, .objectName = u"CB_MINARAI"_s,
             .checkedValue = u"見習"_s, .sameLine = true},
            {.field = u"BIRTH"_s, .label = u"生年月日"_s, .kind = EditKind::Date, .width = 120},
            {.field = u"AGE"_s, .kind = EditKind::Number, .suffix = u"歳"_s, .width = 40, .readOnly = true, .sameLine = true},
            {.field = u"YUBIN"_s, .label = u"〒"_s, .kind = EditKind::Postal,
             .hint = u"郵便番号を入力します。　[F4]キーで住所検索フォームを表示します。"_s, .width = 90},
            text(u"ADDRESS1"_s, u"都道府県"_s, 120), text(u"ADDRESS2"_s, u"市区町村"_s), text(u"ADDRESS3"_s, u"町域"_s),
            text(u"ADDRESS4"_s, u"番地"_s), text(u"ADDRESS5"_s, u"ビル名等"_s),
            closedText(u"TEL1"_s, u"TEL"_s, 130), closedText(u"TEL2"_s, u"携帯電話"_s, 130), closedText(u"EMAIL"_s, u"E-mail"_s),
        }};
    const QString hire = u"入社日を入力します。　[F4]キーでカレンダーを表示します。"_s;
    const QString leave = u"退職日を入力します。　[F4]キーでカレンダーを表示します。"_s;
    ui::EditorSection work{
        .fields = {
            {.field = u"NYUSYA"_s, .label = u"入社日"_s, .kind = EditKind::Date, .hint = hire, .width = 120},
            {.field = u"TAISYA"_s, .label = u"退職日"_s, .kind = EditKind::Date, .hint = leave, .width = 120},
            {.field = u"KINZOKU"_s, .label = u"勤続年数"_s, .width = 100, .readOnly = true},
            list(u"KOYO_KUBUN"_s, u"雇用区分"_s, employmentTypes()),
            list(u"KIHON_HOU"_s, u"計算方法"_s, payMethods(), 80),
            list(u"SHIKYU_KUBUN"_s, u"支給区分"_s, payCycles(), 90),
            money(u"GEKKYU"_s, u"基本給 月給"_s), money(u"NIKKYU"_s, u"日給"_s), money(u"JIKYU"_s, u"時給"_s),
            {.field = u"SYOTEI_JIKAN_HI"_s, .label = u"所定労働時間 1日"_s, .kind = EditKind::Number,
             .hint = u"1日の所定労働時間を入力します。\nこの時間が日（業務）別手当の時間内単価算出の基礎になります。"_s,
             .suffix = u"時間"_s, .width = 70},
            {.field = u"SYOTEI_JIKAN_TSUKI"_s, .label = u"1か月"_s, .kind = EditKind::Number,
             .hint = u"1か月の所定労働時間を入力します。\nこの時間が月別手当の時間内単価算出の基礎になります。"_s,
             .suffix = u"時間"_s, .width = 70, .sameLine = true},
            {.field = u"BIKOU"_s, .label = u"備考"_s, .kind = EditKind::Memo, .ime = ui::ImeMode::Open, .objectName = u"DBM_BIKOU"_s},
        },
        .column = 1};
    ui::EditorSection photo{.title = u"写真"_s,
                            .fields = {{.field = u"PICTURE1"_s, .kind = EditKind::Picture, .width = 150}},
                            .column = 1};
    // The grids point into the session's data module, so they edit the same line data sets that
    // commitRow later saves.
    data::DM_db_m &m = dm();
    const ui::ImeMode closed = ui::ImeMode::Closed;
    return {.sections = {person, work, photo},
            .grids = {{.name = u"DBG_TEATE"_s, .title = u"【手当】"_s, .dataSet = &m.CDS_SYAIN_TEATE,
                       .columns = {{.field = u"TEATE_ID"_s, .title = u"コードNo"_s, .width = 60, .ime = closed},
                                   {.field = u"TEATE_NAME"_s, .title = u"手当名"_s, .width = 120},
                                   {.field = u"KIKAN_KUBUN"_s, .title = u"区分"_s, .width = 50},
                                   {.field = u"KIN"_s, .title = u"金額"_s, .width = 70, .ime = closed}},
                       .column = 2, .editable = true, .layoutSuffix = u"3"_s, .fitField = u"TEATE_NAME"_s},
                      {.name = u"DBG_KOJO"_s, .title = u"【控除】"_s, .dataSet = &m.CDS_SYAIN_KOJO,
                       .columns = {{.field = u"KOJO_ID"_s, .title = u"コードNo"_s, .width = 60, .ime = closed},
                                   {.field = u"KOJO_NAME"_s, .title = u"控除名"_s, .width = 120},
                                   {.field = u"KIN"_s, .title = u"金額"_s, .width = 70, .ime = closed}},
                       .column = 2, .editable = true, .layoutSuffix = u"6"_s, .fitField = u"KOJO_NAME"_s},
                      {.name = u"DBG_SHIKAKU"_s, .title = u"【資格】"_s, .dataSet = &m.CDS_SYAIN_SHIKAKU,
                       .columns = {{.field = u"SHIKAKU_ID"_s, .title = u"コードNo"_s, .width = 58, .ime = closed},
                                   {.field = u"SHIKAKU_NAME"_s, .title = u"資格名"_s, .width = 150},
                                   {.field = u"KENTEI_KYU"_s, .title = u"級"_s, .width = 32},
                                   {.field = u"KOFU_NO"_s, .title = u"合格証番号"_s, .width = 80, .ime = closed},
                                   {.field = u"KOFU_DATE"_s, .title = u"交付日"_s, .width = 86, .ime = closed}},
                       .column = 2, .editable = true, .layoutSuffix = u"7"_s, .fitField = u"SHIKAKU_NAME"_s}}};
}

// The three line grids of the editor: which master each line's code comes from.
struct LinePart {
    // Must equal a grid name in employeeForm, because focusedPart and actionPart compare grid
    // names with it.
    QString grid;
    SimpleMaster master;
    // The line's column that stores the picked master key.
    QString keyField;
    // The master's code column that the picker opens on.
    QString codeField;
    QString noun;
    QString nextField; // where the cursor goes once a line's code is picked
};

// Uses the Part enum's integer value as a 1-based index: Allowance 1 gives parts[0], Deduction 2
// gives parts[1] and Qualification 3 gives parts[2]. None (0) and any other value give null, so a
// reordered enum would map to the wrong grid.
const LinePart *linePart(int part)
{
    static const LinePart parts[] = {
        {u"DBG_TEATE"_s, SimpleMaster::Teate, u"TEATE_ID"_s, u"TEATE_CD"_s, u"手当"_s, u"KIN"_s},
        {u"DBG_KOJO"_s, SimpleMaster::Kojo, u"KOJO_ID"_s, u"KOJO_CD"_s, u"控除"_s, u"KIN"_s},
        {u"DBG_SHIKAKU"_s, SimpleMaster::Shikaku, u"SHIKAKU_ID"_s, u"SHIKAKU_CD"_s, u"資格"_s, u"KOFU_NO"_s},
    };
    return part >= 1 && part <= 3 ? &parts[part - 1] : nullptr;
}

// The company's yearly number of days off, or 0 when the company data set has no row; it seeds the
// calculators' days-off field.
int companyDaysOff()
{
    data::DataSet &company = ui::Session::current().lookup.CDS_T_KAISYA();
    return company.isEmpty() ? 0 : int(company.field(u"KYUJITSUSU").asInt());
}

} // namespace

TF_syain_sub::TF_syain_sub(QWidget *parent)
    : ui::EditorDialog(WindowName, u"隊員登録"_s, parent), m_retired(new QLabel(u"退　職"_s, this))
{
    ui::Session &s = ui::Session::current();
    data::DM_db_m &m = s.dm;
    // The date is passed as a function, so the session's today() is read each time it is needed,
    // not fixed when the dialog is built.
    prepareEmployeeDataSets(m, s.lookup, [] { return ui::Session::current().today(); });
    attachPostalLookup(m.CDS_SYAIN, m.SQLC_ZIP);
    // Typed codes in the line grids resolve against the matching master.
    attachCodeEntry(m.CDS_SYAIN_TEATE.field(u"TEATE_ID"), SimpleMaster::Teate);
    attachCodeEntry(m.CDS_SYAIN_KOJO.field(u"KOJO_ID"), SimpleMaster::Kojo);
    attachCodeEntry(m.CDS_SYAIN_SHIKAKU.field(u"SHIKAKU_ID"), SimpleMaster::Shikaku);
    buildForm(m.CDS_SYAIN, employeeForm());
    setCodeField(u"SYAIN_CD"_s);
    // CDS_SYAIN_G_KUBUN has no grid here but is still listed with the three line sets.
    setDependentDataSets({&m.CDS_SYAIN_G_KUBUN, &m.CDS_SYAIN_TEATE, &m.CDS_SYAIN_KOJO, &m.CDS_SYAIN_SHIKAKU});

    m_retired->setObjectName(u"L_TAISYA"_s);
    m_retired->setStyleSheet(u"color: red; font-weight: bold;"_s);
    m_retired->hide();
    form()->addWidgetBeside(u"SYAIN_CD"_s, m_retired);
    // Monthly allowances (KIKAN_KUBUN 月別) are painted red. The row bound check keeps a grid row
    // past the data set's records from being read.
    grid(u"DBG_TEATE"_s)->setRowColor([](int row) {
        data::DataSet &t = dm().CDS_SYAIN_TEATE;
        return row < t.recordCount() && t.rowAt(row).value(u"KIKAN_KUBUN").toText() == u"月別" ? QColor(Qt::red) : QColor();
    });
    for (const char16_t *g : {u"DBG_TEATE", u"DBG_KOJO"})
        grid(QString::fromUtf16(g))->setMinimumWidth(330);
    grid(u"DBG_SHIKAKU"_s)->setMinimumWidth(440);

    A_APPEND = ui::makeAction(this, u"A_APPEND"_s, u"追加"_s, Qt::Key_F1, u"追加します。"_s);
    A_DELETE = ui::makeAction(this, u"A_DELETE"_s, u"削除"_s, Qt::Key_F3, u"削除します。"_s);
    A_MAIL = ui::makeAction(this, u"A_MAIL"_s, u"E-mail"_s, Qt::Key_F5, u"E-mailを作成します。"_s);
    A_MAP = ui::makeAction(this, u"A_MAP"_s, u"地図"_s, Qt::Key_F6, u"現住所の地図（googleマップ）を表示します。"_s);
    A_NIKKYU_TANKA_CALC = ui::makeAction(this, u"A_NIKKYU_TANKA_CALC"_s, u"日給換算"_s, {}, u"月給から日給を計算します。"_s);
    A_JIKYU_TANKA_CALC = ui::makeAction(this, u"A_JIKYU_TANKA_CALC"_s, u"時給換算"_s, {}, u"月給または日給から時給を計算します。"_s);
    addToolAction(A_MAIL);
    addToolAction(A_MAP);
    connect(A_APPEND, &QAction::triggered, this, [this] { ui::guarded([this] { appendRow(); }); });
    connect(A_DELETE, &QAction::triggered, this, [this] { ui::guarded([this] { deleteRow(); }); });
    connect(A_MAIL, &QAction::triggered, this, [this] {
        // storeAll first writes any pending editor text into the row, so the mail goes to the
        // address just typed. If storing fails, nothing opens.
        if (binder()->storeAll())
            openMail(dm().CDS_SYAIN.field(u"EMAIL").asText(), MailQuery);
    });
    connect(A_MAP, &QAction::triggered, this, [this] {
        if (binder()->storeAll())
            openMap(dm().CDS_SYAIN);
    });
    connect(A_NIKKYU_TANKA_CALC, &QAction::triggered, this, [this] { ui::guarded([this] { calcDaily(); }); });
    connect(A_JIKYU_TANKA_CALC, &QAction::triggered, this, [this] { ui::guarded([this] { calcHourly(); }); });
    form()->addButtonBeside(u"GEKKYU"_s, A_NIKKYU_TANKA_CALC, u"日給換算"_s);
    form()->addButtonBeside(u"NIKKYU"_s, A_JIKYU_TANKA_CALC, u"時給換算"_s);

    // The calculators open once the typed wage has been stored, not from inside the write.
    QPointer<TF_syain_sub> self(this);
    // The QPointer is checked when the field changes, and singleShot's context object drops the
    // call if the dialog is destroyed before the timer runs.
    m.CDS_SYAIN.field(u"GEKKYU").onChange([self](const data::Field &) {
        if (self)
            QTimer::singleShot(0, self, [self] { self->afterWageChange(true); });
    });
    m.CDS_SYAIN.field(u"NIKKYU").onChange([self](const data::Field &) {
        if (self)
            QTimer::singleShot(0, self, [self] { self->afterWageChange(false); });
    });

    // All three grids share the same two actions, so appendRow and deleteRow work out which grid
    // they act on through actionPart.
    for (const char16_t *g : {u"DBG_TEATE", u"DBG_KOJO", u"DBG_SHIKAKU"})
        form()->setGridActions(QString::fromUtf16(g), {A_APPEND, A_DELETE});
    // Grows the dialog to fit the built form but never shrinks it below its current size.
    resize(sizeHint().expandedTo(size()));
}

TF_syain_sub::~TF_syain_sub()
{
    // The data sets belong to the session's data module, so they stay after the dialog and are
    // closed here.
    for (data::DataSet *ds : allDataSets())
        ds->close();
}

data::DataSet &TF_syain_sub::CDS_SYAIN()
{
    return dm().CDS_SYAIN;
}

QString TF_syain_sub::rowKey()
{
    data::DataSet &e = dm().CDS_SYAIN;
    // Empty while the set is closed or holds no row.
    return e.isOpen() && !e.isEmpty() ? e.field(u"SYAIN_ID").asText() : QString();
}

QUrl TF_syain_sub::mailUrl()
{
    return masters::mailUrl(dm().CDS_SYAIN.field(u"EMAIL").asText(), MailQuery);
}

QUrl TF_syain_sub::mapUrl()
{
    return masters::mapUrl(dm().CDS_SYAIN);
}

TF_syain_sub::Part TF_syain_sub::focusedPart() const
{
    const QWidget *f = focusWidget();
    for (Part part : {Part::Allowance, Part::Deduction, Part::Qualification}) {
        const ui::DataGrid *g = grid(linePart(int(part))->grid);
        // Focus on the grid itself or on any child of it, such as an open cell editor, counts as
        // being in that grid.
        if (g && f && (f == g || g->isAncestorOf(f)))
            return part;
    }
    return Part::None;
}

data::DataSet *TF_syain_sub::partDataSet(Part part) const
{
    switch (part) {
    case Part::Allowance: return &dm().CDS_SYAIN_TEATE;
    case Part::Deduction: return &dm().CDS_SYAIN_KOJO;
    case Part::Qualification: return &dm().CDS_SYAIN_SHIKAKU;
    case Part::None: break;
    }
    return nullptr;
}

TF_syain_sub::Part TF_syain_sub::actionPart() const
{
    // Goes by the grid the form marks active, not by the focus widget as focusedPart does.
    const QString active = form()->activeGrid();
    for (Part part : {Part::Allowance, Part::Deduction, Part::Qualification})
        if (active == linePart(int(part))->grid)
            return part;
    return Part::None;
}

void TF_syain_sub::openData()
{
    // In insert mode the key is empty, so a new employee is opened.
    openEmployee(dm(), insertMode() ? QString() : key());
    // The 退職 mark shows whenever any leave date is set, whether or not that date has passed.
    m_retired->setVisible(!dm().CDS_SYAIN.field(u"TAISYA").isNull());
}

void TF_syain_sub::appendRow()
{
    const Part part = actionPart();
    data::DataSet *ds = partDataSet(part);
    if (!ds)
        return;
    // Hands appendPickedLine the line's key field and a callback that opens the master picker on
    // the new line.
    appendPickedLine(*ds, linePart(int(part))->keyField, [&] { pickLine(part); });
}

// The master's picker for the current line's code column.
void TF_syain_sub::pickLine(Part part)
{
    const LinePart &p = *linePart(int(part));
    ui::DataGrid *g = grid(p.grid);
    data::DataSet *ds = partDataSet(part);
    g->setFocus();
    // recNo is 1-based, so the current record sits on model row recNo - 1. Column 0 is the code
    // column.
    g->setCurrentIndex(g->model()->index(ds->recNo() - 1, 0));
    auto picker = createSimplePicker(p.master, this);
    // The whole list, on the line's code.
    picker->setInitialCode(p.codeField, ds->field(p.keyField).text().toUpper());
    picker->run();
    // A cancelled pick or an empty selection leaves the line as it is.
    if (picker->selected() && !picker->selectedValue().isEmpty()) {
        ds->edit();
        ds->field(p.keyField).setValue(Value(picker->selectedValue()));
        // Defaults to the last column. The loop then picks the column bound to nextField, the last
        // one if several match. For the 手当 grid this is KIN, and for 資格 it is KOFU_NO.
        int next = g->model()->columnCount() - 1;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->fieldOfColumn(c) == p.nextField)
                next = c;
        g->setCurrentIndex(g->model()->index(ds->recNo() - 1, next)); // on to the amount, or the certificate's number
    }
}

void TF_syain_sub::deleteRow()
{
    const Part part = actionPart();
    data::DataSet *ds = partDataSet(part);
    // An empty set is left alone unless it holds an unsaved line in Insert state, so a blank line
    // just appended can still be removed.
    if (!ds || (ds->isEmpty() && ds->state() != data::DataSetState::Insert))
        return;
    if (ui::messages().confirm(u"選択している%1を削除してよろしいですか？"_s.arg(linePart(int(part))->noun)))
        ds->remove();
}

// The field name is ignored, because only SYAIN_CD is numbered. The row's own key is passed (empty
// when there is no row). When no code comes back, the row is not touched.
void TF_syain_sub::numberCode(const QString &field)
{
    Q_UNUSED(field);
    data::DataSet &e = dm().CDS_SYAIN;
    const MasterDef def{.table = u"T_SYAIN"_s, .keyField = u"SYAIN_ID"_s, .codeField = u"SYAIN_CD"_s};
    const QString self = e.isEmpty() ? QString() : e.field(u"SYAIN_ID").asText();
    const auto code = A_MAX_CODENO(dm().SQLC_DB, def, self, ui::messages());
    if (!code)
        return;
    e.edit();
    e.field(u"SYAIN_CD").setValue(Value(*code));
}

void TF_syain_sub::listKey(QWidget *focused)
{
    const Part part = focusedPart();
    if (part != Part::None) {
        data::DataSet *ds = partDataSet(part);
        // An empty line grid gets a line first, so pickLine has a record to write the picked key
        // into.
        if (ds->isEmpty())
            ds->append();
        pickLine(part);
        return;
    }
    ui::EditorDialog::listKey(focused);
}

void TF_syain_sub::afterWageChange(bool monthly)
{
    // Wage changes made while the dialog is hidden or not in edit mode open no calculator.
    if (!isVisible() || !editing())
        return;
    if (monthly) {
        calcDaily();
        return;
    }
    const QString method = dm().CDS_SYAIN.field(u"KIHON_HOU").asText();
    // A daily-wage change opens the hourly calculator only for the 月給 and 日給 methods.
    if (method == u"月給" || method == u"日給")
        calcHourly();
}

void TF_syain_sub::calcDaily()
{
    // Stores the form first, so a GEKKYU value still in its editor is the one the calculator
    // reads.
    if (!binder()->storeAll())
        return;
    data::DataSet &e = dm().CDS_SYAIN;
    TF_nikkyu_tanka_calc calc(e.field(u"GEKKYU").asDecimal(), companyDaysOff(), this);
    // Cancelling, or closing without a rate, leaves NIKKYU unchanged.
    if (ui::execModal(calc) != QDialog::Accepted || !calc.rate())
        return;
    e.edit();
    e.field(u"NIKKYU").setValue(Value(*calc.rate()));
}

void TF_syain_sub::calcHourly()
{
    if (!binder()->storeAll())
        return;
    data::DataSet &e = dm().CDS_SYAIN;
    const QString method = e.field(u"KIHON_HOU").asText();
    // GEKKYU is used only for 月給. Every other method, including an empty one, takes NIKKYU.
    const Decimal4 wage = e.field(method == u"月給" ? u"GEKKYU" : u"NIKKYU").asDecimal();
    const data::Field hours = e.field(u"SYOTEI_JIKAN_HI");
    TF_jikyu_tanka_calc calc(method, wage, companyDaysOff(),
                             hours.isNull() ? std::nullopt : std::optional<Decimal4>(hours.asDecimal()), this);
    if (ui::execModal(calc) != QDialog::Accepted || !calc.rate())
        return;
    e.edit();
    // The daily hours are written back only when the calculator's hours field holds a non-zero
    // number.
    if (const auto h = calc.hoursPerDay())
        e.field(u"SYOTEI_JIKAN_HI").setValue(Value(*h));
    e.field(u"JIKYU").setValue(Value(*calc.rate()));
}

bool TF_syain_sub::commitRow()
{
    ui::Session &s = ui::Session::current();
    data::DM_db_m &m = s.dm;
    data::DataSet &e = m.CDS_SYAIN;
    // Order matters: readyToSave, then employeeCheck against the database, then trimming and the
    // transactional save. Each failure returns false with the row still being edited.
    if (!readyToSave())
        return false;
    std::optional<Refusal> refusal;
    try {
        // openingCode() and today's date go to the check together with the row.
        refusal = employeeCheck(m.SQLC_DB, e, openingCode(), s.today());
    } catch (const db::DbError &err) {
        // A database error during the check is reported and blocks the save.
        s.messages().error(db::failureMessage(err, {}));
        return false;
    }
    if (refusal) {
        s.messages().warning(refusal->message);
        // Moves the cursor to the field the refusal names.
        focusField(refusal->field);
        return false;
    }
    postTrimmed(e, employeeNames());
    return finishSave(data::DM_trigger(m).SYAIN_COMMIT(), allDataSets(), employeeNames());
}

} // namespace tamarack::masters
