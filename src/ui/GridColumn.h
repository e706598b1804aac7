#pragma once

#include "ui/ImeMode.h"

#include <QString>
#include <QVector>
#include <optional>

namespace tamarack::ui {

// One column of a data grid as designed and as the user leaves it.
struct GridColumn {
    QString field;
    QString title;
    int width = 80;
    bool visible = true;
    ImeMode ime = ImeMode::Indifferent; // editable grids

    bool operator==(const GridColumn &o) const
    {
        return field == o.field && title == o.title && width == o.width && visible == o.visible;
    }
};

// Saved layouts (".grd"): field, order, width, title and visibility of every column, as JSON.
// Reading gives nothing for a missing or unreadable file; writing creates the folder.
std::optional<QVector<GridColumn>> readGridLayout(const QString &path);
bool writeGridLayout(const QString &path, const QVector<GridColumn> &columns);

// The designed columns rearranged by a saved layout: saved columns in their order with their
// width, title and visibility; fields the layout does not know keep their designed place at
// the end; fields the grid no longer has are dropped.
QVector<GridColumn> mergeGridLayout(const QVector<GridColumn> &designed, const QVector<GridColumn> &saved);

} // namespace tamarack::ui
