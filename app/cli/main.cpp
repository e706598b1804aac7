#include "CliOptions.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "data/settings/Config.h"

#include <QCoreApplication>
#include <QTextStream>

#include <functional>
#include <map>

using namespace tamarack;
using namespace tamarack::cli;

namespace {

const char *const usageText =
    "使い方: tamarack-cli [--db PATH | --server HOST --db PATH] [--user U --password P] [--yes] COMMAND ...\n"
    "  init [--sample]          業務データベースを --db に作成する\n"
    "  init-zip [--csv FILE]    郵便番号データベースを --db に作成する（全国一括CSVから登録）\n"
    "  upgrade                  データベースのアップデートを実行する\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Brenwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Tamarack"));
    QTextStream err(stderr);

    QString error;
    const auto options = parseCliOptions(QCoreApplication::arguments(), &error);
    if (!options) {
        err << error << Qt::endl << QString::fromUtf8(usageText);
        return Usage;
    }
    settings::Config config;
    config.load();
    StderrMessages messages(options->yes);
    const CommandContext ctx{*options, config, messages};

    const std::map<QString, std::function<int(const CommandContext &)>> commands = {
        {QStringLiteral("init"), runInit},
        {QStringLiteral("init-zip"), runInitZip},
        {QStringLiteral("upgrade"), runUpgrade},
    };
    const auto it = commands.find(options->command);
    if (it == commands.end()) {
        err << QStringLiteral("不明なコマンドです: ") << options->command << Qt::endl << QString::fromUtf8(usageText);
        return Usage;
    }
    return it->second(ctx);
}
