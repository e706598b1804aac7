#pragma once

#include "core/ServiceYears.h"

#include <QDate>
#include <QString>
#include <functional>

namespace tamarack::db { class Connection; }
namespace tamarack::data { class DataSet; }

namespace tamarack::reports {

// Whole tables in code order with the columns the lists print, for the command line
// (the list windows print their own rows). The datasets are refilled: with every row, or
// with `chunk` rows at a time, `each` called with every chunk (a printout of any length
// then holds one chunk).
using RowChunks = std::function<void(data::DataSet &rows)>;
void loadCustomerRows(db::Connection &connection, data::DataSet &rows, int chunk = 0, const RowChunks &each = {});
void loadSiteRows(db::Connection &connection, data::DataSet &rows, int chunk = 0, const RowChunks &each = {});
void loadEmployeeRows(db::Connection &connection, data::DataSet &rows, QDate today = QDate::currentDate(),
                      int chunk = 0, const RowChunks &each = {});

// The company's word for a site (T_KAISYA.GENBA_NAME), "業務" when it has none.
QString companySiteWord(db::Connection &connection);

// Age and years of service are counted where the employee windows count them.
using tamarack::ageOn;
using tamarack::lengthOfService;

} // namespace tamarack::reports
