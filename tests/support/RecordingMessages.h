#pragma once

#include "data/MessageSink.h"
#include "support/MessageLog.h"

namespace tamarack::test {

// Records every message; confirmations take scripted answers (Yes when none is left).
class RecordingMessages : public MessageSink, public MessageLog {
public:
    QList<bool> answers;

    void warning(const QString &text) override { record(QStringLiteral("warning"), text); }
    void error(const QString &text) override { record(QStringLiteral("error"), text); }
    void information(const QString &text) override { record(QStringLiteral("information"), text); }
    bool confirm(const QString &text) override
    {
        record(QStringLiteral("confirm"), text);
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};

} // namespace tamarack::test
