#pragma once

#include <QString>
#include <stdexcept>

namespace tamarack::reports {

// A fault of the report engine (missing template, sheet or tag, unreadable or
// unwritable file), with the text shown to the user.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

} // namespace tamarack::reports
