#pragma once

#include "CalcTrace.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tamarack::db { class Connection; }

namespace tamarack::work_records {

class DM_db_jisseki;

// Which work records to explain: one by its key, or a guard's records of one day at a site.
struct RecordChoice {
    QString jissekiId;
    QString genbaId;
    QDate date;
    QString syainId;
};

// The key as stored: digits typed without their leading zeros ("123") are filled to ten.
QString fullRecordKey(const QString &typed);

// Opens `dm` on the chosen records' site and day and explains each chosen record, in the
// entry window's order; empty when none matches. Throws db::DbError.
std::vector<CalcTrace> explainWorkRecords(db::Connection &connection, DM_db_jisseki &dm, RecordChoice choice);

} // namespace tamarack::work_records
