// The entry window: layout, opening, the single commit and the questions on leaving.
#include "work_records/ui/Fjisseki_genba_sub.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/dataset/DataSet.h"
#include "data/dataset/ValueConvert.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "masters/ui/Fsyain_sub.h"
#include "ui/Guarded.h"
#include "ui/InputConventions.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "ui/WindowState.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/ui/EntryGrid.h"
#include "work_records/ui/PlacementMarks.h"
#include "work_records/ui/Fjisseki_genba_lines.h"
#include "work_records/ui/SiteWord.h"
#include "work_records/ui/WindowChooser.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tamarack::work_records {

using entry::EntryGrid;
using entry::Tab;

namespace {

// Used as the object name and as the key for the saved window geometry and for the three grid
// layouts, which get the suffixes 1 to 3 by tab.
const QString WindowName = QStringLiteral("F_jisseki_genba_sub");

QLabel *valueLabel(QWidget *parent, int width)
{
    auto *l = new QLabel(parent);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(width);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// A null value gives an empty string, so missing contract dates leave only "～" in the header.
QString dateText(const Value &v)
{
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
}

QString clockText(const Value &v)
{
    return v.isNull() ? QString() : v.toDateTime().time().toString(QStringLiteral("H:mm"));
}

} // namespace

// Opens the employee editor on the given id and reports whether it saved. Being static, it can be
// replaced.
std::function<bool(QWidget *parent, const QString &syainId)> TF_jisseki_genba_sub::editSyain =
    [](QWidget *parent, const QString &syainId) {
        masters::TF_syain_sub editor(parent);
        editor.setKey(syainId);
        editor.run();
        return editor.saved();
    };

// Order matters here: the chooser exists before the data module that takes its pointer, and the
// actions exist before the layout and the connections that use them. The row-note lambdas read
// m_placement only when a grid paints, after it has been created below.
TF_jisseki_genba_sub::TF_jisseki_genba_sub(const QString &genbaId, QDate from, QDate to, QWidget *parent)
    : QDialog(parent), m_genbaId(genbaId), m_from(from), m_to(to)
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("実績入力"));
    setMinimumSize(1024, 600);
    ui::Session &session = ui::Session::current();
    m_chooser = std::make_unique<WindowChooser>(this);
    m_dm = std::make_unique<DM_db_jisseki>(session.dm.SQLC_DB, session.lookup, session.messages(), m_chooser.get());
    // The module asks the session for today's date at each call instead of fixing the date at
    // construction.
    m_dm->today = [] { return ui::Session::current().today(); };
    buildActions();
    buildLayout();
    connectActions();
    m_teate = new LinesWindow(LinesWindow::Kind::Teate, *m_dm, *this);
    m_buzai = new LinesWindow(LinesWindow::Kind::Buzai, *m_dm, *this);
    m_placement = new PlacementMarks(*m_dm, this);
    // Each grid takes its row notes from the placement marks and repaints its viewport whenever
    // the marks change.
    for (EntryGrid *grid : m_grids) {
        grid->setRowNote([this](int row) { return m_placement->note(row); });
        connect(m_placement, &PlacementMarks::changed, grid->viewport(), qOverload<>(&QWidget::update));
    }
    ui::restoreWindowGeometry(this, WindowName, QSize(1280, 720));
    ui::installInputConventions(this);
}

TF_jisseki_genba_sub::~TF_jisseki_genba_sub()
{
    // The line windows and grids go before the module whose datasets they show.
    for (data::DataSet *ds : {&m_dm->CDS_JISSEKI_GENBA, &m_dm->CDS_J_TEATE, &m_dm->CDS_J_BUZAI})
        ds->disconnect(this);
    delete m_teate;
    delete m_buzai;
    m_teate = m_buzai = nullptr;
    delete PC_JISSEKI;
    PC_JISSEKI = nullptr;
    // The grids were children of PC_JISSEKI and went with it; clearing the pointers keeps later
    // loops over m_grids from touching deleted objects.
    m_grids = {};
    // The module is closed last, once nothing displays its datasets any more.
    if (m_dm)
        m_dm->close();
}

EntryGrid *TF_jisseki_genba_sub::currentGrid() const
{
    // Null before the tab widget exists or after it is deleted. qBound keeps the index within
    // 0..2, so m_grids is never read out of range.
    return PC_JISSEKI ? m_grids[qBound(0, PC_JISSEKI->currentIndex(), 2)] : nullptr;
}

void TF_jisseki_genba_sub::buildLayout()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(buildHeader());

    PC_JISSEKI = new QTabWidget(this);
    PC_JISSEKI->setObjectName(QStringLiteral("PC_JISSEKI"));
    const std::array<std::pair<Tab, QString>, 3> tabs{std::pair{Tab::Both, QStringLiteral("実績(&J)")},
                                                      std::pair{Tab::Billing, QStringLiteral("請求明細(&S)")},
                                                      std::pair{Tab::Pay, QStringLiteral("給与明細(&K)")}};
    for (const auto &[tab, title] : tabs) {
        auto *grid = new EntryGrid(*m_dm, tab, PC_JISSEKI);
        // currentGrid() and saveLayouts() index m_grids by tab position. That holds only while the
        // Tab values 0, 1 and 2 match the order in which the tabs are added here.
        m_grids[int(tab)] = grid;
        const int index = PC_JISSEKI->addTab(grid, title);
        if (tab == Tab::Billing)
            PC_JISSEKI->setTabToolTip(index, QStringLiteral("請求の明細を入力します。"));
        if (tab == Tab::Pay)
            PC_JISSEKI->setTabToolTip(index, QStringLiteral("給与の明細を入力します。"));
        // The layout name's suffix is int(tab)+1, which matches the names saveLayouts() writes.
        grid->loadLayout(ui::gridLayoutPath(WindowName + QString::number(int(tab) + 1)));
        connect(grid, &EntryGrid::pickerRequested, this, [this] { openPicker(); });
        // An empty reason means the refusal is silent.
        connect(grid, &EntryGrid::refused, this, [](const QString &why) {
            if (why.isEmpty())
                return;
            // A time the clock cannot hold is an error; the other refusals are warnings.
            if (why == u"入力した値は時刻として正しくありません。")
                ui::messages().error(why);
            else
                ui::messages().warning(why);
        });
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this, [this, grid](const QPoint &at) {
            // No context menu is shown while a cell editor is open.
            if (grid->isEditing())
                return;
            QMenu menu(this);
            // 小計 too, so that the keyboard (the menu key) reaches it.
            for (QAction *a : {A_INSERT, A_REC_COPY_PASTE, A_DELETE, A_BUZAI, A_TEATE, A_COPY, A_UP, A_DOWN, A_SYOKEI, A_SYAIN_INFO})
                menu.addAction(a);
            menu.exec(grid->viewport()->mapToGlobal(at));
        });
    }
    connect(PC_JISSEKI, &QTabWidget::currentChanged, this, [this] {
        if (EntryGrid *g = currentGrid())
            g->setFocus();
    });
    layout->addWidget(PC_JISSEKI, 1);
    layout->addWidget(buildFooter());

    data::DataSet &records = m_dm->CDS_JISSEKI_GENBA;
    // Merges the many signals of a single edit into one footer refresh. The flag stays set until
    // refreshFooter() runs from the event loop and clears it. Example: a row insert followed by a
    // field change in the same event schedules only one singleShot.
    const auto later = [this] {
        if (m_footerPending)
            return;
        m_footerPending = true;
        QTimer::singleShot(0, this, [this] { refreshFooter(); });
    };
    connect(&records, &data::DataSet::rowChanged, this, later);
    connect(&records, &data::DataSet::rowsInserted, this, later);
    connect(&records, &data::DataSet::rowsRemoved, this, later);
    connect(&records, &data::DataSet::rowsReset, this, later);
    connect(&records, &data::DataSet::fieldChanged, this, later); // the row being typed
    connect(&records, &data::DataSet::stateChanged, this, later);
    connect(&records, &data::DataSet::currentRowChanged, this, [this] { currentRecordMoved(); });
}

QWidget *TF_jisseki_genba_sub::buildHeader()
{
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("P_HEADER"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    const QString word = siteWord();
    // Each value label is stored in m_header under its key and named "L_" plus the key;
    // fillHeader() looks the labels up by these keys.
    const auto add = [&](int row, int column, const QString &label, const QString &key, int width, int span = 1) {
        grid->addWidget(new QLabel(label, box), row, column);
        QLabel *value = valueLabel(box, width);
        value->setObjectName(QStringLiteral("L_") + key);
        m_header.insert(key, value);
        grid->addWidget(value, row, column + 1, 1, span);
    };
    add(0, 0, QStringLiteral("コードNo"), QStringLiteral("GENBA_CD"), 70);
    add(0, 2, word + QStringLiteral("名"), QStringLiteral("GENBA_NAME"), 240, 3);
    add(0, 6, QStringLiteral("業務区分"), QStringLiteral("G_KUBUN"), 140);
    add(0, 8, QStringLiteral("契約先"), QStringLiteral("CUST_NAME"), 200);
    add(1, 0, QStringLiteral("契約期間"), QStringLiteral("KIKAN"), 170, 3);
    add(1, 4, QStringLiteral("勤務時間"), QStringLiteral("KINMU"), 150);
    add(1, 6, QStringLiteral("締め日"), QStringLiteral("SHIMEBI"), 50);
    add(1, 8, QStringLiteral("備考"), QStringLiteral("BIKOU"), 200);
    grid->setColumnStretch(9, 1);
    return box;
}

QWidget *TF_jisseki_genba_sub::buildFooter()
{
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("P_FOOTER"));
    auto *line = new QHBoxLayout(box);
    line->setContentsMargins(2, 2, 2, 2);
    const auto add = [&](const QString &label, const QString &key) {
        line->addWidget(new QLabel(label, box));
        QLabel *value = valueLabel(box, 80);
        value->setObjectName(QStringLiteral("L_") + key);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_footer.insert(key, value);
        line->addWidget(value);
    };
    add(QStringLiteral("人数"), QStringLiteral("REC_COUNT"));
    line->addSpacing(12);
    line->addWidget(new QLabel(QStringLiteral("【請求】"), box));
    add(QStringLiteral("時間"), QStringLiteral("SUM_S_GOKEI_JIKAN"));
    add(QStringLiteral("請求金額"), QStringLiteral("SUM_S_GOKEI_KIN"));
    add(QStringLiteral("資機材"), QStringLiteral("SUM_S_BUZAI_KIN"));
    line->addSpacing(12);
    line->addWidget(new QLabel(QStringLiteral("【給与】"), box));
    add(QStringLiteral("時間"), QStringLiteral("SUM_K_GOKEI_JIKAN"));
    add(QStringLiteral("給与"), QStringLiteral("SUM_K_GOKEI_KIN"));
    line->addStretch();
    auto *commitButton = new QPushButton(QStringLiteral("登録 ［F11］"), box);
    commitButton->setObjectName(QStringLiteral("B_COMMIT"));
    commitButton->setToolTip(QStringLiteral("内容を登録して画面を閉じます。"));
    commitButton->setAutoDefault(false);
    connect(commitButton, &QPushButton::clicked, this, [this] { commit(); });
    auto *cancelButton = new QPushButton(QStringLiteral("中止 ［F12］"), box);
    cancelButton->setObjectName(QStringLiteral("B_CANCEL"));
    cancelButton->setToolTip(QStringLiteral("編集を中止して画面を閉じます。"));
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancelEdit(); });
    line->addWidget(commitButton);
    line->addWidget(cancelButton);
    return box;
}

void TF_jisseki_genba_sub::fillHeader()
{
    data::DataSet &site = m_dm->CDS_M_GENBA;
    // With the site data closed or empty, the header keeps its earlier text. Only row 0 is read.
    if (!site.isOpen() || site.isEmpty())
        return;
    // A field missing from the dataset gives a null Value, shown as empty text, instead of an
    // error.
    const auto v = [&](QAnyStringView f) { return site.fieldIndex(f) < 0 ? Value() : site.rowAt(0).value(f); };
    m_header[QStringLiteral("GENBA_CD")]->setText(v(u"GENBA_CD").toText());
    m_header[QStringLiteral("GENBA_NAME")]->setText(v(u"GENBA_NAME").toText());
    // Shows the category code and its name separated by a space.
    m_header[QStringLiteral("G_KUBUN")]->setText(v(u"G_KUBUN_CD").toText() + u' ' + v(u"G_KUBUN_NAME").toText());
    m_header[QStringLiteral("CUST_NAME")]->setText(v(u"CUST_NAME").toText());
    m_header[QStringLiteral("KIKAN")]->setText(dateText(v(u"START_DATE")) + QStringLiteral("～") + dateText(v(u"END_DATE")));
    QString kinmu = clockText(v(u"START_TIME")) + QStringLiteral("～") + clockText(v(u"END_TIME"));
    // Example: 22:00 to 6:00 has end <= start, so 24 hours are added, giving 8 and the text "（8）".
    // 9:00 to 17:30 gives 8.5, shown as "（8.5）" under "0.##". Equal times count as 24 hours.
    if (!v(u"START_TIME").isNull() && !v(u"END_TIME").isNull()) {
        // The hours between the usual start and end, the end on the next day when not later.
        const int start = v(u"START_TIME").toDateTime().time().msecsSinceStartOfDay();
        int end = v(u"END_TIME").toDateTime().time().msecsSinceStartOfDay();
        if (end <= start)
            end += 24 * 3600 * 1000;
        const Decimal4 hours = Decimal4::fromInt(end - start) / Decimal4::fromInt(3600000);
        kinmu += QStringLiteral("（%1）").arg(data::formatNumber(hours, QStringLiteral("0.##")));
    }
    m_header[QStringLiteral("KINMU")]->setText(kinmu);
    m_header[QStringLiteral("SHIMEBI")]->setText(v(u"SHIMEBI").toText());
    m_header[QStringLiteral("BIKOU")]->setText(v(u"BIKOU").toText());
}

void TF_jisseki_genba_sub::refreshFooter()
{
    // Cleared first, so a change made during this refresh schedules another one.
    m_footerPending = false;
    data::DataSet &r = m_dm->CDS_JISSEKI_GENBA;
    if (!r.isOpen())
        return;
    // Over every row, the one being typed included: the dataset's own sums see posted rows only.
    struct Sum {
        const char *key, *source, *format;
        Decimal4 total = {};
    };
    std::array<Sum, 5> sums{{{"SUM_S_GOKEI_JIKAN", "S_GOKEI_JIKAN", ",0.00"},
                             {"SUM_S_GOKEI_KIN", "S_GOKEI_KIN", ",0"},
                             {"SUM_S_BUZAI_KIN", "S_BUZAI_KIN", ",0"},
                             {"SUM_K_GOKEI_JIKAN", "K_GOKEI_JIKAN", ",0.00"},
                             {"SUM_K_GOKEI_KIN", "K_GOKEI_KIN", ",0.##"}}};
    // REC_COUNT counts only rows that have an employee, while the sums include every row.
    int guards = 0;
    for (int i = 0; i < r.recordCount(); ++i) {
        data::RowRef row = r.rowAt(i);
        if (!row.value(u"SYAIN_ID").isNull())
            ++guards;
        for (Sum &sum : sums)
            sum.total += row.value(QString::fromLatin1(sum.source)).toDecimal();
    }
    const auto show = [&](const QString &key, const QString &text) {
        QLabel *label = m_footer[key];
        label->setText(text);
        // Wide enough for the whole amount: a total is never cut.
        label->setMinimumWidth(std::max(80, label->fontMetrics().horizontalAdvance(text) + 4 * label->frameWidth() + 8));
    };
    show(QStringLiteral("REC_COUNT"), data::formatNumber(Decimal4::fromInt(guards), QStringLiteral(",0")));
    for (const Sum &sum : sums)
        show(QString::fromLatin1(sum.key), data::formatNumber(sum.total, QString::fromLatin1(sum.format)));
}

// On failure it shows the error and returns false with m_opened left false, so run() rejects
// without showing the window. On success, m_dirtyClose routes closing through the questions.
bool TF_jisseki_genba_sub::openData()
{
    try {
        ui::WaitCursor wait;
        m_dm->open(m_genbaId, m_from, m_to);
    } catch (const db::DbError &e) {
        ui::messages().error(db::failureMessage(e, {}));
        return false;
    }
    fillHeader();
    refreshFooter();
    m_placement->load();
    m_opened = true;
    m_dirtyClose = true;
    m_committed = false;
    // Always starts on the first tab.
    if (EntryGrid *g = m_grids[0]) {
        PC_JISSEKI->setCurrentIndex(0);
        g->setFocus();
    }
    return true;
}

int TF_jisseki_genba_sub::run()
{
    if (!openData())
        return QDialog::Rejected;
    return ui::execModal(*this);
}

// Posts the material lines, then the allowance lines, then the record, skipping any dataset that
// is not being edited. The first post that fails has its reason shown as a warning and stops the
// rest.
bool TF_jisseki_genba_sub::postRecord()
{
    data::DataSet &records = m_dm->CDS_JISSEKI_GENBA;
    for (data::DataSet *ds : {&m_dm->CDS_J_BUZAI, &m_dm->CDS_J_TEATE, &records}) {
        QString why;
        if (ds->isEditing() && !ds->tryPost(&why)) {
            ui::messages().warning(why);
            return false;
        }
    }
    return true;
}

void TF_jisseki_genba_sub::commit()
{
    if (!m_opened)
        return;
    if (EntryGrid *g = currentGrid(); g && g->isEditing())
        g->setFocus(); // the open cell editor commits its text first
    bool ok = false;
    // guarded handles a thrown failure, which leaves ok false. The window then stays open with
    // every edit, and focus returns to the grid.
    ui::guarded([&] {
        ui::WaitCursor wait;
        ui::RestoringMessages messages(wait, ui::messages());
        Q_UNUSED(messages);
        ok = m_dm->commit();
    });
    if (!ok) {
        if (EntryGrid *g = currentGrid())
            g->setFocus();
        return;
    }
    m_committed = true;
    // With m_dirtyClose false, any later close, Esc or done() finishes without questions.
    m_dirtyClose = false;
    saveLayouts();
    QDialog::done(QDialog::Accepted);
}

void TF_jisseki_genba_sub::discard()
{
    // The window closes even when discarding fails, because guarded takes the failure.
    ui::guarded([this] { m_dm->discard(); });
    m_dirtyClose = false;
    saveLayouts();
    QDialog::done(QDialog::Rejected);
}

bool TF_jisseki_genba_sub::discardQuestion()
{
    // Without pending changes there is nothing to lose, so no question is asked. Only Yes allows
    // discarding.
    if (!m_dm->hasPendingChanges())
        return true;
    return ui::messages().ask(QStringLiteral("中止してよろしいですか？\r\n\r\n※現在編集中の内容は破棄されます。"), false, true)
        == ui::Answer::Yes;
}

void TF_jisseki_genba_sub::cancelEdit()
{
    // Before a successful open there is nothing to discard.
    if (!m_opened) {
        QDialog::done(QDialog::Rejected);
        return;
    }
    if (discardQuestion())
        discard();
}

void TF_jisseki_genba_sub::closeEvent(QCloseEvent *event)
{
    // The event itself is always ignored; the window closes only through QDialog::done on one of
    // the paths below. If nothing is open or the edits were already settled, it closes at once. If
    // the window is open with no pending changes, it discards and closes. Otherwise Yes commits,
    // No asks once more before discarding, and Cancel keeps the window open.
    event->ignore();
    if (!m_dirtyClose || !m_opened) {
        saveLayouts();
        QDialog::done(QDialog::Rejected);
        return;
    }
    if (!m_dm->hasPendingChanges()) {
        discard();
        return;
    }
    switch (ui::messages().ask(QStringLiteral("内容を保存しますか？"), true, false)) {
    case ui::Answer::Yes:
        commit(); // a failed commit keeps the window open with every edit
        break;
    case ui::Answer::No:
        if (discardQuestion())
            discard();
        break;
    case ui::Answer::Cancel:
        break;
    }
}

void TF_jisseki_genba_sub::reject()
{
    // Esc is the close box: the same questions.
    if (m_dirtyClose && m_opened)
        close();
    else
        QDialog::done(QDialog::Rejected);
}

void TF_jisseki_genba_sub::done(int result)
{
    // Any done() while open and unsettled goes through close() and its questions. commit() and
    // discard() call QDialog::done directly and bypass this.
    if (m_dirtyClose && m_opened) {
        close();
        return;
    }
    QDialog::done(result);
}

void TF_jisseki_genba_sub::saveLayouts()
{
    // The suffixes i+1 match the names the constructor loads the layouts from.
    for (int i = 0; i < 3; ++i)
        if (m_grids[i])
            ui::saveGridLayout(m_grids[i], WindowName + QString::number(i + 1));
    ui::saveWindowGeometry(this, WindowName);
}

void TF_jisseki_genba_sub::setLinesWindowActive(bool on)
{
    for (EntryGrid *g : m_grids)
        if (g)
            g->setLinesWindowActive(on);
}

void TF_jisseki_genba_sub::currentRecordMoved()
{
    // The line windows follow the current record.
    for (LinesWindow *w : {m_teate, m_buzai}) {
        // Only visible line windows are refiltered. guarded keeps a failure in one window from
        // stopping the other window or the action update.
        if (w && w->isVisible())
            ui::guarded([w] { w->filterToCurrent(); });
    }
    const data::DataSet &records = m_dm->CDS_JISSEKI_GENBA;
    // Employee info needs a current record, so it is disabled while the dataset is empty.
    A_SYAIN_INFO->setEnabled(!records.isEmpty());
}

} // namespace tamarack::work_records
