// The list's batch creation: the dialog, the run over every selected guard with its
// progress window, and the list brought to what was created.
#include "payroll/DMdb_kyuyo.h"
#include "payroll/PayrollBatch.h"
#include "payroll/ui/Fkyuyo.h"
#include "payroll/ui/Fkyuyo_ikkatsu.h"
#include "payroll/ui/PayrollSession.h"
#include "data/DMdb_m.h"
#include "masters/ui/KanaTabs.h"
#include "ui/Fprogress.h"
#include "ui/SearchConditionDialog.h"
#include "ui/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>

namespace tamarack::payroll {

using namespace Qt::StringLiterals;

namespace {

// Empty text when the row's value widget is not a combo box.
QString listValue(ui::SearchConditionDialog &search, int row)
{
    auto *list = qobject_cast<QComboBox *>(search.rowValue(row));
    return list ? list->currentText() : QString();
}

ListCondition listCondition(ui::SearchConditionDialog &search, int row)
{
    // An unchecked row gives a default ListCondition; a checked row gives its list text together
    // with the operator text.
    if (!search.rowCheck(row)->isChecked())
        return {};
    return {listValue(search, row), search.rowOperator(row)->currentText()};
}

} // namespace

void TF_kyuyo::runBatch()
{
    if (!m_ready)
        return;
    // Either branch reloads the list before its search conditions are read to fill the dialog.
    if (TC_KANA->currentIndex() != 0)
        TC_KANA->setCurrentIndex(0); // reloads the list
    else
        refetch();

    BatchConditions fromList;
    fromList.year = m_dm.listYear();
    fromList.month = m_dm.listMonth();
    fromList.payKind = listValue(*m_search, CondShikyuKubun);
    fromList.kihonHou = listCondition(*m_search, CondKihonHou);
    fromList.koyoKubun = listCondition(*m_search, CondKoyoKubun);
    // The period is passed on only when its row is checked; otherwise from and to keep their
    // defaults.
    if (m_search->rowCheck(CondPeriod)->isChecked()) {
        fromList.from = m_search->rowDate(CondPeriod);
        fromList.to = m_search->rowDate(CondPeriod, true);
    }
    TF_kyuyo_ikkatsu dialog(fromList, this);
    if (ui::execModal(dialog) != QDialog::Accepted)
        return;
    const BatchConditions b = dialog.conditions();

    // The whole window is disabled while the batch runs and re-enabled on both the normal and the
    // exception path; an exception is rethrown after the progress window is closed.
    QWidget *top = window();
    top->setEnabled(false);
    QPointer<ui::TF_progress> progress = new ui::TF_progress(u"給与集計中"_s, this);
    BatchResult result;
    try {
        // The progress window starts on the first report, using the total passed in; the callback
        // returns false once a stop is asked for, and true if the window is gone.
        result = runPayrollBatch(ui::Session::current().dm.SQLC_DB, m_dm, b, [&](int, int total) {
            if (!progress)
                return true;
            if (progress->count() == 0 && !progress->isVisible())
                progress->start(total);
            progress->advance();
            return !progress->stopRequested();
        });
    } catch (...) {
        if (progress)
            progress->close();
        top->setEnabled(true);
        throw;
    }
    if (progress)
        progress->close();
    top->setEnabled(true);

    if (result.items.empty()) {
        ui::messages().information(u"集計対象となる隊員はいませんでした。"_s);
        return;
    }
    // Only failed items are reported, one error message each.
    for (const BatchItem &item : result.items) {
        if (item.outcome != BatchOutcome::Failed)
            continue;
        // A conflict names the guard already; any other reason gets the guard's code and name.
        ui::messages().error(item.reason.startsWith(u"登録が競合しました。"_s)
                                 ? item.reason
                                 : item.reason + u"\r\n\r\n隊員：　"_s + item.syainCd + u' ' + item.syainName);
    }
    // When asked, the list's pay kind, period and pay date are set to the batch's values and
    // checked, so the refetch below shows what was created.
    if (dialog.matchListToBatch()) {
        const int kind = CondShikyuKubun;
        if (auto *list = qobject_cast<QComboBox *>(m_search->rowValue(kind)))
            list->setCurrentText(b.payKind);
        m_search->setDates(CondPeriod, b.from, b.to);
        m_search->setDates(CondPayDate, b.payDate);
        m_search->rowCheck(CondPeriod)->setChecked(true);
        m_search->rowCheck(CondPayDate)->setChecked(true);
    }
    refetch();
    ui::messages().information(QString::number(result.committed) + u" 件 集計しました。"_s);
}

} // namespace tamarack::payroll
