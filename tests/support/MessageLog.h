#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tamarack::test {

// What a recording message service keeps: every message with its kind, in order.
struct MessageLog {
    struct Entry {
        QString kind; // "warning", "error", "information", "confirm", "ask"
        QString text;
    };
    QList<Entry> entries;

    void record(const QString &kind, const QString &text) { entries.append({kind, text}); }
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
