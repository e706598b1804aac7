#pragma once

#include "masters/ui/KanaMasterList.h"

namespace tamarack::data { class Field; }

namespace tamarack::masters {

// 契約先リスト: customers filtered by code, name or reading and by the kana index; adding,
// editing and deleting need the main window's 契約先 to be enabled, and editing refuses
// while a customer editor is open.
class TF_cust_list : public KanaMasterList {
    Q_OBJECT
public:
    explicit TF_cust_list(QWidget *parent = nullptr);

    data::DataSet &CDS_CUST_LIST() { return list(); }

protected:
    QString listSql(const QString &filter, int filterColumn, data::Params &params) override;
    Value runEditor(const QString &key, const QString &code) override;
};

// The customer picker opened on a typed code: the chosen customer's code, empty when none.
QString pickCustomerCode(QWidget *parent, const QString &typed);
// The same giving the chosen customer's key (the site editor's customer field).
std::optional<QString> pickCustomerKey(QWidget *parent, const QString &typed);

// CUST_IDGetText and CUST_IDSetText: a customer key shown and typed as its code, as the
// material code entry (a code the list has in its first row is taken at once; otherwise the
// picker opens on the text; nothing chosen clears the key).
void attachCustomerCodeEntry(const data::Field &keyField);

} // namespace tamarack::masters
