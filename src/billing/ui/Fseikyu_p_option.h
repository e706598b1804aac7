#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace tamarack::data { class DataSet; }
namespace tamarack::ui { class FieldBinder; }

namespace tamarack::billing {

// 印刷設定 of one invoice: the layout lists and the item lists of the detail write the
// invoice row as they change (the editor's cancel takes them back); the page choice, the
// page break and the two printed items are written only by OK.
class TF_seikyu_p_option : public QDialog {
    Q_OBJECT
public:
    TF_seikyu_p_option(data::DataSet &invoice, const QString &siteWord, QWidget *parent = nullptr);

    QRadioButton *RB1, *RB2, *RB3, *RB7, *RB8;
    QCheckBox *CB_ADDRESS, *CB_S_TAX_RITSU;

    // OK: the four choices into the invoice row.
    void writeChoices();

private:
    data::DataSet &m_invoice;
    ui::FieldBinder *m_binder;
};

// Runs the dialog on the editor's invoice row; true when confirmed.
bool editPrintOptions(data::DataSet &invoice, const QString &siteWord, QWidget *parent);

} // namespace tamarack::billing
