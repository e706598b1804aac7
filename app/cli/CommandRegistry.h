#pragma once

#include <QString>
#include <functional>
#include <map>

namespace tamarack::cli {

struct CommandContext;

using CommandFunction = std::function<int(const CommandContext &)>;

// Every command registers itself from its own file:
//   static const CommandRegistration reg(QStringLiteral("recalc"), runRecalc, QStringLiteral("  recalc ...  help"));
struct Command {
    CommandFunction run;
    bool needsGui = false; // fonts and painting (reports): runs under a QGuiApplication
};

std::map<QString, Command> &commandTable();
QString &commandHelp();

struct CommandRegistration {
    CommandRegistration(const QString &name, CommandFunction function, const QString &help, bool needsGui = false)
    {
        commandTable()[name] = Command{std::move(function), needsGui};
        commandHelp() += help + u'\n';
    }
};

} // namespace tamarack::cli
