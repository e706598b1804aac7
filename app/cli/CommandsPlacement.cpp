// check placement: the month's shortfalls of examination-qualified guards, one line each.
#include "CliOptions.h"
#include "CommandRegistry.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "core/DateText.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ErrorMessages.h"
#include "db/Statement.h"
#include "work_records/PlacementLoad.h"

#include <QTextStream>

namespace tamarack::cli {

namespace {

// Exit code when the check found a shortfall: the run itself succeeded.
constexpr int ShortfallFound = 3;

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

int runCheckPlacement(const CommandContext &ctx)
{
    using namespace work_records::placement;
    const QStringList &args = ctx.options.args;
    if (const auto bad = unknownArgument(args, {QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--site")}, {})) {
        ctx.messages.error(QStringLiteral("不明な引数です: ") + *bad);
        return Usage;
    }
    bool yOk = false, mOk = false;
    const int year = optionValue(args, QStringLiteral("--year")).value_or(QString()).toInt(&yOk);
    const int month = optionValue(args, QStringLiteral("--month")).value_or(QString()).toInt(&mOk);
    if (!yOk || !mOk || year < 1900 || year > 2100 || month < 1 || month > 12) {
        ctx.messages.error(QStringLiteral("--year と --month（1～12）を指定してください。"));
        return Usage;
    }
    const QString site = optionValue(args, QStringLiteral("--site")).value_or(QString()).trimmed();
    const QDate from(year, month, 1);
    const QDate to = from.addMonths(1).addDays(-1);
    try {
        db::Connection c;
        if (!openBusiness(ctx, c))
            return Failed;
        if (!site.isEmpty()
            && db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM T_GENBA WHERE GENBA_CD = :CD"), {{QStringLiteral("CD"), Value(site)}})
                       .toInt() == 0) {
            ctx.messages.error(QStringLiteral("現場コード %1 が見つかりません。").arg(site));
            return Failed;
        }
        const PlacementInput in = loadPlacement(c, from, to, site);
        const QVector<Shortfall> found = checkPlacement(in.rules, in.duties, in.certificates);
        for (const Shortfall &s : found) {
            const SiteRule &rule = in.rules[s.siteId];
            out() << QStringList{s.date.toString(DateFormat), rule.code, rule.name, s.shift, spanText(s), missingText(s)}.join(u'\t')
                  << Qt::endl;
        }
        if (!found.isEmpty()) {
            ctx.messages.warning(QStringLiteral("配置基準を満たさない勤務が %1 件あります。").arg(found.size()));
            return ShortfallFound;
        }
        ctx.messages.warning(QStringLiteral("%1年%2月の配置基準の不足はありません。").arg(year).arg(month));
        return Success;
    } catch (const db::DbError &e) {
        ctx.messages.error(db::failureMessage(e, {}));
        return Failed;
    }
}

int runCheck(const CommandContext &ctx)
{
    if (ctx.options.args.value(0) == u"placement")
        return runCheckPlacement(ctx);
    ctx.messages.error(QStringLiteral("check の後に placement を指定してください。"));
    return Usage;
}

const CommandRegistration checkCommand(
    QStringLiteral("check"), runCheck,
    QStringLiteral("  check placement --year Y --month M [--site CODE]\n"
                   "                           配置基準（検定合格警備員の配置）の不足を1件1行で表示する（不足があれば終了コード 3）"));

} // namespace

} // namespace tamarack::cli
