#pragma once

#include "masters/RateCategory.h"
#include "ui/EditorDialog.h"


class QAction;

namespace tamarack::data { class DataSet; }

namespace tamarack::masters {

// 業務登録: one site with its billing-rate and pay-rate categories, its materials per day and
// per month and its standing allowances, all six saved in one transaction.
class TF_genba_sub : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TF_genba_sub(QWidget *parent = nullptr);
    ~TF_genba_sub() override;

    // A new site opened from a customer's site list starts with that customer.
    void setInitialCustomer(const QString &customerKey) { m_initialCustomer = customerKey; }

    data::DataSet &CDS_GENBA();
    QSize sizeHint() const override;
    QString siteKey();

    QAction *A_READ;
    QAction *A_INSERT;
    QAction *A_EDIT;
    QAction *A_INS_COPY;
    QAction *A_DELETE;
    QAction *A_BUZAI_TSUKI_UP;
    QAction *A_BUZAI_TSUKI_DOWN;

protected:
    void openData() override;
    bool commitRow() override;
    void numberCode(const QString &field) override;
    void listKey(QWidget *focused) override;

private:
    enum class Part { None, Billing, Pay, Daily, Monthly, Allowance };
    Part activePart() const;
    data::DataSet *partDataSet(Part part) const;
    void readCategories(RateSide side);
    void insertRow();
    void editCategory(RateSide side);
    void copyCategory(RateSide side);
    void deleteRow();
    void pickLine(Part part);

    QString m_initialCustomer;
};

} // namespace tamarack::masters
