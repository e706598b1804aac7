#pragma once

#include "data/Provider.h"
#include "data/dataset/FieldDef.h"

#include <QString>
#include <QVector>

namespace tamarack::billing {

// The invoice list: every stored column of the invoice, its customer's code, name and
// reading, an in-memory sort column and the sum of the amounts billed.
QVector<data::FieldDef> invoiceListFieldDefs();

// The list's statement: `conditions` follow the WHERE ("AND …" clauses after a base
// condition); registration order sorts ties by customer key, else by customer code.
QString invoiceListSql(const QString &conditions, bool registrationOrder);

// The invoices of one billing month.
QString monthListSql(int year, int month, bool registrationOrder, data::Params &params);

// The invoices of any month chosen by the search dialog's clauses ("AND …").
QString searchListSql(const QString &clauses, bool registrationOrder);

} // namespace tamarack::billing
