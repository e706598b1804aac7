#pragma once

#include <QStringList>

// The master columns the calculations read, by position: each enum lists them in
// the order of its names() so that the positions are resolved once.
namespace tamarack::work_records {

namespace PK { // the site's pay categories (T_G_K_KUBUN)
enum Column : int {
    KIHON_JIKAN, K_KIHON_RITSU, K_ZANGYO_RITSU, K_SHINYA_RITSU, K_KYUJITSU_RITSU, TANI_GEKKYU, TANI_NIKKYU,
    TANI_JIKYU, HI_TANKA1, JIKAN_TANKA1, KYUKEI_JIKAN_D, KYUKEI_JIKAN_N, KYUKEI_JIKAN, K_KYUKEI_CAL_FLG,
    SHINYA_S_TIME, SHINYA_E_TIME,
};
inline QStringList names()
{
    return {QStringLiteral("KIHON_JIKAN"), QStringLiteral("K_KIHON_RITSU"), QStringLiteral("K_ZANGYO_RITSU"), QStringLiteral("K_SHINYA_RITSU"),
            QStringLiteral("K_KYUJITSU_RITSU"), QStringLiteral("TANI_GEKKYU"), QStringLiteral("TANI_NIKKYU"), QStringLiteral("TANI_JIKYU"), QStringLiteral("HI_TANKA1"),
            QStringLiteral("JIKAN_TANKA1"), QStringLiteral("KYUKEI_JIKAN_D"), QStringLiteral("KYUKEI_JIKAN_N"), QStringLiteral("KYUKEI_JIKAN"),
            QStringLiteral("K_KYUKEI_CAL_FLG"), QStringLiteral("SHINYA_S_TIME"), QStringLiteral("SHINYA_E_TIME")};
}
} // namespace PK

namespace SK { // the site's billing categories (T_G_S_KUBUN)
enum Column : int { TANKA, ZANGYO_TANKA, TANI, KYUKEI_JIKAN, KIHON_JIKAN, S_KYUKEI_CAL_FLG };
inline QStringList names()
{
    return {QStringLiteral("TANKA"), QStringLiteral("ZANGYO_TANKA"), QStringLiteral("TANI"), QStringLiteral("KYUKEI_JIKAN"), QStringLiteral("KIHON_JIKAN"),
            QStringLiteral("S_KYUKEI_CAL_FLG")};
}
} // namespace SK

namespace GD { // guards (T_SYAIN)
enum Column : int { KIHON_HOU, NIKKYU, JIKYU, SYOTEI_JIKAN_HI, MINARAI_FLG };
inline QStringList names()
{
    return {QStringLiteral("KIHON_HOU"), QStringLiteral("NIKKYU"), QStringLiteral("JIKYU"), QStringLiteral("SYOTEI_JIKAN_HI"), QStringLiteral("MINARAI_FLG")};
}
} // namespace GD

namespace CO { // the company (T_KAISYA)
enum Column : int { HI_TEATE_BUNBO, SYOTEI_JIKAN_HI, K_HASU_KIRIAGE_FLG, K_HASU_TANKA, TAX_RITSU };
inline QStringList names()
{
    return {QStringLiteral("HI_TEATE_BUNBO"), QStringLiteral("SYOTEI_JIKAN_HI"), QStringLiteral("K_HASU_KIRIAGE_FLG"), QStringLiteral("K_HASU_TANKA"),
            QStringLiteral("TAX_RITSU")};
}
} // namespace CO

namespace ST { // the site being entered (T_GENBA)
enum Column : int { CUST_ID, GENBA_ID, G_KUBUN_ID, HASU_SYORI };
inline QStringList names()
{
    return {QStringLiteral("CUST_ID"), QStringLiteral("GENBA_ID"), QStringLiteral("G_KUBUN_ID"), QStringLiteral("HASU_SYORI")};
}
} // namespace ST

namespace TM { // allowances (T_TEATE)
enum Column : int { CHINGIN_KUBUN };
inline QStringList names()
{
    return {QStringLiteral("CHINGIN_KUBUN")};
}
} // namespace TM

namespace GT { // the site's standing allowances (T_G_TEATE)
enum Column : int { TEATE_ID, OUT_KUBUN, KINGAKU };
inline QStringList names()
{
    return {QStringLiteral("TEATE_ID"), QStringLiteral("OUT_KUBUN"), QStringLiteral("KINGAKU")};
}
} // namespace GT

namespace GB { // the site's standing materials (T_G_BUZAI)
enum Column : int { BUZAI_ID, SU, TANI, TANKA, G_TANKA };
inline QStringList names()
{
    return {QStringLiteral("BUZAI_ID"), QStringLiteral("SU"), QStringLiteral("TANI"), QStringLiteral("TANKA"),
            QStringLiteral("G_TANKA")};
}
} // namespace GB

} // namespace tamarack::work_records
