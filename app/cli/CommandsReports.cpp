#include "CliOptions.h"
#include "CommandRegistry.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "data/settings/Config.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "data/dataset/DataSet.h"
#include "reports/AddressLabels.h"
#include "reports/MasterListReport.h"
#include "reports/MasterListRows.h"
#include "reports/PageOutput.h"
#include "reports/ReportError.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace tamarack::cli {

namespace {

QTextStream &out()
{
    static QTextStream s(stdout);
    return s;
}

reports::ReportDocument buildReport(db::Connection &c, const QString &kind, const std::optional<QString> &code)
{
    data::DataSet rows(QStringLiteral("CDS_Q_REPORT"));
    if (kind == u"customers" || kind == u"labels") {
        reports::loadCustomerRows(c, rows);
        if (kind == u"customers")
            return reports::buildMasterList(reports::MasterList::Customers, rows);
        const auto sheet = reports::loadLabelSheet(c);
        if (!sheet)
            throw reports::ReportError(QStringLiteral("ラベル用紙が登録されていません。"));
        if (code) {
            if (!rows.locate(QStringLiteral("CUST_CD"), Value(*code)))
                throw reports::ReportError(QStringLiteral("契約先コード %1 が見つかりません。").arg(*code));
            return reports::buildAddressLabels(*sheet, reports::LabelSource::Customers, rows, reports::LabelRange::Current);
        }
        return reports::buildAddressLabels(*sheet, reports::LabelSource::Customers, rows, reports::LabelRange::All);
    }
    if (kind == u"sites") {
        reports::loadSiteRows(c, rows);
        return reports::buildMasterList(reports::MasterList::Sites, rows, reports::companySiteWord(c));
    }
    reports::loadEmployeeRows(c, rows);
    return reports::buildMasterList(
        kind == u"employees" ? reports::MasterList::Employees : reports::MasterList::EmployeeAddresses, rows);
}

int runReport(const CommandContext &ctx)
{
    static const QStringList kinds{QStringLiteral("customers"), QStringLiteral("sites"), QStringLiteral("employees"),
                                   QStringLiteral("employee-addresses"), QStringLiteral("labels")};
    const QStringList &args = ctx.options.args;
    const auto outFile = optionValue(args, QStringLiteral("--out"));
    const auto code = optionValue(args, QStringLiteral("--code"));
    QStringList words;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == u"--out" || args[i] == u"--code")
            ++i;
        else
            words << args[i];
    }
    const QString suffix = outFile ? QFileInfo(*outFile).suffix().toLower() : QString();
    if (words.size() != 1 || !kinds.contains(words[0]) || !outFile || (suffix != u"pdf" && suffix != u"xlsx")
        || (code && words[0] != u"labels")) {
        ctx.messages.error(QStringLiteral("使い方: report customers|sites|employees|employee-addresses|labels [--code 契約先コード] --out FILE.pdf|FILE.xlsx"));
        return Usage;
    }
    try {
        db::Connection c;
        c.open(connectParams(ctx.options, ctx.config, ctx.config.path.DB_PATH));
        const reports::ReportDocument doc = buildReport(c, words[0], code);
        if (suffix == u"pdf")
            reports::exportPdf(doc, *outFile);
        else
            doc.saveWorkbook(*outFile);
        out() << doc.pageCount() << QStringLiteral(" ページを出力しました: ") << QDir::toNativeSeparators(*outFile) << Qt::endl;
        return Success;
    } catch (const db::DbError &e) {
        ctx.messages.error(e.text());
    } catch (const reports::ReportError &e) {
        ctx.messages.error(e.text());
    }
    return Failed;
}

const CommandRegistration reportCommand(
    QStringLiteral("report"), runReport,
    QStringLiteral("  report customers|sites|employees|employee-addresses|labels [--code 契約先コード] --out FILE.pdf|FILE.xlsx\n"
                   "                           マスタ一覧表・宛名ラベルをPDFまたはExcelファイルに出力する"),
    /*needsGui*/ true);

} // namespace

} // namespace tamarack::cli
