/*
 * Reads, writes and merges saved grid layouts. The file is a JSON object whose "columns" array
 * holds field, title, width and visible for each column. mergeGridLayout applies such a list to
 * the designed columns without letting it add fields.
 */
#include "ui/GridColumn.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace tamarack::ui {

std::optional<QVector<GridColumn>> readGridLayout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject())
        return std::nullopt;
    QVector<GridColumn> columns;
    // A missing or non-array "columns" value yields an empty list, which is rejected below.
    for (const QJsonValue &v : doc.object().value(QStringLiteral("columns")).toArray()) {
        const QJsonObject o = v.toObject();
        GridColumn c;
        c.field = o.value(QStringLiteral("field")).toString();
        c.title = o.value(QStringLiteral("title")).toString();
        // A missing width or visibility takes the GridColumn default. One entry with no field or a
        // negative width rejects the whole file.
        c.width = o.value(QStringLiteral("width")).toInt(80);
        c.visible = o.value(QStringLiteral("visible")).toBool(true);
        if (c.field.isEmpty() || c.width < 0)
            return std::nullopt;
        columns.append(c);
    }
    if (columns.isEmpty())
        return std::nullopt;
    return columns;
}

bool writeGridLayout(const QString &path, const QVector<GridColumn> &columns)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QJsonArray array;
    for (const GridColumn &c : columns) {
        array.append(QJsonObject{
            {QStringLiteral("field"), c.field},
            {QStringLiteral("title"), c.title},
            {QStringLiteral("width"), c.width},
            {QStringLiteral("visible"), c.visible},
        });
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves the previous layout
    // intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("columns"), array}}).toJson());
    return file.commit();
}

QVector<GridColumn> mergeGridLayout(const QVector<GridColumn> &designed, const QVector<GridColumn> &saved)
{
    QVector<GridColumn> merged;
    auto designedOf = [&](const QString &field) -> const GridColumn * {
        for (const GridColumn &d : designed)
            if (d.field == field)
                return &d;
        return nullptr;
    };
    for (const GridColumn &s : saved) {
        const GridColumn *d = designedOf(s.field);
        if (!d)
            continue;
        // A field listed twice in the saved layout keeps only its first entry.
        bool seen = false;
        for (const GridColumn &m : merged)
            seen = seen || m.field == s.field;
        if (seen)
            continue;
        // Copying the designed column keeps its IME mode, which the file does not store.
        GridColumn c = *d;
        c.title = s.title;
        c.width = s.width;
        c.visible = s.visible;
        merged.append(c);
    }
    // For example, designed A, B, C with saved C, A gives C, A, B.
    for (const GridColumn &d : designed) {
        bool present = false;
        for (const GridColumn &m : merged)
            present = present || m.field == d.field;
        if (!present)
            merged.append(d);
    }
    return merged;
}

} // namespace tamarack::ui
