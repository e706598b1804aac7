/*
 * Derives every table, column, window, procedure and list name of the seven simple masters from
 * one subject word, and serves them by enum value. make builds the standard pattern. masterDef
 * adds display formats to three entries and keeps all seven in a function-local static built on
 * the first call.
 */
#include "masters/MasterDef.h"

#include "masters/RateCategory.h"

namespace tamarack::masters {

namespace {

MasterDef make(SimpleMaster m, const QString &subject, const QString &noun, const QString &rights)
{
    // The remark templates have no code column and keep their text in a column named after the
    // subject itself, so their label omits 名.
    const bool remarks = m == SimpleMaster::JBikou;
    return MasterDef{
        .master = m,
        .noun = noun,
        .windowName = QStringLiteral("F_") + subject.toLower(),
        .table = QStringLiteral("T_") + subject,
        .keyField = subject + QStringLiteral("_ID"),
        .codeField = remarks ? QString() : subject + QStringLiteral("_CD"),
        .nameField = remarks ? subject : subject + QStringLiteral("_NAME"),
        .keyProcedure = QStringLiteral("STR_GET_%1_ID").arg(subject),
        .nameLabel = remarks ? noun : noun + QStringLiteral("名"),
        .listName = QStringLiteral("CDS_%1_LIST").arg(subject),
        .rightsAction = rights,
    };
}

} // namespace

const MasterDef &masterDef(SimpleMaster master)
{
    // masterDef indexes this vector by the enum's integer value, so the entries must stay in
    // SimpleMaster's declaration order, from Buzai to SKubun.
    static const QVector<MasterDef> defs = [] {
        MasterDef buzai = make(SimpleMaster::Buzai, QStringLiteral("BUZAI"), QStringLiteral("資機材"), QStringLiteral("A_M_BUZAI"));
        buzai.displayFormats = {{QStringLiteral("TANKA"), QStringLiteral(",0.##")},
                                {QStringLiteral("G_TANKA"), QStringLiteral(",0.##")}};
        MasterDef pay = make(SimpleMaster::KKubun, QStringLiteral("K_KUBUN"), QStringLiteral("給与区分"), QStringLiteral("A_M_K_KUBUN"));
        MasterDef billing = make(SimpleMaster::SKubun, QStringLiteral("S_KUBUN"), QStringLiteral("請求区分"), QStringLiteral("A_M_S_KUBUN"));
        // The two rate catalogues share the one format set from rateDisplayFormats.
        pay.displayFormats = rateDisplayFormats();
        billing.displayFormats = rateDisplayFormats();
        return QVector<MasterDef>{
            buzai,
            make(SimpleMaster::Shikaku, QStringLiteral("SHIKAKU"), QStringLiteral("資格"), QStringLiteral("A_M_SHIKAKU")),
            make(SimpleMaster::Teate, QStringLiteral("TEATE"), QStringLiteral("手当"), QStringLiteral("A_M_TEATE")),
            make(SimpleMaster::Kojo, QStringLiteral("KOJO"), QStringLiteral("控除"), QStringLiteral("A_M_KOJO")),
            make(SimpleMaster::JBikou, QStringLiteral("J_BIKOU"), QStringLiteral("備考"), QString()),
            pay,
            billing,
        };
    }();
    return defs[int(master)];
}

const QVector<SimpleMaster> &simpleMasters()
{
    // Listed in the same order as the enum, for callers that loop over every master.
    static const QVector<SimpleMaster> all = {SimpleMaster::Buzai, SimpleMaster::Shikaku, SimpleMaster::Teate,
                                              SimpleMaster::Kojo, SimpleMaster::JBikou, SimpleMaster::KKubun,
                                              SimpleMaster::SKubun};
    return all;
}

} // namespace tamarack::masters
