// The invoice list's printing: the list itself, the invoices chosen for batch printing and
// labels for their addressees, each shown in the preview.
#include "billing/ui/Fseikyu.h"

#include "archive/ui/KeptPdfViewer.h"
#include "billing/BillingWords.h"
#include "billing/report/Fap_seikyu.h"
#include "billing/ui/Fseikyu_print.h"
#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "reports/AddressLabels.h"
#include "reports/ui/Flabel.h"
#include "reports/ui/Fpreview_vb.h"
#include "ui/Fprogress.h"
#include "ui/Guarded.h"
#include "ui/Icons.h"
#include "ui/PopupMenu.h"
#include "ui/Session.h"
#include "ui/WindowState.h"

#include <QAction>
#include <QMenu>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace tamarack::billing {

using namespace Qt::StringLiterals;

void TF_seikyu::buildPrintActions()
{
    A_PRINT = ui::makeAction(this, u"A_PRINT"_s, u"印刷"_s, Qt::Key_F11, u"印刷プレビューを実行します。"_s);
    A_PRINT->setIcon(ui::actionIcon(u"print"));
    A_PRINT->setIconText(u"印刷 ［F11］"_s);
    A_P_ICHIRAN = ui::makeAction(this, u"A_P_ICHIRAN"_s, u"請求一覧表"_s);
    A_P_SEIKYU = ui::makeAction(this, u"A_P_SEIKYU"_s, u"請求書"_s);
    A_P_LABEL = ui::makeAction(this, u"A_P_LABEL"_s, u"宛名ラベル"_s);
    connect(A_P_ICHIRAN, &QAction::triggered, this, [this] { ui::guarded([this] { printList(); }); });
    connect(A_P_SEIKYU, &QAction::triggered, this, [this] { ui::guarded([this] { printInvoices(); }); });
    connect(A_P_LABEL, &QAction::triggered, this, [this] { ui::guarded([this] { printLabels(); }); });
    m_printMenu = new QMenu(this);
    m_printMenu->addActions({A_P_ICHIRAN, A_P_SEIKYU, A_P_LABEL});
    A_PRINT->setMenu(m_printMenu);
    connect(A_PRINT, &QAction::triggered, this, [this] { ui::popupMenu(m_printMenu, A_PRINT); });
    toolBar()->insertAction(A_CLOSE, A_PRINT);
    if (auto *button = qobject_cast<QToolButton *>(toolBar()->widgetForAction(A_PRINT)))
        button->setPopupMode(QToolButton::InstantPopup);
    windowMenu()->insertAction(A_CSV_OUT, A_PRINT);
}

void TF_seikyu::printList()
{
    if (!m_list.isOpen())
        return;
    ui::Session &s = ui::Session::current();
    keepingRow([&] {
        TF_ap_seikyu filler(*m_dm, s.lookup, InvoiceDocument::List);
        reports::runReport(
            [&] {
                filler.A_SEIKYU(m_list, E_Y->value(), E_M->value());
                return std::move(filler.document());
            },
            filler.caption(), s.messages(), this);
    });
}

void TF_seikyu::printInvoices()
{
    if (!m_list.isOpen() || m_searchMode)
        return;
    ui::Session &s = ui::Session::current();
    TF_seikyu_print dialog(m_dm->billingYear(), m_dm->billingMonth(), this);
    ui::execModal(dialog);
    if (!dialog.confirmed())
        return;
    data::DataSet &selection = dialog.CDS_SEIKYU_PRINT();
    // Issued invoices are reprinted as they were sent.
    if (archive::showInvoicesWithKept(*m_dm, s.lookup, selection, m_dm->billingYear(), m_dm->billingMonth()))
        return;
    TF_ap_seikyu filler(*m_dm, s.lookup, InvoiceDocument::Invoice);
    keepingRow([&] {
        reports::runReport(
            [&] {
                // Stopping keeps the invoices done so far: the preview shows them.
                auto *progress = new ui::TF_progress(u"プレビュー作成中"_s, window());
                progress->start(selection.recordCount());
                try {
                    filler.A_SEIKYUSYO_IKKATSU(selection, [&](int done, int) {
                        if (done > progress->count())
                            progress->advance();
                        return !progress->stopRequested();
                    });
                } catch (...) {
                    progress->close();
                    throw;
                }
                progress->close();
                return std::move(filler.document());
            },
            filler.caption(), s.messages(), this);
    });
}

void TF_seikyu::printLabels()
{
    if (!m_list.isOpen() || m_searchMode)
        return;
    ui::Session &s = ui::Session::current();
    TF_seikyu_print dialog(m_dm->billingYear(), m_dm->billingMonth(), this);
    ui::execModal(dialog);
    if (!dialog.confirmed())
        return;
    reports::TF_label labels(s.dm.SQLC_DB, s.messages(), this);
    labels.setAllOnly();
    ui::execModal(labels);
    if (!labels.confirmed())
        return;
    data::DataSet &selection = dialog.CDS_SEIKYU_PRINT();
    selection.setFilter([](const data::RowRef &r) { return r.value(u"CHOICE").toText() == words::Chosen; });
    selection.setFiltered(true);
    reports::runReport(
        [&] {
            return reports::buildAddressLabels(labels.sheet(), reports::LabelSource::Invoices, selection,
                                               reports::LabelRange::All);
        },
        reports::kLabelCaption, s.messages(), this);
    selection.setFiltered(false);
}

} // namespace tamarack::billing
