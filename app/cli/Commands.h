#pragma once

#include <QDate>
#include <QStringList>
#include <optional>

class QTextStream;

namespace tamarack::settings { class Config; }
namespace tamarack::db { class Connection; }
namespace tamarack::data { class DM_db_lookup; }

namespace tamarack { class StagedFolder; }

namespace tamarack::cli {

struct CliOptions;
class StderrMessages;

enum ExitCode { Success = 0, Failed = 1, Usage = 2 };

struct CommandContext {
    const CliOptions &options;
    const settings::Config &config;
    StderrMessages &messages;
};

// Opens the business database of the options; false, with the reason shown, when the file is
// another kind of database. A connection failure throws as db::DbError.
bool openBusiness(const CommandContext &ctx, db::Connection &connection);

// One rule for every command that writes a file: an existing one is replaced only with --force.
// False, with the reason shown, when `path` exists and --force was not given.
bool mayWriteOutput(const CommandContext &ctx, const QString &path);
// The same for a set of files going into a folder, by their names.
bool mayWriteOutputs(const CommandContext &ctx, const QString &folder, const QStringList &existingNames);

// Moves a set of documents built beside `folder` into it (refused when names are taken and
// --force was not given); false, with what did and did not arrive shown, when it fails.
bool moveSetIn(const CommandContext &ctx, StagedFolder &set, const QString &folder);

// A command's report lines go to stdout.
QTextStream &out();

// Shows `text` and gives the exit code of a usage fault.
int usage(const CommandContext &ctx, const QString &text);

// True when the command's arguments from `from` (1: after a sub-command's word) are only `flags`
// and `valued` options with their values; otherwise "不明な引数です: <the first stranger>" is shown
// (a usage fault).
bool onlyKnownOptions(const CommandContext &ctx, const QStringList &flags, const QStringList &valued, int from = 0);

// The options of a month's report: --year Y --month M --out PATH.
inline const QStringList kMonthReportOptions{QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--out")};

// --from and --to (yyyy/mm/dd) of a period verb, each its default when absent (no default:
// required). Nothing, with `notADate` shown, when one is missing or not a date; nothing, with
// "期間として正しくありません。" shown, when the period runs backwards.
struct Period {
    QDate from;
    QDate to;
};
std::optional<Period> periodOptions(const CommandContext &ctx, const QString &notADate, Period defaults = {});
// The date of "--name yyyy/mm/dd": `fallback` when the option is absent, invalid when its text is not a date.
QDate dateOption(const QStringList &args, const QString &name, QDate fallback = {});

// Opens the business database of the options and every master lookup over it; false, with the
// reason shown, when a lookup cannot be read. A connection failure throws as db::DbError.
bool openWithLookups(const CommandContext &ctx, db::Connection &connection, data::DM_db_lookup &lookup);

int runInit(const CommandContext &ctx);
int runInitZip(const CommandContext &ctx);
int runUpgrade(const CommandContext &ctx);
// report payslips … (CommandsPayslips.cpp)
int runPayslipReport(const CommandContext &ctx);
// report invoices: the month's invoices as one file or one PDF each (CommandsReportInvoices.cpp).
int runInvoiceReport(const CommandContext &ctx);
// report placement: the month's 配置基準チェック表 (CommandsPlacement.cpp).
int runPlacementReport(const CommandContext &ctx);
// invoices issue: mark a month's invoices issued and keep their PDFs (CommandsArchive.cpp).
int runInvoiceIssue(const CommandContext &ctx);
// payroll issue: the same for a month's pay statements (CommandsArchive.cpp).
int runPayIssue(const CommandContext &ctx);

} // namespace tamarack::cli
