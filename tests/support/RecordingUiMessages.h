#pragma once

#include "ui/MessageService.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tamarack::test {

// The windows' message service for GUI tests: records every message (kind and text) and
// answers questions from a script (Yes when the script is empty).
class RecordingUiMessages : public ui::MessageService {
public:
    struct Entry {
        QString kind; // "warning", "error", "information", "confirm", "ask"
        QString text;
    };
    QList<Entry> entries;
    QList<ui::Answer> answers;

    void warning(const QString &text) override { entries.append({QStringLiteral("warning"), text}); }
    void error(const QString &text) override { entries.append({QStringLiteral("error"), text}); }
    void information(const QString &text) override { entries.append({QStringLiteral("information"), text}); }
    ui::Answer ask(const QString &text, bool withCancel, bool) override
    {
        entries.append({withCancel ? QStringLiteral("ask") : QStringLiteral("confirm"), text});
        return answers.isEmpty() ? ui::Answer::Yes : answers.takeFirst();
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
    QString last() const { return entries.isEmpty() ? QString() : entries.last().kind + u':' + entries.last().text; }
    void clear() { entries.clear(); answers.clear(); }
};

} // namespace tamarack::test
