#pragma once

#include "data/dataset/DataSet.h"

#include <QString>
#include <QStringList>
#include <QtTest/qtestcase.h>
#include <memory>

namespace tamarack {
// Readable QCOMPARE failures.
inline char *toString(const Value &v)
{
    return qstrdup(v.isNull() ? "null" : v.toText().toUtf8().constData());
}
} // namespace tamarack

Q_DECLARE_METATYPE(tamarack::Value)

namespace tamarack::data::test {

using namespace Qt::StringLiterals;

inline Value dec(const char *text)
{
    return *Decimal4::parse(QString::fromLatin1(text));
}

// A small line dataset: key, owner key, code, amount, quantity, date, and an
// in-memory sort column. Rows: ("01", J1, 10, 100), ("02", J1, 20, 250.5),
// ("03", J2, 30, null), ("04", J2, 40, 1000).
inline std::unique_ptr<DataSet> makeLines(const QString &name = u"CDS_LINES"_s)
{
    auto ds = std::make_unique<DataSet>(name, QVector<FieldDef>{
        FieldDef::text(u"LINE_ID"_s, 10),
        FieldDef::text(u"JISSEKI_ID"_s, 10),
        FieldDef::text(u"CD"_s, 4),
        FieldDef::decimal(u"KINGAKU"_s).setFormat(u",0"_s),
        FieldDef::integer(u"SU"_s),
        FieldDef::timestamp(u"LINE_DATE"_s),
        FieldDef::integer(u"SORT_COLUMN"_s).inMemory(),
    });
    ds->loadRows({u"LINE_ID"_s, u"JISSEKI_ID"_s, u"CD"_s, u"KINGAKU"_s, u"SU"_s},
                 std::vector<std::vector<Value>>{
                     {u"01"_s, u"J1"_s, u"10"_s, dec("100"), 1},
                     {u"02"_s, u"J1"_s, u"20"_s, dec("250.5"), 2},
                     {u"03"_s, u"J2"_s, u"30"_s, Value(), 3},
                     {u"04"_s, u"J2"_s, u"40"_s, dec("1000"), 4},
                 });
    return ds;
}

// LINE_ID of every visible row in cursor order, joined: "01,02,03".
inline QString ids(DataSet &ds)
{
    QStringList out;
    for (int i = 0; i < ds.recordCount(); ++i)
        out << ds.fieldAt(i, ds.fieldIndex("LINE_ID")).asText();
    return out.join(u',');
}

} // namespace tamarack::data::test
