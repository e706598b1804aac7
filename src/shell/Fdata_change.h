#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace tamarack::shell {

// "データの選択": start on the working data or on the July 2013 sample data.
class TF_data_change : public QDialog {
    Q_OBJECT
public:
    explicit TF_data_change(QWidget *parent = nullptr);
    QRadioButton *RB_SAMPLE = nullptr;
    QRadioButton *RB_DATA = nullptr;
    QCheckBox *CB_NOT = nullptr;
};

} // namespace tamarack::shell
