#pragma once

#include "ui/DataGrid.h"

namespace tamarack::payroll {

// The columns of a grid where statements are chosen one by one (batch printing, CSV output).
inline QVector<ui::GridColumn> statementChoiceColumns()
{
    using namespace Qt::StringLiterals;
    return {{u"CHOICE"_s, u"選択"_s, 36}, {u"KYUYO_DATE"_s, u"発行日"_s, 80}, {u"KYUYO_NO"_s, u"給与No"_s, 70},
            {u"SYAIN_NAME"_s, u"隊員"_s, 120}, {u"KIHON_HOU"_s, u"計算\n方法"_s, 40},
            {u"SHIKYU_KUBUN"_s, u"支給\n区分"_s, 55}, {u"S_DATE"_s, u"自"_s, 80}, {u"E_DATE"_s, u"至"_s, 80},
            {u"SYUKKIN_DAY"_s, u"日\n数"_s, 32}, {u"KAZEI_KEI"_s, u"課税合計"_s, 80},
            {u"HIKAZEI_KEI"_s, u"非課税"_s, 70}, {u"SHIKYU_KEI"_s, u"総支給額"_s, 80},
            {u"KOJO_KEI"_s, u"控除"_s, 70}, {u"SASHIHIKI_KEI"_s, u"差引金額"_s, 80}, {u"BIKOU2"_s, u"覚書"_s, 160}};
}

} // namespace tamarack::payroll
