/*
 * Implements the message service with modal Qt boxes parented to the active window, each with its
 * own Japanese caption and buttons. warning, error and information share one helper with a single
 * OK button. ask builds Yes, No and an optional Cancel, then maps the clicked button back to an
 * Answer. askReason builds a small dialog whose OK stays disabled until something other than
 * blanks is typed.
 */
#include "ui/MessageService.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace tamarack::ui {

namespace {

void show(QMessageBox::Icon icon, const QString &caption, const QString &text)
{
    // NoButton plus one added OK gives the box a single button with the given label.
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

void BoxMessages::warning(const QString &text)
{
    show(QMessageBox::Warning, QStringLiteral("警告"), text);
}

void BoxMessages::error(const QString &text)
{
    show(QMessageBox::Critical, QStringLiteral("エラー"), text);
}

void BoxMessages::information(const QString &text)
{
    show(QMessageBox::Information, QStringLiteral("情報"), text);
}

Answer BoxMessages::ask(const QString &text, bool withCancel, bool noByDefault)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("確認"), text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton *yes = box.addButton(QStringLiteral("はい(&Y)"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("いいえ(&N)"), QMessageBox::NoRole);
    QPushButton *cancel = withCancel ? box.addButton(QStringLiteral("キャンセル"), QMessageBox::RejectRole) : nullptr;
    // noByDefault puts the initial default on No, so pressing Enter alone does not confirm.
    box.setDefaultButton(noByDefault ? no : yes);
    // Esc gives Cancel when it is offered, and No otherwise.
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (cancel && box.clickedButton() == cancel)
        return Answer::Cancel;
    // Anything other than Yes or Cancel, including Esc on a box without Cancel, counts as No.
    return Answer::No;
}

std::optional<QString> BoxMessages::askReason(const QString &text)
{
    QDialog d(QApplication::activeWindow());
    d.setObjectName(QStringLiteral("F_riyu"));
    d.setWindowTitle(QStringLiteral("理由の入力"));
    auto *layout = new QVBoxLayout(&d);
    auto *label = new QLabel(text, &d);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *reason = new QLineEdit(&d);
    reason->setObjectName(QStringLiteral("E_RIYU"));
    reason->setMaxLength(200); // RIYU holds 400 bytes of Shift-JIS
    reason->setMinimumWidth(420);
    layout->addWidget(reason);
    auto *buttons = new QDialogButtonBox(&d);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ok->setEnabled(false);
    // OK is enabled only while the trimmed text is not empty; for example, two spaces keep it
    // disabled.
    QObject::connect(reason, &QLineEdit::textChanged, ok, [ok](const QString &t) { ok->setEnabled(!t.trimmed().isEmpty()); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    layout->addWidget(buttons);
    // Checked again after the dialog closes, so a blank reason is never returned; the text
    // returned is trimmed.
    if (d.exec() != QDialog::Accepted || reason->text().trimmed().isEmpty())
        return std::nullopt;
    return reason->text().trimmed();
}

} // namespace tamarack::ui
