#pragma once

#include "data/dataset/FieldDef.h"

#include <QVector>

// Field positions of the invoice datasets: the table's columns in table order, then the
// fields that live in memory only.
namespace tamarack::billing {

namespace SK { // CDS_SEIKYU (T_SEIKYU)
enum Column : int {
    SEIKYU_ID, SEIKYU_NO, SEIKYU_Y, SEIKYU_M, SEIKYU_DATE, CUST_ID, GENBA_ID, KEISYO, SEIKYUSAKI, S_DATE, E_DATE,
    SEIKYUSYO_KUBUN, SEIKYU_TANTO, S_NINKU, S_BUZAI, S_SYOKEI, S_SYOKEI_HIKAZEI, S_BE_NEBIKI, S_TAX, S_AF_NEBIKI,
    S_GOKEI, TAX_KUBUN, TAX_RITSU, SUMI_FLG, BIKOU1, BIKOU2, HASU_SYORI, NYUKIN_YOTEI, SYUKEI_DATE, TAX_OUT,
    SEIKYU_FORMAT, SEIKYU_MEISAI_FORMAT, SAIHAKKO_FLG, S_PRINT_PAGE, S_KAI_PAGE, S_HINMEI1, S_HINMEI2, S_HINMEI3,
    S_HINMEI4, S_HINMEI5, S_BIKOU1, S_BIKOU2, S_BIKOU3, S_BIKOU4, S_BIKOU5, S_ADDRESS, TAX_MANUAL_FLG, S_TAX_RITSU,
    // looked up from the customer
    CUST_CD, CUST_NAME, YUBIN, ADDRESS1, ADDRESS2, ADDRESS3, ADDRESS4, ADDRESS5,
    ColumnCount
};
} // namespace SK

namespace SM { // CDS_S_MIDASHI (T_S_MIDASHI)
enum Column : int {
    SEIKYU_ID, S_MIDASHI_ID, S_LINK_ID, CUST_ID, GENBA_ID, SU, NINKU_KIN, BUZAI_KIN, GETSUGAKU, KIN_TOTAL,
    G_BUZAI_KIN, BIKOU, NINKU_BIKOU, BUZAI_BIKOU, BUZAI_KIN_HIKAZEI,
    // the site's code and names (filled, not stored) and the sums over the headings
    GENBA_CD, GENBA_NAME, GENBA_WORK, SUM_KIN_TOTAL, SUM_BUZAI_KIN_HIKAZEI,
    ColumnCount
};
} // namespace SM

namespace SN { // CDS_S_NINKU (T_S_NINKU)
enum Column : int {
    SEIKYU_ID, S_NINKU_ID, S_LINK_ID, MEISAI_DATE, TYUSHI_FLG, GENBA, CUST_ID, GENBA_ID, JOBAN, GEBAN, S_KUBUN_NAME,
    TANKA, TANI, SU, KYUKEI_JIKAN, KIHON_JIKAN, HAYADEJIKAN, ZANGYO_JIKAN, KIHON_KIN, HAYADE_KIN, ZANGYO_KIN, BIKOU,
    // the line total and the sums over the visible lines
    KIN_TOTAL, SUM_SU, SUM_KIHON_KIN, SUM_ZANGYO_KIN, SUM_ZANGYO_JIKAN,
    ColumnCount
};
} // namespace SN

namespace SB { // CDS_S_BUZAI (T_S_BUZAI)
enum Column : int {
    SEIKYU_ID, S_BUZAI_ID, S_LINK_ID, MEISAI_DATE, GENBA, CUST_ID, GENBA_ID, BUZAI_ID, SU, TANI, TANKA, KINGAKU,
    BIKOU, G_TANKA, G_KINGAKU, KAZEI_KUBUN,
    // looked up from the material
    BUZAI_CD, BUZAI_NAME,
    ColumnCount
};
} // namespace SB

QVector<data::FieldDef> seikyuFieldDefs();
QVector<data::FieldDef> midashiFieldDefs();
QVector<data::FieldDef> ninkuFieldDefs();
QVector<data::FieldDef> buzaiFieldDefs();

} // namespace tamarack::billing
