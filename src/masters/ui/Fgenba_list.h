#pragma once

#include "masters/ui/KanaMasterList.h"

class QComboBox;

namespace tamarack::masters {

// 業務リスト: the sites of every customer, or of one (setCustomer), that have a customer
// and a duty category, filtered by code, name, reading or customer name, by duty category
// (CB_G_KUBUN_NAME), contract state (CB_KADO) and kana index. Adding, editing and deleting
// need the main window's 業務 to be enabled; they open the site editor.
class TF_genba_list : public KanaMasterList {
    Q_OBJECT
public:
    explicit TF_genba_list(QWidget *parent = nullptr);

    // Only this customer's sites (before running).
    void setCustomer(const QString &customerKey) { m_customer = customerKey; }
    data::DataSet &CDS_GENBA_LIST() { return list(); }

    QComboBox *CB_G_KUBUN_NAME;
    QComboBox *CB_KADO;

protected:
    QString listSql(const QString &filter, int filterColumn, data::Params &params) override;
    Value runEditor(const QString &key, const QString &code) override;

private:
    QString m_customer;
};

} // namespace tamarack::masters
