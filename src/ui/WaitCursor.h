#pragma once

#include "data/MessageSink.h"

#include <QCursor>
#include <QGuiApplication>

namespace tamarack::ui {

// The hourglass for the scope of a database or file operation.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { restore(); }
    void restore()
    {
        if (m_active)
            QGuiApplication::restoreOverrideCursor();
        m_active = false;
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_active = true;
};

// Messages of an operation that runs under the hourglass: the cursor is restored before
// the first message box shows.
class RestoringMessages : public MessageSink {
public:
    RestoringMessages(WaitCursor &cursor, MessageSink &messages) : m_cursor(cursor), m_messages(messages) {}
    void warning(const QString &text) override { m_cursor.restore(); m_messages.warning(text); }
    void error(const QString &text) override { m_cursor.restore(); m_messages.error(text); }
    void information(const QString &text) override { m_cursor.restore(); m_messages.information(text); }
    bool confirm(const QString &text) override { m_cursor.restore(); return m_messages.confirm(text); }

private:
    WaitCursor &m_cursor;
    MessageSink &m_messages;
};

} // namespace tamarack::ui
