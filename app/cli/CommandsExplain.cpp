// explain: the calculation trace of work records, the same text the entry window shows.
#include "CliOptions.h"
#include "CommandRegistry.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "core/DateText.h"
#include "data/DMdb_lookup.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/RecordExplain.h"
#include "work_records/SiteWordOf.h"

#include <QTextStream>

namespace tamarack::cli {

namespace {

// explain --record KEY | --site CODE --date yyyy/mm/dd --guard CODE
int runExplain(const CommandContext &ctx)
{
    const QStringList &args = ctx.options.args;
    // Four valued options are accepted and no flags.
    if (!onlyKnownOptions(ctx, {}, {QStringLiteral("--record"), QStringLiteral("--site"), QStringLiteral("--date"), QStringLiteral("--guard")}))
        return Usage;
    const auto record = optionValue(args, QStringLiteral("--record"));
    const auto site = optionValue(args, QStringLiteral("--site"));
    const auto dateText = optionValue(args, QStringLiteral("--date"));
    const auto guard = optionValue(args, QStringLiteral("--guard"));
    // Any one of the place options selects the place mode.
    const bool byPlace = site || dateText || guard;
    // Exactly one mode must be complete: either --record alone, or all three of --site, --date and
    // --guard. "--record K --date D" fails because both modes are named, "--site S" alone fails
    // because the set is incomplete, and no options fail because neither mode is named.
    if (record.has_value() == byPlace || (byPlace && !(site && dateText && guard)))
        return usage(ctx, QStringLiteral("--record か、--site、--date、--guard の三つを指定してください。"));
    work_records::RecordChoice choice;
    if (byPlace) {
        // The date is parsed before connecting, so an unreadable date is a usage error and never
        // reaches the database.
        choice.date = parseDateText(*dateText);
        if (!choice.date.isValid())
            return usage(ctx, QStringLiteral("日付として認識できません: ") + *dateText);
    } else {
        // The typed key goes through fullRecordKey before it is used as the record id.
        choice.jissekiId = work_records::fullRecordKey(*record);
    }

    db::Connection connection;
    data::DM_db_lookup lookup(connection);
    if (!openWithLookups(ctx, connection, lookup))
        return Failed;
    if (byPlace) {
        // Codes are trimmed and mapped to internal ids through the lookup tables. An empty id
        // means the code is unknown, and the message names the site with the word siteWordOf
        // gives.
        choice.genbaId = lookup.CDS_T_GENBA().lookup(u"GENBA_CD", Value(site->trimmed()), u"GENBA_ID").toText();
        if (choice.genbaId.isEmpty()) {
            ctx.messages.error(QStringLiteral("コード「%1」の%2が見つかりません。").arg(*site, work_records::siteWordOf(lookup)));
            return Failed;
        }
        choice.syainId = lookup.CDS_T_SYAIN().lookup(u"SYAIN_CD", Value(guard->trimmed()), u"SYAIN_ID").toText();
        if (choice.syainId.isEmpty()) {
            ctx.messages.error(QStringLiteral("コード「%1」の隊員が見つかりません。").arg(*guard));
            return Failed;
        }
    }
    work_records::DM_db_jisseki dm(connection, lookup, ctx.messages);
    const std::vector<work_records::CalcTrace> traces = work_records::explainWorkRecords(connection, dm, choice);
    // An empty result is an error in both modes, and the message quotes whichever selection was
    // used.
    if (traces.empty()) {
        ctx.messages.error(byPlace ? QStringLiteral("%1 の隊員 %2 の実績はありません。").arg(choice.date.toString(DateFormat), *guard)
                                   : QStringLiteral("実績 %1 が見つかりません。").arg(choice.jissekiId));
        return Failed;
    }
    QTextStream out(stdout);
    // Traces are separated by one blank line, with nothing before the first.
    for (std::size_t i = 0; i < traces.size(); ++i)
        out << (i > 0 ? QStringLiteral("\n") : QString()) << traces[i].text();
    return Success;
}

const CommandRegistration explainCommand(
    QStringLiteral("explain"), runExplain,
    QStringLiteral("  explain --record KEY | --site CODE --date yyyy/mm/dd --guard CODE\n"
                   "                           実績の計算の内訳（時間の区分、単価、率、端数処理、金額）を表示する"));

} // namespace

} // namespace tamarack::cli
