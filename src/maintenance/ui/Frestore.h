#pragma once

#include <QDialog>
#include <functional>

class QPushButton;

namespace tamarack::maintenance {

// "データの復元": replaces all data with a backup, refused while another desk is connected.
class TF_restore : public QDialog {
    Q_OBJECT
public:
    explicit TF_restore(QWidget *parent = nullptr);
    QPushButton *A_RESTORE = nullptr;
    bool ready() const { return m_ready; }

    // The open-file dialog; empty when cancelled. Tests replace it.
    std::function<QString(const QString &folder)> chooseFile;
    void runRestore();

private:
    bool m_ready = false;
};

} // namespace tamarack::maintenance
