/*
 * Turns the program's argument list into global options, a command word and that command's own
 * arguments, then offers helpers that read options from those arguments. parseCliOptions reads
 * global options up to the first word that does not start with "--" and takes that word as the
 * command. It then copies the remaining words into args, pulling out --force and --yes wherever
 * they appear. It fills the password from --password, then a password file, then the environment,
 * and connectParams falls back to the configuration for whatever is still empty.
 */
#include "CliOptions.h"

#include "data/settings/Config.h"
#include "data/settings/ConnectionString.h"

#include <QFile>

namespace tamarack::cli {

namespace {

// The first line of the file: a password kept where only its owner reads it.
bool readPasswordFile(const QString &path, QString *password, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("パスワードファイルを読み込めません: ") + path;
        return false;
    }
    // readLine(4096) returns at most 4095 bytes, up to and including the first newline. Stripping
    // \n and \r handles both LF and CRLF files. An empty file gives an empty password and still
    // returns true, so the environment variable is tried next.
    const QByteArray line = file.readLine(4096);
    *password = QString::fromUtf8(line).remove(u'\n').remove(u'\r');
    return true;
}

} // namespace

std::optional<CliOptions> parseCliOptions(const QStringList &arguments, QString *error)
{
    CliOptions o;
    QString passwordFile;
    // Index 0 is skipped because it holds the program's own path in the argument list.
    int i = 1;
    // takeValue moves the shared index onto the value, so the loop's ++i then lands on the next
    // option. With ["prog", "--db"], i = 1 and 2 >= 2, so it reports that --db needs a value.
    auto takeValue = [&](QString *target) {
        if (i + 1 >= arguments.size()) {
            *error = arguments[i] + QStringLiteral(" には値が必要です。");
            return false;
        }
        *target = arguments[++i];
        return true;
    };
    for (; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--db")) {
            if (!takeValue(&o.db))
                return std::nullopt;
        } else if (a == QLatin1String("--server")) {
            if (!takeValue(&o.server))
                return std::nullopt;
        } else if (a == QLatin1String("--user")) {
            if (!takeValue(&o.user))
                return std::nullopt;
        } else if (a == QLatin1String("--password")) {
            if (!takeValue(&o.password))
                return std::nullopt;
        } else if (a == QLatin1String("--password-file")) {
            if (!takeValue(&passwordFile))
                return std::nullopt;
        } else if (a == QLatin1String("--yes") || a == QLatin1String("--force")) {
            // --yes sets both yes and force, while --force sets only force. Once yes is true, a
            // later --force leaves it true.
            o.yes = o.yes || a == QLatin1String("--yes");
            o.force = true;
        } else if (a.startsWith(QLatin1String("--"))) {
            *error = QStringLiteral("不明なオプションです: ") + a;
            return std::nullopt;
        } else {
            // The first word without "--" ends the global options, and i stays on it as the
            // command's index.
            break;
        }
    }
    if (i >= arguments.size()) {
        *error = QStringLiteral("コマンドを指定してください。");
        return std::nullopt;
    }
    // --server alone is refused because the database string is built as server:db.
    if (!o.server.isEmpty() && o.db.isEmpty()) {
        *error = QStringLiteral("--server には --db が必要です。");
        return std::nullopt;
    }
    o.command = arguments[i];
    // Replacing outputs is one rule for every command, so its word is taken after the
    // command's name too; --yes stays the word scripts used for it.
    for (const QString &a : arguments.mid(i + 1)) {
        if (a == QLatin1String("--force") || a == QLatin1String("--yes")) {
            o.yes = o.yes || a == QLatin1String("--yes");
            o.force = true;
        } else {
            o.args << a;
        }
    }
    // --password before the file, the file before the environment, that before the settings.
    if (o.password.isEmpty() && !passwordFile.isEmpty() && !readPasswordFile(passwordFile, &o.password, error))
        return std::nullopt;
    if (o.password.isEmpty())
        o.password = qEnvironmentVariable(PasswordVariable);
    return o;
}

db::ConnectParams connectParams(const CliOptions &options, const settings::Config &config, const QString &configuredPath)
{
    db::ConnectParams p;
    if (!options.server.isEmpty())
        p.database = options.server + u':' + options.db;
    else if (!options.db.isEmpty())
        p.database = options.db;
    else
        p.database = settings::connectionString(config, configuredPath);
    // The user and the password each fall back to the settings on their own, so giving only --user
    // still uses the configured password.
    p.user = options.user.isEmpty() ? config.path.DB_USER : options.user;
    p.password = options.password.isEmpty() ? config.path.DB_PASSWORD : options.password;
    return p;
}

std::optional<QString> optionValue(const QStringList &args, const QString &name)
{
    // Only the first occurrence counts. A name that is the last word gives nullopt, just as if it
    // were absent.
    const qsizetype at = args.indexOf(name);
    if (at < 0 || at + 1 >= args.size())
        return std::nullopt;
    return args[at + 1];
}

std::optional<YearMonth> yearMonthOptions(const QStringList &args)
{
    bool yOk = false, mOk = false;
    // A missing option becomes an empty string, which fails toInt. For example, --year 2024
    // --month 13 passes parsing but fails the range check and gives nullopt.
    const int y = optionValue(args, QStringLiteral("--year")).value_or(QString()).toInt(&yOk);
    const int m = optionValue(args, QStringLiteral("--month")).value_or(QString()).toInt(&mOk);
    if (!yOk || !mOk || y < 1900 || y > 2100 || m < 1 || m > 12)
        return std::nullopt;
    return YearMonth{y, m};
}

std::optional<QString> unknownArgument(const QStringList &args, const QStringList &valued, const QStringList &flags,
                                       int from)
{
    // A valued option skips its value. A valued option in last place falls through to the flags
    // check and is returned unless it is also a flag. For ["search", "--from", "x", "--bogus"]
    // with from = 1, the result is "--bogus".
    for (int i = from; i < args.size(); ++i) {
        if (valued.contains(args[i]) && i + 1 < args.size())
            ++i;
        else if (!flags.contains(args[i]))
            return args[i];
    }
    return std::nullopt;
}

} // namespace tamarack::cli
