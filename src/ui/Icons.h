#pragma once

#include <QIcon>
#include <QString>

namespace tamarack::ui {

// An icon of the program's own set (resources/icons): "materials" → :/icons/materials.png,
// with its double-size twin for high-density screens.
inline QIcon actionIcon(QStringView name)
{
    return QIcon(QStringLiteral(":/icons/%1.png").arg(name));
}

} // namespace tamarack::ui
