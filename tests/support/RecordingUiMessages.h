#pragma once

#include "support/BoxAnswerer.h"
#include "support/MessageLog.h"
#include "ui/MessageService.h"

namespace tamarack::test {

// The windows' message service for GUI tests: records every message (kind and text) and
// answers questions from a script (Yes when the script is empty).
//
// With `realBoxes` the program's own modal boxes open as they do for a clerk (taking the
// activation from the window below) and each is answered by a key: a scripted Yes is "Y",
// No "N", Cancel Escape; a warning or notice is closed by Enter.
class RecordingUiMessages : public ui::MessageService, public MessageLog {
public:
    QList<ui::Answer> answers;
    QStringList reasons; // typed in turn into the reason prompts; none left: the prompt is cancelled
    bool realBoxes = false;

    void warning(const QString &text) override
    {
        record(QStringLiteral("warning"), text);
        if (realBoxes)
            withBoxAnswered(Qt::Key_Return, seenBox(), [&] { m_boxes.warning(text); });
    }
    void error(const QString &text) override
    {
        record(QStringLiteral("error"), text);
        if (realBoxes)
            withBoxAnswered(Qt::Key_Return, seenBox(), [&] { m_boxes.error(text); });
    }
    void information(const QString &text) override
    {
        record(QStringLiteral("information"), text);
        if (realBoxes)
            withBoxAnswered(Qt::Key_Return, seenBox(), [&] { m_boxes.information(text); });
    }
    ui::Answer ask(const QString &text, bool withCancel, bool noByDefault) override
    {
        record(withCancel ? QStringLiteral("ask") : QStringLiteral("confirm"), text);
        const ui::Answer scripted = answers.isEmpty() ? ui::Answer::Yes : answers.takeFirst();
        if (!realBoxes)
            return scripted;
        const int key = scripted == ui::Answer::Yes ? int(Qt::Key_Y)
                        : scripted == ui::Answer::No  ? int(Qt::Key_N)
                                                      : int(Qt::Key_Escape);
        return withBoxAnswered(key, seenBox(), [&] { return m_boxes.ask(text, withCancel, noByDefault); });
    }

    std::optional<QString> askReason(const QString &text) override
    {
        record(QStringLiteral("reason"), text);
        if (reasons.isEmpty())
            return std::nullopt;
        return reasons.takeFirst();
    }

    QString last() const { return entries.isEmpty() ? QString() : entries.last().kind + u':' + entries.last().text; }
    void clear() { entries.clear(); answers.clear(); reasons.clear(); shownBoxes.clear(); }

    // The texts of the real boxes that opened and were answered, in order.
    QStringList shownBoxes;

private:
    std::function<void(const QString &)> seenBox()
    {
        return [this](const QString &text) { shownBoxes << text; };
    }

    ui::BoxMessages m_boxes;
};

} // namespace tamarack::test
