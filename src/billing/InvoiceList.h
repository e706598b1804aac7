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

// The batch print selection CDS_SEIKYU_PRINT: the list's columns, the in-memory choice
// CHOICE ("●") and the customer's postal code and address, which the address labels print.
QVector<data::FieldDef> printSelectionFieldDefs();

// The invoices of one billing month for the selection, in the list's order.
QString printSelectionSql(int year, int month, bool registrationOrder, data::Params &params);

// Sets or clears CHOICE of every row (the cursor returns to its row); the number chosen.
void setChoiceAll(data::DataSet &selection, bool chosen);
int chosenCount(data::DataSet &selection);

} // namespace tamarack::billing
