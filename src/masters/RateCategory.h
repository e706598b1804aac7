#pragma once

#include <QStringList>
#include <QVector>

#include <utility>

namespace tamarack::data { class DataSet; struct FieldDef; }

namespace tamarack::masters {

// Pay-rate (給与区分) and billing-rate (請求区分) categories: the catalogue rows and a site's
// copies share every column but the key, the owning site, the code and the name.
enum class RateSide { Pay, Billing };

// The columns a copy takes over from its source (copy-insert, reading the catalogue into a site).
const QStringList &rateColumns(RateSide side);

// Copies rateColumns from the current row of `from` into the current row of `to`; derived
// values arrive as they were, not recomputed.
void copyRateColumns(data::DataSet &from, data::DataSet &to, RateSide side);

// How the hours (",0.00", breaks ",0.00##") and prices (",0.##") of either side are shown,
// the same columns in the catalogues and a site's copies.
const QVector<std::pair<QString, QString>> &rateDisplayFormats();
void applyRateFormats(QVector<data::FieldDef> &defs);

// The pay side's derived values: the break total follows the day and night breaks, the
// fixed hourly wage follows the hours, the break and the daily wage (until typed over).
void attachPayRateRules(data::DataSet &row);

// The late-night window's two clock times, typed through the mask "99:99:99" and shown "H:mm".
void attachLateNightTimes(data::DataSet &row);

} // namespace tamarack::masters
