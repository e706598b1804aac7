#pragma once

#include <QString>
#include <QStringList>

namespace tamarack::shell {

class TF_main;

// The master lists and address labels, reachable from the main window's print menu until
// the list windows of customers, sites and guards print their own rows: the whole table in
// code order, shown in the preview (from which the user prints or saves).
const QStringList &interimPrintActions(); // A_P_CUSTMOR, A_P_LABEL, A_P_GENBA, A_P_SYAIN, A_P_ADDRESS
void runInterimPrint(TF_main &main, const QString &actionName);

} // namespace tamarack::shell
