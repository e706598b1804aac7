#pragma once

#include "db/DbError.h"

#include <QString>

namespace tamarack::db {

// What the user was doing when the engine failed; it gives the message's first line.
enum class FailedAction {
    Connect,  // "データベースに接続できません。"
    Create,   // "データベースを作成できません。"
    Upgrade,  // "データベースのアップデートに失敗しました。"
    Backup,   // "バックアップに失敗しました。"
    Restore,  // "リストアできません。"
    Other,    // the reason's own headline, else "データベースエラーが発生しました。"
};

struct ErrorContext {
    FailedAction action = FailedAction::Other;
    QString database = {}; // the database string (a path, "host:path", "host/port:path"); empty:
                           // the one the error names, when opening it failed
    QString file = {};  // the backup file of a backup or restore
};

// The one mapping from the engine's error codes to the system's messages, for the windows and
// the command line alike: what failed, why and what to do, which file or server, and the
// engine's own text as the detail line. A text of the program's own (no engine code) is kept;
// with an action other than Other it gets the action's headline above it.
QString failureMessage(const DbError &error, const ErrorContext &context);

// The same without the headline, for callers that put their own first line above it.
QString failureExplanation(const DbError &error, const ErrorContext &context);

// "サーバ: 127.0.0.1（ポート 3050）\r\nデータベース: /srv/DATA.FDB" or "データベース: /home/…/DATA.FDB".
QString databaseLines(const QString &database);

} // namespace tamarack::db
