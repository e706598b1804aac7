/*
 * Picks work records either by their key or by site, day and guard, and returns the calculation
 * trace of each one through the work-record data module opened on that single day.
 */
#include "RecordExplain.h"

#include "DMdb_jisseki.h"
#include "db/Statement.h"

namespace tamarack::work_records {

QString fullRecordKey(const QString &typed)
{
    const QString key = typed.trimmed();
    constexpr int KeyDigits = 10;
    bool digits = !key.isEmpty();
    for (QChar c : key)
        digits = digits && c >= u'0' && c <= u'9';
    // Example: "123" becomes "0000000123"; text with non-digits, text already ten or more digits
    // long, and empty text come back only trimmed.
    return digits && key.size() < KeyDigits ? key.rightJustified(KeyDigits, u'0') : key;
}

std::vector<CalcTrace> explainWorkRecords(db::Connection &connection, DM_db_jisseki &dm, RecordChoice choice)
{
    // With a key, the record's own site and day replace whatever the choice carried; a missing
    // record or null date gives no traces.
    if (!choice.jissekiId.isEmpty()) {
        db::Statement q(connection, QStringLiteral("SELECT GENBA_ID, JISSEKI_DATE FROM T_JISSEKI WHERE JISSEKI_ID = :ID"));
        q.bind(QStringLiteral("ID"), Value(choice.jissekiId));
        q.open();
        if (!q.fetch() || q.value(1).isNull())
            return {};
        choice.genbaId = q.value(0).toText();
        choice.date = q.value(1).toDate();
    }
    dm.open(choice.genbaId, choice.date, choice.date);
    std::vector<CalcTrace> traces;
    data::DataSet &records = dm.CDS_JISSEKI_GENBA;
    for (records.first(); !records.eof(); records.next()) {
        // Without a key, records match by guard; with one, only that record matches.
        const bool chosen = choice.jissekiId.isEmpty()
                                ? records.field(J::SYAIN_ID).asText() == choice.syainId
                                : records.field(J::JISSEKI_ID).asText() == choice.jissekiId;
        if (chosen)
            traces.push_back(dm.explainCurrentRecord());
    }
    return traces;
}

} // namespace tamarack::work_records
