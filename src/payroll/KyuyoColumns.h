#pragma once

#include "data/dataset/FieldDef.h"

#include <QVector>

// Field positions of the pay-statement datasets: the table's columns in table order,
// then the fields that live in memory only.
namespace tamarack::payroll {

namespace KY { // CDS_KYUYO (T_KYUYO)
enum Column : int {
    KYUYO_ID, KYUYO_NO, KYUYO_DATE, KYUYO_Y, KYUYO_M, S_DATE, E_DATE, SYAIN_ID, TSUKI_TANKA, HI_TANKA, JIKAN_TANKA,
    SHIKYU_KEI, KOJO_KEI, SASHIHIKI_KEI, KARI_KEI, SYUKKIN_DAY, KYUSYUTSU_DAY, KEKKIN_DAY, KIHON_JIKAN, HAYADE_JIKAN,
    SHINYA_JIKAN, ZANGYO_JIKAN, KYUJITSU_JIKAN, KIHON_KIN, HAYADE_KIN, SHINYA_KIN, ZANGYO_KIN, KYUJITSU_KIN, BIKOU,
    BIKOU2, SUMI_FLG, LOCK_FLG, KIHON_HOU, SYOTEI_JIKAN_HI, SYOTEI_JIKAN_TSUKI, KAZEI_KEI, HIKAZEI_KEI, HI_TEATE_TOTAL,
    TSUKI_TEATE_TOTAL, KIHON_KIN_TSUKI, KIHON_KIN_HI, KIHON_KIN_JIKAN, SYUKEI_DATE, JITSUDO_JIKAN, YUKYU_DAY,
    HI_TEATE_IN_KIN, HI_TEATE_OUT_KIN, TSUKI_TEATE_IN_KIN, TSUKI_TEATE_OUT_KIN,
    // looked up from the guard
    SYAIN_CD, SYAIN_NAME, SHIKYU_KUBUN,
    ColumnCount
};
} // namespace KY

namespace KM { // CDS_KYUYO_MEISAI (T_KYUYO_MEISAI)
enum Column : int {
    KYUYO_ID, K_MEISAI_ID, JISSEKI_ID, MEISAI_DATE, TYUSHI_FLG, JOBAN, GEBAN, CUST_ID, GENBA_ID, KYUJITSU_KUBUN, TANI,
    WORK_KUBUN, TANKA_KUBUN, NIKKYU, JIKYU, KYUKEI_JIKAN_D, KYUKEI_JIKAN_N, KYUKEI_JIKAN, KIHON_JIKAN, ZANGYO_JIKAN,
    SHINYA_JIKAN, KYUJITSU_JIKAN, KIHON_RITSU, ZANGYO_RITSU, SHINYA_RITSU, KYUJITSU_RITSU, JITSUDO_JIKAN, KIHON_KIN,
    ZANGYO_KIN, SHINYA_KIN, KYUJITSU_KIN, KIN_TOTAL, TEATE_TANKA_HI, TEATE_TANKA_TSUKI, NISSU_KUBUN, NISSU, NISSU_TANI,
    HI_TEATE_IN_KIN, HI_TEATE_OUT_KIN,
    // in memory: the site's and customer's names, the hourly allowance addition
    GENBA_CD, GENBA_NAME, GENBA_WORK, CUST_CD, CUST_NAME, TEATE_TANKA,
    ColumnCount
};
} // namespace KM

namespace KT { // CDS_KYUYO_TEATE_HI and CDS_KYUYO_TEATE_TSUKI share their shape (the monthly rows have no JISSEKI_ID)
enum Column : int {
    K_TEATE_ID, KYUYO_ID, JISSEKI_ID, TEATE_ID, KINGAKU,
    TEATE_CD, TEATE_NAME, CHINGIN_KUBUN, KIKAN_KUBUN, KAZEI_KUBUN,
    ColumnCount
};
} // namespace KT

namespace KK { // CDS_KYUYO_KOJO_TSUKI (T_KYUYO_KOJO_TSUKI)
enum Column : int {
    K_KOJO_TSUKI_ID, KYUYO_ID, KOJO_ID, KINGAKU,
    KOJO_CD, KOJO_NAME, SUM_KINGAKU,
    ColumnCount
};
} // namespace KK

QVector<data::FieldDef> kyuyoFieldDefs();
QVector<data::FieldDef> meisaiFieldDefs();
QVector<data::FieldDef> teateHiFieldDefs();
QVector<data::FieldDef> teateTsukiFieldDefs(); // JISSEKI_ID is in memory only
QVector<data::FieldDef> kojoFieldDefs();

} // namespace tamarack::payroll
