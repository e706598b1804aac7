#pragma once

#include <QString>

namespace tamarack {

// How data modules talk to the user without knowing about windows: the desktop
// shows message boxes, the command line writes to stderr, tests record.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void warning(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
    virtual void information(const QString &text) = 0;
    virtual bool confirm(const QString &text) = 0; // Yes → true
};

} // namespace tamarack
