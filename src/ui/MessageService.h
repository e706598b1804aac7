#pragma once

#include "data/MessageSink.h"

#include <QString>
#include <optional>

namespace tamarack::ui {

enum class Answer { Yes, No, Cancel };

// The windows' message service: the four kinds of MessageSink plus the question
// with a Cancel button ("内容を保存しますか？") and questions whose focus starts on No.
class MessageService : public MessageSink {
public:
    virtual Answer ask(const QString &text, bool withCancel, bool noByDefault) = 0;
    // A reason the user must type before a change goes ahead (kept in a document's history);
    // nullopt when the user cancels. Never empty otherwise.
    virtual std::optional<QString> askReason(const QString &text) = 0;

    bool confirm(const QString &text) override { return ask(text, false, false) == Answer::Yes; }
    bool confirmNoByDefault(const QString &text) { return ask(text, false, true) == Answer::Yes; }
};

// Modal message boxes with the system's captions and Japanese buttons.
class BoxMessages : public MessageService {
public:
    void warning(const QString &text) override;
    void error(const QString &text) override;
    void information(const QString &text) override;
    Answer ask(const QString &text, bool withCancel, bool noByDefault) override;
    std::optional<QString> askReason(const QString &text) override;
};

} // namespace tamarack::ui
