#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tamarack::maintenance {

// "データ削除": removes the work records, invoices and pay statements of a period.
class TF_delete : public QDialog {
    Q_OBJECT
public:
    explicit TF_delete(QWidget *parent = nullptr);
    QLineEdit *E_S_DATE = nullptr;
    QLineEdit *E_E_DATE = nullptr;
    QCheckBox *CB_KANSEI = nullptr;
    QCheckBox *CB_SEIKYU = nullptr;
    QCheckBox *CB_KYUYO = nullptr;
    QPushButton *A_COMMIT = nullptr;

    void commit();
};

} // namespace tamarack::maintenance
