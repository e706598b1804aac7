/*
 * Derives a simple master's browse and picker definitions from its MasterDef and MasterColumns. In
 * both, the code column (when the master has codes) and the name column come before the extra
 * columns.
 */
#include "masters/ui/MasterWindowDefs.h"

namespace tamarack::masters {

namespace {

QVector<ui::GridColumn> codeAndNameColumns(const MasterDef &def, const MasterColumns &columns)
{
    QVector<ui::GridColumn> all;
    if (def.hasCode())
        all.append({.field = def.codeField, .title = QStringLiteral("コードNo"), .width = 70});
    all.append({.field = def.nameField, .title = def.nameLabel, .width = columns.nameWidth});
    return all;
}

} // namespace

ui::BrowseDef browseDefOf(const MasterDef &def, const MasterColumns &columns)
{
    // For example, the noun "地区" gives the heading "【地区】" and the menu title "地区(&A)". An empty
    // fitField falls back to the name field.
    return {
        .windowName = def.windowName,
        .caption = def.noun,
        .heading = QStringLiteral("【%1】").arg(def.noun),
        .menuTitle = def.noun + QStringLiteral("(&A)"),
        .noun = def.noun,
        .keyField = def.keyField,
        .columns = codeAndNameColumns(def, columns) + columns.more,
        .fitField = columns.fitField.isEmpty() ? def.nameField : columns.fitField,
    };
}

ui::PickerDef pickerDefOf(const MasterDef &def, const MasterColumns &columns)
{
    // Without a code, the picker hands back the name text and has no filter columns. With a code,
    // it filters by code or by the name word and uppercases the filter.
    return {
        .windowName = def.windowName + QStringLiteral("_list"),
        .caption = def.noun + QStringLiteral("リスト"),
        .noun = def.noun,
        .keyField = def.keyField,
        .resultField = def.hasCode() ? def.keyField : def.nameField, // a remark hands back its text
        .columns = codeAndNameColumns(def, columns) + columns.more,
        .fitField = def.nameField,
        .filterColumns = def.hasCode() ? QStringList{QStringLiteral("コードNo"), columns.nameFilter} : QStringList{},
        .upperCaseFilter = def.hasCode(),
    };
}

} // namespace tamarack::masters
