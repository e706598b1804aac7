#pragma once

#include <QDialog>

class QPushButton;

namespace tamarack::maintenance {

// "データのバックアップ": a backup of all data to a file the user names.
class TF_backup : public QDialog {
    Q_OBJECT
public:
    explicit TF_backup(QWidget *parent = nullptr);
    QPushButton *A_BACKUP = nullptr;

    void runBackup();
};

} // namespace tamarack::maintenance
