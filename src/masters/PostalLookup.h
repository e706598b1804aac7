#pragma once

namespace tamarack::db { class Connection; }
namespace tamarack::data { class DataSet; class Field; }

namespace tamarack::masters {

// YUBIN_CHANGE: the postal code exactly as typed ("123-4567"; without the hyphen it finds
// nothing) is looked up in T_ZIP; the first row found fills ADDRESS1 (prefecture), ADDRESS2
// (city) and ADDRESS3 (town area) of the same row. Nothing changes when no row is found or
// the postal-code database cannot be read; ADDRESS4 and ADDRESS5 are never touched.
void YUBIN_CHANGE(db::Connection &zip, const data::Field &yubin);

// Runs YUBIN_CHANGE on every change of the row's YUBIN (company, customer, site, employee).
void attachPostalLookup(data::DataSet &row, db::Connection &zip);

} // namespace tamarack::masters
