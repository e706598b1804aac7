#pragma once

#include "db/Connection.h"

#include <QString>
#include <stdexcept>

namespace tamarack { class MessageSink; }

namespace tamarack::work_records {

// Filling the sample data failed; the text is the system's message.
class SampleError : public std::runtime_error {
public:
    explicit SampleError(const QString &text) : std::runtime_error(text.toStdString()), m_text(text) {}
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

struct SampleSummary {
    int customers = 0;
    int sites = 0;
    int guards = 0;
    int records = 0;
};

// Fills a new, empty business database with the example company of July 2013: its
// customers, sites with their rate categories and standing lines, guards, and the
// month's work records, entered through the work-record engine as the office would
// type them. Throws SampleError (or db::DbError) when something cannot be written.
SampleSummary fillSampleData(db::Connection &connection, MessageSink &messages);

// Creates the sample database file (schema, reference rows and the sample data).
// On failure the half-made file is removed, the reason goes to `messages`, and the
// result is false. An existing file is refused and left alone.
bool createSampleDatabase(const db::ConnectParams &params, MessageSink &messages);

} // namespace tamarack::work_records
