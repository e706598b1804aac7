#pragma once

#include <QString>
#include <QStringList>

namespace tamarack::shell {

struct MainActionDef {
    const char *name;
    QString caption;
    QString hint;
    const char16_t *icon; // of the program's icon set (ui/Icons.h)
};

// Every function of the main window, with its caption and hint.
const QList<MainActionDef> &mainActionDefs();

// The business block that start-up enables and disables as one.
const QStringList &businessActions();

// Actions that open a business child window (at most one of each kind).
const QStringList &childWindowActions();

} // namespace tamarack::shell
