#pragma once

#include "data/MessageSink.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tamarack::test {

// Records every message; confirmations take scripted answers (Yes when none is left).
class RecordingMessages : public MessageSink {
public:
    struct Entry {
        QString kind;
        QString text;
    };
    QList<Entry> entries;
    QList<bool> answers;

    void warning(const QString &text) override { entries.append({QStringLiteral("warning"), text}); }
    void error(const QString &text) override { entries.append({QStringLiteral("error"), text}); }
    void information(const QString &text) override { entries.append({QStringLiteral("information"), text}); }
    bool confirm(const QString &text) override
    {
        entries.append({QStringLiteral("confirm"), text});
        return answers.isEmpty() ? true : answers.takeFirst();
    }

    QStringList texts() const
    {
        QStringList out;
        for (const Entry &e : entries)
            out << e.text;
        return out;
    }
    QStringList texts(const QString &kind) const
    {
        QStringList out;
        for (const Entry &e : entries)
            if (e.kind == kind)
                out << e.text;
        return out;
    }
};

} // namespace tamarack::test
