#pragma once

#include <QDialog>

class QLineEdit;

namespace tamarack::shell {

// "パスワードの入力": accepts the company's start-up password or the administrator password.
class TF_password : public QDialog {
    Q_OBJECT
public:
    TF_password(const QString &storedPassword, const QString &adminPassword, QWidget *parent = nullptr);
    QLineEdit *E_password = nullptr;

    void done(int result) override;

private:
    QString m_stored;
    QString m_admin;
};

} // namespace tamarack::shell
