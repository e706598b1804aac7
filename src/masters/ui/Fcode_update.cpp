/*
 * A dialog that changes the digit count of every numeric code in one master table. The static
 * renumber builds it on a table, key column and code column, focuses the digit box and runs it
 * modally. OK hands the chosen count to renumberCodes on the business connection and accepts only
 * when that reports a change. A refusal or failure therefore leaves the dialog open for another
 * try. The table and column names are fixed at construction.
 */
#include "masters/ui/Fcode_update.h"

#include "data/DMdb_m.h"
#include "data/renumber/CodeRenumber.h"
#include "ui/ImeMode.h"
#include "ui/InputConventions.h"
#include "ui/LabelPanel.h"
#include "ui/Session.h"
#include "ui/WaitCursor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

namespace tamarack::masters {

TF_code_update::TF_code_update(const QString &table, const QString &keyColumn, const QString &codeColumn, QWidget *parent)
    : QDialog(parent), m_table(table), m_keyColumn(keyColumn), m_codeColumn(codeColumn)
{
    setObjectName(QStringLiteral("F_code_update"));
    setWindowTitle(QStringLiteral("コードNoの桁数変更"));
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto *text = new QLabel(QStringLiteral("コードNoを数字のみで管理している場合、\n桁数を一括変更することができます。"), this);
    E_KETA = new QSpinBox(this);
    E_KETA->setObjectName(QStringLiteral("E_KETA"));
    // The allowed digit counts come from the renumbering module's bounds, and the box starts at 1.
    E_KETA->setRange(data::kMinCodeDigits, data::kMaxCodeDigits);
    E_KETA->setValue(1);
    E_KETA->setToolTip(QStringLiteral("桁数を入力します。"));
    E_KETA->setFixedWidth(70);
    ui::setImeMode(E_KETA, ui::ImeMode::Closed);
    auto *okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("B_OK"));
    // Neither button is auto-default, so Enter in the digit box is not taken as a click on OK or
    // Cancel.
    okButton->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setObjectName(QStringLiteral("B_CANCEL"));
    cancel->setAutoDefault(false);
    connect(okButton, &QPushButton::clicked, this, &TF_code_update::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text, 1);
    auto *digits = new QHBoxLayout;
    digits->addStretch();
    digits->addWidget(ui::labelPanel(QStringLiteral("桁数："), this));
    digits->addWidget(E_KETA);
    digits->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(digits);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // SetFixedSize makes the dialog take its layout's size and stay unresizable.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    ui::installInputConventions(this);
}

void TF_code_update::ok()
{
    // Text typed but not yet confirmed in the spin box is committed first, so value() matches what
    // is shown.
    E_KETA->interpretText();
    bool changed = false;
    {
        ui::WaitCursor wait;
        ui::Session &s = ui::Session::current();
        ui::RestoringMessages messages(wait, s.messages());
        changed = data::renumberCodes(s.dm.SQLC_DB, m_table, m_keyColumn, m_codeColumn, E_KETA->value(), messages);
    }
    if (changed)
        accept();
}

bool TF_code_update::renumber(const QString &table, const QString &keyColumn, const QString &codeColumn, QWidget *parent)
{
    TF_code_update dialog(table, keyColumn, codeColumn, parent);
    dialog.E_KETA->setFocus();
    // Only ok() with a reported change accepts; Cancel or closing the window gives false.
    return ui::execModal(dialog) == QDialog::Accepted;
}

} // namespace tamarack::masters
