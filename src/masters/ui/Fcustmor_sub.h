#pragma once

#include "data/dataset/DataSet.h"
#include "ui/EditorDialog.h"

class QAction;

namespace tamarack::ui { class FormDialog; }

namespace tamarack::masters {

// 契約先登録: one customer with its address (filled from the postal code) and, in the
// billing-settings dialog TF_custmor_sub_seikyu over the same row, its invoice terms. A new
// customer draws its key when appended and starts with the company's invoice defaults.
class TF_custmor_sub : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TF_custmor_sub(QWidget *parent = nullptr);
    ~TF_custmor_sub() override;

    data::DataSet &CDS_CUSTMOR() { return m_row; }
    ui::FormDialog &seikyuForm(); // TF_custmor_sub_seikyu "請求設定"
    QString rowKey();

    QAction *A_YUBIN;
    QAction *A_MAIL;
    QAction *A_MAP;
    QAction *A_SEIKYU;

protected:
    void openData() override;
    bool commitRow() override;
    void numberCode(const QString &field) override;

private:
    void openSeikyu();

    data::DataSet m_row{QStringLiteral("CDS_CUSTMOR")};
    ui::FormDialog *m_seikyu = nullptr;
};

} // namespace tamarack::masters
