/*
 * Asks for the start-up password in a masked field and lets the dialog close as accepted only once
 * core::checkStartupPassword approves the typed text against the stored and administrator
 * passwords; cancelling closes it at once.
 */
#include "shell/Fpassword.h"

#include "core/StartupPassword.h"
#include "ui/ImeMode.h"
#include "ui/InputConventions.h"
#include "ui/Session.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamarack::shell {

TF_password::TF_password(const QString &storedPassword, const QString &adminPassword, QWidget *parent)
    : QDialog(parent)
    , m_stored(storedPassword)
    , m_admin(adminPassword)
{
    setObjectName(QStringLiteral("F_password"));
    setWindowTitle(QStringLiteral("パスワードの入力"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("パスワード")));
    E_password = new QLineEdit;
    E_password->setObjectName(QStringLiteral("E_password"));
    E_password->setEchoMode(QLineEdit::Password);
    E_password->setToolTip(QStringLiteral("起動パスワードを入力します。"));
    E_password->setMinimumWidth(200);
    ui::setImeMode(E_password, ui::ImeMode::Closed);
    row->addWidget(E_password);
    layout->addLayout(row);
    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    // OK is neither default nor auto-default, so pressing Enter in the field does not by itself
    // press OK through the dialog's default-button handling.
    ok->setDefault(false);
    ok->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    ui::installInputConventions(this);
    E_password->setFocus();
}

// Every way of closing passes through done, so the check sits here rather than in a button slot. A
// wrong password shows an error, selects the text for retyping and returns without calling
// QDialog::done, which keeps the dialog open.
void TF_password::done(int result)
{
    if (result == QDialog::Accepted && !core::checkStartupPassword(m_stored, E_password->text(), m_admin)) {
        ui::messages().error(QStringLiteral("パスワードが違います！"));
        E_password->setFocus();
        E_password->selectAll();
        return;
    }
    QDialog::done(result);
}

} // namespace tamarack::shell
