#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>
#include <utility>

namespace tamarack::reports::xlsx {

// What a package may inflate to in all: templates and workbooks of thousands of pages
// stay far below it, a crafted "zip bomb" does not.
inline constexpr qint64 kMaxPackageBytes = qint64(256) << 20;

// What a report template may inflate to: sixty times the largest one shipped, room for an
// office's own with a picture or two. Reading takes some five times this at its peak (the
// inflated parts, then the sheets' text as they are parsed), so it is kept low.
inline constexpr qint64 kMaxTemplateBytes = qint64(32) << 20;

// Every entry of a zip package by its name; throws ReportError when the file is missing,
// no zip, or inflates beyond `maxBytes`.
QHash<QString, QByteArray> readPackage(const QString &path, qint64 maxBytes = kMaxPackageBytes);

// Writes the entries in order (deflated); throws ReportError on failure. The file is
// written beside the target first and moved over it, so a failure never leaves half a file.
void writePackage(const QString &path, const QVector<std::pair<QString, QByteArray>> &entries);

// "_x000D_" style escapes of the file format, both ways.
QString decodeEscapes(const QString &text);
QString encodeEscapes(const QString &text);

// The target of a relationship, resolved against the folder of the part that owns it.
QString resolveTarget(const QString &ownerPart, const QString &target);

} // namespace tamarack::reports::xlsx
