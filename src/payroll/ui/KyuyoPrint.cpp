/*
 * Runs the payroll documents from the list and statement windows through TF_ap_kyuyo, each report
 * built with the payslip settings read at that moment. The list and the open statement go through
 * runReport. Chosen statements are filled one by one under a progress window that the user can
 * stop. Labels are built from the guards' master rows into a temporary dataset.
 */
#include "payroll/ui/KyuyoPrint.h"

#include "data/DMdb_lookup.h"
#include "data/DMdb_m.h"
#include "data/settings/Config.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "payroll/DMdb_kyuyo.h"
#include "payroll/report/Fap_kyuyo.h"
#include "payroll/ui/Fkyuyo.h"
#include "payroll/ui/Fkyuyo_print.h"
#include "payroll/ui/PayrollSession.h"
#include "reports/AddressLabels.h"
#include "reports/ReportError.h"
#include "reports/ui/Flabel.h"
#include "reports/ui/Fpreview_vb.h"
#include "ui/Fprogress.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"

#include <QPointer>
#include <QSpinBox>

namespace tamarack::payroll {

using namespace Qt::StringLiterals;

namespace {

PayslipSettings settingsNow()
{
    // Settings are read fresh on each print from the session's lookup and the old
    // allowance-statement switch.
    ui::Session &s = ui::Session::current();
    return payslipSettings(s.lookup, s.config.kankyo.useOldTeateMeisai());
}

// The fault of a filling as the program says it; empty when it was none of ours.
QString faultText(const std::exception_ptr &fault)
{
    // The exception is rethrown here so that report, database and dataset errors can each be
    // turned into their own message text.
    try {
        std::rethrow_exception(fault);
    } catch (const reports::ReportError &e) {
        return e.text();
    } catch (const db::DbError &e) {
        return db::failureMessage(e, {});
    } catch (const data::DataSetError &e) {
        return e.message();
    }
}

} // namespace

void printPayrollList(QWidget *parent, TF_kyuyo &list)
{
    TF_ap_kyuyo ap(settingsNow());
    reports::runReport(
        [&] {
            // The list's current rows go to the report, with the year and month taken as text from
            // the list's fields.
            ap.A_KYUYO(list.CDS_Q_KYUYO(), list.E_Y->text(), list.E_M->text());
            return std::move(ap.document());
        },
        kPayrollListKind, ui::messages(), parent);
}

void printChosenStatements(QWidget *parent, TF_kyuyo &list)
{
    data::Params params;
    const QString sql = list.listSql(params);
    QStringList ids;
    bool withAllowances = false;
    {
        TF_kyuyo_print dialog(sql, params, false, parent);
        ui::execModal(dialog);
        if (!dialog.confirmed())
            return;
        ids = dialog.chosenStatements();
        withAllowances = dialog.withAllowances();
    }
    TF_ap_kyuyo ap(settingsNow());
    DM_db_kyuyo &dm = dmKyuyo();
    ui::Session &s = ui::Session::current();
    // The QPointer goes null if the progress window is deleted while filling, which is why each
    // use checks it.
    QPointer<ui::TF_progress> progress = new ui::TF_progress(u"プレビュー作成中"_s, parent);
    progress->start(int(ids.size()));
    QString fault;
    try {
        // the statements as saved, the month read at once
        const PayslipSource source(s.dm.SQLC_DB, s.lookup, dm.listYear(), dm.listMonth());
        ap.A_PRE_SYORI(kStatementKind);
        for (const QString &id : std::as_const(ids)) {
            // A stop, or a vanished progress window, ends the loop; the pages already filled are
            // still previewed.
            if (!progress || progress->stopRequested())
                break;
            ap.fillChosen(source.payslip(id), withAllowances);
            if (progress)
                progress->advance();
        }
    } catch (...) {
        // The fault is caught and shown rather than rethrown, so the preview still opens on the
        // pages made.
        fault = faultText(std::current_exception());
    }
    if (progress)
        progress->close();
    if (!fault.isEmpty())
        ui::messages().error(fault);
    reports::ReportDocument &doc = ap.document();
    doc.newPage(); // a page cut short by a fault is shown as far as it got
    // The preview opens only when at least one page exists.
    if (doc.pageCount() > 0)
        reports::showPreview(std::move(doc), ap.layout().statementSheet, ui::messages(), parent);
}

void printChosenLabels(QWidget *parent, TF_kyuyo &list)
{
    data::Params params;
    const QString sql = list.listSql(params);
    QStringList guards;
    {
        TF_kyuyo_print dialog(sql, params, true, parent);
        ui::execModal(dialog);
        if (!dialog.confirmed())
            return;
        guards = dialog.chosenGuards();
    }
    ui::Session &s = ui::Session::current();
    reports::TF_label label(s.dm.SQLC_DB, s.messages(), parent);
    // The label dialog is limited to printing all labels, matching the All range used below.
    label.setAllOnly();
    ui::execModal(label);
    if (!label.confirmed())
        return;
    // The chosen guards' names and addresses, from the guards' master as loaded.
    const QStringList fields{u"SYAIN_NAME"_s, u"YUBIN"_s, u"ADDRESS1"_s, u"ADDRESS2"_s,
                             u"ADDRESS3"_s, u"ADDRESS4"_s, u"ADDRESS5"_s};
    QVector<data::FieldDef> defs;
    // Every field is defined as text of length 200, whatever it holds in the master.
    for (const QString &f : fields)
        defs << data::FieldDef::text(f, 200);
    data::DataSet rows(u"CDS_KYUYO_PRINT"_s, defs);
    std::vector<std::vector<Value>> values;
    data::DataSet &syain = s.lookup.CDS_T_SYAIN();
    // One row per chosen guard, in the chosen order; each value comes from a lookup on SYAIN_ID.
    for (const QString &id : std::as_const(guards)) {
        std::vector<Value> row;
        for (const QString &f : fields)
            row.push_back(syain.lookup(u"SYAIN_ID", Value(id), f));
        values.push_back(std::move(row));
    }
    rows.loadRows(fields, values);
    reports::runReport(
        [&] { return reports::buildAddressLabels(label.sheet(), reports::LabelSource::PayStatements, rows, reports::LabelRange::All); },
        reports::kLabelCaption, s.messages(), parent);
}

void printOpenStatement(QWidget *parent, DM_db_kyuyo &dm, bool allowanceStatement)
{
    TF_ap_kyuyo ap(settingsNow());
    reports::runReport(
        [&] {
            if (allowanceStatement)
                ap.A_TEATE_MEISAI(dm);
            else
                ap.A_KYUYO_MEISAI(dm);
            return std::move(ap.document());
        },
        !allowanceStatement ? ap.layout().statementSheet
        : ap.settings().oldAllowanceStyle ? ap.layout().oldAllowanceSheet : ap.layout().newAllowanceSheet, ui::messages(), parent);
}

} // namespace tamarack::payroll
