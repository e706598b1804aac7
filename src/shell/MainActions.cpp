/*
 * Holds the main window's action tables: every function's name, caption, hint and icon, plus two
 * name lists. One list picks out the business block that is switched on and off as one, and the
 * other picks out the actions that open a business child window. Each table is a function-local
 * static, built on the first call and kept for the whole run, so the returned references stay
 * valid. Every name in the two lists also appears among the definitions, which is how the lists
 * refer to actions.
 */
#include "shell/MainActions.h"

namespace tamarack::shell {

const QList<MainActionDef> &mainActionDefs()
{
    // Names are plain C strings while captions and hints are QStrings; the icon is a name in the
    // program's icon set, and the five print actions share the same one.
    static const QList<MainActionDef> defs = {
        {"A_JISSEKI_GENBA", QStringLiteral("実績"), QStringLiteral("業務別に実績の入力を行います。"), u"work-records"},
        {"A_SEIKYU", QStringLiteral("請求書"), QStringLiteral("請求書を作成します。"), u"invoices"},
        {"A_KYUYO", QStringLiteral("給与"), QStringLiteral("給与を集計します。"), u"payroll"},
        {"A_M_CUSTMOR", QStringLiteral("契約先"), QStringLiteral("契約先を登録します。"), u"customers"},
        {"A_M_GENBA", QStringLiteral("業務"), QStringLiteral("業務を登録します。"), u"sites"},
        {"A_M_BUZAI", QStringLiteral("資機材"), QStringLiteral("資機材のマスタを登録します。"), u"materials"},
        {"A_M_SYAIN", QStringLiteral("隊員"), QStringLiteral("隊員を登録します。"), u"guards"},
        {"A_M_TEATE", QStringLiteral("手当"), QStringLiteral("手当のマスタを登録します。"), u"allowances"},
        {"A_M_KOJO", QStringLiteral("控除"), QStringLiteral("控除のマスタを登録します。"), u"deductions"},
        {"A_M_SHIKAKU", QStringLiteral("資格"), QStringLiteral("資格のマスタを登録します。"), u"qualifications"},
        {"A_M_KAISYA", QStringLiteral("自社情報"), QStringLiteral("自社情報を登録します。"), u"company"},
        {"A_M_S_KUBUN", QStringLiteral("請求区分"), QStringLiteral("請求区分のマスタを登録します。"), u"billing-kinds"},
        {"A_M_K_KUBUN", QStringLiteral("給与区分"), QStringLiteral("給与区分のマスタを登録します。"), u"pay-kinds"},
        {"A_M_REFRESH", QStringLiteral("最新データに更新"), QStringLiteral("他のクライアントで更新されたデータを再読込みします。"), u"refresh"},
        {"A_KANKYO", QStringLiteral("環境設定"), QStringLiteral("システムの環境を設定します。"), u"settings"},
        {"A_BACKUP", QStringLiteral("データのバックアップ"), QStringLiteral("データのバックアップを行います。"), u"backup"},
        {"A_RESTORE", QStringLiteral("データの復元"), QStringLiteral("データの復元を行います。"), u"restore"},
        {"A_DELETE", QStringLiteral("データの削除"), QStringLiteral("データを一括削除します。"), u"delete-data"},
        {"A_YUBIN_UTIL", QStringLiteral("郵便番号辞書更新"), QStringLiteral("郵便番号辞書を更新します。"), u"postal-update"},
        {"A_MANUAL", QStringLiteral("マニュアル"), QStringLiteral("ユーザーマニュアル（PDF）を表示します。"), u"manual"},
        {"A_P_CUSTMOR", QStringLiteral("契約先一覧表"), QStringLiteral("契約先一覧表の印刷プレビューを実行します。"), u"print"},
        {"A_P_LABEL", QStringLiteral("宛名ラベル（契約先）"), QStringLiteral("契約先の宛名ラベルの印刷プレビューを実行します。"), u"print"},
        {"A_P_GENBA", QStringLiteral("業務一覧表"), QStringLiteral("業務一覧表の印刷プレビューを実行します。"), u"print"},
        {"A_P_SYAIN", QStringLiteral("隊員一覧表"), QStringLiteral("隊員一覧表の印刷プレビューを実行します。"), u"print"},
        {"A_P_ADDRESS", QStringLiteral("隊員住所録"), QStringLiteral("隊員住所録の印刷プレビューを実行します。"), u"print"},
        {"A_CLOSE", QStringLiteral("終了"), QStringLiteral("アプリケーションを終了します。"), u"exit"},
    };
    return defs;
}

const QStringList &businessActions()
{
    // These are all 26 definitions except A_MANUAL and A_CLOSE, so the manual and the exit stay
    // usable while the business block is disabled.
    static const QStringList names = {
        QStringLiteral("A_JISSEKI_GENBA"), QStringLiteral("A_SEIKYU"),    QStringLiteral("A_KYUYO"),
        QStringLiteral("A_M_CUSTMOR"),     QStringLiteral("A_M_GENBA"),   QStringLiteral("A_M_BUZAI"),
        QStringLiteral("A_M_SYAIN"),       QStringLiteral("A_M_TEATE"),   QStringLiteral("A_M_KOJO"),
        QStringLiteral("A_M_SHIKAKU"),     QStringLiteral("A_M_KAISYA"),  QStringLiteral("A_M_S_KUBUN"),
        QStringLiteral("A_M_K_KUBUN"),     QStringLiteral("A_KANKYO"),    QStringLiteral("A_BACKUP"),
        QStringLiteral("A_RESTORE"),       QStringLiteral("A_DELETE"),    QStringLiteral("A_YUBIN_UTIL"),
        QStringLiteral("A_M_REFRESH"),     QStringLiteral("A_P_CUSTMOR"), QStringLiteral("A_P_LABEL"),
        QStringLiteral("A_P_GENBA"),       QStringLiteral("A_P_SYAIN"),   QStringLiteral("A_P_ADDRESS"),
    };
    return names;
}

const QStringList &childWindowActions()
{
    // These are twelve of the business actions. A_M_KAISYA and the tool actions (settings, backup,
    // restore, deletion, postal update, refresh and the prints) are left out, so none of them
    // opens a child window.
    static const QStringList names = {
        QStringLiteral("A_JISSEKI_GENBA"), QStringLiteral("A_SEIKYU"),  QStringLiteral("A_KYUYO"),
        QStringLiteral("A_M_CUSTMOR"),     QStringLiteral("A_M_GENBA"), QStringLiteral("A_M_SYAIN"),
        QStringLiteral("A_M_BUZAI"),       QStringLiteral("A_M_TEATE"), QStringLiteral("A_M_KOJO"),
        QStringLiteral("A_M_SHIKAKU"),     QStringLiteral("A_M_S_KUBUN"), QStringLiteral("A_M_K_KUBUN"),
    };
    return names;
}

} // namespace tamarack::shell
