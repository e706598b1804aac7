#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

namespace tamarack::db { class Connection; }

namespace tamarack {

class MessageSink;

struct ZipRow {
    QString zipCode;    // "060-0000"
    QString prefecture;
    QString city;
    QString townArea;
};

// Splits one line of the national postal-code CSV (quoted fields may hold commas).
QStringList splitCsvLine(const QString &line);
// Fields 2, 6, 7 and 8 of a national line; nullopt when the line has too few fields.
std::optional<ZipRow> zipRowFromNationalLine(const QString &line);

// The progress maximum: 1 plus the number of line ends (CR LF, CR or LF) in the file.
std::int64_t countLinesForProgress(const QString &path);

struct ZipImportResult {
    bool ok = false;
    bool cancelled = false;
    std::int64_t rows = 0;
};

// Replaces every row of T_ZIP with the national CSV (Shift-JIS; CR LF, LF or CR line ends) in
// one transaction on the postal-code connection, many rows per statement. `progress` is
// called with the rows so far for the first row, a few times a second and once before the
// commit; it returns false to cancel. A file without rows, a line that is not in the national
// layout, a last line cut short (no line end, fewer fields than the line before) or a code that
// is not seven digits is refused with a message naming the line.
// Cancel, refusal or failure rolls back, leaving the previous codes complete. Messages are the
// system's own.
ZipImportResult importNationalZipCsv(db::Connection &zip, const QString &csvPath, MessageSink &messages,
                                     const std::function<bool(std::int64_t)> &progress = {});

// True when T_ZIP holds no row, as after the first start: the national file has not been read
// in yet. False when it holds rows or cannot be read (a closed or failing connection says
// nothing about the dictionary).
bool zipDictionaryEmpty(db::Connection &zip);

} // namespace tamarack
