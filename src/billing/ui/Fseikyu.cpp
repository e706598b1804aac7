/*
 * Browses the invoices of one billing month, or of a search, with year and month spin boxes above
 * the grid and the listed total below it. Changing the month sets the billing month on the
 * DM_db_seikyu first and then reloads the list through loadList. loadList fills the list from
 * monthListSql or searchListSql depending on m_searchMode, and updateModeAndActions then enables
 * the month-only actions only in month mode. Insert, edit, delete, batch creation and "issue all"
 * act through the same DM_db_seikyu and reload the list afterwards, mostly returning the cursor to
 * the same SEIKYU_ID. m_settingMonth keeps programmatic spin-box changes from reloading.
 */
#include "billing/ui/Fseikyu.h"

#include "billing/InvoiceList.h"
#include "archive/IssueInvoice.h"
#include "archive/ui/ChangePrompts.h"
#include "archive/ui/Fdenshi_chobo.h"
#include "data/DocumentArchive.h"
#include "billing/ui/Fseikyu_ikkatsu.h"
#include "billing/ui/Fseikyu_insert.h"
#include "billing/ui/Fseikyu_sub.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/settings/Config.h"
#include "masters/ui/Fcust_list.h"
#include "ui/DataGrid.h"
#include "ui/Fprogress.h"
#include "ui/Guarded.h"
#include "ui/Icons.h"
#include "ui/SearchConditionDialog.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>

namespace tamarack::billing {

using namespace Qt::StringLiterals;
using Row = ui::ConditionRow;

namespace {

// The grid columns are fields of the list query. SEIKYU_ID is the key that rows are relocated by,
// and a non-null SUMI_FLG marks an issued invoice (coloured below).
ui::BrowseDef seikyuDef()
{
    return {.windowName = u"F_seikyu"_s,
            .caption = u"請求書"_s,
            .heading = u"【請求書】"_s,
            .menuTitle = u"請求書(&A)"_s,
            .noun = u"請求書"_s,
            .keyField = u"SEIKYU_ID"_s,
            .columns = {{.field = u"SUMI_FLG"_s, .title = u"発行"_s, .width = 40},
                        {.field = u"SEIKYU_NO"_s, .title = u"請求No"_s, .width = 80},
                        {.field = u"SEIKYU_DATE"_s, .title = u"請求日"_s, .width = 80},
                        {.field = u"CUST_NAME"_s, .title = u"契約先名"_s, .width = 180},
                        {.field = u"SEIKYUSAKI"_s, .title = u"請求先"_s, .width = 180},
                        {.field = u"SEIKYU_TANTO"_s, .title = u"自社担当者"_s, .width = 80},
                        {.field = u"S_DATE"_s, .title = u"自"_s, .width = 45},
                        {.field = u"E_DATE"_s, .title = u"至"_s, .width = 45},
                        {.field = u"TAX_RITSU"_s, .title = u"税率"_s, .width = 40},
                        {.field = u"S_GOKEI"_s, .title = u"請求金額"_s, .width = 90},
                        {.field = u"BIKOU2"_s, .title = u"覚書"_s, .width = 200}},
            .fitField = u"BIKOU2"_s,
            .renumbering = false,
            .designedSize = {980, 560}};
}

// Looks a customer value up by another field in a copy of the session's T_CUSTMOR lookup, returned
// as text.
QString lookedUp(const QString &byField, const QString &resultField, const QString &value)
{
    return ui::Session::current().lookup.copy(u"T_CUSTMOR"_s).lookup(byField, Value(value), resultField).toText();
}

QVector<Row> searchRows()
{
    const QStringList equals{u"である"_s, u"でない"_s};
    // The customer condition compares CUST_ID but is entered as a customer code. The code is
    // trimmed and upper-cased before both lookups, so " ab01" finds the customer whose code is
    // "AB01".
    return {
        {.label = u"請求No"_s, .column = u"SEIKYU_NO"_s, .kind = Row::Kind::Code, .operators = equals, .alias = u"S. "_s},
        {.label = u"契約先"_s, .column = u"CUST_ID"_s, .kind = Row::Kind::Key, .operators = equals, .alias = u"S. "_s,
         .keyOf = [](const QString &code) { return lookedUp(u"CUST_CD"_s, u"CUST_ID"_s, code.trimmed().toUpper()); },
         .nameOf = [](const QString &code) { return lookedUp(u"CUST_CD"_s, u"CUST_NAME"_s, code.trimmed().toUpper()); },
         .pick = [](QWidget *parent, const QString &typed) { return masters::pickCustomerCode(parent, typed); }},
        {.label = u"請求日"_s, .column = u"SEIKYU_DATE"_s, .kind = Row::Kind::DateRange, .alias = u"S. "_s},
        {.label = u"請求金額"_s, .column = u"S_GOKEI"_s, .kind = Row::Kind::AmountRange, .alias = u"S. "_s},
    };
}

// The kankyo sort setting "登録順" asks both list queries for registration order.
bool registrationOrder()
{
    return ui::Session::current().config.kankyo.SORT_ORDER == u"登録順";
}

QSpinBox *spin(QWidget *parent, const QString &name, int low, int high, const QString &hint)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(low, high);
    s->setToolTip(hint);
    s->setAlignment(Qt::AlignRight);
    return s;
}

QString failureText(const BatchItem &item)
{
    return u"契約先コード："_s + item.custCd + u"\r\n"_s + item.reason;
}

} // namespace

// The window owns its DM_db_seikyu, built over the session's database, lookup and messages. The
// list dataset gets the invoice list fields before it is handed to the browse base.
TF_seikyu::TF_seikyu(QWidget *parent)
    : ui::BrowseWindow(seikyuDef(), parent)
{
    ui::Session &s = ui::Session::current();
    m_dm = std::make_unique<DM_db_seikyu>(s.dm.SQLC_DB, s.lookup, s.messages());
    m_list.setFieldDefs(invoiceListFieldDefs());
    setListDataSet(&m_list);
    m_search = new ui::SearchConditionDialog(u"F_seikyu_search_sql"_s, u"請求書検索条件"_s,
                                             u"請求書を抽出する条件を指定してください。"_s, searchRows(), this);

    // The billing month above the grid.
    m_monthPanel = new QWidget(this);
    auto *month = new QHBoxLayout(m_monthPanel);
    month->setContentsMargins(0, 0, 0, 0);
    E_Y = spin(m_monthPanel, u"E_Y"_s, 1900, 2100, u"年を入力します。"_s);
    E_M = spin(m_monthPanel, u"E_M"_s, 1, 12, u"月を入力します。"_s);
    month->addWidget(E_Y);
    month->addWidget(new QLabel(u"年"_s, m_monthPanel));
    month->addWidget(E_M);
    month->addWidget(new QLabel(u"月分"_s, m_monthPanel));
    month->addStretch();
    auto *box = qobject_cast<QBoxLayout *>(grid()->parentWidget()->layout());
    // The month panel goes into the box layout that holds the grid, directly above the grid.
    box->insertWidget(box->indexOf(grid()), m_monthPanel);
    // The total of the listed invoices below it.
    auto *footer = new QHBoxLayout;
    footer->addStretch();
    footer->addWidget(new QLabel(u"請求金額"_s, this));
    L_SUM_S_GOKEI = new QLabel(this);
    L_SUM_S_GOKEI->setObjectName(u"L_SUM_S_GOKEI"_s);
    L_SUM_S_GOKEI->setMinimumWidth(110);
    L_SUM_S_GOKEI->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    L_SUM_S_GOKEI->setFrameShape(QFrame::Panel);
    L_SUM_S_GOKEI->setFrameShadow(QFrame::Sunken);
    footer->addWidget(L_SUM_S_GOKEI);
    // The total footer is appended after the grid in the same layout.
    box->addLayout(footer);
    grid()->setToolTip(u"ダブルクリックで選択している行を編集します。"_s);

    A_ZENGETSU = ui::makeAction(this, u"A_ZENGETSU"_s, u"前月(&P)"_s, QKeySequence(Qt::CTRL | Qt::Key_Left),
                                u"前月の請求書を表示します。"_s);
    A_YOKUGETSU = ui::makeAction(this, u"A_YOKUGETSU"_s, u"翌月(&N)"_s, QKeySequence(Qt::CTRL | Qt::Key_Right),
                                 u"翌月の請求書を表示します。"_s);
    A_ZENGETSU->setIcon(style()->standardIcon(QStyle::SP_ArrowLeft));
    A_YOKUGETSU->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    A_ZENGETSU->setIconText(u"前月"_s);
    A_YOKUGETSU->setIconText(u"翌月"_s);
    A_IKKATSU = ui::makeAction(this, u"A_IKKATSU"_s, u"一括作成"_s, Qt::Key_F4, u"請求書を一括作成します。"_s);
    A_IKKATSU->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    A_SQL = ui::makeAction(this, u"A_SQL"_s, u"抽出"_s, Qt::Key_F5, u"表示する一覧を絞り込みます。"_s);
    A_SQL->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    A_SUMI_FLG_ALL = ui::makeAction(this, u"A_SUMI_FLG_ALL"_s, u"発行済(&A)"_s, {},
                                    u"表示しているすべての請求書を発行済みにします。"_s);
    A_SUMI_FLG_ALL->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    A_DENSHI_CHOBO = ui::makeAction(this, u"A_DENSHI_CHOBO"_s, u"電子帳簿(&D)"_s, {},
                                    u"発行した請求書を、発行したときの内容で検索・表示します。"_s);
    A_DENSHI_CHOBO->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    // Previous and next month sit before the insert action on the toolbar and at the top of the
    // window menu.
    toolBar()->insertActions(A_INSERT, {A_ZENGETSU, A_YOKUGETSU});
    toolBar()->insertSeparator(A_INSERT);
    addToolAction(A_IKKATSU, u"一括 ［F4］"_s);
    addToolAction(A_SQL, u"抽出 ［F5］"_s);
    addToolAction(A_SUMI_FLG_ALL, u"発行済(&A)"_s);
    addToolAction(A_DENSHI_CHOBO, u"電子帳簿"_s);
    windowMenu()->insertActions(windowMenu()->actions().first(), {A_ZENGETSU, A_YOKUGETSU});
    windowMenu()->insertSeparator(A_INSERT);
    windowMenu()->insertActions(A_CSV_OUT, {A_IKKATSU, A_SQL, A_SUMI_FLG_ALL, A_DENSHI_CHOBO});
    windowMenu()->insertSeparator(A_CSV_OUT);
    toolBar()->insertAction(A_EXCEL, A_CSV_OUT);
    A_CSV_OUT->setIconText(u"テキスト"_s);
    buildPrintActions();

    connect(A_ZENGETSU, &QAction::triggered, this, [this] { ui::guarded([this] { moveMonth(-1); }); });
    connect(A_YOKUGETSU, &QAction::triggered, this, [this] { ui::guarded([this] { moveMonth(1); }); });
    connect(A_IKKATSU, &QAction::triggered, this, [this] { ui::guarded([this] { runBatch(); }); });
    connect(A_SQL, &QAction::triggered, this, [this] { ui::guarded([this] { runSearch(); }); });
    connect(A_SUMI_FLG_ALL, &QAction::triggered, this, [this] { ui::guarded([this] { markAllIssued(); }); });
    connect(A_DENSHI_CHOBO, &QAction::triggered, this, [this] { ui::guarded([this] { openArchive(); }); });
    // Both spin boxes reload the list through setMonth unless m_settingMonth is set. Without that
    // flag, setMonth setting E_Y would fire a reload with the new year and the old month, and
    // re-enter setMonth.
    for (QSpinBox *field : {E_Y, E_M})
        connect(field, &QSpinBox::valueChanged, this, [this] {
            if (!m_settingMonth)
                ui::guarded([this] { setMonth(E_Y->value(), E_M->value()); });
        });

    // Issued invoices in blue; negative amounts in red.
    grid()->setRowColor([this](int row) {
        // The range check covers the grid asking for rows the list no longer has. A closed list
        // colours nothing.
        return m_list.isOpen() && row < m_list.recordCount() && !m_list.rowAt(row).value(u"SUMI_FLG").isNull()
                   ? QColor(Qt::blue) : QColor();
    });
    grid()->setTextColor([](const QString &field, const QString &text) {
        // Only the amount column turns red, and only when its displayed text starts with a minus
        // sign.
        return field == u"S_GOKEI" && text.startsWith(u'-') ? QColor(Qt::red) : QColor();
    });

    // The spin boxes start at today's month under m_settingMonth, so the constructor loads
    // nothing. With the list still closed, updateModeAndActions leaves the list actions disabled.
    const QDate today = s.today();
    m_settingMonth = true;
    E_Y->setValue(today.year());
    E_M->setValue(today.month());
    m_settingMonth = false;
    m_dm->setBillingYear(today.year());
    m_dm->setBillingMonth(today.month());
    updateModeAndActions();
}

TF_seikyu::~TF_seikyu() = default;

// The DM's billing month is set before the spin boxes, because loadList reads the month from the
// DM, not from the spin boxes.
void TF_seikyu::setMonth(int year, int month)
{
    m_dm->setBillingYear(year);
    m_dm->setBillingMonth(month);
    m_settingMonth = true;
    E_Y->setValue(year);
    E_M->setValue(month);
    m_settingMonth = false;
    loadList();
}

void TF_seikyu::moveMonth(int months)
{
    // Month moves are ignored in search mode or while the list is closed.
    if (!m_list.isOpen() || m_searchMode)
        return;
    // Counting from the 1st of the month keeps addMonths exact: month 1 moved by -1 gives month 12
    // of the previous year.
    const QDate moved = QDate(m_dm->billingYear(), m_dm->billingMonth(), 1).addMonths(months);
    setMonth(moved.year(), moved.month());
}

void TF_seikyu::loadList()
{
    // Only the first load may show the search dialog. If it is accepted with any condition ticked,
    // the list opens in search mode; otherwise it opens for the month.
    if (m_firstLoad) {
        // The search dialog opens first when it is set to ("起動時に表示する").
        m_firstLoad = false;
        if (m_search->showOnStart() && m_search->run() == QDialog::Accepted)
            m_searchMode = m_search->anyTicked();
    }
    {
        ui::WaitCursor wait;
        // The list is closed and its sort cleared before refilling, so the order comes from the
        // query (registration order or its default). The cursor then starts on the first row.
        data::ControlsFreeze freeze(m_list);
        m_list.close();
        m_list.setSortFields({});
        data::Params params;
        const QString sql = m_searchMode ? searchListSql(m_search->clauses(params), registrationOrder())
                                         : monthListSql(m_dm->billingYear(), m_dm->billingMonth(), registrationOrder(), params);
        data::fillDataSet(ui::Session::current().dm.SQLC_DB, m_list, sql, params);
        m_list.first();
    }
    updateModeAndActions();
}

void TF_seikyu::updateModeAndActions()
{
    updateCountAndActions();
    const bool open = m_list.isOpen();
    const bool month = !m_searchMode;
    m_monthPanel->setVisible(month);
    // These actions need an open list in month mode. Search, print, the invoice list print and
    // insert need only an open list.
    for (QAction *a : {A_ZENGETSU, A_YOKUGETSU, A_IKKATSU, A_SUMI_FLG_ALL, A_P_SEIKYU, A_P_LABEL})
        a->setEnabled(open && month);
    A_SQL->setEnabled(open);
    A_PRINT->setEnabled(open);
    A_P_ICHIRAN->setEnabled(open);
    A_INSERT->setEnabled(open);
    // The footer shows the list's SUM_S_GOKEI field and is cleared while the list is closed.
    L_SUM_S_GOKEI->setText(open ? m_list.field(u"SUM_S_GOKEI").text() : QString());
}

void TF_seikyu::runSearch()
{
    if (!m_list.isOpen())
        return;
    // Cancelling leaves the mode as it was. Accepting with nothing ticked returns to month mode.
    if (m_search->run() != QDialog::Accepted)
        return;
    m_searchMode = m_search->anyTicked();
    loadList();
}

void TF_seikyu::insertRow()
{
    if (!m_list.isOpen())
        return;
    ui::Session &s = ui::Session::current();
    TF_seikyu_insert dialog(s.dm.SQLC_DB, m_dm->billingYear(), m_dm->billingMonth(), this);
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    // The dialog may pick another month than the one shown. The DM follows it, so the new invoice
    // is initialised for that month and the list reloads for it.
    m_dm->setBillingYear(dialog.E_Y->value());
    m_dm->setBillingMonth(dialog.E_M->value());
    {
        ui::WaitCursor wait;
        m_dm->SEIKYU_OPEN({}, OpenMode::New);
        m_dm->INS_INI(dialog.custId(), m_dm->billingYear(), m_dm->billingMonth(), dialog.from(), dialog.to());
    }
    TF_seikyu_sub editor(*m_dm, true, this);
    editor.run();
    // The new key is read before setMonth reloads the list, and is empty when the editor did not
    // save. A saved invoice then becomes the current row.
    const QString key = editor.saved() ? m_dm->seikyuId() : QString();
    setMonth(m_dm->billingYear(), m_dm->billingMonth());
    if (!key.isEmpty())
        m_list.locate(u"SEIKYU_ID", Value(key));
}

void TF_seikyu::editRow()
{
    const QString key = m_list.field(u"SEIKYU_ID").asText();
    {
        ui::WaitCursor wait;
        // The current row's invoice is opened for editing. The list reloads whatever the editor
        // did, keeping the row.
        m_dm->SEIKYU_OPEN(key, OpenMode::Edit);
    }
    TF_seikyu_sub editor(*m_dm, false, this);
    editor.run();
    keepingRow([this] { loadList(); });
}

void TF_seikyu::deleteRow()
{
    // The list is reloaded after the call however deleteFromList ends.
    archive::deleteFromList(this, *m_dm, m_list.field(u"SEIKYU_ID").asText(), m_list.field(u"SEIKYU_DATE").value().toDate(),
                            u"この請求書を削除します。よろしいですか？"_s);
    loadList();
}

void TF_seikyu::markAllIssued()
{
    // Only in month mode and with at least one invoice listed.
    if (!m_list.isOpen() || m_searchMode || m_list.isEmpty())
        return;
    if (!ui::messages().confirm(u"表示している請求書をすべて発行済みにします。よろしいですか？"_s))
        return;
    // The keys are collected first, because loadList inside keepingRow replaces the rows.
    QStringList keys;
    for (int i = 0; i < m_list.recordCount(); ++i)
        keys << m_list.rowAt(i).value(u"SEIKYU_ID").toText();
    keepingRow([&] {
        ui::WaitCursor wait;
        // Each invoice is issued and kept on its own: one that fails leaves the others issued.
        for (const archive::IssueItem &item :
             archive::issueInvoices(*m_dm, ui::Session::current().lookup, keys, archive::IssueMode::Issue))
            if (!item.error.isEmpty())
                ui::messages().error(item.error);
        loadList();
    });
}

void TF_seikyu::openArchive()
{
    archive::openArchiveWindow(this, data::DocKind::Invoice);
}

void TF_seikyu::runBatch()
{
    if (!m_list.isOpen() || m_searchMode)
        return;
    ui::Session &s = ui::Session::current();
    TF_seikyu_ikkatsu dialog(s.dm.SQLC_DB, m_dm->billingYear(), m_dm->billingMonth(), this);
    if (dialog.run() != QDialog::Accepted)
        return;
    QWidget *top = window();
    // The window and its top-level window are disabled while the batch runs. The progress dialog
    // is re-enabled so its stop request still works.
    top->setEnabled(false);
    setEnabled(false);
    auto *progress = new ui::TF_progress(u"請求書集計中"_s, top);
    progress->setEnabled(true);
    BatchResult result;
    try {
        bool started = false;
        // The total is known only at the first callback, so the progress bar starts there.
        // Returning false when a stop is requested ends the batch.
        result = runInvoiceBatch(s.dm.SQLC_DB, *m_dm, dialog.conditions(), [&](int, int total) {
            if (!started) {
                progress->start(total);
                started = true;
            }
            progress->advance();
            return !progress->stopRequested();
        });
    } catch (...) {
        // On any exception the enabled state is restored and the progress closed before the
        // exception goes on.
        progress->close();
        top->setEnabled(true);
        setEnabled(true);
        throw;
    }
    progress->close();
    top->setEnabled(true);
    setEnabled(true);
    // With no customers to total, only a message is shown and the list is not reloaded.
    if (result.items.empty()) {
        s.messages().information(u"集計対象となる契約先はありませんでした。"_s);
        return;
    }
    // Each failed customer is reported on its own before the reload. The final count is
    // result.committed, not the number of items.
    for (const BatchItem &item : result.items)
        if (item.outcome == BatchOutcome::Failed)
            s.messages().error(failureText(item));
    loadList();
    s.messages().information(QString::number(result.committed) + u" 件 集計しました。"_s);
}

void TF_seikyu::sortByTitle(const QString &field)
{
    // Sorting by the customer name column sorts by its kana reading instead.
    BrowseWindow::sortByTitle(field == u"CUST_NAME" ? u"CUST_NAME_KANA"_s : field);
}

void TF_seikyu::keepingRow(const std::function<void()> &work)
{
    // The current SEIKYU_ID is remembered only when the list is open and not empty. It is
    // relocated after `work`, which is how reloads keep the cursor on the same invoice.
    const Value key = m_list.isOpen() && !m_list.isEmpty() ? m_list.field(u"SEIKYU_ID").value() : Value();
    work();
    if (!key.isNull())
        m_list.locate(u"SEIKYU_ID", key);
}

} // namespace tamarack::billing
