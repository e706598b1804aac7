#pragma once

#include <QDialog>
#include <functional>

class QPushButton;

namespace tamarack::maintenance {

// "データのバックアップ": a backup of all data to a file the user names.
class TF_backup : public QDialog {
    Q_OBJECT
public:
    explicit TF_backup(QWidget *parent = nullptr);
    QPushButton *A_BACKUP = nullptr;

    // The save-file dialog; empty when cancelled. Tests replace it.
    std::function<QString(const QString &suggested)> chooseFile;
    void runBackup();
};

} // namespace tamarack::maintenance
