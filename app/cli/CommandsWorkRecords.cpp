/*
 * Provides the recalc command and the sample data for a newly created database. runRecalc checks
 * its options strictly in pairs, parses the period, finds the site's GENBA_ID from its code
 * through the lookup tables, and asks DM_db_jisseki to recalculate that period, printing how many
 * records it read and changed. fillSampleDatabase prints counts of what was inserted, or turns any
 * of three error kinds into a SchemaError.
 */
#include "CommandsWorkRecords.h"

#include "data/Schema.h"

#include "CliOptions.h"
#include "CommandRegistry.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "core/DateText.h"
#include "data/DMdb_lookup.h"
#include "data/Provider.h"
#include "data/settings/Config.h"
#include "data/dataset/DataSetTypes.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "work_records/DMdb_jisseki.h"
#include "work_records/sample/SampleData.h"

#include <QTextStream>

namespace tamarack::cli {

namespace {

// recalc --site CODE --from yyyy/mm/dd --to yyyy/mm/dd [--side all|billing|pay]
int runRecalc(const CommandContext &ctx)
{
    const QStringList &args = ctx.options.args;
    const QStringList valued{QStringLiteral("--site"), QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--side")};
    // Options are read strictly as pairs: each even position must be a known option with a value
    // after it. Example: "--site 01 --from" gives i = 2 and i + 1 = 3 ≥ 3, so --from is reported
    // as unknown.
    for (int i = 0; i < args.size(); i += 2) {
        if (!valued.contains(args[i]) || i + 1 >= args.size())
            return usage(ctx, QStringLiteral("不明な引数です: ") + args[i]);
    }
    const auto site = optionValue(args, QStringLiteral("--site"));
    const auto fromText = optionValue(args, QStringLiteral("--from"));
    const auto toText = optionValue(args, QStringLiteral("--to"));
    if (!site || !fromText || !toText)
        return usage(ctx, QStringLiteral("--site、--from、--to を指定してください。"));
    const QDate from = parseDateText(*fromText);
    const QDate to = parseDateText(*toText);
    if (!from.isValid() || !to.isValid())
        return usage(ctx, QStringLiteral("日付として認識できません: ") + (from.isValid() ? *toText : *fromText));
    // A period of a single day (from == to) is accepted.
    if (from > to)
        return usage(ctx, QStringLiteral("期間の開始日が終了日より後になっています。"));
    const QString sideText = optionValue(args, QStringLiteral("--side")).value_or(QStringLiteral("all"));
    work_records::RecalcSide side;
    if (sideText == u"all")
        side = work_records::RecalcSide::All;
    else if (sideText == u"billing")
        side = work_records::RecalcSide::Billing;
    else if (sideText == u"pay")
        side = work_records::RecalcSide::Pay;
    else
        return usage(ctx, QStringLiteral("--side は all、billing、pay のいずれかです: ") + sideText);

    try {
        db::Connection connection;
        data::DM_db_lookup lookup(connection);
        if (!openWithLookups(ctx, connection, lookup))
            return Failed;
        // The code is trimmed before the lookup; a null id means no site has that code.
        const Value genbaId = lookup.CDS_T_GENBA().lookup(u"GENBA_CD", Value(site->trimmed()), u"GENBA_ID");
        if (genbaId.isNull()) {
            // The site's word is taken from GENBA_NAME of the first company row; an empty company
            // table or empty word falls back to 業務.
            QString word = lookup.CDS_T_KAISYA().isEmpty() ? QString() : lookup.CDS_T_KAISYA().rowAt(0).value(u"GENBA_NAME").toText();
            ctx.messages.error(QStringLiteral("コード「%1」の%2が見つかりません。").arg(*site, word.isEmpty() ? QStringLiteral("業務") : word));
            return Failed;
        }
        work_records::DM_db_jisseki dm(connection, lookup, ctx.messages);
        // An empty result means the data module refused the period and has already said why.
        const std::optional<work_records::RecalcCount> count = dm.recalculatePeriod(genbaId.toText(), from, to, side);
        if (!count)
            return Failed; // the refusal was shown; nothing was written
        out() << count->records << QStringLiteral(" 件の実績を再計算しました。（変更 ") << count->changed << QStringLiteral(" 件）") << Qt::endl;
        return Success;
    } catch (const db::DbError &e) {
        ctx.messages.error(data::saveFailureMessage(e)); // the records are read and written in one transaction
        return Failed;
    }
}

const CommandRegistration recalcCommand(
    QStringLiteral("recalc"), runRecalc,
    QStringLiteral("  recalc --site CODE --from yyyy/mm/dd --to yyyy/mm/dd [--side all|billing|pay]\n"
                   "                           業務の期間の実績をマスタから再計算して登録する"));

} // namespace

void fillSampleDatabase(db::Connection &connection, const CommandContext &ctx)
{
    // Collects the message of each of the three caught error kinds; any other exception leaves
    // unchanged.
    QString failure;
    try {
        const work_records::SampleSummary s = work_records::fillSampleData(connection, ctx.messages);
        out() << QStringLiteral("サンプルデータを登録しました: 契約先 %1 件、業務 %2 件、隊員 %3 件、実績 %4 件")
                     .arg(s.customers).arg(s.sites).arg(s.guards).arg(s.records)
              << Qt::endl;
        return;
    } catch (const work_records::SampleError &e) {
        failure = e.text();
    } catch (const db::DbError &e) {
        failure = db::failureMessage(e, {});
    } catch (const data::DataSetError &e) {
        failure = e.message();
    }
    // Every caught failure leaves as a SchemaError that carries the collected message.
    throw SchemaError(failure); // the new file is abandoned
}

} // namespace tamarack::cli
