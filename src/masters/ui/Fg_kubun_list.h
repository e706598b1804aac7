#pragma once

#include "data/dataset/DataSet.h"
#include "masters/RateCategory.h"
#include "ui/PickerDialog.h"

namespace tamarack::masters {

// "給与区分リスト" / "請求区分リスト": one site's category copies, for the work-record entry.
// Enter or a double click hands back the copy's key; the list is read, never changed here.
class SiteCategoryPicker : public ui::PickerDialog {
    Q_OBJECT
public:
    SiteCategoryPicker(RateSide side, const QString &siteKey, QWidget *parent = nullptr);

    data::DataSet &list() { return m_list; }

protected:
    void loadList(const QString &filter, int filterColumn) override;
    void insertRow() override {}
    void editRow() override {}
    void deleteRow() override {}

private:
    RateSide m_side;
    QString m_siteKey;
    data::DataSet m_list;
};

class TF_g_k_kubun_list : public SiteCategoryPicker {
    Q_OBJECT
public:
    explicit TF_g_k_kubun_list(const QString &siteKey, QWidget *parent = nullptr)
        : SiteCategoryPicker(RateSide::Pay, siteKey, parent) {}
};

class TF_g_s_kubun_list : public SiteCategoryPicker {
    Q_OBJECT
public:
    explicit TF_g_s_kubun_list(const QString &siteKey, QWidget *parent = nullptr)
        : SiteCategoryPicker(RateSide::Billing, siteKey, parent) {}
};

} // namespace tamarack::masters
