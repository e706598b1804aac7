/*
 * Builds the 実績 browse window, which lists sites with their record totals for a typed period, a
 * view choice and a reading tab, and opens the entry window for a site over that period. reload
 * reads the period and opens JissekiGenbaList with the search dialog's conditions, then makes the
 * previous or requested site current again. m_shownFrom and m_shownTo hold the period that
 * actually loaded. shownPeriod reloads first when the typed dates differ from them, so editing,
 * deleting and printing always act on the period the list shows. Every reload also refreshes the
 * footer totals and the action states.
 */
#include "work_records/ui/Fjisseki_genba.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/ValueConvert.h"
#include "data/settings/Config.h"
#include "core/DateText.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "masters/ui/Fgenba_list.h"
#include "masters/ui/Fgenba_sub.h"
#include "reports/ReportError.h"
#include "reports/ui/Fpreview_vb.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"
#include "ui/Guarded.h"
#include "ui/ListSort.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "ui/WindowState.h"
#include "work_records/report/Fap_jisseki.h"
#include "work_records/report/PlacementReport.h"
#include "work_records/ui/Fjisseki_genba_sql.h"
#include "work_records/ui/Fjisseki_genba_sub.h"
#include "work_records/ui/SiteWord.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tamarack::work_records {

// Default site picker: runs the site list modally. Cancelling, or a choice with an empty key,
// gives nullopt, and insertRow then opens nothing.
std::function<std::optional<QString>(QWidget *)> TF_jisseki_genba::pickSite = [](QWidget *parent) -> std::optional<QString> {
    masters::TF_genba_list picker(parent);
    picker.run();
    if (!picker.selected() || picker.selectedValue().isEmpty())
        return std::nullopt;
    return picker.selectedValue();
};
// Default entry runner: runs the entry window for the site and period and returns whether it
// committed. openEntry reloads only when this is true.
std::function<bool(QWidget *, const QString &, QDate, QDate)> TF_jisseki_genba::runEntry =
    [](QWidget *parent, const QString &genbaId, QDate from, QDate to) {
        TF_jisseki_genba_sub window(genbaId, from, to, parent);
        window.run();
        return window.committed();
    };

namespace {

// The site word is read on each call, so the noun and the name column's title follow its current
// setting.
ui::BrowseDef listDef()
{
    const QString word = siteWord();
    const auto col = [](const char *field, const QString &title, int width) {
        return ui::GridColumn{.field = QString::fromLatin1(field), .title = title, .width = width};
    };
    return ui::BrowseDef{
        .windowName = QStringLiteral("F_jisseki_genba"),
        .caption = QStringLiteral("実績"),
        .heading = QStringLiteral("【実績】"),
        .menuTitle = QStringLiteral("実績(&A)"),
        .noun = word,
        .keyField = QStringLiteral("GENBA_ID"),
        .columns = {col("GENBA_CD", QStringLiteral("コードNo"), 70), col("GENBA_NAME", word + QStringLiteral("名"), 220),
                    col("CUST_NAME", QStringLiteral("契約先名"), 180), col("G_KUBUN_NAME", QStringLiteral("業務区分"), 80),
                    col("TOKUTEI_FLG", QStringLiteral("種別"), 50), col("START_DATE", QStringLiteral("開始日"), 80),
                    col("END_DATE", QStringLiteral("終了日"), 80), col("SHIMEBI", QStringLiteral("締め日"), 50),
                    col("SU", QStringLiteral("行数"), 50), col("S_GOKEI_KIN", QStringLiteral("請求金額"), 90),
                    col("K_GOKEI_KIN", QStringLiteral("給与"), 90)},
        .fitField = QStringLiteral("GENBA_NAME"),
        .renumbering = false,
        .designedSize = QSize(1000, 560),
    };
}

// The 17th of any month gives the 1st of that same month.
QDate monthStart(QDate d) { return QDate(d.year(), d.month(), 1); }

} // namespace

// The tool actions, the period bar, the reading tabs and the footer are all built here. The
// default period and the search dialog are set up last, just before the list dataset is attached.
TF_jisseki_genba::TF_jisseki_genba(QWidget *parent)
    : ui::BrowseWindow(listDef(), parent),
      m_data(ui::Session::current().dm.SQLC_DB, ui::Session::current().lookup)
{
    const QString word = siteWord();
    A_INSERT->setText(QStringLiteral("追加"));
    A_INSERT->setIconText(QStringLiteral("追加 ［F1］"));
    A_INSERT->setToolTip(QStringLiteral("一覧に表示されていない") + word + QStringLiteral("の実績を入力します。"));
    A_LOAD->setToolTip(QStringLiteral("選択している") + word + QStringLiteral("の実績を編集します。"));
    A_DELETE->setToolTip(QStringLiteral("選択している") + word + QStringLiteral("の実績を削除します。"));
    A_ZENGETSU = ui::makeAction(this, QStringLiteral("A_ZENGETSU"), QStringLiteral("前月"), QKeySequence(Qt::CTRL | Qt::Key_Left),
                                QStringLiteral("前月の実績を表示します。"));
    A_YOKUGETSU = ui::makeAction(this, QStringLiteral("A_YOKUGETSU"), QStringLiteral("翌月"), QKeySequence(Qt::CTRL | Qt::Key_Right),
                                 QStringLiteral("翌月の実績を表示します。"));
    A_SQL = ui::makeAction(this, QStringLiteral("A_SQL"), QStringLiteral("抽出"), Qt::Key_F5, QStringLiteral("表示する一覧を絞り込みます。"));
    A_GENBA_INFO = ui::makeAction(this, QStringLiteral("A_GENBA_INFO"), word + QStringLiteral("(&G)"), {},
                                  word + QStringLiteral("の登録画面を表示します。"));
    A_PRINT = ui::makeAction(this, QStringLiteral("A_PRINT"), QStringLiteral("印刷"), Qt::Key_F11, QStringLiteral("印刷プレビューを実行します。"));
    A_HAICHI = ui::makeAction(this, QStringLiteral("A_HAICHI"), QStringLiteral("配置基準"), {},
                              QStringLiteral("表示している月の配置基準チェック表を印刷プレビューします。"));
    A_PAGE_LEFT = ui::makeAction(this, QStringLiteral("A_PAGE_LEFT"), QString(), QKeySequence(Qt::SHIFT | Qt::Key_Left));
    A_PAGE_RIGHT = ui::makeAction(this, QStringLiteral("A_PAGE_RIGHT"), QString(), QKeySequence(Qt::SHIFT | Qt::Key_Right));

    addToolAction(A_ZENGETSU, QStringLiteral("前月(&P)"));
    addToolAction(A_YOKUGETSU, QStringLiteral("翌月(&N)"));
    addToolAction(A_SQL, QStringLiteral("抽出 ［F5］"));
    addToolAction(A_PRINT, QStringLiteral("印刷 ［F11］"));
    addToolAction(A_HAICHI, QStringLiteral("配置基準"));
    windowMenu()->insertActions(A_CSV_OUT, {A_SQL, A_GENBA_INFO, A_PRINT, A_HAICHI});
    grid()->addAction(A_GENBA_INFO);
    grid()->setToolTip(QStringLiteral("ダブルクリックで選択している行を編集します。"));

    // Period, view and reading tabs above the grid; the totals below it.
    auto *bar = new QWidget(this);
    auto *line = new QHBoxLayout(bar);
    line->setContentsMargins(0, 0, 0, 0);
    E_S_DATE = new ui::DateField(QStringLiteral("開始日"), bar);
    E_S_DATE->setObjectName(QStringLiteral("E_S_DATE"));
    E_E_DATE = new ui::DateField(QStringLiteral("終了日"), bar);
    E_E_DATE->setObjectName(QStringLiteral("E_E_DATE"));
    // The validator only accepts digits and slashes as the user types. A date picked from the
    // calendar reloads at once.
    for (ui::DateField *d : {E_S_DATE, E_E_DATE}) {
        d->edit()->setToolTip(QStringLiteral("表示する期間を入力します。"));
        d->edit()->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9/]*")), d->edit()));
        connect(d, &ui::DateField::picked, this, [this] { reload(); });
        // Enter moves on to the next control, so the period is taken when its text is left.
        connect(d->edit(), &QLineEdit::editingFinished, this, [this] {
            // Reloads only when a typed date differs from the loaded period, so tabbing through an
            // unchanged field runs no query.
            if (E_S_DATE->date() != m_shownFrom || E_E_DATE->date() != m_shownTo)
                reload();
        });
    }
    line->addWidget(new QLabel(QStringLiteral("期間"), bar));
    line->addWidget(E_S_DATE);
    line->addWidget(new QLabel(QStringLiteral("～"), bar));
    line->addWidget(E_E_DATE);
    CB_FILTER = new QComboBox(bar);
    CB_FILTER->setObjectName(QStringLiteral("CB_FILTER"));
    CB_FILTER->addItems({QStringLiteral("契約期間中"), QStringLiteral("実績")});
    CB_FILTER->setToolTip(QStringLiteral("表示するデータを切替えます。"));
    connect(CB_FILTER, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    line->addSpacing(12);
    line->addWidget(CB_FILTER);
    line->addStretch();
    TC_KANA = new QTabBar(this);
    TC_KANA->setObjectName(QStringLiteral("TC_KANA"));
    for (const char16_t *t : {u"全", u"あ", u"か", u"さ", u"た", u"な", u"は", u"ま", u"や", u"ら", u"わ"})
        TC_KANA->addTab(QString::fromUtf16(t));
    TC_KANA->setToolTip(QStringLiteral("ふりがなでリストを絞り込みます。"));
    connect(TC_KANA, &QTabBar::currentChanged, this, [this] { reload(); });
    // Shift+Left and Shift+Right step through the reading tabs, clamped to the first and last tab.
    // The tab change reloads the list through currentChanged; at either end the index does not
    // change and nothing reloads.
    connect(A_PAGE_LEFT, &QAction::triggered, this, [this] { TC_KANA->setCurrentIndex(qMax(0, TC_KANA->currentIndex() - 1)); });
    connect(A_PAGE_RIGHT, &QAction::triggered, this,
            [this] { TC_KANA->setCurrentIndex(qMin(TC_KANA->count() - 1, TC_KANA->currentIndex() + 1)); });

    auto *footer = new QWidget(this);
    auto *sums = new QHBoxLayout(footer);
    sums->setContentsMargins(0, 0, 0, 0);
    sums->addStretch();
    const auto sumLabel = [&](const QString &title, const char *name) {
        sums->addWidget(new QLabel(title, footer));
        auto *l = new QLabel(footer);
        l->setObjectName(QString::fromLatin1(name));
        l->setFrameShape(QFrame::StyledPanel);
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sums->addWidget(l);
        return l;
    };
    L_SUM_S = sumLabel(QStringLiteral("請求金額"), "L_SUM_S_GOKEI_KIN");
    L_SUM_K = sumLabel(QStringLiteral("給与"), "L_SUM_K_GOKEI_KIN");

    // The bar and the tabs are inserted at positions 1 and 2 of the central widget's vertical
    // layout, so they follow its first item; the footer is appended at the end.
    auto *layout = static_cast<QVBoxLayout *>(centralWidget()->layout());
    layout->insertWidget(1, bar);
    layout->insertWidget(2, TC_KANA);
    layout->addWidget(footer);

    connect(A_ZENGETSU, &QAction::triggered, this, [this] { shiftMonth(-1); });
    connect(A_YOKUGETSU, &QAction::triggered, this, [this] { shiftMonth(1); });
    connect(A_SQL, &QAction::triggered, this, [this] {
        if (m_search->run() == QDialog::Accepted)
            reload();
    });
    connect(A_GENBA_INFO, &QAction::triggered, this, [this] { openSiteEditor(); });
    connect(A_PRINT, &QAction::triggered, this, [this] { printList(); });
    connect(A_HAICHI, &QAction::triggered, this, [this] { ui::guarded([this] { printPlacement(); }); });

    // The default period is the current calendar month: from the 1st to the day before the next
    // month's 1st. In a 30-day month that is the 1st through the 30th.
    const QDate today = ui::Session::current().today();
    E_S_DATE->setDate(monthStart(today));
    E_E_DATE->setDate(monthStart(today).addMonths(1).addDays(-1));
    // reload reads this dialog's conditions, so it must exist before any reload can run.
    m_search = new TF_jisseki_genba_sql(this);
    setListDataSet(&m_data.CDS_Q_JISSEKI_GENBA);
}

TF_jisseki_genba::~TF_jisseki_genba()
{
    // The list's data is closed explicitly before the window's widgets go away.
    m_data.close();
}

// Stops at the first date that cannot be read and leaves the focus there; the end date is not read
// if the start fails. The order of the dates is checked by reload, not here.
bool TF_jisseki_genba::readPeriod(QDate &from, QDate &to)
{
    from = E_S_DATE->date();
    if (!from.isValid()) {
        E_S_DATE->edit()->setFocus();
        return false;
    }
    to = E_E_DATE->date();
    if (!to.isValid()) {
        E_E_DATE->edit()->setFocus();
        return false;
    }
    return true;
}

// keepSite names the site to make current after loading. When it is empty, the site selected
// before the reload is kept, provided the list was open and not empty.
void TF_jisseki_genba::reload(const QString &keepSite)
{
    ui::guarded([&] {
        QDate from, to;
        const QString current = keepSite.isEmpty() && list().isOpen() && !list().isEmpty()
            ? list().field(u"GENBA_ID").asText() : keepSite;
        // The shown period is cleared first. After an unreadable period or a failed open,
        // shownPeriod therefore reports nothing, and the actions that need a period stop.
        m_shownFrom = m_shownTo = QDate();
        // An unreadable period, or one whose start is after its end, closes the list and blanks
        // the footer without running a query.
        if (!readPeriod(from, to) || from > to) {
            list().close();
            updateCountAndActions();
            updateFooter();
            return;
        }
        ui::WaitCursor wait;
        SiteListConditions c = m_search->conditions();
        // The text of the selected reading tab (全, あ, か …) is passed as the kana condition.
        c.kanaTab = TC_KANA->tabText(TC_KANA->currentIndex());
        try {
            // Filter index 1 (実績) lists only sites that have records; index 0 lists the sites
            // under contract. The last argument is true when the configured sort order is 登録順.
            m_data.open(from, to, CB_FILTER->currentIndex() == 1 ? SiteListView::WithRecords : SiteListView::UnderContract, c,
                        ui::Session::current().config.kankyo.SORT_ORDER == u"登録順");
        } catch (const db::DbError &e) {
            wait.restore();
            ui::messages().error(db::failureMessage(e, {}));
        }
        if (list().isOpen()) {
            m_shownFrom = from;
            m_shownTo = to;
        }
        // Makes the remembered site current again when there is one; otherwise goes to the first
        // row of a non-empty list.
        if (list().isOpen() && !current.isEmpty())
            list().locate(u"GENBA_ID", Value(current));
        else if (list().isOpen() && !list().isEmpty())
            list().first();
        updateCountAndActions();
        updateFooter();
    });
}

// If either typed date differs from the loaded period, it reloads before answering. For example,
// an end date edited but not yet left is loaded now, so a delete uses the new period. Returns true
// only when both dates are valid and the list is open.
bool TF_jisseki_genba::shownPeriod(QDate &from, QDate &to)
{
    if (E_S_DATE->date() != m_shownFrom || E_E_DATE->date() != m_shownTo)
        reload();
    from = m_shownFrom;
    to = m_shownTo;
    return from.isValid() && to.isValid() && list().isOpen();
}

void TF_jisseki_genba::updateFooter()
{
    const bool open = list().isOpen();
    // Both totals are blank while the list is closed. Billing uses the format ",0" and pay uses
    // ",0.##", so only the pay total may show fractional digits.
    L_SUM_S->setText(open ? data::formatNumber(list().sum(u"S_GOKEI_KIN"), QStringLiteral(",0")) : QString());
    L_SUM_K->setText(open ? data::formatNumber(list().sum(u"K_GOKEI_KIN"), QStringLiteral(",0.##")) : QString());
}

// Always moves from the start date's month and replaces the end date, whatever it was. From the
// 15th of a month with months = -1, the period becomes the whole previous month. Does nothing if
// the start date cannot be read.
void TF_jisseki_genba::shiftMonth(int months)
{
    const QDate from = E_S_DATE->date();
    if (!from.isValid())
        return;
    const QDate start = monthStart(from).addMonths(months);
    E_S_DATE->setDate(start);
    E_E_DATE->setDate(start.addMonths(1).addDays(-1));
    reload();
}

// Prints only after shownPeriod, which may reload first. The current site is remembered before the
// report and located again after the freeze block ends; nothing is located when the list was
// empty.
void TF_jisseki_genba::printList()
{
    QDate from, to;
    if (!shownPeriod(from, to))
        return;
    const Value site = list().isEmpty() ? Value() : list().field(u"GENBA_ID").value();
    {
        data::ControlsFreeze freeze(list());
        TF_ap_jisseki ap;
        ap.setKind(sheet_kinds::SiteList);
        reports::runReport(
            [&] {
                ap.A_JISSEKI_GENBA(list(), from, to, siteWord());
                return ap.A_AFTER_SYORI();
            },
            ap.kind().caption, ui::messages(), this);
    }
    if (!site.isNull())
        list().locate(u"GENBA_ID", site);
}

// The calendar month the list shows (its first day's), every regulated site.
void TF_jisseki_genba::printPlacement()
{
    QDate from, to;
    if (!shownPeriod(from, to))
        return;
    reports::runReport(
        [&] {
            // The placement sheet always covers the whole calendar month containing the shown
            // period's start, even when the period starts mid-month or spans several months.
            const QDate first(from.year(), from.month(), 1);
            try {
                const placement::PlacementInput in =
                    placement::loadPlacement(ui::Session::current().dm.SQLC_DB, first, first.addMonths(1).addDays(-1));
                reports::ReportDocument doc;
                placement::fillPlacementReport(doc, in, placement::checkPlacement(in.rules, in.duties, in.certificates),
                                               first.year(), first.month(), siteWord());
                return doc;
            } catch (const db::DbError &e) {
                throw reports::ReportError(db::failureMessage(e, {}));
            }
        },
        placement::PlacementReportCaption, ui::messages(), this);
}

void TF_jisseki_genba::loadList()
{
    reload();
}

// The frame hook and the question about the search conditions are set up on the first show only;
// later shows go straight to the base class.
void TF_jisseki_genba::showEvent(QShowEvent *event)
{
    if (!m_firstShow) {
        ui::BrowseWindow::showEvent(event);
        return;
    }
    m_firstShow = false;
    // Inside the main window, switching back from another inner window activates the frame,
    // not this window.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
        connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            // Only the change from inactive to active refreshes, so state changes while the window
            // is already active do not reload.
            if (!(before & Qt::WindowActive) && (now & Qt::WindowActive))
                refreshWhenActivated();
        });
    // With "起動時に表示する" the conditions are asked before the first list.
    if (m_search->showOnStart()) {
        ui::BrowseWindow::showEvent(event); // loads once; the search reloads when executed
        // Cancelling keeps the list loaded by the base show.
        if (m_search->run() == QDialog::Accepted)
            reload();
        return;
    }
    ui::BrowseWindow::showEvent(event);
}

// Covers activation of this window at top level; inside the main window, the frame hook above
// covers it.
void TF_jisseki_genba::changeEvent(QEvent *event)
{
    ui::BrowseWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        refreshWhenActivated();
}

void TF_jisseki_genba::refreshWhenActivated()
{
    // Refreshes only when a list was already opened and AUTO_REFRESH is on, so a window whose
    // period never loaded stays as it is.
    if (list().isOpen() && ui::Session::current().config.kankyo.AUTO_REFRESH)
        reload();
}

// Does nothing for an empty key or when no period is shown. After a commit it reloads with genbaId
// so the edited site is current; if the entry window did not commit, the list is left untouched.
void TF_jisseki_genba::openEntry(const QString &genbaId)
{
    QDate from, to;
    if (genbaId.isEmpty() || !shownPeriod(from, to))
        return;
    if (runEntry && runEntry(this, genbaId, from, to))
        reload(genbaId);
}

void TF_jisseki_genba::insertRow()
{
    // Adding requires an open list and a picker hook; the chosen site then goes through the same
    // path as editing.
    if (!list().isOpen() || !pickSite)
        return;
    if (auto key = pickSite(this))
        openEntry(*key);
}

void TF_jisseki_genba::editRow()
{
    if (list().isOpen() && !list().isEmpty())
        openEntry(list().field(u"GENBA_ID").asText());
}

// After confirmation, deletes the current site's records in the shown period. On failure, pending
// list changes are cancelled. On success, the lookup data is reopened and the list is reloaded
// with the same site current. Action states are refreshed in both cases.
void TF_jisseki_genba::deleteRow()
{
    QDate from, to;
    if (!shownPeriod(from, to) || list().isEmpty())
        return;
    // The question names the period being deleted, with the two dates joined by ～ on its second
    // line.
    const QString question = QStringLiteral("選択している実績を削除してよろしいですか？\r\n期間：　") + from.toString(DateFormat)
        + QStringLiteral("～") + to.toString(DateFormat);
    if (!ui::messages().confirm(question))
        return;
    const QString site = list().field(u"GENBA_ID").asText();
    bool ok = false;
    {
        ui::WaitCursor wait;
        ok = m_data.JISSEKI_GENBA_DELETE(site, from, to);
    }
    if (!ok) {
        list().cancelUpdates();
        ui::messages().error(QStringLiteral("削除エラーが発生しました。"));
    } else {
        ui::Session::current().lookup.openAll();
        reload(site);
    }
    updateCountAndActions();
}

void TF_jisseki_genba::openSiteEditor()
{
    ui::Session &session = ui::Session::current();
    // Opens the site editor only when the session permits A_M_GENBA and a site row is current; a
    // session without the permission hook allows it. The list reloads only if the editor saved.
    if ((session.actionEnabled && !session.actionEnabled(QStringLiteral("A_M_GENBA"))) || !list().isOpen() || list().isEmpty())
        return;
    masters::TF_genba_sub editor(this);
    editor.setKey(list().field(u"GENBA_ID").asText());
    editor.run();
    if (editor.saved())
        reload();
}

// Rows with equal sort values are ordered by GENBA_ID. m_descending is shared by every column and
// flips on each call, so consecutive clicks alternate direction even across different columns.
void TF_jisseki_genba::sortByTitle(const QString &field)
{
    if (!list().isOpen())
        return;
    // The names sort by their readings.
    const QString by = field == u"GENBA_NAME" ? QStringLiteral("GENBA_NAME_KANA")
                       : field == u"CUST_NAME" ? QStringLiteral("CUST_NAME_KANA") : field;
    ui::sortList(list(), by, QStringLiteral("GENBA_ID"), m_descending);
    m_descending = !m_descending;
}

} // namespace tamarack::work_records
