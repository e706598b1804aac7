#pragma once

#include "db/Connection.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tamarack::settings { class Config; }

namespace tamarack::cli {

// The global options every command shares.
struct CliOptions {
    QString db;         // --db PATH
    QString server;     // --server HOST
    QString user;       // --user U
    QString password;   // --password P, --password-file PATH or $TAMARACK_DB_PASSWORD
    bool yes = false;   // --yes: answer questions with Yes
    bool force = false; // --force (or --yes), anywhere on the line: replace existing output files
    QString command;
    QStringList args;   // the command's own words and options
};

// nullopt with `error` set on a usage fault.
std::optional<CliOptions> parseCliOptions(const QStringList &arguments, QString *error);

// The database string and credentials for a file: --server and --db as given, otherwise
// the configuration's own rule; credentials from the options or the settings.
db::ConnectParams connectParams(const CliOptions &options, const settings::Config &config, const QString &configuredPath);

// The environment variable a password may come from, out of sight of the process list.
inline constexpr char PasswordVariable[] = "TAMARACK_DB_PASSWORD";

// --year Y (1900–2100) and --month M (1–12) of a month verb; nullopt when either is missing or out of range.
struct YearMonth {
    int year = 0;
    int month = 0;
};
std::optional<YearMonth> yearMonthOptions(const QStringList &args);

// Value of "--name VALUE" among a command's arguments.
std::optional<QString> optionValue(const QStringList &args, const QString &name);

// The first argument from `from` (1: after a command's word, args[0]) that is neither one of `valued` with
// its value nor one of `flags`.
std::optional<QString> unknownArgument(const QStringList &args, const QStringList &valued, const QStringList &flags,
                                       int from = 1);

} // namespace tamarack::cli
