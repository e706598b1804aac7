/*
 * A browse window listing the pay statements of one pay month, narrowed by the search dialog and
 * the kana tabs, with amount sums shown beneath the grid. The year and month spin boxes, the
 * previous and next month actions, and the payroll module's list month are kept in step, and each
 * change reloads the list through listSql, which the CSV wizard reuses. Inserting, editing,
 * deleting, issuing everything and reactivation all reload the list, most of them through
 * keepingStatement so the cursor returns to the same statement. Printing goes through three
 * replaceable function hooks. m_ready marks a loaded list, and the actions that need rows check it
 * first.
 */
#include "payroll/ui/Fkyuyo.h"

#include "archive/IssuePayStatement.h"
#include "archive/ui/ChangePrompts.h"
#include "archive/ui/Fdenshi_chobo.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/dataset/ValueConvert.h"
#include "data/settings/Config.h"
#include "db/Statement.h"
#include "masters/KanaIndex.h"
#include "masters/ui/KanaTabs.h"
#include "masters/ui/MasterSession.h"
#include "payroll/DMdb_kyuyo.h"
#include "payroll/PayPeriod.h"
#include "payroll/ui/Fkyuyo_csv.h"
#include "payroll/ui/KyuyoPrint.h"
#include "payroll/ui/Fkyuyo_insert.h"
#include "payroll/ui/Fkyuyo_sub.h"
#include "ui/DateField.h"
#include "payroll/ui/PayrollSession.h"
#include "ui/DataGrid.h"
#include "ui/Guarded.h"
#include "ui/Icons.h"
#include "ui/LabelPanel.h"
#include "ui/PopupMenu.h"
#include "ui/SearchConditionDialog.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tamarack::payroll {

using namespace Qt::StringLiterals;

// Each hook can be replaced or emptied. An empty hook makes its menu item do nothing, and A_PRINT
// is disabled only when the list and statement hooks are both empty.
std::function<void(QWidget *, TF_kyuyo &)> TF_kyuyo::printList = printPayrollList;
std::function<void(QWidget *, TF_kyuyo &)> TF_kyuyo::printStatements = printChosenStatements;
std::function<void(QWidget *, TF_kyuyo &)> TF_kyuyo::printLabels = printChosenLabels;

namespace {

// The text ends with a blank so that the WHERE clauses appended by listSql and listFields join
// onto it.
const QString kSelect = u"SELECT  K. *,  S. SYAIN_CD,  S. SYAIN_NAME,  S. SYAIN_NAME_KANA,  S. KYUYO_CODE,  S. SHIKYU_KUBUN "
                        "FROM  T_KYUYO K LEFT OUTER JOIN  T_SYAIN S ON K. SYAIN_ID = S. SYAIN_ID "_s;

// The amounts shown with ",0" and summed below the grids.
const QStringList kAmounts = {u"KAZEI_KEI"_s, u"HIKAZEI_KEI"_s, u"SHIKYU_KEI"_s, u"KOJO_KEI"_s, u"SASHIHIKI_KEI"_s,
                              u"KARI_KEI"_s, u"HI_TEATE_TOTAL"_s, u"TSUKI_TEATE_TOTAL"_s};

// The first four columns, from the issue mark to the employee name, are the ones the constructor
// freezes.
ui::BrowseDef kyuyoDef()
{
    return {
        .windowName = u"F_kyuyo"_s,
        .caption = u"給与"_s,
        .heading = u"【給与】"_s,
        .menuTitle = u"給与(&A)"_s,
        .noun = u"給与"_s,
        .keyField = u"KYUYO_ID"_s,
        .columns = {{u"SUMI_FLG"_s, u"発行"_s, 40}, {u"KYUYO_DATE"_s, u"発行日"_s, 80},
                    {u"KYUYO_NO"_s, u"給与No"_s, 70}, {u"SYAIN_NAME"_s, u"隊員"_s, 120},
                    {u"KIHON_HOU"_s, u"計算\n方法"_s, 40}, {u"SHIKYU_KUBUN"_s, u"支給\n区分"_s, 55},
                    {u"S_DATE"_s, u"自"_s, 80}, {u"E_DATE"_s, u"至"_s, 80}, {u"SYUKKIN_DAY"_s, u"日\n数"_s, 32},
                    {u"KAZEI_KEI"_s, u"課税合計"_s, 80}, {u"HIKAZEI_KEI"_s, u"非課税"_s, 70},
                    {u"SHIKYU_KEI"_s, u"総支給額"_s, 80}, {u"KOJO_KEI"_s, u"控除"_s, 70},
                    {u"SASHIHIKI_KEI"_s, u"差引金額"_s, 80}, {u"BIKOU2"_s, u"覚書"_s, 160}},
        .renumbering = false,
        .designedSize = {960, 560},
    };
}

// Each alias prefixes its column in the generated clauses: K for columns of the statement table, S
// for those of the employee table, matching the aliases in kSelect.
QVector<ui::ConditionRow> searchRows()
{
    using Kind = ui::ConditionRow::Kind;
    const QStringList is = {u"である"_s, u"でない"_s};
    return {
        {.label = u"基本計算"_s, .column = u"KIHON_HOU"_s, .kind = Kind::List, .operators = is,
         .items = {u"月給"_s, u"日給"_s, u"時給"_s}, .alias = u"K. "_s},
        {.label = u"支給区分"_s, .column = u"SHIKYU_KUBUN"_s, .kind = Kind::List, .operators = is,
         .items = {u"月払い"_s, u"週払い"_s, u"日払い"_s}, .alias = u"S. "_s},
        {.label = u"雇用区分"_s, .column = u"KOYO_KUBUN"_s, .kind = Kind::List, .operators = is,
         .items = {u"正社員"_s, u"契約社員"_s, u"パート"_s, u"アルバイト"_s, u"外注先"_s, u"その他"_s}, .alias = u"S. "_s},
        {.label = u"計算期間"_s, .column = u"S_DATE"_s, .kind = Kind::Period, .alias = u"K. "_s, .endColumn = u"E_DATE"_s},
        {.label = u"給与支給日"_s, .column = u"KYUYO_DATE"_s, .kind = Kind::Date, .alias = u"K. "_s},
    };
}

QVector<data::FieldDef> listFields()
{
    data::Params none;
    QVector<data::FieldDef> fields =
        data::fieldDefsOf(db::Statement(ui::Session::current().dm.SQLC_DB, kSelect + u"WHERE 1 = 0"_s));
    for (data::FieldDef &f : fields) {
        // Only the amounts in kAmounts get the thousands format.
        if (kAmounts.contains(f.name))
            f.setFormat(u",0"_s);
    }
    // SORT_COLUMN is an in-memory integer field that does not come from the query.
    fields.append(data::FieldDef::integer(u"SORT_COLUMN"_s).inMemory());
    return fields;
}

} // namespace

TF_kyuyo::TF_kyuyo(QWidget *parent)
    : ui::BrowseWindow(kyuyoDef(), parent), m_dm(dmKyuyo())
{
    m_list.setFieldDefs(listFields());
    m_list.setReadOnly(true);
    setListDataSet(&m_list);
    // Freezes the first four columns of kyuyoDef, from the issue mark through the employee name.
    grid()->setFrozenColumns(4);
    grid()->setToolTip(u"ダブルクリックで選択しているデータを表示します。"_s);
    // Issued statements in blue, their negative amounts (and any other row's) in red.
    grid()->setRowColor([this](int row) {
        // Rows with a non-null SUMI_FLG are blue. The open and bounds checks give the default
        // colour while the list is closed or shorter than the grid's row.
        return m_list.isOpen() && row < m_list.recordCount() && !m_list.rowAt(row).value(u"SUMI_FLG").isNull()
                   ? QColor(Qt::blue) : QColor();
    });
    grid()->setTextColor([](const QString &, const QString &text) {
        // Checks only the shown text, so any cell starting with '-' is red in every row, blue rows
        // included.
        return text.startsWith(u'-') ? QColor(Qt::red) : QColor();
    });

    // The month: the module's, or the current month the first time in the run.
    ui::Session &s = ui::Session::current();
    // A year of 0 means the module holds no month yet, so today's month is used; a month the
    // module already holds is kept.
    if (m_dm.listYear() == 0) {
        const QDate today = s.today();
        m_dm.setListYear(today.year());
        m_dm.setListMonth(today.month());
    }
    auto *month = new QWidget(this);
    auto *monthLine = new QHBoxLayout(month);
    monthLine->setContentsMargins(0, 0, 0, 0);
    E_Y = new QSpinBox(month);
    E_Y->setObjectName(u"E_Y"_s);
    E_Y->setRange(1900, 2100);
    E_Y->setToolTip(u"年を入力します。"_s);
    E_M = new QSpinBox(month);
    E_M->setObjectName(u"E_M"_s);
    E_M->setRange(1, 12);
    E_M->setToolTip(u"月を入力します。"_s);
    monthLine->addWidget(E_Y);
    monthLine->addWidget(new QLabel(u"年"_s, month));
    monthLine->addWidget(E_M);
    monthLine->addWidget(new QLabel(u"月分"_s, month));
    // Filled before the handlers below are connected, so setting the initial values does not
    // trigger a load.
    setMonthFields(m_dm.listYear(), m_dm.listMonth());
    for (QSpinBox *spin : {E_Y, E_M}) {
        connect(spin, &QSpinBox::valueChanged, this, [this] {
            // m_settingMonth is raised while code sets both spin boxes, so moving from December to
            // January of the next year reloads once rather than once per field.
            if (m_settingMonth)
                return;
            m_dm.setListYear(E_Y->value());
            m_dm.setListMonth(E_M->value());
            ui::guarded([this] { loadList(); });
        });
    }
    TC_KANA = new masters::KanaTabs(this);
    // The kana tabs are placed above the grid, together with the month widget.
    TC_KANA->placeAbove(grid(), month);
    connect(TC_KANA, &masters::KanaTabs::indexChosen, this, [this] { ui::guarded([this] { loadList(); }); });

    // The sums of the shown statements.
    auto *sums = new QWidget(this);
    auto *sumLine = new QHBoxLayout(sums);
    sumLine->setContentsMargins(0, 0, 0, 4);
    sumLine->addStretch();
    const std::pair<QString, QString> sumFields[] = {{u"総支給額"_s, u"SHIKYU_KEI"_s}, {u"課税合計"_s, u"KAZEI_KEI"_s},
                                                     {u"控除"_s, u"KOJO_KEI"_s}, {u"非課税"_s, u"HIKAZEI_KEI"_s},
                                                     {u"差引金額"_s, u"SASHIHIKI_KEI"_s}};
    for (const auto &[title, field] : sumFields) {
        auto *edit = new QLineEdit(sums);
        // Each sum edit stores its field name in the "field" property, which updateSums reads to
        // know what to total.
        edit->setObjectName(u"E_SUM_"_s + field);
        edit->setProperty("field", field);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setAlignment(Qt::AlignRight);
        edit->setFixedWidth(100);
        sumLine->addWidget(ui::labelPanel(title, sums));
        sumLine->addWidget(edit);
        m_sums << edit;
    }
    // Added to the grid's parent layout after the grid, so the sums show below it.
    grid()->parentWidget()->layout()->addWidget(sums);

    // The search dialog lives with the window; its dates start at the month's defaults.
    m_search = new ui::SearchConditionDialog(u"F_kyuyo_sql"_s, u"給与抽出条件"_s,
                                             u"給与を抽出する条件を指定してください。"_s, searchRows(), this);
    if (auto *kihon = qobject_cast<QComboBox *>(m_search->rowValue(CondKihonHou)))
        kihon->setCurrentText(u"日給"_s);
    {
        // The default dates are those of a monthly payment for the list month, worked out once
        // here; later month changes do not update them.
        const PayDates d = defaultPayDates(u"月払い"_s, m_dm.listYear(), m_dm.listMonth(),
                                           PayCalendar::fromCompany(s.lookup.CDS_T_KAISYA()), s.today());
        m_search->setDates(CondPeriod, d.from, d.to);
        m_search->setDates(CondPayDate, d.payDate);
    }

    A_ZENGETSU = ui::makeAction(this, u"A_ZENGETSU"_s, u"前月"_s, QKeySequence(Qt::CTRL | Qt::Key_Left),
                                u"前月の給与を表示します。"_s);
    A_ZENGETSU->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    A_ZENGETSU->setIconText(u"前月(&P)"_s);
    A_YOKUGETSU = ui::makeAction(this, u"A_YOKUGETSU"_s, u"翌月"_s, QKeySequence(Qt::CTRL | Qt::Key_Right),
                                 u"翌月の給与を表示します。"_s);
    A_YOKUGETSU->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    A_YOKUGETSU->setIconText(u"翌月(&N)"_s);
    connect(A_ZENGETSU, &QAction::triggered, this, [this] { ui::guarded([this] { moveMonth(-1); }); });
    connect(A_YOKUGETSU, &QAction::triggered, this, [this] { ui::guarded([this] { moveMonth(1); }); });
    // The month actions go on the toolbar just before A_INSERT, followed by a separator.
    toolBar()->insertAction(A_INSERT, A_ZENGETSU);
    toolBar()->insertAction(A_INSERT, A_YOKUGETSU);
    toolBar()->insertSeparator(A_INSERT);

    A_IKKATSU = ui::makeAction(this, u"A_IKKATSU"_s, u"一括作成"_s, Qt::Key_F4, u"給与を一括で集計します。"_s);
    A_IKKATSU->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    connect(A_IKKATSU, &QAction::triggered, this, [this] { ui::guarded([this] { runBatch(); }); });
    A_SQL = ui::makeAction(this, u"A_SQL"_s, u"抽出"_s, Qt::Key_F5, u"表示する一覧を絞り込みます。"_s);
    A_SQL->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(A_SQL, &QAction::triggered, this, [this] {
        ui::guarded([this] {
            if (m_search->run() == QDialog::Accepted)
                loadList();
        });
    });
    A_SUMI_FLG_ALL = ui::makeAction(this, u"A_SUMI_FLG_ALL"_s, u"発行済(&A)"_s, {},
                                    u"表示している給与をすべて発行済みにします。"_s);
    connect(A_SUMI_FLG_ALL, &QAction::triggered, this, [this] { ui::guarded([this] { issueAll(); }); });
    A_DENSHI_CHOBO = ui::makeAction(this, u"A_DENSHI_CHOBO"_s, u"電子帳簿(&D)"_s, {},
                                    u"発行した給与明細を、発行したときの内容で検索・表示します。"_s);
    connect(A_DENSHI_CHOBO, &QAction::triggered, this, [this] {
        ui::guarded([this] { archive::openArchiveWindow(this, data::DocKind::PayStatement); });
    });
    A_CSV_WIZARD = ui::makeAction(this, u"A_CSV_WIZARD"_s, u"CSV出力"_s, Qt::Key_F7, u"給与データをCSVに書き出します。"_s);
    A_CSV_WIZARD->setIcon(ui::actionIcon(u"text-export"));
    connect(A_CSV_WIZARD, &QAction::triggered, this, [this] {
        ui::guarded([this] {
            // Does nothing before a list is loaded. Otherwise it uses the list's own SQL and
            // parameters, so the export follows the current month, search conditions and kana tab.
            if (!m_ready)
                return;
            data::Params params;
            const QString sql = listSql(params);
            TF_kyuyo_csv wizard(sql, params, this);
            ui::execModal(wizard);
        });
    });
    addToolAction(A_IKKATSU, u"一括 ［F4］"_s);
    addToolAction(A_SQL, u"抽出 ［F5］"_s);
    addToolAction(A_CSV_WIZARD, u"CSV [F7]"_s);

    A_P_ICHIRAN = ui::makeAction(this, u"A_P_ICHIRAN"_s, u"給与一覧表"_s);
    A_P_KINMUJISSEKI = ui::makeAction(this, u"A_P_KINMUJISSEKI"_s, u"勤務実績明細書"_s);
    connect(A_P_ICHIRAN, &QAction::triggered, this, [this] {
        if (printList)
            ui::guarded([this] { keepingStatement([this] { printList(this, *this); }); });
    });
    connect(A_P_KINMUJISSEKI, &QAction::triggered, this, [this] {
        if (printStatements)
            ui::guarded([this] { printStatements(this, *this); });
    });
    A_P_LABEL = ui::makeAction(this, u"A_P_LABEL"_s, u"宛名ラベル"_s);
    connect(A_P_LABEL, &QAction::triggered, this, [this] {
        if (printLabels)
            ui::guarded([this] { printLabels(this, *this); });
    });
    A_PRINT = ui::makeAction(this, u"A_PRINT"_s, u"印刷"_s, Qt::Key_F10, u"印刷プレビューを実行します。"_s);
    A_PRINT->setIcon(ui::actionIcon(u"print"));
    A_PRINT->setIconText(u"印刷 [F10]"_s);
    auto *printMenu = new QMenu(this);
    printMenu->addActions({A_P_ICHIRAN, A_P_KINMUJISSEKI, A_P_LABEL});
    A_PRINT->setMenu(printMenu);
    // Triggering the action pops up its menu; the InstantPopup mode below makes the toolbar button
    // open that menu as soon as it is pressed.
    connect(A_PRINT, &QAction::triggered, this, [this, printMenu] { ui::popupMenu(printMenu, A_PRINT); });
    toolBar()->insertAction(A_CLOSE, A_PRINT);
    toolBar()->insertSeparator(A_CLOSE);
    if (auto *button = qobject_cast<QToolButton *>(toolBar()->widgetForAction(A_PRINT)))
        button->setPopupMode(QToolButton::InstantPopup);

    QMenu *menu = windowMenu();
    menu->insertActions(A_INSERT, {A_ZENGETSU, A_YOKUGETSU});
    menu->insertSeparator(A_INSERT);
    // The menu gets the same month and print actions as the toolbar, plus issue-all and the
    // archive, placed before A_CSV_OUT.
    menu->insertActions(A_CSV_OUT, {A_IKKATSU, A_SQL, A_SUMI_FLG_ALL, A_DENSHI_CHOBO});
    menu->insertSeparator(A_CSV_OUT);
    menu->insertActions(A_CSV_OUT, {A_CSV_WIZARD});
    menu->insertActions(A_CLOSE, {A_PRINT});
    menu->insertSeparator(A_CLOSE);
    // Called while the list is still closed, so the list-dependent actions start disabled.
    updateActions();
}

TF_kyuyo::~TF_kyuyo() = default;

void TF_kyuyo::setMonthFields(int year, int month)
{
    // Raising the flag makes the spin handlers skip, so the caller decides whether and when to
    // reload.
    m_settingMonth = true;
    E_Y->setValue(year);
    E_M->setValue(month);
    m_settingMonth = false;
}

void TF_kyuyo::moveMonth(int step)
{
    // Steps from the first of the month; for example, month 1 with a step of -1 gives December of
    // the year before. An invalid date, such as a module month of 0, returns with nothing changed.
    const QDate first = QDate(m_dm.listYear(), m_dm.listMonth(), 1).addMonths(step);
    if (!first.isValid())
        return;
    m_dm.setListYear(first.year());
    m_dm.setListMonth(first.month());
    // The module is updated first, and the spin boxes follow with their handlers held back, so
    // loadList runs only once.
    setMonthFields(first.year(), first.month());
    loadList();
}

QString TF_kyuyo::listSql(data::Params &params) const
{
    QString sql = kSelect + u"WHERE  K. KYUYO_Y = :KYUYO_Y AND  K. KYUYO_M = :KYUYO_M "_s;
    // The month comes from the module rather than the spin boxes, which are kept equal to it.
    params.emplace_back(u"KYUYO_Y"_s, Value(m_dm.listYear()));
    params.emplace_back(u"KYUYO_M"_s, Value(m_dm.listMonth()));
    // The search conditions append their own clauses and add their parameters to params.
    sql += m_search->clauses(params);
    const QString kana = masters::kanaIndexClause(u"S.SYAIN_NAME_KANA"_s, TC_KANA->currentIndex());
    if (!kana.isEmpty())
        sql += u"AND "_s + kana;
    // "登録順" sorts by employee id, and any other setting sorts by employee code; both then sort by
    // pay date.
    sql += masters::listOrder() == u"登録順" ? u"ORDER BY K. SYAIN_ID, K. KYUYO_DATE"_s
                                              : u"ORDER BY S. SYAIN_CD, K. KYUYO_DATE"_s;
    return sql;
}

void TF_kyuyo::loadList()
{
    if (m_firstShow) {
        // The first showing: the search dialog first when it is set to open by itself.
        m_firstShow = false;
        // A cancelled start-up search leaves the list closed. m_firstShow is already false, so the
        // next load goes ahead without the dialog.
        if (m_search->showOnStart() && m_search->run() != QDialog::Accepted)
            return;
    }
    m_ready = false;
    // The list is closed before the month check, so a rejected month leaves the sums blank and the
    // actions disabled.
    m_list.close();
    updateSums();
    updateActions();
    if (!QDate(E_Y->value(), E_M->value(), 1).isValid()) {
        ui::messages().warning(u"給与年月が不正です。"_s);
        E_Y->setFocus();
        return;
    }
    {
        ui::WaitCursor wait;
        data::ControlsFreeze freeze(m_list);
        // Clears any grid sort so the rows come in the SQL's ORDER BY order, while the freeze
        // keeps the bound controls from repainting during the fill.
        m_list.setSortFields({});
        data::Params params;
        const QString sql = listSql(params);
        data::fillDataSet(ui::Session::current().dm.SQLC_DB, m_list, sql, params);
        // The first row becomes current.
        m_list.first();
    }
    // Set only after a fill that did not throw; if the fill throws, m_ready stays false.
    m_ready = true;
    updateSums();
    updateActions();
}

void TF_kyuyo::refetch()
{
    keepingStatement([this] { loadList(); });
}

void TF_kyuyo::keepingStatement(const std::function<void()> &work)
{
    // The key is taken before the work runs; an empty or closed list gives a null key, and then no
    // position is restored.
    const Value key = m_list.isOpen() && !m_list.isEmpty() ? m_list.field(u"KYUYO_ID").value() : Value();
    auto back = [&] {
        // The row is located again only if the work left the list open.
        if (!key.isNull() && m_list.isOpen())
            m_list.locate(u"KYUYO_ID", key);
    };
    try {
        work();
    } catch (...) {
        // The cursor is restored on both normal and exceptional exit, and the exception is
        // rethrown to the caller.
        back();
        throw;
    }
    back();
}

void TF_kyuyo::updateSums()
{
    for (QLineEdit *edit : std::as_const(m_sums)) {
        const QString field = edit->property("field").toString();
        // Totals every row of the list; the edits are blank while the list is closed.
        edit->setText(m_list.isOpen() ? data::formatNumber(m_list.sum(field), u",0"_s) : QString());
    }
}

void TF_kyuyo::updateActions()
{
    updateCountAndActions();
    const bool ready = m_list.isOpen();
    A_INSERT->setEnabled(ready);
    A_IKKATSU->setEnabled(ready);
    // The labels hook alone does not enable printing.
    A_PRINT->setEnabled(ready && (printList || printStatements)); // the documents plug in here
    A_EXCEL->setEnabled(ready);
    A_CSV_WIZARD->setEnabled(ready);
}

void TF_kyuyo::insertRow()
{
    if (!m_ready)
        return;
    // Takes the employee, period and payment date from the dialog, opens a new statement in the
    // module for the list month, and runs the editor.
    TF_kyuyo_insert dialog(m_dm.listYear(), m_dm.listMonth(), this);
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    // Nothing is aggregated here: the editor's "集計" does it.
    m_dm.setPaymentDate(dialog.E_SHIKYUBI->date());
    {
        ui::WaitCursor wait;
        m_dm.KYUYO_OPEN({}, OpenMode::New, dialog.syainId(), dialog.E_S_DATE->date(), dialog.E_E_DATE->date(),
                        m_dm.listYear(), m_dm.listMonth());
    }
    TF_kyuyo_sub editor(m_dm, true, this);
    editor.run();
    // A saved statement reloads the list, which moves the cursor to the first row; an unsaved one
    // refetches and keeps the current row.
    if (editor.saved())
        loadList();
    else
        refetch();
}

void TF_kyuyo::editRow()
{
    if (!m_ready || m_list.isEmpty())
        return;
    // The editor is opened by statement id, and the list is refetched afterwards to show the
    // changes while keeping the cursor.
    TF_kyuyo_sub::editStatement(this, m_list.field(u"KYUYO_ID").asText());
    refetch();
}

void TF_kyuyo::deleteRow()
{
    if (!m_ready || m_list.isEmpty())
        return;
    // Reloads without keepingStatement, since the current row may no longer exist.
    archive::deleteFromList(this, m_dm, m_list.field(u"KYUYO_ID").asText(), m_list.field(u"KYUYO_DATE").value().toDate(),
                            u"この給与を削除します。よろしいですか？"_s);
    loadList();
}

void TF_kyuyo::issueAll()
{
    if (!m_ready || m_list.isEmpty())
        return;
    if (!ui::messages().confirm(u"表示している給与をすべて発行済みにします。よろしいですか？"_s))
        return;
    // The ids are collected before issuing, because loadList later replaces the rows.
    QStringList keys;
    for (int i = 0; i < m_list.recordCount(); ++i)
        keys << m_list.rowAt(i).value(u"KYUYO_ID").toText();
    keepingStatement([&] {
        {
            ui::WaitCursor wait;
            data::ControlsFreeze freeze(m_list);
            // Each statement is issued and kept on its own: one that fails leaves the others issued.
            ui::Session &s = ui::Session::current();
            for (const archive::IssueItem &item :
                 archive::issuePayStatements(s.dm.SQLC_DB, s.lookup, keys,
                                             archive::IssueMode::Issue, s.config.kankyo.useOldTeateMeisai()))
                if (!item.error.isEmpty())
                    ui::messages().error(item.error);
        }
        // Reloads inside keepingStatement, so the cursor returns to the statement that was current
        // before issuing.
        loadList();
    });
}

void TF_kyuyo::showEvent(QShowEvent *event)
{
    ui::BrowseWindow::showEvent(event); // the first showing loads the list
}

void TF_kyuyo::changeEvent(QEvent *event)
{
    ui::BrowseWindow::changeEvent(event);
    // Only becoming the active window with a loaded list counts; the refetch then happens only
    // when AUTO_REFRESH is set.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_ready)
        return;
    if (ui::Session::current().config.kankyo.AUTO_REFRESH)
        ui::guarded([this] { refetch(); });
}

} // namespace tamarack::payroll
