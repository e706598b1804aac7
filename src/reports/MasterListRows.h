#pragma once

#include <QDate>
#include <QString>

namespace tamarack::db { class Connection; }
namespace tamarack::data { class DataSet; }

namespace tamarack::reports {

// Whole tables in code order with the columns the lists print, for the command line
// (the list windows print their own rows). The datasets are refilled.
void loadCustomerRows(db::Connection &connection, data::DataSet &rows);
void loadSiteRows(db::Connection &connection, data::DataSet &rows);
void loadEmployeeRows(db::Connection &connection, data::DataSet &rows, QDate today = QDate::currentDate());

// The company's word for a site (T_KAISYA.GENBA_NAME), "業務" when it has none.
QString companySiteWord(db::Connection &connection);

// Age in whole years on `today`; 0 without a birth date.
int ageOn(QDate birth, QDate today);
// Years and months of service, "3年5ヶ月"; empty without a hire date.
QString lengthOfService(QDate hired, QDate left, QDate today);

} // namespace tamarack::reports
