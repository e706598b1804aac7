#include "CliOptions.h"
#include "CommandRegistry.h"
#include "Commands.h"
#include "StderrMessages.h"

#include "data/ErrorText.h"
#include "data/settings/Config.h"
#include "reports/ReportError.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>
#include <QTextStream>


using namespace tamarack;
using namespace tamarack::cli;

namespace {

QString usageText()
{
    return QStringLiteral("使い方: tamarack-cli [--db PATH | --server HOST --db PATH] [--user U] [--password P | --password-file PATH] [--force] COMMAND ...\n"
                          "  パスワードは環境変数 TAMARACK_DB_PASSWORD でも渡せます。既存の出力ファイルは --force（--yes）のときだけ上書きします。\n")
        + commandHelp();
}

// Without a desktop session the offscreen platform reports that XDG_RUNTIME_DIR is unset and
// uses a folder of its own; scripts read stderr for our messages only.
QtMessageHandler defaultHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    defaultHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    defaultHandler = qInstallMessageHandler(quietHandler);
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QString error;
    const auto options = parseCliOptions(arguments, &error);
    const auto &commands = commandTable();
    const auto it = options ? commands.find(options->command) : commands.end();

    // Reports paint with fonts, which takes a GUI application; no display is needed.
    const bool gui = it != commands.end() && it->second.needsGui;
    if (gui && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app(gui ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication::setOrganizationName(QStringLiteral("Brenwick"));
    QCoreApplication::setApplicationName(QStringLiteral("Tamarack"));
    QTextStream err(stderr);

    if (!options) {
        err << error << Qt::endl << usageText();
        return Usage;
    }
    if (it == commands.end()) {
        err << QStringLiteral("不明なコマンドです: ") << options->command << Qt::endl << usageText();
        return Usage;
    }
    settings::Config config;
    config.load();
    StderrMessages messages(options->yes);
    const CommandContext ctx{*options, config, messages};
    // Whatever a command meets, the script gets a message and exit 1, never an abort.
    try {
        return it->second.run(ctx);
    } catch (const reports::ReportError &e) {
        messages.error(e.text());
    } catch (const std::exception &e) {
        messages.error(data::errorText(e).value_or(QString::fromLocal8Bit(e.what())));
    }
    return Failed;
}
