/*
 * Turns a DbError into the text a window shows: a headline chosen by the failed action, then a
 * reason with what to do, the server or file involved, and the engine's own text. reasonOf tries
 * engine codes in a fixed order and the first match wins. The order is credentials and network,
 * backup-file codes, file and I/O codes (with the system error sorted by osFailureOf), rights,
 * engine availability, and finally the error's category. Errors the program raised itself carry no
 * codes and pass through as their text.
 */
#include "db/ErrorMessages.h"

#include "db/Connection.h"

#include <ibase.h>
#include <iberror.h>

#include <QDir>
#include <QStringList>

#include <initializer_list>
#include <optional>

namespace tamarack::db {

namespace {

const QString NewLine = QStringLiteral("\r\n");

// Other falls through to the general database-error headline.
QString headlineOf(FailedAction action)
{
    switch (action) {
    case FailedAction::Connect: return QStringLiteral("データベースに接続できません。");
    case FailedAction::Create: return QStringLiteral("データベースを作成できません。");
    case FailedAction::Upgrade: return QStringLiteral("データベースのアップデートに失敗しました。");
    case FailedAction::Backup: return QStringLiteral("バックアップに失敗しました。");
    case FailedAction::Restore: return QStringLiteral("リストアできません。");
    case FailedAction::Other: break;
    }
    return QStringLiteral("データベースエラーが発生しました。");
}

// One explanation: why it failed and what the user should do; headline replaces the generic
// headline only in failureMessage, and only when the action is Other.
struct Reason {
    QString why;
    QString todo;
    QString headline = {}; // used when the caller names no action
};

const QString CannotConnect = QStringLiteral("データベースに接続できません。");

// True when any of the codes appears anywhere in the status, not only as its first code.
bool hasAny(const DbError &e, std::initializer_list<long> codes)
{
    for (const long code : codes)
        if (e.hasCode(code))
            return true;
    return false;
}

enum class OsFailure { None, NotFound, Denied, NoSpace, InUse, Exists, Other };

// The system's own error number where the engine passed it on, else its text (a server sends
// only the text, in English on the usual installations).
OsFailure osFailureOf(const EngineStatus &s)
{
    // The same number can mean different things on the two systems, so the flag picks the table; a
    // Windows number never falls back to the text.
    if (s.osErrorIsWindows) {
        switch (s.osError) {
        case 2: case 3: return OsFailure::NotFound;      // ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND
        case 5: return OsFailure::Denied;                // ERROR_ACCESS_DENIED
        case 32: case 33: return OsFailure::InUse;       // sharing or lock violation
        case 39: case 112: return OsFailure::NoSpace;    // ERROR_HANDLE_DISK_FULL, ERROR_DISK_FULL
        case 80: case 183: return OsFailure::Exists;     // ERROR_FILE_EXISTS, ERROR_ALREADY_EXISTS
        default: return OsFailure::Other;
        }
    }
    switch (s.osError) {
    // Zero means no number was passed on, and only then is the text below examined; any other
    // number returns here.
    case 0: break;
    case 2: case 20: return OsFailure::NotFound;         // ENOENT, ENOTDIR
    case 1: case 13: case 30: return OsFailure::Denied;  // EPERM, EACCES, EROFS
    case 28: case 122: return OsFailure::NoSpace;        // ENOSPC, EDQUOT
    case 11: return OsFailure::InUse;                    // EAGAIN: a lock held by another process
    case 17: return OsFailure::Exists;                   // EEXIST
    default: return OsFailure::Other;
    }
    static const std::pair<const char *, OsFailure> texts[] = {
        {"No such file or directory", OsFailure::NotFound}, {"Not a directory", OsFailure::NotFound},
        {"cannot find the", OsFailure::NotFound},           {"Permission denied", OsFailure::Denied},
        {"Operation not permitted", OsFailure::Denied},     {"Read-only file system", OsFailure::Denied},
        {"Access is denied", OsFailure::Denied},            {"No space left", OsFailure::NoSpace},
        {"not enough space", OsFailure::NoSpace},           {"File exists", OsFailure::Exists},
        {"already exists", OsFailure::Exists},              {"Resource temporarily unavailable", OsFailure::InUse},
        {"being used by another process", OsFailure::InUse},
    };
    // Case-insensitive substring matches, first entry wins; an empty text gives None, an unmatched
    // one Other.
    for (const auto &[text, failure] : texts)
        if (s.osText.contains(QLatin1String(text), Qt::CaseInsensitive))
            return failure;
    return s.osText.isEmpty() ? OsFailure::None : OsFailure::Other;
}

QString serverPort(const QString &database)
{
    // Reads the port between a slash and the colon: "srv/3051:/data" gives slash 3 and colon 8, so
    // mid(4, 4) is "3051"; without a slash before the colon, as in "srv:/data/a.fdb", the port is
    // the default 3050.
    const qsizetype colon = database.indexOf(u':');
    const qsizetype slash = database.indexOf(u'/');
    if (slash > 0 && slash < colon)
        return database.mid(slash + 1, colon - slash - 1);
    return QStringLiteral("3050");
}

Reason fileExists()
{
    return {QStringLiteral("同じ名前のファイルが既に存在します。"),
            QStringLiteral("別の名前を指定するか、既存のファイルを移動してください。")};
}

std::optional<Reason> backupFileReason(const DbError &e, FailedAction action)
{
    // The same code means the file could not be opened for reading on a restore and could not be
    // created on a backup.
    if (e.hasCode(isc_gbak_open_bkup_error)) {
        if (action == FailedAction::Restore)
            return Reason{QStringLiteral("バックアップファイルを開けません。"),
                          QStringLiteral("ファイルの場所と、読み取りの権限を確認してください。")};
        return Reason{QStringLiteral("バックアップファイルを作成できません。"),
                      QStringLiteral("保存先のフォルダが存在し、書き込めるかを確認してください。")};
    }
    if (hasAny(e, {isc_gbak_write_error, isc_gbak_disk_space_ex}))
        return Reason{QStringLiteral("バックアップファイルに書き込めません。"),
                      QStringLiteral("保存先のディスクの空き容量と書込みの権限を確認してください。")};
    if (hasAny(e, {isc_gbak_inv_bkup_ver, isc_gbak_inv_bkup_ver2, isc_gbak_bkup_corrupt, isc_gbak_unexp_eof,
                   isc_gbak_missing_bkup_desc, isc_gbak_read_error, isc_gbak_db_format_too_old}))
        return Reason{QStringLiteral("バックアップファイルが壊れているか、このシステムのバックアップファイルではありません。"),
                      QStringLiteral("別のバックアップファイルを指定してください。")};
    // A match returns at once, so reasonOf never reaches the file checks for these codes.
    if (hasAny(e, {isc_gbak_db_in_use, isc_obj_in_use}))
        return Reason{QStringLiteral("データベースが他の端末で使用中です。"),
                      QStringLiteral("他の端末のプログラムを終了してから、もう一度実行してください。")};
    return std::nullopt;
}

std::optional<Reason> fileReason(const DbError &e, FailedAction action)
{
    const OsFailure os = osFailureOf(e.engineStatus());
    // An I/O error whose system cause is a lock or sharing violation counts as the file being
    // opened by another kind of connection, ahead of the general I/O cases below.
    if (e.hasCode(isc_already_opened) || (e.hasCode(isc_io_error) && os == OsFailure::InUse))
        return Reason{QStringLiteral("データベースファイルは別の方法（サーバ、または別の設定のプログラム）で開かれていて使用中です。"),
                      QStringLiteral("同じファイルを開いている他のプログラムを終了するか、すべての端末で同じ接続方法"
                                     "（環境設定の「サーバ」）を使ってください。"),
                      CannotConnect};
    if (e.hasCode(isc_lock_dir_access))
        return Reason{QStringLiteral("データベースエンジンのロック用フォルダを使用できません。"),
                      QStringLiteral("一時フォルダ（環境変数 FIREBIRD_LOCK で指定したフォルダ）の権限を確認してください。"),
                      CannotConnect};
    // The I/O error's meaning comes from the system error: errno 17 becomes Exists and gets the
    // same reason as an existing database, while NotFound means a missing folder when creating and
    // a missing file when connecting.
    if (e.hasCode(isc_io_error)) {
        switch (os) {
        case OsFailure::Exists:
            return fileExists();
        case OsFailure::NotFound:
            if (action == FailedAction::Create)
                return Reason{QStringLiteral("作成先のフォルダが見つかりません。"),
                              QStringLiteral("データベースファイルの場所を確認してください。")};
            return Reason{QStringLiteral("データベースファイルが見つかりません。"),
                          QStringLiteral("環境設定のデータベースファイルの場所を確認してください。"), CannotConnect};
        case OsFailure::Denied:
            return Reason{QStringLiteral("データベースファイルを読み書きする権限がありません。"),
                          QStringLiteral("ファイルとフォルダの権限を確認してください。サーバ経由のときは、"
                                         "サーバのユーザがファイルを読み書きできる必要があります。"),
                          CannotConnect};
        case OsFailure::NoSpace:
            return Reason{QStringLiteral("ディスクの空き容量が不足しています。"),
                          QStringLiteral("不要なファイルを削除してから、もう一度実行してください。")};
        // None and Other both land here, so an I/O error without a usable system cause still gets
        // a generic file reason.
        default:
            return Reason{QStringLiteral("データベースファイルを読み書きできません。"),
                          QStringLiteral("ファイルの場所と権限、ディスクの状態を確認してください。")};
        }
    }
    if (e.hasCode(isc_bad_db_format))
        return Reason{QStringLiteral("指定したファイルはデータベースファイルではありません。"),
                      QStringLiteral("環境設定のデータベースファイルの指定を確認してください。"), CannotConnect};
    if (e.hasCode(isc_wrong_ods))
        return Reason{QStringLiteral("データベースファイルの形式が、このプログラムのデータベースエンジンと合いません"
                                     "（別のバージョンで作成されたファイルです）。"),
                      QStringLiteral("作成したバージョンのプログラムでバックアップを作成し、そのバックアップから復元してください。"),
                      CannotConnect};
    if (hasAny(e, {isc_db_or_file_exists, isc_gbak_db_exists}))
        return fileExists();
    return std::nullopt;
}

std::optional<Reason> reasonOf(const DbError &e, const ErrorContext &context)
{
    // Credential, shutdown and network codes are checked before anything about files, so an error
    // carrying both kinds is explained by the earlier one.
    if (hasAny(e, {isc_login, isc_psw_db_error}))
        return Reason{QStringLiteral("データベースのユーザ名またはパスワードが正しくありません。"),
                      QStringLiteral("設定のデータベースユーザとパスワード（DB_USER、DB_PASSWORD。コマンドラインでは "
                                     "--user、--password）を確認してください。"),
                      CannotConnect};
    if (e.hasCode(isc_shutdown))
        return Reason{QStringLiteral("データベースは停止（シャットダウン）されています。"),
                      QStringLiteral("データベースの管理者に確認してください。"), CannotConnect};
    // A lost connection has its own headline, distinct from the one used for failing to connect.
    if (hasAny(e, {isc_net_read_err, isc_net_write_err, isc_conn_lost, isc_lost_db_connection, isc_att_shutdown,
                   isc_net_server_shutdown}))
        return Reason{QStringLiteral("サーバとの接続が切れました。"),
                      QStringLiteral("サーバとネットワークを確認してから、もう一度実行してください。"
                                     "直らないときはプログラムを起動し直してください。"),
                      QStringLiteral("データベースとの接続が切れました。")};
    if (e.hasCode(isc_net_lookup_err))
        return Reason{QStringLiteral("サーバが見つかりません。"),
                      QStringLiteral("環境設定のサーバ（IPアドレスまたはコンピュータ名）を確認してください。"), CannotConnect};
    // The port in the advice comes from the context's database string, else from the one the error
    // recorded, and defaults to 3050.
    if (hasAny(e, {isc_network_error, isc_net_connect_err, isc_net_connect_listen_err, isc_net_init_error}))
        return Reason{QStringLiteral("サーバに接続できません。"),
                      QStringLiteral("サーバが起動しているか、ネットワークが切断されていないか、ファイアウォールでポートの%1番が"
                                     "塞がれていないかを確認してください。")
                          .arg(serverPort(context.database.isEmpty() ? e.database() : context.database)),
                      CannotConnect};
    if (auto r = backupFileReason(e, context.action))
        return r;
    if (auto r = fileReason(e, context.action))
        return r;
    if (hasAny(e, {isc_no_priv, isc_adm_task_denied, isc_gbak_not_ownr, isc_read_only_database}))
        return Reason{QStringLiteral("この操作を行う権限がありません。"),
                      QStringLiteral("データベースユーザの権限を、データベースの管理者に確認してください。")};
    if (hasAny(e, {isc_unavailable, isc_sys_request, isc_no_lock_mgr, isc_lockmanerr}))
        return Reason{QStringLiteral("データベースエンジンを使用できません。"),
                      QStringLiteral("Firebird（データベースエンジン）のインストールと、一時フォルダの権限を確認してください。"),
                      CannotConnect};
    // The category checks come last, so a conflict or lock error that also carries one of the
    // codes above is explained by that code.
    if (e.category() == ErrorCategory::Conflict || e.category() == ErrorCategory::Lock)
        return Reason{QStringLiteral("他の端末が同じデータを更新中です。"),
                      QStringLiteral("しばらく待ってから、もう一度実行してください。"),
                      QStringLiteral("データが他の端末で使用中です。")};
    if (e.category() == ErrorCategory::Transliteration)
        return Reason{QStringLiteral("データベースに保存できない文字が含まれています。"),
                      QStringLiteral("機種依存文字や絵文字を使わずに入力し直してください。")};
    // No match leaves only the headline, location and engine text.
    return std::nullopt;
}

QString detailLine(const QString &engineText)
{
    // Turning \r\n into \n first and then every \n into \r\n normalizes both kinds of line ending
    // without doubling the carriage return.
    QString text = engineText.trimmed();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\n', NewLine);
    return QStringLiteral("詳細: ") + text;
}

QString body(const DbError &e, const ErrorContext &context, const std::optional<Reason> &reason)
{
    QStringList parts;
    // The reason takes two lines, the second indented by a full-width space; the location block
    // follows after a blank line.
    if (reason)
        parts << QStringLiteral("※") + reason->why + NewLine + QStringLiteral("　") + reason->todo;
    // The context's database wins over the one stored on the error; the detail line is always
    // added, so parts is never empty.
    const QString database = context.database.isEmpty() ? e.database() : context.database;
    QString where = database.isEmpty() ? QString() : databaseLines(database);
    if (!context.file.isEmpty())
        where += (where.isEmpty() ? QString() : NewLine) + QStringLiteral("バックアップファイル: ")
                 + QDir::toNativeSeparators(context.file);
    where += (where.isEmpty() ? QString() : NewLine) + detailLine(e.text());
    parts << where;
    return parts.join(NewLine + NewLine);
}

} // namespace

QString databaseLines(const QString &database)
{
    // A local path gives one line with native separators.
    if (!isRemoteDatabase(database))
        return QStringLiteral("データベース: ") + QDir::toNativeSeparators(database);
    if (database.startsWith(QLatin1String("\\\\"))) {
        // For "\\srv\share\a.fdb" the backslash search starts at 2 and finds 5, giving server
        // "srv" and database "share\a.fdb".
        const qsizetype slash = database.indexOf(u'\\', 2);
        return QStringLiteral("サーバ: %1\r\nデータベース: %2").arg(database.mid(2, slash - 2), database.mid(slash + 1));
    }
    const qsizetype colon = database.indexOf(u':');
    QString host = database.left(colon);
    // For "srv/3051:/data/a.fdb" the host is cut at its slash to "srv", serverPort gives "3051"
    // and the database is "/data/a.fdb".
    if (const qsizetype slash = host.indexOf(u'/'); slash > 0)
        host = host.left(slash);
    return QStringLiteral("サーバ: %1（ポート %2）\r\nデータベース: %3").arg(host, serverPort(database), database.mid(colon + 1));
}

QString failureExplanation(const DbError &error, const ErrorContext &context)
{
    // Text the program wrote itself is returned unchanged; engine errors get the reason and
    // location but no headline.
    if (!error.fromEngine())
        return error.text();
    return body(error, context, reasonOf(error, context));
}

QString failureMessage(const DbError &error, const ErrorContext &context)
{
    if (!error.fromEngine()) {
        // A program error with no action named is shown alone; otherwise it gets the action's
        // headline and a blank line.
        if (context.action == FailedAction::Other)
            return error.text();
        return headlineOf(context.action) + NewLine + NewLine + error.text();
    }
    const std::optional<Reason> reason = reasonOf(error, context);
    QString headline = headlineOf(context.action);
    // The reason's own headline replaces the generic one only when no action is named; a named
    // action always keeps its headline.
    if (context.action == FailedAction::Other && reason && !reason->headline.isEmpty())
        headline = reason->headline;
    return headline + NewLine + NewLine + body(error, context, reason);
}

} // namespace tamarack::db
