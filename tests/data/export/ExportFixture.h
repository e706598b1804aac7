#pragma once

#include "data/dataset/DataSet.h"
#include "data/export/GridExport.h"

#include <QDateTime>
#include <memory>

namespace tamarack::data::test {

using namespace Qt::StringLiterals;

inline Value dec(const char *text)
{
    return *Decimal4::parse(QString::fromLatin1(text));
}

inline Value stamp(int y, int m, int d, int h = 0, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

// A materials-like list: quotes and line breaks in text, a title with ";", a
// wave dash in its database form, formatted and unformatted numbers, nulls,
// a date, a date-time, a time of day, the "sorts last" filler, and a column
// whose field the dataset lacks.
inline std::unique_ptr<DataSet> makeGrid()
{
    auto ds = std::make_unique<DataSet>(u"CDS_Q_BUZAI"_s, QVector<FieldDef>{
        FieldDef::text(u"BUZAI_CD"_s, 5),
        FieldDef::text(u"BUZAI_NAME"_s, 50),
        FieldDef::decimal(u"TANKA"_s).setFormat(u",0.##"_s),
        FieldDef::decimal(u"KINGAKU"_s).setFormat(u",0"_s),
        FieldDef::decimal(u"RITSU"_s),
        FieldDef::integer(u"SU"_s),
        FieldDef::timestamp(u"START_DATE"_s),
        FieldDef::text(u"BIKOU"_s, 200),
    });
    ds->loadRows({u"BUZAI_CD"_s, u"BUZAI_NAME"_s, u"TANKA"_s, u"KINGAKU"_s, u"RITSU"_s, u"SU"_s, u"START_DATE"_s, u"BIKOU"_s},
                 std::vector<std::vector<Value>>{
                     {u"001"_s, u"say \"hi\""_s, dec("1234.5"), dec("1234567.4"), dec("0.125"), 3, stamp(2013, 7, 1),
                      u"一行目\r\n二行目"_s},
                     {u"002"_s, u"１\u301C９丁目"_s, Value(), dec("-2500"), Value(), Value(), stamp(2013, 7, 31, 9, 5),
                      u"LF\n改行"_s},
                     {u"003"_s, u"\u9ED1\u9ED1"_s, dec("0.004"), dec("0"), Value(), -1, stamp(1899, 12, 31, 22, 0), Value()},
                 });
    return ds;
}

inline QVector<ExportColumn> gridColumns()
{
    return {
        {u"BUZAI_CD"_s, u"コードNo"_s},
        {u"BUZAI_NAME"_s, u"資機材;（うち非課税）"_s},
        {u"TANKA"_s, u"単価"_s},
        {u"KINGAKU"_s, u"金額"_s},
        {u"RITSU"_s, u"率"_s},
        {u"SU"_s, u"数量"_s},
        {u"START_DATE"_s, u"開始日"_s},
        {u"BIKOU"_s, u"備考"_s},
        {u"NO_SUCH_FIELD"_s, u"予備"_s},
    };
}

// Rows of one text column, for the size limits.
inline std::unique_ptr<DataSet> makeRows(int count)
{
    auto ds = std::make_unique<DataSet>(u"CDS_ROWS"_s, QVector<FieldDef>{FieldDef::text(u"CD"_s, 5)});
    int n = 0;
    ds->loadRows({u"CD"_s}, [&](std::vector<Value> &row) {
        if (n >= count)
            return false;
        row = {Value(QString::number(++n))};
        return true;
    });
    return ds;
}

} // namespace tamarack::data::test
