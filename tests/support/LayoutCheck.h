#pragma once

#include "data/Provider.h"
#include "db/Statement.h"

#include <QStringList>
#include <QtTest>

namespace tamarack::test {

// The text columns a hand-written layout stores, each with a length other than what the
// database's own layout of the table says ("BIKOU 100 ≠ 200"): a shorter one refuses text
// the column holds, a longer one lets the engine refuse it.
inline QStringList lengthMismatches(db::Connection &c, const QString &table, const QVector<data::FieldDef> &written)
{
    const QVector<data::FieldDef> actual = data::fieldDefsOf(db::Statement(c, QStringLiteral("SELECT * FROM ") + table));
    QStringList out;
    for (const data::FieldDef &w : written) {
        if (w.type != data::FieldType::Text || !w.isStored())
            continue;
        for (const data::FieldDef &a : actual)
            if (a.name == w.name && a.length != w.length)
                out << QStringLiteral("%1.%2 %3 ≠ %4").arg(table, w.name).arg(w.length).arg(a.length);
    }
    return out;
}

} // namespace tamarack::test
