#pragma once

namespace tamarack::settings { class Config; }
namespace tamarack::db { class Connection; }
namespace tamarack::data { class DM_db_lookup; }

namespace tamarack::cli {

struct CliOptions;
class StderrMessages;

enum ExitCode { Success = 0, Failed = 1, Usage = 2 };

struct CommandContext {
    const CliOptions &options;
    const settings::Config &config;
    StderrMessages &messages;
};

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

} // namespace tamarack::cli
