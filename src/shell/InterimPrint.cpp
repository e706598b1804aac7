/*
 * Runs the print menu's five interim reports from the main window. The customer address labels go
 * through the label dialog first, while the master lists go straight to a report. Each report
 * loads its rows into one shared data set inside the callback handed to reports::runReport,
 * together with the caption, the message service and the main window as parent.
 */
#include "shell/InterimPrint.h"

#include "data/DMdb_m.h"
#include "data/dataset/DataSet.h"
#include "reports/AddressLabels.h"
#include "reports/MasterListReport.h"
#include "reports/MasterListRows.h"
#include "reports/ReportError.h"
#include "reports/ui/Flabel.h"
#include "reports/ui/Fpreview_vb.h"
#include "shell/Fmain.h"
#include "ui/Session.h"

namespace tamarack::shell {

const QStringList &interimPrintActions()
{
    static const QStringList names = {QStringLiteral("A_P_CUSTMOR"), QStringLiteral("A_P_LABEL"), QStringLiteral("A_P_GENBA"),
                                      QStringLiteral("A_P_SYAIN"), QStringLiteral("A_P_ADDRESS")};
    return names;
}

void runInterimPrint(TF_main &main, const QString &actionName)
{
    ui::Session &s = main.shell().session;
    db::Connection &c = s.dm.SQLC_DB;
    data::DataSet rows(QStringLiteral("CDS_Q_REPORT"));

    // Labels ask for the sheet and range first; closing the dialog without confirming prints
    // nothing.
    if (actionName == u"A_P_LABEL") {
        reports::TF_label dialog(c, s.messages(), &main);
        dialog.setAllOnly(); // no list, so no current row to print a sheet of
        ui::execModal(dialog);
        if (!dialog.confirmed())
            return;
        reports::runReport(
            [&] {
                reports::loadCustomerRows(c, rows);
                return reports::buildAddressLabels(dialog.sheet(), reports::LabelSource::Customers, rows, dialog.range());
            },
            reports::kLabelCaption, s.messages(), &main);
        return;
    }

    // Any name other than the three below, A_P_CUSTMOR included, prints the customer list.
    reports::MasterList list = reports::MasterList::Customers;
    if (actionName == u"A_P_GENBA")
        list = reports::MasterList::Sites;
    else if (actionName == u"A_P_SYAIN")
        list = reports::MasterList::Employees;
    else if (actionName == u"A_P_ADDRESS")
        list = reports::MasterList::EmployeeAddresses;
    reports::runReport(
        [&] {
            switch (list) {
            case reports::MasterList::Customers:
                reports::loadCustomerRows(c, rows);
                return reports::buildMasterList(list, rows);
            case reports::MasterList::Sites:
                reports::loadSiteRows(c, rows);
                // Only the site list receives the company's own word for a site.
                return reports::buildMasterList(list, rows, reports::companySiteWord(c));
            // Employees and EmployeeAddresses both land here and load the same employee rows,
            // given the session's current date.
            default:
                reports::loadEmployeeRows(c, rows, s.today());
                return reports::buildMasterList(list, rows);
            }
        },
        reports::masterListKind(list).caption, s.messages(), &main);
}

} // namespace tamarack::shell
