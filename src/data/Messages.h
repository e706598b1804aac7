#pragma once

#include <QString>

namespace tamarack::messages {

// Texts several modules show; each stands exactly as the users know it.
inline QString conflict()
{
    return QStringLiteral("登録が競合しました。\r\n\r\n編集中に他のユーザによりこのデータが変更または削除された可能性があります。\r\n"
                          "編集を中止して再度開き直してください。");
}
inline QString saveError() { return QStringLiteral("登録エラーが発生しました。"); }
inline QString deleteError() { return QStringLiteral("削除エラーが発生しました。"); }
inline QString transactionError() { return QStringLiteral("トランザクションエラーが発生しました。"); }
inline QString upgradeFailed() { return QStringLiteral("データベースのアップデートに失敗しました。"); }

} // namespace tamarack::messages
