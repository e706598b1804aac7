#pragma once

#include <QString>
#include <QStringList>

namespace tamarack::masters {

// The kana index of the customer and site lists (TC_KANA): "全" and the ten rows of the
// syllabary, each matching readings that start with any kana of its row, voiced ones too.
const QStringList &kanaTabs();

// "(COL LIKE 'あ%' OR … COL LIKE 'お%') " for tab `tab` over `column`; empty for "全" or
// an index out of range. The kana are constants of the program, never input.
QString kanaIndexClause(const QString &column, int tab);

} // namespace tamarack::masters
