#pragma once

#include "data/Provider.h"
#include "masters/MasterOps.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace tamarack::db { class Connection; }
namespace tamarack::data { class DataSet; struct FieldDef; }

// What the customer windows (TF_custmor, TF_custmor_sub, TF_cust_list) run on the business
// connection. Values travel as parameters; column names come from the program.
namespace tamarack::masters {

// The columns of T_CUSTMOR with, for lists, SORT_COLUMN and ADDRESS (ADDRESS1 to ADDRESS5
// joined without separators).
QVector<data::FieldDef> customerFields(db::Connection &connection, bool forList);
void attachJoinedAddress(data::DataSet &list);

// A_ALL of the browse window: `conditions` are the search dialog's "AND …" clauses, `kanaTab`
// the index tab (0 "全"); by key for "登録順", otherwise by code.
QString customerBrowseSql(const QString &conditions, int kanaTab, const QString &sortOrder);

// CUST_LIST_OPEN: codes, names and readings match from their start.
enum class CustomerFilter { Code, Name, Kana };
QString customerPickerSql(const QString &filter, CustomerFilter column, int kanaTab, const QString &sortOrder,
                          data::Params &params);

// The closing days a customer or site can have: "1" … "31", "末日".
QStringList closingDays();

// CDS_CUSTMORNewRecord: a new key, "御中", "四捨五入", "末日" and the company's invoice
// defaults (from its row `company`, which may be empty).
void CDS_CUSTMORNewRecord(db::Connection &connection, data::DataSet &row, data::DataSet &company);

// The checks before saving: code, name, no other customer with the code (the row being
// edited is left out by its opening code). Names may repeat.
std::optional<Refusal> customerRefusal(db::Connection &connection, const QString &code, const QString &name,
                                       const QString &openingCode);

// An empty addressee becomes the name, a full-width space and the honorific.
void fillAddressee(data::DataSet &row);

} // namespace tamarack::masters
