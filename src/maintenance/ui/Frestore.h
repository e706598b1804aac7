#pragma once

#include <QDialog>

class QPushButton;

namespace tamarack::maintenance {

// "データの復元": replaces all data with a backup, refused while another desk is connected.
class TF_restore : public QDialog {
    Q_OBJECT
public:
    explicit TF_restore(QWidget *parent = nullptr);
    QPushButton *A_RESTORE = nullptr;
    bool ready() const { return m_ready; }

    void runRestore();

private:
    bool m_ready = false;
};

} // namespace tamarack::maintenance
