#pragma once

#include "masters/MasterOps.h"
#include "masters/RateCategory.h"

#include <optional>

namespace tamarack::data { class DataSet; class DM_db_m; class DM_db_lookup; }
namespace tamarack::db { class Connection; }

namespace tamarack::masters {

// The rules of a site being edited with its five child lists (the datasets of DM_db_m):
// layouts with the derived working hours, keys and owner of new rows, the customer's closing
// day and rounding, material prices and amounts, the allowance's kind of entry, clock times
// through the mask, and the checks before a child row is posted. Resets every handler of
// the six datasets; call before opening them for a site.
// The lookup copies give the customer's closing day and rounding and the names shown beside
// codes (CUST_NAME, BUZAI_NAME, TEATE_NAME).
void prepareSiteDataSets(data::DM_db_m &m, data::DM_db_lookup &lookup);

// Opens the six datasets for the site (an empty key: a new site, its row appended with
// its key drawn and "契約期間中").
void openSite(data::DM_db_m &m, const QString &siteKey);

// Code, name and duty category of the site row, and unique code and name among sites.
// `siteWord` is the company's word for a site ("業務").
std::optional<Refusal> siteCheck(db::Connection &c, data::DataSet &site, const QString &siteWord,
                                 const QString &openingCode);

// Appends to the site's copies every marked row (SELECT_FLG "●") of the catalogue whose
// code the site does not have yet; returns how many were added.
int readCatalogue(data::DataSet &catalogue, data::DataSet &copies, RateSide side);

// Appends a copy of the current category row: every column but the row key and the code.
void copyCategoryRow(data::DataSet &copies, RateSide side);

// Whether work records use the site's category copy.
bool categoryInUse(db::Connection &c, RateSide side, const QString &copyKey);

// Exchanges the current monthly material with its neighbour (row keys stay), the cursor
// following the material; nothing at either end.
void moveMonthlyMaterial(data::DataSet &monthly, bool up);

} // namespace tamarack::masters
