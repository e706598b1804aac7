#pragma once

#include "support/MessageLog.h"
#include "ui/MessageService.h"

namespace tamarack::test {

// The windows' message service for GUI tests: records every message (kind and text) and
// answers questions from a script (Yes when the script is empty).
class RecordingUiMessages : public ui::MessageService, public MessageLog {
public:
    QList<ui::Answer> answers;

    void warning(const QString &text) override { record(QStringLiteral("warning"), text); }
    void error(const QString &text) override { record(QStringLiteral("error"), text); }
    void information(const QString &text) override { record(QStringLiteral("information"), text); }
    ui::Answer ask(const QString &text, bool withCancel, bool) override
    {
        record(withCancel ? QStringLiteral("ask") : QStringLiteral("confirm"), text);
        return answers.isEmpty() ? ui::Answer::Yes : answers.takeFirst();
    }

    QString last() const { return entries.isEmpty() ? QString() : entries.last().kind + u':' + entries.last().text; }
    void clear() { entries.clear(); answers.clear(); }
};

} // namespace tamarack::test
