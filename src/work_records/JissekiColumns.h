#pragma once

#include "data/dataset/FieldDef.h"

#include <QVector>

// Field positions of the work-record datasets: the table's columns in table order,
// then the columns that live in memory only. Handlers address fields by these.
namespace tamarack::work_records {

namespace J { // CDS_JISSEKI_GENBA (T_JISSEKI)
enum Column : int {
    JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_KUBUN_ID, MINARAI_FLG, JOBAN, GEBAN, TYUSHI_FLG,
    S_JOBAN, S_GEBAN, G_S_KUBUN_ID, S_TANKA, S_TANKA_GAI, S_TANI, S_KYUKEI_JIKAN, S_KIHON_JIKAN, S_ZANGYO_JIKAN,
    S_GOKEI_JIKAN, S_KIHON_KIN, S_ZANGYO_KIN, S_BUZAI_KIN, S_GOKEI_KIN,
    K_JOBAN, K_GEBAN, G_K_KUBUN_ID, K_TANKA_HI, K_TANKA_JIKAN, K_TANI, K_KYUJITSU_KUBUN, K_KYUKEI_JIKAN,
    K_KIHON_JIKAN, K_ZANGYO_JIKAN, K_SHINYA_JIKAN, K_KYUJITSU_JIKAN, K_KYUKEI_JIKAN_D, K_KYUKEI_JIKAN_N,
    K_GOKEI_JIKAN, K_KIHON_KIN, K_ZANGYO_KIN, K_SHINYA_KIN, K_KYUJITSU_KIN, K_TEATE_IN_KIN, K_TEATE_OUT_KIN,
    K_TEATE_KIN, K_GOKEI_KIN, BIKOU, SORT_ID, SYOKEI_FLG,
    // in memory
    APPEND_FLG, SYAIN_CD, SYAIN_NAME, G_S_KUBUN_CD, G_S_KUBUN_NAME, G_K_KUBUN_CD, G_K_KUBUN_NAME,
    SUM_S_GOKEI_JIKAN, SUM_S_GOKEI_KIN, SUM_K_GOKEI_JIKAN, SUM_K_GOKEI_KIN, SUM_S_BUZAI_KIN, SUM_K_TEATE_KIN, REC_COUNT,
    ColumnCount
};
} // namespace J

namespace JT { // CDS_J_TEATE (T_J_TEATE)
enum Column : int {
    J_TEATE_ID, JISSEKI_ID, JISSEKI_DATE, SYAIN_ID, CUST_ID, GENBA_ID, G_KUBUN_ID, TEATE_ID, KINGAKU,
    TEATE_CD, TEATE_NAME, CHINGIN_KUBUN,
    ColumnCount
};
} // namespace JT

namespace JB { // CDS_J_BUZAI (T_J_BUZAI)
enum Column : int {
    J_BUZAI_ID, JISSEKI_ID, JISSEKI_DATE, CUST_ID, GENBA_ID, G_KUBUN_ID, BUZAI_ID, SU, TANKA, TANI, KINGAKU,
    G_TANKA, G_KINGAKU,
    BUZAI_CD, BUZAI_NAME,
    ColumnCount
};
} // namespace JB

// Field definitions in the order of the enums above (titles are the entry grids' own).
QVector<data::FieldDef> jissekiFieldDefs();
QVector<data::FieldDef> teateFieldDefs();
QVector<data::FieldDef> buzaiFieldDefs();

} // namespace tamarack::work_records
