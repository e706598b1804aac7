#pragma once

#include "data/dataset/DataSet.h"
#include "ui/PickerDialog.h"

class QComboBox;

namespace tamarack::masters {

class KanaTabs;

// 業務リスト: the sites of every customer, or of one (setCustomer), that have a customer
// and a duty category, filtered by code, name, reading or customer name, by duty category
// (CB_G_KUBUN_NAME), contract state (CB_KADO) and kana index. Adding, editing and deleting
// need the main window's 業務 to be enabled; they open the site editor.
class TF_genba_list : public ui::PickerDialog {
    Q_OBJECT
public:
    explicit TF_genba_list(QWidget *parent = nullptr);

    // Only this customer's sites (before running).
    void setCustomer(const QString &customerKey) { m_customer = customerKey; }
    data::DataSet &CDS_GENBA_LIST() { return m_list; }

    QComboBox *CB_G_KUBUN_NAME;
    QComboBox *CB_KADO;
    KanaTabs *TC_KANA;

protected:
    void loadList(const QString &filter, int filterColumn) override;
    void insertRow() override;
    void editRow() override;
    void deleteRow() override;

private:
    bool refusedForRights();
    void afterSave(const Value &key);

    data::DataSet m_list{QStringLiteral("CDS_GENBA_LIST")};
    QString m_customer;
};

} // namespace tamarack::masters
