#pragma once

#include "data/settings/Config.h"

#include <QDialog>
#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tamarack::shell {

// "環境設定": colours and display, automatic backup, and how the database is reached.
// OK validates in a fixed order, stores in memory and in the settings; Cancel changes nothing.
class TF_kankyo : public QDialog {
    Q_OBJECT
public:
    TF_kankyo(settings::Config &config, QWidget *parent = nullptr);

    QTabWidget *tabs = nullptr;
    // 表示
    QMap<QString, QPushButton *> swatches; // by the setting's name (GRID_COLOR, ...)
    QCheckBox *CB_HINT, *CB_GRID, *CB_ENTER_COPY, *CB_REFRESH, *CB_EKDATA;
    QComboBox *CB_ACTION, *CB_ORDER;
    QPushButton *B_COLOR_RESET, *B_GRID_RESET, *B_FORM_RESET;
    // バックアップ
    QCheckBox *CB_BACKUP;
    QLineEdit *E_BACKUP_PATH, *VNE_MAX_SU;
    QPushButton *B_BACKUP_PATH;
    QComboBox *CB_AUTOBACKUPDISPLAY;
    // サーバ
    QCheckBox *CB_EMBEDDED;
    QComboBox *CB_CONNECT, *CB_SV_NAME, *CB_OS, *CB_PROTOCOL;
    QLineEdit *VNE_IP1, *VNE_IP2, *VNE_IP3, *VNE_IP4;
    QLineEdit *E_DB_PATH, *E_ZIP_PATH, *E_PICTURE_ROOT_PATH;
    QLabel *L_PROTOCOL;

    // The colour picker; replaceable by tests. Returns an invalid colour when cancelled.
    std::function<QColor(const QColor &initial, QWidget *parent)> pickColor;
    QColor swatchColor(const QString &setting) const;
    void setSwatchColor(const QString &setting, const QColor &color);

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *createDisplayTab();
    QWidget *createBackupTab();
    QWidget *createServerTab();
    void load();
    bool validate();
    void store();
    void fail(QWidget *field, const QString &message);
    void resetColors();
    void resetGrids();
    void resetForms();
    void updateServerFields();

    settings::Config &m_config;
    QStringList m_customColors;
};

} // namespace tamarack::shell
