#pragma once

#include "Payslip.h"

#include <QHash>

namespace tamarack::db { class Connection; }

namespace tamarack::payroll {

// Every statement of a pay month as stored, read in five queries (not one statement at a
// time through the payroll module): what the batch print and the command line print.
// Customer, site, allowance and deduction names come from the lookup copies.
class PayslipSource {
public:
    PayslipSource(db::Connection &connection, data::DM_db_lookup &lookup, int year, int month);

    bool contains(const QString &kyuyoId) const { return m_index.contains(kyuyoId); }
    // Throws ReportError for a statement that is not (or no longer) there.
    const Payslip &payslip(const QString &kyuyoId) const;

private:
    QVector<Payslip> m_payslips;
    QHash<QString, int> m_index;
};

} // namespace tamarack::payroll
