#pragma once

#include "data/dataset/DataSet.h"
#include "ui/EditorDialog.h"

class QAction;

namespace tamarack::ui { class FormDialog; }

namespace tamarack::masters {

// 会社情報: the company's one settings row, with its invoice and pay-statement defaults in two
// dialogs over the same row. Nothing reaches the database before "登録"; the two "適用"
// buttons write to the employees or customers at once.
class TF_kaisya_sub : public ui::EditorDialog {
    Q_OBJECT
public:
    explicit TF_kaisya_sub(QWidget *parent = nullptr);
    ~TF_kaisya_sub() override;

    data::DataSet &CDS_KAISYA() { return m_row; }
    ui::FormDialog &seikyuForm();
    ui::FormDialog &kyuyoForm();

    QAction *A_SEIKYU_FORM;
    QAction *A_KYUYO_FORM;
    QAction *A_SYOTEI_JIKAN_UPDATE;
    QAction *A_SEIKYU_BIKOU_UPDATE;

protected:
    void openData() override;
    bool commitRow() override;

private:
    void applyPrescribedHours();
    void applyInvoiceRemark();
    void showRoundingChoices();

    data::DataSet m_row{QStringLiteral("CDS_KAISYA")};
    ui::FormDialog *m_seikyu = nullptr;
    ui::FormDialog *m_kyuyo = nullptr;
};

} // namespace tamarack::masters
