/*
 * Implements the electronic ledger window, a list browser over archived document versions, with
 * its insert, delete and load actions hidden. A condition panel above the grid feeds query(), and
 * its result drives the list search, the history dialog and the history report. Opening a row
 * reads that exact archived version, checks its hash and opens a copy of its PDF.
 * openArchiveWindow shows the window inside the nearest MDI area, or as a top-level window when
 * there is none.
 */
#include "archive/ui/Fdenshi_chobo.h"

#include "archive/ui/KeptPdfViewer.h"

#include "data/DMdb_m.h"
#include "db/Connection.h"
#include "reports/MasterListReport.h"
#include "reports/ui/Fpreview_vb.h"
#include "ui/ChildWindows.h"
#include "ui/DataGrid.h"
#include "ui/DateField.h"
#include "ui/GridExportUi.h"
#include "ui/Guarded.h"
#include "ui/Icons.h"
#include "ui/PopupMenu.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace tamarack::archive {

namespace {

// The FILE column is left out of the grid. Every other column takes its width from `widths`, or 80
// when the field is not listed.
QVector<ui::GridColumn> gridColumns(const QVector<data::ExportColumn> &columns, const QMap<QString, int> &widths)
{
    QVector<ui::GridColumn> grid;
    for (const data::ExportColumn &c : columns)
        if (c.field != u"FILE")
            grid.push_back({.field = c.field, .title = c.title, .width = widths.value(c.field, 80)});
    return grid;
}

ui::BrowseDef denshiChoboDef()
{
    return {.windowName = u"F_denshi_chobo"_s,
            .caption = u"電子帳簿"_s,
            .heading = u"【電子帳簿】"_s,
            .menuTitle = u"電子帳簿(&D)"_s,
            .noun = u"書類"_s,
            .keyField = u"ARCHIVE_ID"_s,
            .columns = gridColumns(archiveColumns(), {{u"DOC_KIND"_s, 70}, {u"VERSION_NO"_s, 30}, {u"PARTY_NAME"_s, 180},
                                                      {u"PERIOD_Y"_s, 45}, {u"PERIOD_M"_s, 30}, {u"AMOUNT"_s, 100},
                                                      {u"TAX_RITSU"_s, 40}, {u"ISSUED_AT"_s, 150}, {u"SHA256"_s, 200}}),
            .fitField = u"SHA256"_s,
            .renumbering = false,
            .designedSize = {1100, 600}};
}

// A fixed-width line edit whose tool tip names the condition it holds.
QLineEdit *lineEdit(QWidget *parent, const QString &name, int width, const QString &hint)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setFixedWidth(width);
    e->setToolTip(hint);
    return e;
}

} // namespace

// The list's amounts with thousands separators, as every other list shows money.
QVector<data::FieldDef> TF_denshi_chobo::shownFieldDefs()
{
    QVector<data::FieldDef> defs = archiveListFieldDefs();
    // Only the four money fields get the ",0" format; every other definition is returned as it
    // came.
    for (data::FieldDef &f : defs)
        if (f.name == u"AMOUNT" || f.name == u"TAXABLE" || f.name == u"TAX" || f.name == u"NONTAXABLE")
            f.setFormat(QStringLiteral(",0"));
    return defs;
}

TF_denshi_chobo::TF_denshi_chobo(std::optional<data::DocKind> kind, QWidget *parent)
    : ui::BrowseWindow(denshiChoboDef(), parent)
{
    setListDataSet(&m_list);
    auto *box = qobject_cast<QBoxLayout *>(grid()->parentWidget()->layout());
    // The panel goes just above the grid in the grid's parent layout. It also creates CB_KIND, so
    // it must be built before the kind is selected below.
    box->insertWidget(box->indexOf(grid()), conditionPanel());
    if (kind)
        CB_KIND->setCurrentIndex(kind == data::DocKind::Invoice ? 1 : 2);
    grid()->setToolTip(u"ダブルクリックで保存されている PDF を開きます。"_s);

    // Kept documents are never added, edited or deleted here.
    A_INSERT->setVisible(false);
    A_DELETE->setVisible(false);
    A_LOAD->setVisible(false);
    A_SEARCH = ui::makeAction(this, u"A_SEARCH"_s, u"検索(&S)"_s, Qt::Key_F5, u"条件に合う書類を表示します。"_s);
    A_SEARCH->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    A_OPEN_PDF = ui::makeAction(this, u"A_OPEN_PDF"_s, u"PDFを開く(&O)"_s, Qt::Key_Return,
                                u"選択している書類の、発行したときの PDF を開きます。"_s);
    A_OPEN_PDF->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    A_RIREKI = ui::makeAction(this, u"A_RIREKI"_s, u"履歴(&H)"_s, Qt::Key_F6,
                              u"表示している書類の変更・削除の履歴を表示します。"_s);
    A_RIREKI->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The search, open-PDF and history actions go before the Excel action on the tool bar, and
    // before the CSV action in the window menu.
    toolBar()->insertActions(A_EXCEL, {A_SEARCH, A_OPEN_PDF, A_RIREKI});
    toolBar()->insertSeparator(A_EXCEL);
    windowMenu()->insertActions(A_CSV_OUT, {A_SEARCH, A_OPEN_PDF, A_RIREKI});
    connect(A_SEARCH, &QAction::triggered, this, [this] { ui::guarded([this] { loadList(); }); });
    // A_OPEN_PDF runs editRow, which opens the kept PDF rather than an editor.
    connect(A_OPEN_PDF, &QAction::triggered, this, [this] { ui::guarded([this] { editRow(); }); });
    connect(A_RIREKI, &QAction::triggered, this, [this] { ui::guarded([this] { showHistory(); }); });

    A_PRINT = ui::makeAction(this, u"A_PRINT"_s, u"印刷"_s, Qt::Key_F11, u"印刷プレビューを実行します。"_s);
    A_PRINT->setIcon(ui::actionIcon(u"print"));
    A_PRINT->setIconText(u"印刷 ［F11］"_s);
    A_P_ICHIRAN = ui::makeAction(this, u"A_P_ICHIRAN"_s, u"電子帳簿一覧表"_s);
    A_P_RIREKI = ui::makeAction(this, u"A_P_RIREKI"_s, u"電子帳簿履歴"_s);
    connect(A_P_ICHIRAN, &QAction::triggered, this, [this] { ui::guarded([this] { printList(); }); });
    // The history report builds its own history set from the current conditions and prints nothing
    // when those conditions are refused.
    connect(A_P_RIREKI, &QAction::triggered, this, [this] {
        ui::guarded([this] {
            data::DataSet history(u"CDS_RIREKI"_s, historyFieldDefs());
            if (fillHistory(history))
                printHistory(history);
        });
    });
    m_printMenu = new QMenu(this);
    m_printMenu->addActions({A_P_ICHIRAN, A_P_RIREKI});
    A_PRINT->setMenu(m_printMenu);
    // Triggering A_PRINT pops up its menu, and the tool button opens the menu on press, so a
    // report is picked from the menu.
    connect(A_PRINT, &QAction::triggered, this, [this] { ui::popupMenu(m_printMenu, A_PRINT); });
    toolBar()->insertAction(A_EXCEL, A_PRINT);
    if (auto *button = qobject_cast<QToolButton *>(toolBar()->widgetForAction(A_PRINT)))
        button->setPopupMode(QToolButton::InstantPopup);
    windowMenu()->insertAction(A_CSV_OUT, A_PRINT);
}

QWidget *TF_denshi_chobo::conditionPanel()
{
    auto *panel = new QWidget(this);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 2);
    CB_KIND = new QComboBox(panel);
    CB_KIND->setObjectName(u"CB_KIND"_s);
    CB_KIND->addItems({u"すべて"_s, data::docKindText(data::DocKind::Invoice), data::docKindText(data::DocKind::PayStatement)});
    E_FROM = new ui::DateField(u"取引年月日（自）"_s, panel);
    E_FROM->setObjectName(u"E_FROM"_s);
    E_TO = new ui::DateField(u"取引年月日（至）"_s, panel);
    E_TO->setObjectName(u"E_TO"_s);
    // The current year by default: an inspector's request names a period.
    const QDate today = QDate::currentDate();
    E_FROM->setDate(QDate(today.year(), 1, 1));
    E_TO->setDate(QDate(today.year(), 12, 31));
    E_MIN = lineEdit(panel, u"E_MIN"_s, 90, u"この金額（税込）以上"_s);
    E_MAX = lineEdit(panel, u"E_MAX"_s, 90, u"この金額（税込）以下"_s);
    E_PARTY_CD = lineEdit(panel, u"E_PARTY_CD"_s, 70, u"契約先コードまたは隊員コード"_s);
    E_DOC_NO = lineEdit(panel, u"E_DOC_NO"_s, 80, u"請求No・給与No"_s);
    const auto label = [panel](const QString &text) { return new QLabel(text, panel); };
    row->addWidget(label(u"種別"_s));
    row->addWidget(CB_KIND);
    row->addSpacing(8);
    row->addWidget(label(u"取引年月日"_s));
    row->addWidget(E_FROM);
    row->addWidget(label(u"～"_s));
    row->addWidget(E_TO);
    row->addSpacing(8);
    row->addWidget(label(u"金額"_s));
    row->addWidget(E_MIN);
    row->addWidget(label(u"～"_s));
    row->addWidget(E_MAX);
    row->addSpacing(8);
    row->addWidget(label(u"取引先コード"_s));
    row->addWidget(E_PARTY_CD);
    row->addWidget(label(u"No"_s));
    row->addWidget(E_DOC_NO);
    auto *search = new QPushButton(u"検索"_s, panel);
    search->setObjectName(u"B_SEARCH"_s);
    connect(search, &QPushButton::clicked, this, [this] { ui::guarded([this] { loadList(); }); });
    row->addWidget(search);
    row->addStretch();
    return panel;
}

std::optional<ArchiveQuery> TF_denshi_chobo::query()
{
    ArchiveQuery q;
    const auto date = [](ui::DateField *field, QDate *out) {
        *out = field->date();
        // A blank field is accepted as no bound and leaves its date invalid; text that does not
        // parse as a date fails.
        return field->text().trimmed().isEmpty() || out->isValid();
    };
    if (!date(E_FROM, &q.from) || !date(E_TO, &q.to)) {
        ui::messages().warning(u"日付として認識できません。"_s);
        return std::nullopt;
    }
    // Only a reversed pair is refused; an open end or two equal dates pass.
    if (q.from.isValid() && q.to.isValid() && q.to < q.from) {
        ui::messages().warning(u"期間として正しくありません。"_s);
        return std::nullopt;
    }
    for (auto [edit, slot] : {std::pair{E_MIN, &q.minAmount}, std::pair{E_MAX, &q.maxAmount}}) {
        // Commas are removed first, so "1,200" parses as 1200; a blank field leaves its bound
        // unset.
        const QString text = edit->text().trimmed().remove(u',');
        if (text.isEmpty())
            continue;
        *slot = Decimal4::parse(text);
        if (!*slot) {
            ui::messages().warning(u"金額として認識できません。"_s);
            // An amount that cannot be parsed warns the user and puts focus on that field.
            edit->setFocus();
            return std::nullopt;
        }
    }
    // Checked only when both bounds are given; an equal pair is accepted.
    if (q.minAmount && q.maxAmount && *q.maxAmount < *q.minAmount) {
        ui::messages().warning(u"金額の範囲として正しくありません。"_s);
        return std::nullopt;
    }
    q.partyCode = E_PARTY_CD->text().trimmed();
    q.docNo = E_DOC_NO->text().trimmed();
    // Index 0 leaves the kind unset, so both kinds are searched.
    if (CB_KIND->currentIndex() > 0)
        q.kind = CB_KIND->currentIndex() == 1 ? data::DocKind::Invoice : data::DocKind::PayStatement;
    return q;
}

void TF_denshi_chobo::loadList()
{
    const auto q = query();
    // query() has already warned about an invalid condition; the list stays as it was.
    if (!q)
        return;
    {
        ui::WaitCursor wait;
        data::ControlsFreeze freeze(m_list);
        m_list.close();
        // Sort fields are cleared before the reload, so the rows arrive in the order the search
        // SQL returns them.
        m_list.setSortFields({});
        data::Params params;
        data::fillDataSet(ui::Session::current().dm.SQLC_DB, m_list, archiveSearchSql(*q, params), params);
        m_list.first();
    }
    // Runs after the wait cursor and freeze have ended, reading the reloaded list.
    updateCountAndActions();
}

void TF_denshi_chobo::editRow()
{
    if (!m_list.isOpen() || m_list.isEmpty())
        return;
    db::Connection &c = ui::Session::current().dm.SQLC_DB;
    // The row names one archived version by ARCHIVE_ID, so an older version opens as it was kept,
    // not the latest one.
    const auto kept = data::archivedVersion(c, int(m_list.field(u"ARCHIVE_ID").asInt()));
    // A missing version and a hash mismatch show the same message, and no file is opened.
    if (!kept || data::sha256Hex(kept->pdf) != kept->sha256) {
        ui::messages().error(u"保存されている書類が発行時のデータと一致しません。"_s);
        return;
    }
    // The copy is named by exportFileName from the current row, and openPdfCopy's result is kept
    // in m_lastOpened.
    m_lastOpened = openPdfCopy(kept->pdf, exportFileName(m_list));
}

bool TF_denshi_chobo::fillHistory(data::DataSet &history)
{
    // History uses the conditions read again from the panel, not the rows currently shown in the
    // list.
    const auto q = query();
    if (!q)
        return false;
    ui::WaitCursor wait;
    data::Params params;
    data::fillDataSet(ui::Session::current().dm.SQLC_DB, history, historySql(*q, params), params);
    // Returns false only when the conditions were refused; the fill itself runs under the wait
    // cursor.
    return true;
}

void TF_denshi_chobo::printList()
{
    // Nothing prints until a search has opened the list.
    if (!m_list.isOpen())
        return;
    reports::runReport([this] { return reports::buildMasterList(reports::MasterList::ArchiveDocuments, m_list); },
                       reports::masterListKind(reports::MasterList::ArchiveDocuments).caption, ui::messages(), this);
}

void TF_denshi_chobo::printHistory(data::DataSet &history)
{
    // The report reads `history` through the reference captured here.
    reports::runReport([&history] { return reports::buildMasterList(reports::MasterList::ArchiveHistory, history); },
                       reports::masterListKind(reports::MasterList::ArchiveHistory).caption, ui::messages(), this);
}

void TF_denshi_chobo::showHistory()
{
    data::DataSet history(u"CDS_RIREKI"_s, historyFieldDefs());
    if (!fillHistory(history))
        return;
    // The dialog is declared after `history`, so it is destroyed first and the print button's
    // reference to `history` never outlives the set.
    QDialog d(this);
    d.setObjectName(u"F_denshi_chobo_rireki"_s);
    d.setWindowTitle(u"電子帳簿 履歴"_s);
    d.resize(1000, 480);
    auto *layout = new QVBoxLayout(&d);
    // The label shows how many history rows the conditions matched.
    layout->addWidget(new QLabel(u"表示している条件の書類の、発行・変更・削除の記録です（%1 件）。"_s.arg(history.recordCount()), &d));
    auto *grid = new ui::DataGrid(&d);
    grid->setObjectName(u"G_RIREKI"_s);
    grid->setDataSet(&history, gridColumns(historyColumns(), {{u"SOUSA_AT"_s, 150}, {u"RIYU"_s, 200}, {u"BEFORE_VALUES"_s, 220},
                                                              {u"AFTER_VALUES"_s, 220}}));
    layout->addWidget(grid);
    auto *buttons = new QHBoxLayout;
    auto *print = new QPushButton(u"印刷(&P)"_s, &d);
    print->setObjectName(u"B_PRINT"_s);
    auto *csv = new QPushButton(u"CSV出力(&C)"_s, &d);
    csv->setObjectName(u"B_CSV"_s);
    auto *close = new QPushButton(u"閉じる"_s, &d);
    // The CSV export takes the rows of the dialog's grid, under the name 電子帳簿履歴.
    connect(csv, &QPushButton::clicked, &d, [grid] { ui::guarded([grid] { ui::exportGridCsv(grid, u"電子帳簿履歴"_s); }); });
    connect(close, &QPushButton::clicked, &d, &QDialog::accept);
    connect(print, &QPushButton::clicked, &d, [this, &history] { ui::guarded([&] { printHistory(history); }); });
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(csv);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // The method returns only when the dialog closes; the dialog and the history set are then
    // destroyed.
    ui::execModal(d);
}

TF_denshi_chobo *openArchiveWindow(QWidget *from, std::optional<data::DocKind> kind)
{
    QMdiArea *area = nullptr;
    // Walks up from `from`, itself included, to the first QMdiArea ancestor.
    for (QWidget *w = from; w && !area; w = w->parentWidget())
        area = qobject_cast<QMdiArea *>(w);
    // Without an MDI area the window is top-level and deletes itself when closed.
    if (!area) {
        auto *w = new TF_denshi_chobo(kind);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        return w;
    }
    // Inside an area the child window is requested by the name F_denshi_chobo, which the factory
    // also sets on the window it builds. The cast yields null if what comes back is not this
    // class.
    return qobject_cast<TF_denshi_chobo *>(ui::showChildWindow(area, u"F_denshi_chobo"_s, [kind]() -> QWidget * {
        auto *w = new TF_denshi_chobo(kind);
        w->setObjectName(u"F_denshi_chobo"_s);
        return w;
    }));
}

} // namespace tamarack::archive
