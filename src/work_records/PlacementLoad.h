#pragma once

#include "core/Value.h"
#include "work_records/PlacementCheck.h"

namespace tamarack::db { class Connection; }
namespace tamarack::data { class DataSet; }

// Reading what the placement check needs from the business database.
namespace tamarack::work_records::placement {

struct PlacementInput {
    QHash<QString, SiteRule> rules; // by site key: the sites with a regulated duty
    QVector<Duty> duties;
    QVector<Certificate> certificates;
};

// The rules of the sites with a regulated duty (one site when `siteCode` is given).
QHash<QString, SiteRule> loadSiteRules(db::Connection &c, const QString &siteCode = {});
// Every guard's examination certificates.
QVector<Certificate> loadCertificates(db::Connection &c);
// The stored work records of the period at the sites of `rules`, cancelled ones left out.
QVector<Duty> loadDuties(db::Connection &c, QDate from, QDate to, const QHash<QString, SiteRule> &rules);

// The rows of the entry window as duties, the row being typed included, cancelled ones left
// out; a duty's record id is its row's index. `siteCategories` names the shifts.
QVector<Duty> dutiesOfRows(data::DataSet &records, data::DataSet &siteCategories);

PlacementInput loadPlacement(db::Connection &c, QDate from, QDate to, const QString &siteCode = {});

// The time a record's guard is on duty: the pay side's times, else the billing side's,
// else the record's own; invalid times when none is complete.
std::pair<QDateTime, QDateTime> dutyTimes(const Value &payStart, const Value &payEnd, const Value &billStart,
                                          const Value &billEnd, const Value &start, const Value &end);

} // namespace tamarack::work_records::placement
